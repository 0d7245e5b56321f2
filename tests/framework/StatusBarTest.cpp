// The status bar in a frame: indicator panes sized by their texts, the
// message pane's prompts (idle, menu highlight, explicit messages) and the
// lock-key indicators that follow the keyboard's toggles.
#include "BarsTestSupport.h"

#include "win/WindowHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <vector>

namespace {

using namespace bars_test;

class StatusBarTest : public BarsFixture {
protected:
    CStatusBar& bar() { return frame->m_wndStatusBar; }
    CRect paneRect(int index)
    {
        CRect rect;
        bar().GetItemRect(index, &rect);
        return rect;
    }
    void menuSelect(UINT item, UINT flags, HMENU menu)
    {
        frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(WORD(item), WORD(flags)), reinterpret_cast<LPARAM>(menu));
    }
};

TEST_F(StatusBarTest, IndicatorPanesTakeTheirTextsWidthAndTheMessagePaneTheRest)
{
    ASSERT_EQ(bar().GetCount(), 4);
    const std::vector<std::string> texts = {"", "CAP", "NUM", "SCRL"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bar().GetItemID(i), kIndicators[i]);
        EXPECT_EQ(std::string(bar().GetPaneText(i)), i == 0 ? "Ready" : texts[std::size_t(i)]);
    }
    // Each indicator is as wide as its text in the bar's font, plus the pane border.
    for (int i = 1; i < 4; ++i) {
        const int textWidth = bar().MeasureText(texts[std::size_t(i)].c_str());
        EXPECT_GT(textWidth, 0);
        EXPECT_EQ(paneRect(i).Width(), textWidth + CStatusBar::paneBorder) << texts[std::size_t(i)];
    }
    EXPECT_GT(paneRect(3).Width(), paneRect(1).Width());  // "SCRL" is longer than "CAP"
    // The message pane stretches: the last pane ends just before the size grip.
    CRect client;
    bar().GetClientRect(&client);
    const int grip = ::GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(paneRect(0).left, 0);
    EXPECT_LE(paneRect(3).right, client.right - grip);
    EXPECT_GT(paneRect(3).right, client.right - 2 * grip);
    EXPECT_GT(paneRect(0).Width(), paneRect(1).Width() + paneRect(2).Width() + paneRect(3).Width());

    // A wider frame widens only the message pane.
    const int capWidth = paneRect(1).Width();
    const int messageWidth = paneRect(0).Width();
    frame->MoveWindow(0, 0, 580, 320);
    EXPECT_EQ(paneRect(1).Width(), capWidth);
    EXPECT_EQ(paneRect(0).Width(), messageWidth + 100);
}

TEST_F(StatusBarTest, SetPaneInfoWidensAPane)
{
    UINT id = 0, style = 0;
    int width = 0;
    bar().GetPaneInfo(2, id, style, width);
    const int before = paneRect(2).Width();
    bar().SetPaneInfo(2, id, style, width + 40);
    EXPECT_EQ(paneRect(2).Width(), before + 40);
}

TEST_F(StatusBarTest, AnIndicatorWithoutAStringFails)
{
    const UINT ids[] = {ID_SEPARATOR, ID_INDICATOR_EXT};
    EXPECT_FALSE(bar().SetIndicators(ids, 2));
    EXPECT_TRUE(bar().SetIndicators(kIndicators, 4));
}

TEST_F(StatusBarTest, LockIndicatorsShowTheirTextExactlyWhileTheLockIsOn)
{
    struct Case {
        UINT key;
        int pane;
        const char* text;
    };
    for (const Case& c : {Case{VK_CAPITAL, 1, "CAP"}, Case{VK_NUMLOCK, 2, "NUM"}, Case{VK_SCROLL, 3, "SCRL"}}) {
        EXPECT_EQ(shownPaneText(c.pane), "") << c.text;
        win::KeyboardState::setToggled(c.key, true);
        idle();
        EXPECT_EQ(shownPaneText(c.pane), c.text);
        // The other indicators stay dark.
        for (int other = 1; other < 4; ++other) {
            if (other == c.pane)
                continue;
            EXPECT_EQ(shownPaneText(other), "") << c.text << " lit pane " << other;
        }
        win::KeyboardState::setToggled(c.key, false);
        idle();
        EXPECT_EQ(shownPaneText(c.pane), "") << c.text;
        // The pane keeps its text for when the key comes back on.
        EXPECT_EQ(std::string(bar().GetPaneText(c.pane)), c.text);
    }
}

TEST_F(StatusBarTest, ACapsLockKeyPressLightsThePaneAndTheNextDarkensIt)
{
    QWidget* host = win::hostWidget(frame->m_wndView.m_hWnd);
    ASSERT_NE(host, nullptr);
    auto pressCapsLock = [host] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier);
        QApplication::sendEvent(host, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_CapsLock, Qt::NoModifier);
        QApplication::sendEvent(host, &release);
    };
    pressCapsLock();
    idle();
    EXPECT_EQ(shownPaneText(1), "CAP");
    pressCapsLock();
    idle();
    EXPECT_EQ(shownPaneText(1), "");
}

TEST_F(StatusBarTest, TheMessagePaneShowsReadyAtIdle)
{
    EXPECT_EQ(shownPaneText(0), "Ready");
    frame->SetMessageText("Working");
    EXPECT_EQ(shownPaneText(0), "Working");
    // A popped message falls back to the idle prompt.
    frame->SendMessage(WM_POPMESSAGESTRING);
    EXPECT_EQ(shownPaneText(0), "Ready");
}

TEST(StatusBarLateTest, ABarCreatedAfterTheFirstPromptShowsReadyAtIdle)
{
    framework_test::ScratchSettings settings;
    BarsTestApp app;
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(IDR_TESTFRAME, WS_OVERLAPPEDWINDOW));
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    // The frame's first prompt goes out while it has no status bar.
    pumpMessages();
    auto* bar = new CStatusBar;
    bar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(bar->Create(frame));
    ASSERT_TRUE(bar->SetIndicators(kIndicators, 1));
    app.OnIdle(0);
    EXPECT_EQ(std::string(bar->GetPaneText(0)), "Ready");
    frame->DestroyWindow();
    MSG msg;
    ::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

TEST_F(StatusBarTest, MenuHighlightsShowTheirPromptUntilTheMenuCloses)
{
    HMENU menu = ::GetMenu(frame->m_hWnd);
    HMENU popup = ::GetSubMenu(menu, 1);
    struct Case {
        UINT item;
        UINT flags;
        const char* shown;
    };
    const Case cases[] = {
        {ID_EDIT_UNDO, MF_STRING, "Undo the last action"},  // the part before "\n"
        {ID_FILE_OPEN, MF_STRING, "Open an existing document"},  // a prompt without a tooltip part
        {ID_TEST_UNHANDLED, MF_STRING, ""},                  // no string, no prompt
        {1, MF_POPUP, ""},                                   // a popup has none
        {SC_CLOSE, MF_STRING | MF_SYSMENU, "Close the active window"},  // a system command's own prompt
    };
    for (const Case& c : cases) {
        menuSelect(c.item, c.flags, popup);
        EXPECT_EQ(shownPaneText(0), c.shown) << c.item;
        // Idle keeps the prompt while the menu is open.
        idle();
        EXPECT_EQ(shownPaneText(0), c.shown) << c.item;
    }
    menuSelect(0, 0xFFFF, nullptr);
    EXPECT_EQ(shownPaneText(0), "Ready");

    menuSelect(ID_EDIT_UNDO, MF_STRING, popup);
    frame->SendMessage(WM_EXITMENULOOP, FALSE);
    EXPECT_EQ(shownPaneText(0), "Ready");
}

// A status bar that updates a pane of its own through its own map.
constexpr UINT ID_OWN_PANE = ID_INDICATOR_CAPS;

class COwnStatusBar : public CStatusBar {
public:
    void OnUpdateOwnPane(CCmdUI* ui)
    {
        ui->SetText("mine");
        ui->SetCheck(1);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COwnStatusBar, CStatusBar)
    ON_UPDATE_COMMAND_UI(ID_OWN_PANE, OnUpdateOwnPane)
END_MESSAGE_MAP()

TEST_F(StatusBarTest, TheBarsOwnUpdateHandlerWinsAndSetsTextAndPopout)
{
    COwnStatusBar own;
    ASSERT_TRUE(own.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 0x20));
    ASSERT_TRUE(own.SetIndicators(kIndicators, 2));
    idle();
    EXPECT_EQ(std::string(own.GetPaneText(1)), "mine");
    EXPECT_TRUE(own.GetPaneStyle(1) & SBPS_POPOUT);
    // Caps Lock is off, yet the frame's key handler never ran for this bar.
    EXPECT_FALSE(own.GetPaneStyle(1) & SBPS_DISABLED);
    // The frame's own status bar follows the frame's handler.
    EXPECT_TRUE(bar().GetPaneStyle(1) & SBPS_DISABLED);
}

TEST_F(StatusBarTest, CreationFailsWithoutAParent)
{
    CStatusBar orphan;
    EXPECT_FALSE(orphan.Create(nullptr));
}

}  // namespace
