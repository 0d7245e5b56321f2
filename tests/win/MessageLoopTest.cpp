// The loop: posted messages in order through pre-translation, idle time,
// quitting, nested loops, timers, and input events turned into messages.
#include "support/MessageRecorder.h"

#include "win/Input.h"
#include "win/Win32.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

using testing_support::MessageRecorder;

namespace {

// Runs the message loop on a recorded window and checks what arrives from posted messages, timers
// and Qt input events. A loop entered here blocks, so the tests arrange its end beforehand,
// through a Qt timer, the idle hook or a message handler. The input tests need no loop: they send
// Qt events straight to a widget and read the recorded messages afterwards. The hooks capture test
// locals by reference, so TearDown removes them before the window goes. The recorder is declared
// ahead of the window because it creates it.
class MessageLoop : public ::testing::Test {
protected:
    void TearDown() override
    {
        win::setPreTranslateHook(nullptr);
        win::setIdleHook(nullptr);
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
    }

    MessageRecorder recorder;
    HWND hwnd = recorder.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
};

TEST_F(MessageLoop, PostedMessagesArriveInOrderThroughPreTranslation)
{
    std::vector<UINT> seen;
    // Returning true consumes the message: the hook still sees it, but the window does not.
    win::setPreTranslateHook([&](MSG& msg) {
        seen.push_back(msg.message);
        return msg.message == WM_USER + 2;  // consumed: never dispatched
    });
    recorder.clear();
    PostMessage(hwnd, WM_USER + 1, 0, 0);
    PostMessage(hwnd, WM_USER + 2, 0, 0);
    PostMessage(hwnd, WM_USER + 3, 0, 0);
    PostMessage(hwnd, WM_USER + 4, 0, 0);
    // The loop would not end by itself; the delay gives the four posted messages time to pass, and
    // the 5 comes back as the loop's result.
    QTimer::singleShot(50, [] { PostQuitMessage(5); });
    EXPECT_EQ(win::runMessageLoop(), 5);
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 4}));
    EXPECT_EQ(recorder.count(WM_USER + 1), 1);
    EXPECT_EQ(recorder.count(WM_USER + 2), 0);
    EXPECT_EQ(recorder.count(WM_USER + 3), 1);
}

TEST_F(MessageLoop, IdleRunsWhenTheQueueIsEmptyWithGrowingCounts)
{
    std::vector<long> counts;
    // The return value asks for another idle call with the next count. Quitting at 2 ends both the
    // counting and the loop.
    win::setIdleHook([&](long count) {
        counts.push_back(count);
        if (count == 2)
            PostQuitMessage(0);
        return count < 2;
    });
    PostMessage(hwnd, WM_USER, 0, 0);
    win::runMessageLoop();
    // Each idle period starts at 0 (a delivered message ends the period);
    // the last one grows while the hook asks for more.
    ASSERT_GE(counts.size(), 3u);
    EXPECT_EQ(counts.front(), 0);
    // Earlier idle periods may have added counts of their own, so the exact check covers just the
    // last three.
    EXPECT_EQ(std::vector<long>(counts.end() - 3, counts.end()), (std::vector<long>{0, 1, 2}));
}

TEST_F(MessageLoop, ModalLoopEndsWhenDoneAndQuitEndsBothLoops)
{
    bool done = false;
    // The empty message wakes the loop; a changed flag alone gives it no reason to look at the
    // condition again.
    QTimer::singleShot(10, [&] { done = true; PostMessage(hwnd, WM_NULL, 0, 0); });
    EXPECT_TRUE(win::runModalLoop([&] { return done; }));

    bool innerReturned = false;
    // The inner condition stays false, so the quit alone can end that loop, and false is its
    // answer for this. The quit must then carry on to the outer loop, which returns the 3. The
    // quit timer is set first because runModalLoop blocks.
    QTimer::singleShot(10, [&] {
        QTimer::singleShot(10, [] { PostQuitMessage(3); });
        innerReturned = !win::runModalLoop([] { return false; });
    });
    EXPECT_EQ(win::runMessageLoop(), 3);
    EXPECT_TRUE(innerReturned);
}

TEST_F(MessageLoop, TimersPostTimerMessages)
{
    recorder.setHandler([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (message == WM_TIMER && wParam == 7) {
            // Killed at the first tick, so that a second one cannot arrive before the loop ends
            // and spoil the count of one.
            KillTimer(hwnd, 7);
            PostQuitMessage(0);
        }
        return false;
    });
    SetTimer(hwnd, 7, 10, nullptr);
    win::runMessageLoop();
    EXPECT_EQ(recorder.count(WM_TIMER, hwnd), 1);
}

// The classic queue makes WM_TIMER when it has nothing else, so a loop of
// PeekMessage alone sees its timers, once per interval.
TEST_F(MessageLoop, PeekMessageLoopSeesDueTimers)
{
    QElapsedTimer clock;
    SetTimer(hwnd, 8, 30, nullptr);
    clock.start();
    MSG msg{};
    bool got = false;
    // The 2000 ms limit turns a timer that does not fire into a failed check instead of an endless
    // loop.
    while (!got && clock.elapsed() < 2000)
        got = PeekMessage(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE) && msg.wParam == 8;
    ASSERT_TRUE(got);
    // A little below the 30 ms interval, to allow for coarse timers.
    EXPECT_GE(clock.elapsed(), 25);
    EXPECT_FALSE(PeekMessage(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE)) << "not again before the next interval";
    KillTimer(hwnd, 8);
    clock.restart();
    // Sixty milliseconds cover two intervals of the killed timer.
    while (clock.elapsed() < 60)
        EXPECT_FALSE(PeekMessage(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE)) << "a killed timer stays quiet";
}

TEST_F(MessageLoop, KeyEventsBecomeKeyAndCharMessages)
{
    // Keyboard messages belong to the window with the focus; the messages of the focus change
    // itself are cleared next.
    SetFocus(hwnd);
    recorder.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(win::hostWidget(hwnd), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(win::hostWidget(hwnd), &release);
    auto keys = recorder.of(WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 1u);
    // The key message carries the key code, a capital A even without Shift, while WM_CHAR carries
    // the typed character.
    EXPECT_EQ(keys[0].wParam, WPARAM('A'));
    auto chars = recorder.of(WM_CHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wParam, WPARAM('a'));
    EXPECT_EQ(recorder.count(WM_KEYUP), 1);
}

TEST_F(MessageLoop, AltKeysBecomeSystemKeysAndKeyStateFollows)
{
    SetFocus(hwnd);
    recorder.clear();
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(win::hostWidget(hwnd), &shift);
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(win::hostWidget(hwnd), &shiftUp);
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);

    QKeyEvent altF(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, QStringLiteral("f"));
    QApplication::sendEvent(win::hostWidget(hwnd), &altF);
    auto sys = recorder.of(WM_SYSKEYDOWN);
    ASSERT_EQ(sys.size(), 1u);
    EXPECT_EQ(sys[0].wParam, WPARAM('F'));
    // Bit 29 of lParam is the Win32 context code, set while Alt is held.
    EXPECT_TRUE(sys[0].lParam & (LPARAM(1) << 29));
    EXPECT_EQ(recorder.count(WM_SYSCHAR), 1);
}

TEST_F(MessageLoop, LockKeysToggle)
{
    // The low bit of the key state is the toggle. It may be on at the start, so the test compares
    // with the value before instead of expecting a fixed one.
    bool before = GetKeyState(VK_CAPITAL) & 1;
    QKeyEvent caps(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier);
    QApplication::sendEvent(win::hostWidget(hwnd), &caps);
    QKeyEvent capsUp(QEvent::KeyRelease, Qt::Key_CapsLock, Qt::NoModifier);
    QApplication::sendEvent(win::hostWidget(hwnd), &capsUp);
    EXPECT_NE(bool(GetKeyState(VK_CAPITAL) & 1), before);
}

TEST_F(MessageLoop, MouseEventsArriveInClientCoordinates)
{
    HWND child = recorder.create(WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 50, hwnd, 1);
    // The window manager may move a new top-level window; the window
    // rectangle follows once its events have arrived.
    QCoreApplication::processEvents();
    recorder.clear();
    QWidget* host = win::hostWidget(child);
    QPointF local(11, 6);  // widget coordinates include the 1-pixel border
    QMouseEvent press(QEvent::MouseButtonPress, local, host->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host, &press);
    auto downs = recorder.of(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, child);
    // The border takes one pixel at the left and top, so widget point (11, 6) is client point (10,
    // 5).
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 10);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 5);
}

// Inside a disabled window (the owner of a modal dialog) no window gets
// the mouse; enabled again, it does.
TEST_F(MessageLoop, WindowsInsideADisabledWindowGetNoMouseInput)
{
    HWND child = recorder.create(WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, hwnd, 1);
    QCoreApplication::processEvents();
    auto press = [&](HWND target) {
        QWidget* host = win::hostWidget(target);
        const QPointF local(5, 5);
        QMouseEvent down(QEvent::MouseButtonPress, local, host->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(host, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, local, host->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(host, &up);
    };
    // The child itself stays enabled, so its silence can come only from the disabled parent.
    EnableWindow(hwnd, FALSE);
    recorder.clear();
    press(child);
    press(hwnd);
    EXPECT_EQ(recorder.count(WM_LBUTTONDOWN), 0);
    EXPECT_EQ(recorder.count(WM_MOUSEMOVE), 0);
    EnableWindow(hwnd, TRUE);
    press(child);
    press(hwnd);
    EXPECT_EQ(recorder.count(WM_LBUTTONDOWN, child), 1);
    EXPECT_EQ(recorder.count(WM_LBUTTONDOWN, hwnd), 1);
}

// A Qt-backed window: input goes on to the native widget only when the
// window's procedure lets default processing have it.
LRESULT swallowingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR || (message == WM_KEYDOWN && wParam == 'X'))
        return 0;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(MessageLoop, NativeWidgetsGetInputOnlyThroughDefaultProcessing)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = swallowingProc;
    wc.lpszClassName = "TestNativeEdit";
    RegisterClass(&wc);
    HWND edit = CreateWindowEx(0, "TestNativeEdit", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, hwnd, nullptr, nullptr, nullptr);
    auto* line = new QLineEdit;
    win::setNativeWidget(edit, line);
    SetFocus(edit);
    // Y passes because its key press reaches default processing, although its WM_CHAR is
    // swallowed. X is stopped at the key press, so the text ends up as "y".
    for (auto [key, text] : {std::pair{Qt::Key_Y, "y"}, std::pair{Qt::Key_X, "x"}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(line, &press);
    }
    EXPECT_EQ(line->text(), QStringLiteral("y"));
    DestroyWindow(edit);
}

}  // namespace
