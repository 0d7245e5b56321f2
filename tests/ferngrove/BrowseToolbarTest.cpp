// The rebar's toolbar and bands as a user meets them in the running
// program: the pointer over a button and a press on it, the arrows and the
// menus they drop, the "Views" cycle, the prompts and tips the framework
// finds for a button's command, the bands at narrow widths, and the room
// the hidden rebar leaves.
#include "FerngroveRun.h"

#include "browse/FerngroveView.h"
#include "mainframe/MainFrm.h"

#include <QImage>
#include <QMouseEvent>

#include <string>
#include <vector>

namespace {

// A menu item as the dropped popup showed it.
struct ShownItem {
    std::string text;
    bool grey;
    bool checked;
    bool operator==(const ShownItem&) const = default;
};

std::vector<ShownItem> shownItems(HMENU menu)
{
    std::vector<ShownItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
        items.push_back({text, (state & MF_GRAYED) != 0, (state & MF_CHECKED) != 0});
    }
    return items;
}

class BrowseToolbar : public ferngrove_testing::FerngroveRun {
protected:
    void SetUp() override
    {
        FerngroveRun::SetUp();
        ASSERT_TRUE(startRun());
        ::MoveWindow(frame(), 0, 0, 900, 600, TRUE);
        deliverPosted();
        ASSERT_EQ(messagePane(), "Ready");
    }

    // The posted messages (a click's command, a menu's choice, the first
    // prompt) and the idle update, as a turn of the loop delivers them.
    void deliverPosted()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        theApp.OnIdle(0);
    }

    CMainFrame& mainFrame() { return *static_cast<CMainFrame*>(theApp.m_pMainWnd); }
    CFlatToolBar& bar() { return mainFrame().m_wndRebar.m_wndToolBar; }
    DWORD viewMode() { return mainFrame().GetActiveView()->GetStyle() & LVS_TYPEMASK; }
    std::string messagePane() { return mainFrame().m_wndStatusBar.GetPaneText(0).GetString(); }

    CRect buttonRect(UINT id)
    {
        CRect rect;
        bar().GetItemRect(bar().CommandToIndex(id), &rect);
        return rect;
    }

    // The body of a button, or its arrow part, in the bar's client area.
    POINT pointOn(UINT id, bool arrow)
    {
        const CRect rect = buttonRect(id);
        return POINT{arrow ? rect.right - 4 : rect.left + 6, rect.CenterPoint().y};
    }

    void mouse(QEvent::Type type, POINT client, bool held)
    {
        QWidget* host = win::hostWidget(bar().m_hWnd);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(client.x, client.y), host->mapToGlobal(QPointF(client.x, client.y)), button,
                          held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(host, &event);
    }

    void leaveBar()
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(win::hostWidget(bar().m_hWnd), &leave);
    }

    // A press and a release at one place, then what the loop delivers.
    void click(UINT id, bool arrow)
    {
        const POINT at = pointOn(id, arrow);
        mouse(QEvent::MouseMove, at, false);
        mouse(QEvent::MouseButtonPress, at, true);
        mouse(QEvent::MouseButtonRelease, at, false);
        deliverPosted();
    }

    QImage barPicture() { return win::hostWidget(bar().m_hWnd)->grab().toImage(); }

    // The most saturated colour inside a button's image: the grey images
    // have none, the hot ones are in colour.
    int saturationOver(const QImage& picture, UINT id)
    {
        const CRect rect = buttonRect(id);
        int most = 0;
        const double scale = picture.devicePixelRatio();
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                most = std::max(most, picture.pixelColor(int(x * scale), int(y * scale)).hsvSaturation());
        return most;
    }
};

TEST_F(BrowseToolbar, ArrowsDropTheirMenusAndViewsSwitchesTheList)
{
    struct Case {
        UINT button;
        UINT choice;  // what the user picks in the dropped menu (0: nothing)
        std::vector<ShownItem> shown;
        DWORD modeAfter;
    };
    const std::vector<ShownItem> browse{{"MFC Rocks!", true, false}};
    // The view starts in details.
    const std::vector<Case> cases{
        {ID_BROWSE_BACK, ID_SAMPLE_DROPDOWN, browse, LVS_REPORT},
        {ID_BROWSE_FORWARD, ID_SAMPLE_DROPDOWN, browse, LVS_REPORT},
        {ID_VIEW_CYCLE, ID_VIEW_LIST,
         {{"Lar&ge Icons", false, false}, {"S&mall Icons", false, false}, {"&List", false, false},
          {"&Details", false, true}},
         LVS_LIST},
        {ID_VIEW_CYCLE, ID_VIEW_LARGEICON,
         {{"Lar&ge Icons", false, false}, {"S&mall Icons", false, false}, {"&List", false, true},
          {"&Details", false, false}},
         LVS_ICON},
        {ID_VIEW_CYCLE, 0,
         {{"Lar&ge Icons", false, true}, {"S&mall Icons", false, false}, {"&List", false, false},
          {"&Details", false, false}},
         LVS_ICON},
    };
    ASSERT_EQ(viewMode(), DWORD(LVS_REPORT));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " choosing " << c.choice);
        std::vector<std::vector<ShownItem>> dropped;
        HWND owner = nullptr;
        win::setPopupMenuDriver([&](HMENU menu, HWND menuOwner) {
            dropped.push_back(shownItems(menu));
            owner = menuOwner;
            return c.choice;
        });
        click(c.button, true);
        win::setPopupMenuDriver(nullptr);
        ASSERT_EQ(dropped.size(), 1u) << "the arrow drops one menu";
        EXPECT_EQ(dropped[0], c.shown);
        EXPECT_EQ(owner, frame()) << "the frame updates the items and gets the choice";
        EXPECT_EQ(viewMode(), c.modeAfter) << "the arrow alone sends no command of the button's";
    }
}

TEST_F(BrowseToolbar, ViewsCyclesAndTheOtherButtonsAreEnabledAndDoNothing)
{
    ASSERT_EQ(viewMode(), DWORD(LVS_REPORT));
    for (DWORD next : {DWORD(LVS_ICON), DWORD(LVS_SMALLICON), DWORD(LVS_LIST), DWORD(LVS_REPORT)}) {
        click(ID_VIEW_CYCLE, false);
        EXPECT_EQ(viewMode(), next);
    }
    const UINT others[] = {ID_BROWSE_BACK, ID_BROWSE_FORWARD, ID_BROWSE_UP,     ID_ITEM_CUT,       ID_ITEM_COPY,
                           ID_ITEM_PASTE,  ID_ITEM_UNDO,      ID_ITEM_DELETE,   ID_ITEM_PROPERTIES};
    int menus = 0;
    win::setPopupMenuDriver([&](HMENU, HWND) {
        ++menus;
        return UINT(0);
    });
    CListCtrl& list = *static_cast<CFerngroveView*>(mainFrame().GetActiveView())->m_pListCtrl;
    const int items = list.GetItemCount();
    for (UINT id : others) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(bar().SendMessage(TB_ISBUTTONENABLED, id, 0));
        click(id, false);
        EXPECT_EQ(viewMode(), DWORD(LVS_REPORT));
        EXPECT_EQ(list.GetItemCount(), items);
        EXPECT_TRUE(::IsWindow(frame()));
    }
    win::setPopupMenuDriver(nullptr);
    EXPECT_EQ(menus, 0) << "a body click drops no menu";
}

TEST_F(BrowseToolbar, UnderThePointerTheButtonIsHotInColourAndAPressLooksPressed)
{
    const QImage before = barPicture();
    EXPECT_EQ(saturationOver(before, ID_BROWSE_UP), 0) << "the normal images are grey";
    mouse(QEvent::MouseMove, pointOn(ID_BROWSE_UP, false), false);
    EXPECT_EQ(bar().SendMessage(TB_GETHOTITEM), LRESULT(bar().CommandToIndex(ID_BROWSE_UP)));
    const QImage hot = barPicture();
    EXPECT_GT(saturationOver(hot, ID_BROWSE_UP), 60) << "the hot image is in colour";
    EXPECT_EQ(saturationOver(hot, ID_ITEM_CUT), 0) << "only the button under the pointer";

    mouse(QEvent::MouseButtonPress, pointOn(ID_BROWSE_UP, false), true);
    EXPECT_NE(barPicture(), hot) << "a pressed button looks other than a hot one";
    mouse(QEvent::MouseButtonRelease, pointOn(ID_BROWSE_UP, false), false);
    EXPECT_EQ(barPicture(), hot) << "released, it is hot again";

    leaveBar();
    EXPECT_EQ(bar().SendMessage(TB_GETHOTITEM), LRESULT(-1));
    EXPECT_EQ(barPicture(), before);
}

// The prompt in the status bar and the tip come from the string of the
// button's command, through the frame. The toolbar's own commands have no
// strings, so their buttons show neither; a button whose command has one
// (here Open, added for the test) shows both.
TEST_F(BrowseToolbar, PromptsAndTipsComeFromTheCommandsStrings)
{
    TBBUTTON open{};
    open.iBitmap = 0;
    open.idCommand = ID_FILE_OPEN;
    open.fsState = TBSTATE_ENABLED;
    open.fsStyle = BTNS_BUTTON;
    open.iString = -1;
    ASSERT_TRUE(bar().SendMessage(TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&open)));
    const auto tooltip = reinterpret_cast<HWND>(bar().SendMessage(TB_GETTOOLTIPS));
    ASSERT_TRUE(tooltip) << "the bar was made with tooltips";

    struct Case {
        UINT button;
        std::string prompt;
        std::string tip;
    };
    const Case cases[] = {
        {ID_FILE_OPEN, "Open an existing document", "Open"},
        {ID_BROWSE_UP, "", ""},
        {ID_VIEW_CYCLE, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        mouse(QEvent::MouseMove, pointOn(c.button, false), false);
        EXPECT_EQ(messagePane(), c.prompt);
        char text[256] = "unchanged";
        TOOLINFO tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = bar().m_hWnd;
        tool.uId = c.button;
        tool.lpszText = text;
        ::SendMessage(tooltip, TTM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(&tool));
        EXPECT_EQ(std::string(text), c.tip);
        leaveBar();
        EXPECT_EQ(messagePane(), "Ready");
    }
}

// The menu bar's titles are not commands: the pointer over them leaves the
// status bar alone, and they have no tips.
TEST_F(BrowseToolbar, MenuTitlesShowNoPromptAndNoTip)
{
    CMenuBar& menuBar = mainFrame().m_wndRebar.m_wndMenuBar;
    QWidget* host = win::hostWidget(menuBar.m_hWnd);
    const auto tooltip = reinterpret_cast<HWND>(menuBar.SendMessage(TB_GETTOOLTIPS));
    for (int i = 0; i < menuBar.GetCount(); ++i) {
        SCOPED_TRACE(i);
        CRect rect;
        menuBar.GetItemRect(i, &rect);
        const QPointF at(rect.CenterPoint().x, rect.CenterPoint().y);
        QMouseEvent move(QEvent::MouseMove, at, host->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(host, &move);
        EXPECT_EQ(menuBar.GetHotItem(), i);
        EXPECT_EQ(messagePane(), "Ready");
        if (tooltip) {
            char text[256] = "unchanged";
            TOOLINFO tool{};
            tool.cbSize = sizeof tool;
            tool.hwnd = menuBar.m_hWnd;
            tool.uId = menuBar.GetItemID(i);
            tool.lpszText = text;
            ::SendMessage(tooltip, TTM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(&tool));
            EXPECT_EQ(std::string(text), "");
        }
    }
}

// However narrow the window, the three bands keep their rows and never lie
// over each other; a band that does not fit is cut at the window's edge.
// The address box reaches across the window.
TEST_F(BrowseToolbar, BandsKeepTheirRowsAtAnyWidthAndTheAddressBoxStretches)
{
    CMainRebar& rebar = mainFrame().m_wndRebar;
    const int height = rebar.GetBarHeight();
    for (int width : {900, 600, 300, 160, 80}) {
        SCOPED_TRACE(width);
        ::MoveWindow(frame(), 0, 0, width, 600, TRUE);
        theApp.OnIdle(0);
        EXPECT_EQ(rebar.GetBarHeight(), height) << "three rows, no wrapping";
        std::vector<CRect> bands;
        for (int i = 0; i < 3; ++i) {
            CRect band;
            rebar.SendMessage(RB_GETRECT, WPARAM(i), reinterpret_cast<LPARAM>(&band));
            for (const CRect& other : bands) {
                CRect overlap;
                EXPECT_FALSE(overlap.IntersectRect(&band, &other)) << "band " << i;
            }
            bands.push_back(band);
        }
        const HWND children[] = {rebar.m_wndMenuBar.m_hWnd, rebar.m_wndToolBar.m_hWnd, rebar.m_wndAddressBox.m_hWnd};
        for (int i = 0; i < 3; ++i) {
            CRect child;
            ::GetWindowRect(children[i], &child);
            ::MapWindowPoints(nullptr, rebar.m_hWnd, reinterpret_cast<LPPOINT>(&child), 2);
            if (i < 2) {  // the box's own height covers its dropped list; its top row counts
                EXPECT_GE(child.top, bands[std::size_t(i)].top) << "child " << i;
                EXPECT_LE(child.bottom, bands[std::size_t(i)].bottom) << "child " << i;
            }
            EXPECT_GE(child.left, bands[std::size_t(i)].left) << "child " << i;
        }
        CRect client, box;
        rebar.GetClientRect(&client);
        ::GetWindowRect(children[2], &box);
        ::MapWindowPoints(nullptr, rebar.m_hWnd, reinterpret_cast<LPPOINT>(&box), 2);
        if (width >= 300) {
            EXPECT_GE(box.right, client.right - 4) << "the box reaches across";
        }
    }
}

TEST_F(BrowseToolbar, HidingTheRebarGivesItsRoomToTheViewAndTheFolderBar)
{
    CView& view = *mainFrame().GetActiveView();
    const auto topOf = [](CWnd& wnd) {
        CRect rect;
        wnd.GetWindowRect(&rect);
        return rect.top;
    };
    POINT origin{0, 0};
    ::ClientToScreen(frame(), &origin);
    EXPECT_GT(topOf(view), origin.y + 40);
    ::SendMessage(frame(), WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    theApp.OnIdle(0);
    EXPECT_FALSE(mainFrame().m_wndRebar.IsWindowVisible());
    EXPECT_FALSE(mainFrame().m_wndRebar.m_wndMenuBar.IsWindowVisible()) << "the menu bar goes with it";
    EXPECT_EQ(topOf(view), origin.y);
    EXPECT_EQ(topOf(mainFrame().m_wndFileViewBar), origin.y);
    EXPECT_EQ(::GetMenu(frame()), nullptr) << "the frame's own strip stays away";
}

}  // namespace
