// The menu strip: wrapping of items into rows, and the menu loop it runs
// for clicks, mnemonics and the keyboard, as the owner sees it in messages.
#include "support/MessageRecorder.h"

#include "win/MenuStrip.h"
#include "win/PopupMenu.h"
#include "win/Win32.h"
#include "win/Window.h"
#include "win/WindowHost.h"
#include "support/Pump.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using testing_support::ExpectedMessage;
using testing_support::expectMessages;
using testing_support::MessageRecorder;
using testing_support::pumpPosted;
using testing_support::RecordedMessage;

namespace {

// Checks how a menu strip lays out its items and which messages its owner receives while a menu
// runs. The layout function is tested alone with made-up widths; the other tests share a fixture
// that puts a small menu on a visible frame and records what the frame gets. Several of them
// install a popup driver, which replaces the popup on screen and returns the chosen id, or 0 for
// no choice. The last test lets real popups open and steers them from timers. Tests that look for
// WM_COMMAND pump the posted messages first.
TEST(MenuStripLayout, ItemsWrapIntoRows)
{
    // An empty breaks vector forces no break, and a width of 0 means no limit, so rows then end at
    // forced breaks alone.
    struct Case {
        const char* name;
        std::vector<int> widths;
        std::vector<bool> breaks;
        int width;
        std::vector<RECT> expected;
    };
    // With width 100, items of 40 and 50 reach x = 90; another 30 would end at 120, so that item
    // moves to x 0 on the second row. Items of 40 and 60 end at exactly 100 and stay together.
    const Case cases[] = {
        {"unlimited width keeps one row", {40, 50, 30}, {}, 0, {{0, 0, 40, 20}, {40, 0, 90, 20}, {90, 0, 120, 20}}},
        {"exact fit stays on the row", {40, 60}, {}, 100, {{0, 0, 40, 20}, {40, 0, 100, 20}}},
        {"overflow starts a row", {40, 50, 30}, {}, 100, {{0, 0, 40, 20}, {40, 0, 90, 20}, {0, 20, 30, 40}}},
        {"wider than the strip: alone on its row", {150, 30}, {}, 100, {{0, 0, 150, 20}, {0, 20, 30, 40}}},
        {"a forced break", {10, 10, 10}, {false, false, true}, 0, {{0, 0, 10, 20}, {10, 0, 20, 20}, {0, 20, 10, 40}}},
    };
    for (const Case& c : cases) {
        // The 20 is the row height, so second-row rectangles run from y 20 to 40.
        std::vector<RECT> got = win::layoutMenuStrip(c.widths, c.breaks, 20, c.width);
        // The loop below indexes both vectors with one counter, so a size mismatch has to stop the
        // test here.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(EqualRect(&got[i], &c.expected[i]))
                << c.name << ": item " << i << " at " << got[i].left << "," << got[i].top << "-" << got[i].right << ","
                << got[i].bottom;
    }
}

// The filter behind traffic(). Messages outside this list stay out of the ordered comparisons, so
// unrelated window traffic cannot upset them.
constexpr UINT kMenuMessages[] = {WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT,
                                  WM_EXITMENULOOP, WM_COMMAND};

// A frame with the menu File (New 100, Exit 101), View (Toolbar 200), Help (grey popup).
struct StripFixture : ::testing::Test {
    MessageRecorder recorder;
    HWND frame = nullptr;
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU view = CreatePopupMenu();
    HMENU help = CreatePopupMenu();

    // The popups are filled before they are attached, and the bar before SetMenu, so the strip
    // meets a finished menu. If the final ASSERT fails, googletest skips the test body, which
    // strip() relies on.
    void SetUp() override
    {
        AppendMenu(file, MF_STRING, 100, "&New\tCtrl+N");
        AppendMenu(file, MF_STRING, 101, "E&xit");
        AppendMenu(view, MF_STRING, 200, "&Toolbar");
        AppendMenu(help, MF_STRING, 300, "&About");
        AppendMenu(bar, MF_POPUP, UINT_PTR(file), "&File");
        AppendMenu(bar, MF_POPUP, UINT_PTR(view), "&View");
        AppendMenu(bar, MF_POPUP | MF_GRAYED, UINT_PTR(help), "&Help");
        frame = recorder.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
        ASSERT_TRUE(SetMenu(frame, bar));
        // Creating the frame and attaching the menu can send messages too; dropping them lets the
        // tests count from zero.
        recorder.clear();
    }
    // Some drivers capture locals of their test by reference, so the driver must be gone before
    // the next test opens a menu. No menu is destroyed here: under the Win32 rules a window's menu
    // goes with the window, and popups go with their parent menu.
    void TearDown() override
    {
        win::setPopupMenuDriver(nullptr);
        DestroyWindow(frame);
    }

    win::MenuStrip& strip() { return *win::windowObject(frame)->menuStrip; }

    std::vector<RecordedMessage> traffic() const { return recorder.of(kMenuMessages); }

    // Keeps the order of arrival but drops the parameters, for tests that care about the first and
    // last message of a loop.
    std::vector<UINT> trafficKinds() const
    {
        std::vector<UINT> out;
        for (const RecordedMessage& m : traffic())
            out.push_back(m.message);
        return out;
    }
};

TEST_F(StripFixture, NarrowWindowsGetMoreRows)
{
    ASSERT_EQ(strip().menu(), bar);
    ASSERT_EQ(strip().itemCount(), 3);
    int oneRow = strip().heightForWidth(1000);
    RECT last = strip().itemRect(2);
    int rowHeight = last.bottom - last.top;
    ASSERT_GT(rowHeight, 0);
    // At width 1 no two items can share a row, and an item too wide for the strip still gets a row
    // alone. Three items thus need three rows, two more than at width 1000. Comparing the
    // difference leaves room for a fixed margin in the height.
    EXPECT_EQ(strip().heightForWidth(1), oneRow + 2 * rowHeight) << "one item per row";
    // The client area starts below the strip.
    RECT client, window;
    GetClientRect(frame, &client);
    GetWindowRect(frame, &window);
    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    // The distance from the window's top edge to the client origin also covers the caption, hence
    // "at least" instead of an exact match.
    EXPECT_GE(origin.y - window.top, strip().heightForWidth(client.right));

    // A new item shows after DrawMenuBar.
    AppendMenu(bar, MF_STRING, 400, "&Window");
    ASSERT_TRUE(DrawMenuBar(frame));
    EXPECT_EQ(strip().itemCount(), 4);
    RECT added = strip().itemRect(3);
    EXPECT_GT(added.right, added.left);
}

TEST_F(StripFixture, OpeningAnItemRunsOneMenuLoop)
{
    // Stands in for a user who picks Exit, so no popup has to run.
    win::setPopupMenuDriver([](HMENU, HWND) { return UINT(101); });
    strip().openItem(0);
    pumpPosted();
    // In WM_MENUSELECT a popup item is named by its index, here 0, and a command by its id, 101.
    // Flags of 0xFFFF with a null menu are the Win32 notice that the menu has closed. The command
    // comes last, after the loop has ended.
    const ExpectedMessage expected[] = {
        {WM_ENTERMENULOOP, FALSE, 0},
        {WM_INITMENU, WPARAM(bar), 0},
        {WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP | MF_HILITE), LPARAM(bar)},
        {WM_INITMENUPOPUP, WPARAM(file), MAKELPARAM(0, 0)},
        {WM_MENUSELECT, MAKEWPARAM(101, MF_HILITE | MF_MOUSESELECT), LPARAM(file)},
        {WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0},
        {WM_EXITMENULOOP, FALSE, 0},
        {WM_COMMAND, MAKEWPARAM(101, 0), 0},
    };
    expectMessages(traffic(), expected);
}

TEST_F(StripFixture, MnemonicsOpenEnabledItemsOnly)
{
    std::vector<HMENU> opened;
    win::setPopupMenuDriver([&](HMENU menu, HWND) {
        opened.push_back(menu);
        return UINT(0);
    });
    // Capital V and small h are both matched against the item texts without regard to case. The
    // letter q belongs to no item, while h finds Help and is refused for being grey. Neither
    // refusal starts a loop, which the single WM_INITMENU below confirms.
    EXPECT_TRUE(strip().openByMnemonic('V'));
    EXPECT_FALSE(strip().openByMnemonic('h')) << "Help is grey";
    EXPECT_FALSE(strip().openByMnemonic('q'));
    EXPECT_EQ(opened, (std::vector<HMENU>{view}));
    EXPECT_EQ(recorder.count(WM_INITMENU), 1);
    strip().openItem(2);
    EXPECT_EQ(opened.size(), 1u) << "a grey item does not open";
}

TEST_F(StripFixture, ClickOnTheStripOpensThePopup)
{
    win::setPopupMenuDriver([](HMENU, HWND) { return UINT(200); });
    RECT r = strip().itemRect(1);
    // The centre of the View item, well away from its neighbours' edges.
    QPointF at((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
    QWidget* widget = strip().widget();
    QMouseEvent pressEvent(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
    QApplication::sendEvent(widget, &pressEvent);
    QMouseEvent releaseEvent(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                             Qt::NoModifier);
    QApplication::sendEvent(widget, &releaseEvent);
    pumpPosted();
    // In Win32 the menu bar is part of the non-client area, so a click passed on to the frame
    // would show up as this message.
    EXPECT_EQ(recorder.count(WM_NCLBUTTONDOWN), 0) << "the strip's click is not the frame's";
    std::vector<RecordedMessage> commands = recorder.of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(commands[0].wParam), 200);
}

// sendEvent delivers straight to the widget and returns when it has been handled, so callers can
// check the result at once and the widget needs no Qt focus.
void keyPress(QWidget* widget, int key, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &up);
}

TEST_F(StripFixture, KeyboardModeMovesOpensAndLeaves)
{
    // The keys go to the frame's own widget, not the strip's, because the strip has to divert them
    // while keyboard mode is on.
    QWidget* host = win::hostWidget(frame);
    ASSERT_NE(host, nullptr);
    strip().activateKeyboard();
    ASSERT_TRUE(strip().isKeyboardActive());
    keyPress(host, Qt::Key_Right);
    keyPress(host, Qt::Key_Escape);
    EXPECT_FALSE(strip().isKeyboardActive());
    EXPECT_EQ(recorder.count(WM_KEYDOWN) + recorder.count(WM_SYSKEYDOWN), 0) << "the strip took the keys";

    std::vector<WORD> highlighted;
    for (const RecordedMessage& m : recorder.of(WM_MENUSELECT))
        highlighted.push_back(LOWORD(m.wParam));
    // The last 0 is the low word of the close notice, not a return to File.
    EXPECT_EQ(highlighted, (std::vector<WORD>{0, 1, 0})) << "File, View, then the close notice";
    EXPECT_EQ(trafficKinds().front(), UINT(WM_ENTERMENULOOP));
    EXPECT_EQ(trafficKinds().back(), UINT(WM_EXITMENULOOP));

    // Right past the grey Help wraps to File; Enter opens it; the driver chooses New.
    recorder.clear();
    std::vector<HMENU> opened;
    win::setPopupMenuDriver([&](HMENU menu, HWND) {
        opened.push_back(menu);
        return UINT(100);
    });
    strip().activateKeyboard();
    // Activation highlights File at 0; the three Rights go to View at 1, grey Help at 2, and back
    // to File. Grey items can therefore be highlighted, though not opened: skipping Help would
    // have ended on View.
    keyPress(host, Qt::Key_Right);
    keyPress(host, Qt::Key_Right);
    keyPress(host, Qt::Key_Right);
    keyPress(host, Qt::Key_Return);
    pumpPosted();
    EXPECT_FALSE(strip().isKeyboardActive());
    EXPECT_EQ(opened, (std::vector<HMENU>{file}));
    ASSERT_EQ(recorder.of(WM_COMMAND).size(), 1u);
    EXPECT_EQ(LOWORD(recorder.of(WM_COMMAND)[0].wParam), 100);
    EXPECT_EQ(recorder.count(WM_INITMENU), 1) << "one loop from activation to the command";
}

TEST_F(StripFixture, AltAloneTogglesKeyboardMode)
{
    QWidget* host = win::hostWidget(frame);
    // No other key comes between press and release, which is what makes this Alt "alone".
    auto tapAlt = [host] {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QApplication::sendEvent(host, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QApplication::sendEvent(host, &up);
    };
    tapAlt();
    EXPECT_TRUE(strip().isKeyboardActive()) << "Alt released alone enters the strip";
    tapAlt();
    EXPECT_FALSE(strip().isKeyboardActive()) << "the second Alt leaves, and its release does not re-enter";
    // The high bit means "key is down"; the strip must not swallow the release in a way that
    // leaves Alt stuck.
    EXPECT_FALSE(GetKeyState(VK_MENU) & 0x8000);
    EXPECT_EQ(recorder.count(WM_ENTERMENULOOP), 1);
    EXPECT_EQ(recorder.count(WM_EXITMENULOOP), 1);
}

TEST_F(StripFixture, ArrowKeysMoveBetweenRealPopups)
{
    // In the File popup Right moves on to View's popup; Esc there ends the loop.
    std::vector<QString> firstItems;
    // The steps are queued before openItem because the popup's own loop has to run them while it
    // is open.
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        firstItems.push_back(popup->actions().value(0) ? popup->actions()[0]->text() : QString());
        // Queued before Right is sent, so it is already waiting when the View popup takes over.
        QTimer::singleShot(0, [&] {
            auto* next = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(next, nullptr);
            firstItems.push_back(next->actions().value(0) ? next->actions()[0]->text() : QString());
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(next, &esc);
        });
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(popup, &right);
    });
    strip().openItem(0);
    pumpPosted();
    EXPECT_EQ(firstItems, (std::vector<QString>{"&New\tCtrl+N", "&Toolbar"}));
    std::vector<RecordedMessage> inits = recorder.of(WM_INITMENUPOPUP);
    ASSERT_EQ(inits.size(), 2u);
    EXPECT_EQ(HMENU(inits[1].wParam), view);
    // The low word is the item's position in the bar: View is at 1.
    EXPECT_EQ(LOWORD(inits[1].lParam), 1);
    EXPECT_EQ(recorder.count(WM_INITMENU), 1);
    EXPECT_EQ(recorder.count(WM_EXITMENULOOP), 1);
    EXPECT_EQ(recorder.count(WM_COMMAND), 0);
    EXPECT_FALSE(strip().isKeyboardActive()) << "opened by the mouse: Esc ends everything";
}

}  // namespace
