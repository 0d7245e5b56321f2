// Print preview in the program: it takes the list's place under its own
// bar, whose buttons show the program's tooltips and prompts, draws a white
// sheet, and Esc gives the window back exactly as it was.
#include "FerngroveRun.h"

#include "framework/CPreviewView.h"
#include "mainframe/MainFrm.h"

#include <QImage>

namespace {

// What the user sees of the main window, to compare before and after.
struct WindowState {
    // capture() fills this struct by position, so the order of the fields here must match the
    // order of its initialisers.
    bool rebar, folderBar, statusBar, list;
    RECT rebarRect, folderRect, listRect;
    DWORD listMode;
    int selected;
    bool hasMenu;
    HWND focus;
    std::string message;
};

// The rectangle checks wrap this in EXPECT_TRUE(a == b) so that the operator is looked up here,
// inside the unnamed namespace; EXPECT_EQ would compare inside gtest's own templates.
bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class PrintPreview : public ferngrove_testing::FerngroveRun {
protected:
    // The cast is unchecked, so this may be called only after startRun() has succeeded.
    CMainFrame& mainFrame() { return *static_cast<CMainFrame*>(theApp.m_pMainWnd); }
    // SendMessage returns only once the frame has handled the command, so a test can look at the
    // result on the next line.
    void command(UINT id) { SendMessage(frame(), WM_COMMAND, id, 0); }

    static RECT rectOf(HWND hwnd)
    {
        RECT r;
        GetWindowRect(hwnd, &r);
        return r;
    }

    // The list's handle is passed in because the active view is the preview while that is open,
    // and the hidden list still has to be inspected.
    WindowState capture(HWND list)
    {
        CMainFrame& f = mainFrame();
        return {f.m_wndRebar.IsWindowVisible() != FALSE,
                f.m_wndFileViewBar.IsWindowVisible() != FALSE,
                f.m_wndStatusBar.IsWindowVisible() != FALSE,
                IsWindowVisible(list) != FALSE,
                rectOf(f.m_wndRebar.m_hWnd),
                rectOf(f.m_wndFileViewBar.m_hWnd),
                rectOf(list),
                DWORD(GetWindowLong(list, GWL_STYLE)) & LVS_TYPEMASK,
                int(SendMessage(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)),
                GetMenu(frame()) != nullptr,
                GetFocus(),
                f.m_wndStatusBar.GetPaneText(0).GetString()};
    }

    void addItems(HWND list)
    {
        for (const char* name : {"first", "second", "third"}) {
            LVITEM item{};
            item.mask = LVIF_TEXT;
            // An index past the end appends, so the names keep their order and get the indexes 0,
            // 1 and 2.
            item.iItem = 99;
            item.pszText = const_cast<char*>(name);
            SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        }
        LVITEM state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        // The item index travels in wParam: 1 selects and focuses "second", which the test expects
        // to find selected after the preview.
        SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    }

    // The tooltip the frame gives a bar button, as the tooltip control asks for it.
    std::string tipFor(HWND bar, UINT id)
    {
        // Zeroed first, so lpszText stays null if nobody supplies a text, and the result is then
        // an empty string.
        NMTTDISPINFO info{};
        info.hdr.hwndFrom = bar;
        info.hdr.idFrom = id;
        info.hdr.code = TTN_NEEDTEXT;
        SendMessage(frame(), WM_NOTIFY, id, reinterpret_cast<LPARAM>(&info));
        return info.lpszText ? info.lpszText : "";
    }

    static void pump()
    {
        MSG msg;
        // Ends when the queue is empty or at WM_QUIT, which is taken off the queue but not
        // dispatched.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
};

TEST_F(PrintPreview, ThePreviewTakesTheListsPlaceAndEscGivesTheWindowBackAsItWas)
{
    ASSERT_TRUE(startRun());
    ShowWindow(frame(), SW_SHOW);
    command(ID_VIEW_DETAILS);
    // Fetched before the preview opens, since GetActiveView() returns the preview view afterwards.
    HWND list = mainFrame().GetActiveView()->m_hWnd;
    addItems(list);
    SetFocus(list);
    const WindowState before = capture(list);

    command(ID_FILE_PRINT_PREVIEW);
    auto* preview = dynamic_cast<CPreviewView*>(mainFrame().GetActiveView());
    ASSERT_NE(preview, nullptr);
    const WindowState during = capture(list);
    EXPECT_FALSE(during.list);
    EXPECT_FALSE(during.rebar);
    EXPECT_FALSE(during.folderBar);
    EXPECT_TRUE(during.statusBar);
    EXPECT_EQ(during.message, "Page 1");

    // The bar at the top: seven buttons, tips and prompts where the
    // program's strings have them.
    auto* bar = static_cast<CToolBar*>(mainFrame().GetControlBar(AFX_IDW_PREVIEW_BAR));
    ASSERT_NE(bar, nullptr);
    RECT client;
    GetClientRect(frame(), &client);
    POINT corner{0, 0};
    ClientToScreen(frame(), &corner);
    EXPECT_EQ(rectOf(bar->m_hWnd).top, corner.y);
    std::vector<std::string> texts, tips;
    for (int i = 0; i < bar->GetCount(); ++i) {
        // Skipping separators keeps texts and tips parallel, with one entry per real button.
        if (bar->GetButtonStyle(i) & TBBS_SEPARATOR)
            continue;
        texts.push_back(bar->GetButtonText(i).GetString());
        tips.push_back(tipFor(bar->m_hWnd, bar->GetItemID(i)));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"&Print...", "&Next Page", "Pre&v Page", "&Two Page", "Zoom &In",
                                               "Zoom &Out", "&Close"}));
    EXPECT_EQ(tips, (std::vector<std::string>{"Print", "", "", "", "", "", "Cancel Preview"}));
    // TB_SETHOTITEM takes a button's index, not its command, hence CommandToIndex; making the
    // button hot brings up its prompt without a mouse, and -1 below clears it.
    SendMessage(bar->m_hWnd, TB_SETHOTITEM, WPARAM(bar->CommandToIndex(AFX_ID_PREVIEW_CLOSE)), 0);
    EXPECT_EQ(capture(list).message, "Close print preview mode");
    SendMessage(bar->m_hWnd, TB_SETHOTITEM, WPARAM(-1), 0);
    EXPECT_EQ(capture(list).message, "Page 1") << "off the buttons, the page again";

    // A white sheet, since the view draws nothing.
    const QImage picture = win::hostWidget(preview->m_hWnd)->grab().toImage();
    const std::vector<CRect> sheets = preview->GetPageRects();
    // An assertion, because sheets[0] is read next.
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(picture.pixelColor(sheets[0].CenterPoint().x, sheets[0].CenterPoint().y), QColor(Qt::white));

    insideRun([&] { sendKey(Qt::Key_Escape, Qt::NoModifier); });
    pump();
    EXPECT_EQ(mainFrame().GetActiveView()->m_hWnd, list);
    const WindowState after = capture(list);
    EXPECT_TRUE(after.rebar);
    EXPECT_TRUE(after.folderBar);
    EXPECT_TRUE(after.statusBar);
    EXPECT_TRUE(after.list);
    EXPECT_TRUE(after.rebarRect == before.rebarRect);
    EXPECT_TRUE(after.folderRect == before.folderRect);
    EXPECT_TRUE(after.listRect == before.listRect);
    // Details was chosen before the preview, so report mode must come back.
    EXPECT_EQ(after.listMode, DWORD(LVS_REPORT));
    EXPECT_EQ(after.selected, 1);
    EXPECT_EQ(after.hasMenu, before.hasMenu);
    EXPECT_EQ(after.focus, list);
    EXPECT_EQ(after.message, "Ready");
}

TEST_F(PrintPreview, ABarHiddenBeforeStaysHiddenAfter)
{
    ASSERT_TRUE(startRun());
    command(ID_VIEW_FOLDER_BAR);
    // Without this the last checks would prove nothing about a bar that was hidden beforehand.
    ASSERT_FALSE(mainFrame().m_wndFileViewBar.IsWindowVisible());
    command(ID_FILE_PRINT_PREVIEW);
    command(AFX_ID_PREVIEW_CLOSE);
    pump();
    EXPECT_FALSE(mainFrame().m_wndFileViewBar.IsWindowVisible());
    // The rebar was not hidden by the test, so its return shows that closing did restore the bars
    // and left out only the folder bar.
    EXPECT_TRUE(mainFrame().m_wndRebar.IsWindowVisible());
    EXPECT_FALSE(mainFrame().IsInPreview());
}

}  // namespace
