// The tooltip control driven as its callers drive it: tools added by
// window and by rectangle, mouse messages relayed (or seen by subclassing),
// texts that are strings, string resources or asked of the tool's window,
// delays run out on short timers, and the tip hidden on leaving, clicking,
// popping and deactivation.
#include "controls/CommCtrl.h"
#include "support/MessageRecorder.h"
#include "win/Win32.h"
#include "win/WindowHost.h"
#include "support/Pump.h"
#include "support/TooltipText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::currentTipText;
using testing_support::MessageRecorder;
using testing_support::pumpFor;
using testing_support::pumpUntil;

// Milliseconds for both the initial and the reshow delay. Tests that expect no tip pump for four
// times this, 40 ms, so that a tip wrongly under way would have had time to come up.
constexpr int kShortDelay = 10;
constexpr UINT kResourceTip = 302;  // "Delete (Delete)" in the test resources

// Hands the tip one mouse message as a caller's message loop would. The coordinates are client
// coordinates of `from`, packed as 16-bit halves. SendMessage returns only after the tip has
// handled the event, so a pointer to the local MSG is enough.
void relay(HWND tip, HWND from, UINT message, int x, int y)
{
    MSG msg{from, message, 0, MAKELPARAM(WORD(x), WORD(y)), 0, POINT{0, 0}};
    SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

// Describes a whole window as a tool: with TTF_IDISHWND, uId holds the window's handle, while hwnd
// names the owner that gets the notifications. Pass 0 as flags to build a query, since hwnd and
// uId alone identify the tool.
TOOLINFO windowTool(HWND owner, HWND tool, LPSTR text, UINT flags = TTF_IDISHWND)
{
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = flags;
    ti.hwnd = owner;
    ti.uId = reinterpret_cast<UINT_PTR>(tool);
    ti.lpszText = text;
    return ti;
}

// Describes an area of the owner as a tool. The flags stay 0, so uId is a plain number chosen by
// the caller, and rect is in client coordinates of the owner.
TOOLINFO rectTool(HWND owner, UINT_PTR id, RECT rect, LPSTR text)
{
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = owner;
    ti.uId = id;
    ti.rect = rect;
    ti.lpszText = text;
    return ti;
}

// Fixture with a parent, two child windows and a tip. The three ordinary windows come from one
// recorder, so a single handler sees the notifications sent to any of them. Tests steer its
// replies through answer, answerResource and customDraw, and read what arrived from asked.
class TooltipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        // Answers WM_NOTIFY alone and returns false for every other message. The handler captures
        // this, so the windows must be gone before the fixture is.
        recorder.setHandler([this](HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
            if (message != WM_NOTIFY)
                return false;
            auto* hdr = reinterpret_cast<NMHDR*>(lParam);
            // Logged before it is answered, together with the window that received it, so a test
            // can check who was asked as well as how often.
            asked.push_back(Ask{hwnd, hdr->code, hdr->idFrom});
            if (hdr->code == TTN_GETDISPINFO) {
                auto* nm = reinterpret_cast<NMTTDISPINFO*>(lParam);
                // For a resource answer lpszText carries an id, not a pointer, and hinst says
                // which module holds the string. Otherwise the pointer leads into the fixture's
                // own string, which outlives this call; a local string would not.
                if (answerResource) {
                    nm->hinst = GetModuleHandle(nullptr);
                    nm->lpszText = const_cast<LPSTR>(MAKEINTRESOURCE(kResourceTip));
                } else {
                    nm->lpszText = const_cast<LPSTR>(answer.c_str());
                }
                nm->uFlags |= answerFlags;
            }
            // The reply is 0 unless customDraw supplies another. For NM_CUSTOMDRAW that is
            // CDRF_DODEFAULT, so the tip draws itself as usual when no test has set a function.
            result = 0;
            if (hdr->code == NM_CUSTOMDRAW && customDraw)
                result = customDraw(reinterpret_cast<NMTTCUSTOMDRAW*>(lParam));
            return true;
        });
        // The parent comes first because the children and the tip are created with it. In its
        // client area button covers 10 to 34 both ways and other starts at x 100, so the two never
        // overlap.
        parent = recorder.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 400, 300);
        ASSERT_NE(parent, nullptr);
        button = recorder.create(WS_CHILD | WS_VISIBLE, 10, 10, 24, 24, parent, 1003);
        other = recorder.create(WS_CHILD | WS_VISIBLE, 100, 10, 24, 24, parent, 1004);
        // TTS_ALWAYSTIP lets tips show while the owner is inactive, so the tests do not depend on
        // which window has the focus. The size of zero is no matter: the tip is sized to its text
        // when shown.
        tip = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, parent, nullptr,
                             nullptr, nullptr);
        ASSERT_NE(tip, nullptr);
        SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, kShortDelay);
        SendMessage(tip, TTM_SETDELAYTIME, TTDT_RESHOW, kShortDelay);
    }

    // Also runs when an ASSERT in SetUp failed, hence the check for a live window. Destroying the
    // parent takes its children and the owned tip with it.
    void TearDown() override
    {
        if (IsWindow(parent))
            DestroyWindow(parent);
        // Objects handed to deleteLater would otherwise wait for an event loop. Flushing them here
        // deletes them while the recorder and the other members still exist.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool tipVisible() const { return IsWindowVisible(tip) != FALSE; }
    bool waitForTip() { return pumpUntil([this] { return tipVisible(); }); }

    // Counts over the whole test and over all receiving windows. Nothing empties asked in between,
    // so expected counts are totals, not counts since the last step.
    int askCount(UINT code) const
    {
        int n = 0;
        for (const Ask& a : asked)
            n += a.code == code;
        return n;
    }

    // One WM_NOTIFY as received. Requests for text are stored here, and so are TTN_SHOW, TTN_POP
    // and NM_CUSTOMDRAW.
    struct Ask {
        HWND to;
        UINT code;
        UINT_PTR idFrom;
    };

    MessageRecorder recorder;
    HWND parent = nullptr;
    HWND button = nullptr;
    HWND other = nullptr;
    HWND tip = nullptr;
    std::vector<Ask> asked;
    // Backs the pointer given out for TTN_GETDISPINFO, so change it between showings, not during
    // one.
    std::string answer;
    bool answerResource = false;
    UINT answerFlags = 0;
    std::function<LRESULT(NMTTCUSTOMDRAW*)> customDraw;
};

TEST_F(TooltipTest, WindowToolShowsItsTextAfterTheDelay)
{
    TOOLINFO ti = windowTool(parent, button, const_cast<LPSTR>("New"));
    ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
    relay(tip, button, WM_MOUSEMOVE, 5, 5);
    // No events have been pumped since the relay, so the timer cannot have fired yet, however
    // short the delay is.
    EXPECT_FALSE(tipVisible());  // not before the initial delay
    ASSERT_TRUE(waitForTip());
    EXPECT_EQ(currentTipText(tip), "New");
    // Below the mouse, and sized to its text.
    POINT mouse{5, 5};
    // GetWindowRect reports screen coordinates, so the mouse position has to be converted before
    // the two can be compared.
    ClientToScreen(button, &mouse);
    RECT r{};
    GetWindowRect(tip, &r);
    EXPECT_GT(r.top, mouse.y);
    EXPECT_GT(r.right - r.left, 10);
    EXPECT_EQ(askCount(TTN_SHOW), 1);

    // Onto a window that is no tool: the tip goes.
    relay(tip, other, WM_MOUSEMOVE, 5, 5);
    // Checked without pumping: the tip must be hidden by the time the relay returns, not on a
    // later timer.
    EXPECT_FALSE(tipVisible());
    EXPECT_EQ(currentTipText(tip), "<none>");
    EXPECT_EQ(askCount(TTN_POP), 1);
}

TEST_F(TooltipTest, CallbackTextIsAskedOfTheToolWindow)
{
    RECT area{0, 0, 50, 50};
    // The owner is button itself, so the question for the text must go to button and not to the
    // parent.
    TOOLINFO ti = rectTool(button, 42, area, LPSTR_TEXTCALLBACK);
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    answer = "Back";
    relay(tip, button, WM_MOUSEMOVE, 5, 5);
    ASSERT_TRUE(waitForTip());
    // Must be an ASSERT, as it guarantees that asked[0] exists. The checks below also require the
    // question to be the very first notification, ahead of TTN_SHOW.
    ASSERT_EQ(askCount(TTN_GETDISPINFO), 1);
    EXPECT_EQ(asked[0].to, button);
    EXPECT_EQ(asked[0].idFrom, UINT_PTR(42));
    EXPECT_EQ(currentTipText(tip), "Back");

    // Each showing asks again: a string resource this time.
    relay(tip, other, WM_MOUSEMOVE, 5, 5);
    answerResource = true;
    relay(tip, button, WM_MOUSEMOVE, 6, 6);
    ASSERT_TRUE(waitForTip());
    EXPECT_EQ(currentTipText(tip), "Delete (Delete)");
}

TEST_F(TooltipTest, NoTipWhenTheAnswerIsEmpty)
{
    TOOLINFO ti = rectTool(button, 7, RECT{0, 0, 50, 50}, LPSTR_TEXTCALLBACK);
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    answer.clear();
    relay(tip, button, WM_MOUSEMOVE, 5, 5);
    // Waits for the question first. Without this the test could pass merely because the delay had
    // not yet run out.
    ASSERT_TRUE(pumpUntil([this] { return askCount(TTN_GETDISPINFO) > 0; }));
    pumpFor(4 * kShortDelay);
    EXPECT_FALSE(tipVisible());
    EXPECT_EQ(askCount(TTN_SHOW), 0);
}

TEST_F(TooltipTest, TextFromAStringResource)
{
    // As a dialog's button group adds its tools: the button window as the
    // tool, the text a string id of the program.
    for (HINSTANCE module : {GetModuleHandle(nullptr), HINSTANCE(nullptr)}) {
        TOOLINFO ti = windowTool(parent, button, const_cast<LPSTR>(MAKEINTRESOURCE(kResourceTip)));
        // A null module must give the same text as the program's own handle.
        ti.hinst = module;
        SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
        relay(tip, button, WM_MOUSEMOVE, 5, 5);
        ASSERT_TRUE(waitForTip());
        EXPECT_EQ(currentTipText(tip), "Delete (Delete)");
        // Hides the tip before the second pass. Were it still up, waitForTip could be satisfied by
        // the tip of the first pass.
        relay(tip, other, WM_MOUSEMOVE, 5, 5);
    }
    // Both passes add a tool with the same hwnd and uId, so the count stays at 1.
    EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 1);  // the same tool, replaced
}

TEST_F(TooltipTest, RectangleToolsOfOneWindow)
{
    // The two rectangles meet at x 50 and lie below the child windows, which end at y 34. The
    // point 60,120 falls in the right one, and 200,120 in neither.
    TOOLINFO left = rectTool(parent, 1, RECT{0, 100, 50, 150}, const_cast<LPSTR>("Left"));
    TOOLINFO right = rectTool(parent, 2, RECT{50, 100, 100, 150}, const_cast<LPSTR>("Right"));
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&left));
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&right));

    TTHITTESTINFO hit{};
    hit.hwnd = parent;
    hit.pt = POINT{60, 120};
    hit.ti.cbSize = sizeof(TOOLINFO);
    ASSERT_TRUE(SendMessage(tip, TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    EXPECT_EQ(hit.ti.uId, UINT_PTR(2));
    hit.pt = POINT{200, 120};
    EXPECT_FALSE(SendMessage(tip, TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));

    relay(tip, parent, WM_MOUSEMOVE, 10, 110);
    ASSERT_TRUE(waitForTip());
    EXPECT_EQ(currentTipText(tip), "Left");
    // Straight on to the next tool: its tip after the reshow delay.
    relay(tip, parent, WM_MOUSEMOVE, 60, 110);
    ASSERT_TRUE(waitForTip());
    EXPECT_EQ(currentTipText(tip), "Right");

    // A new rectangle moves the tool.
    relay(tip, parent, WM_MOUSEMOVE, 300, 10);
    // Moves the tool from x 50–100 to x 200–250. The mouse was first taken to 300,10, outside the
    // old and the new place, so no tip is up during the change. Then 60,110 must stay silent and
    // 210,10 must show the tip.
    right.rect = RECT{200, 0, 250, 50};
    SendMessage(tip, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&right));
    relay(tip, parent, WM_MOUSEMOVE, 60, 110);
    pumpFor(4 * kShortDelay);
    EXPECT_FALSE(tipVisible());
    relay(tip, parent, WM_MOUSEMOVE, 210, 10);
    ASSERT_TRUE(waitForTip());
    EXPECT_EQ(currentTipText(tip), "Right");
}

TEST_F(TooltipTest, ToolsAreAddedFoundChangedAndDeleted)
{
    TOOLINFO tooSmall = windowTool(parent, button, const_cast<LPSTR>("x"));
    // Too small for the structure, so the tool must be refused. The count of 2 below shows that it
    // left nothing behind.
    tooSmall.cbSize = 8;
    EXPECT_FALSE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tooSmall)));
    TOOLINFO a = windowTool(parent, button, const_cast<LPSTR>("First"));
    TOOLINFO b = rectTool(parent, 9, RECT{0, 0, 5, 5}, LPSTR_TEXTCALLBACK);
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&a));
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 2);

    char text[80] = {};
    // The control finds the tool by hwnd and uId, writes the flags back and copies the text into
    // this buffer, which must be large enough for it.
    TOOLINFO query = windowTool(parent, button, text, 0);
    ASSERT_TRUE(SendMessage(tip, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&query)));
    EXPECT_EQ(query.uFlags, TTF_IDISHWND);
    EXPECT_STREQ(text, "First");
    TOOLINFO second{};
    second.cbSize = sizeof second;
    // Tools are numbered from 0 in the order they were added, so 1 is the rectangle and 2 is past
    // the end. A callback text comes back as the LPSTR_TEXTCALLBACK value itself, so no buffer is
    // needed.
    ASSERT_TRUE(SendMessage(tip, TTM_ENUMTOOLS, 1, reinterpret_cast<LPARAM>(&second)));
    EXPECT_EQ(second.uId, UINT_PTR(9));
    EXPECT_EQ(second.lpszText, LPSTR_TEXTCALLBACK);
    EXPECT_FALSE(SendMessage(tip, TTM_ENUMTOOLS, 2, reinterpret_cast<LPARAM>(&second)));

    // New text shows at once on a tip that is up.
    relay(tip, button, WM_MOUSEMOVE, 5, 5);
    ASSERT_TRUE(waitForTip());
    TOOLINFO changed = windowTool(parent, button, const_cast<LPSTR>("Changed"));
    SendMessage(tip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&changed));
    EXPECT_EQ(currentTipText(tip), "Changed");

    // Deleting the tool under the mouse takes its tip with it.
    SendMessage(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&a));
    EXPECT_FALSE(tipVisible());
    EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    // The query still names parent and button, which worked above, so failure here can only come
    // from the deletion.
    EXPECT_FALSE(SendMessage(tip, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&query)));
}

TEST_F(TooltipTest, ClicksPopAndDeactivationHideTheTip)
{
    TOOLINFO ti = windowTool(parent, button, const_cast<LPSTR>("New"));
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    relay(tip, button, WM_MOUSEMOVE, 5, 5);
    ASSERT_TRUE(waitForTip());
    relay(tip, button, WM_LBUTTONDOWN, 5, 5);
    EXPECT_FALSE(tipVisible());
    // It stays away while the mouse stays on the clicked tool...
    relay(tip, button, WM_MOUSEMOVE, 6, 6);
    pumpFor(4 * kShortDelay);
    EXPECT_FALSE(tipVisible());
    // ...and comes back once the mouse left and returned.
    relay(tip, other, WM_MOUSEMOVE, 5, 5);
    relay(tip, button, WM_MOUSEMOVE, 5, 5);
    ASSERT_TRUE(waitForTip());

    SendMessage(tip, TTM_POP, 0, 0);
    EXPECT_FALSE(tipVisible());

    SendMessage(tip, TTM_ACTIVATE, FALSE, 0);
    // Leaves and returns, which brought the tip back after the click, so that here only the
    // deactivation can keep it away.
    relay(tip, other, WM_MOUSEMOVE, 5, 5);
    relay(tip, button, WM_MOUSEMOVE, 5, 5);
    pumpFor(4 * kShortDelay);
    EXPECT_FALSE(tipVisible());
    SendMessage(tip, TTM_ACTIVATE, TRUE, 0);
    // The mouse is already on button, so after reactivation a further move within the same tool
    // must be enough.
    relay(tip, button, WM_MOUSEMOVE, 7, 7);
    EXPECT_TRUE(waitForTip());
}

TEST_F(TooltipTest, SubclassedToolWatchesItsOwnMouse)
{
    TOOLINFO ti = windowTool(parent, button, const_cast<LPSTR>("Watched"), TTF_IDISHWND | TTF_SUBCLASS);
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    // Drops what was recorded during setup, so the counts below start from zero.
    recorder.clear();
    // Sent to button itself and never relayed: the tip can learn of it only through the
    // subclassing that TTF_SUBCLASS asks for.
    SendMessage(button, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(recorder.count(WM_MOUSEMOVE, button), 1);  // the window still gets its messages
    ASSERT_TRUE(waitForTip());
    EXPECT_EQ(currentTipText(tip), "Watched");
    SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_FALSE(tipVisible());
    EXPECT_EQ(recorder.count(WM_LBUTTONDOWN, button), 1);

    // Either may go first without harm.
    DestroyWindow(tip);
    SendMessage(button, WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
    EXPECT_EQ(recorder.count(WM_MOUSEMOVE, button), 2);
    DestroyWindow(button);
    EXPECT_FALSE(IsWindow(button));
}

TEST_F(TooltipTest, LeavingTheToolWindowHidesTheTip)
{
    TOOLINFO ti = windowTool(parent, button, const_cast<LPSTR>("New"));
    TOOLINFO second = windowTool(parent, other, const_cast<LPSTR>("Other"));
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&second));
    relay(tip, button, WM_MOUSEMOVE, 5, 5);
    ASSERT_TRUE(waitForTip());
    // The mouse goes where no relayed message follows it.
    QEvent leave(QEvent::Leave);
    // Stands in for the mouse leaving: the event goes straight to the Qt widget behind button,
    // with no Windows message relayed.
    QApplication::sendEvent(win::hostWidget(button), &leave);
    EXPECT_FALSE(tipVisible());
    // Leaving another tool's window leaves this tip up.
    relay(tip, button, WM_MOUSEMOVE, 5, 5);
    ASSERT_TRUE(waitForTip());
    QApplication::sendEvent(win::hostWidget(other), &leave);
    EXPECT_TRUE(tipVisible());
}

TEST_F(TooltipTest, AutoPopHidesTheTip)
{
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 40);
    TOOLINFO ti = windowTool(parent, button, const_cast<LPSTR>("Brief"));
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    relay(tip, button, WM_MOUSEMOVE, 5, 5);
    ASSERT_TRUE(waitForTip());
    // No mouse message follows the showing, so only the autopop timer can hide the tip.
    EXPECT_TRUE(pumpUntil([this] { return !tipVisible(); }));
}

TEST_F(TooltipTest, DelayTimes)
{
    // TTDT_AUTOMATIC derives all three times from one value: 200 gives 200 for the initial delay,
    // ten times that, 2000, for autopop, and a fifth, 40, for reshow.
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, 200);
    EXPECT_EQ(SendMessage(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 200);
    EXPECT_EQ(SendMessage(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 2000);
    EXPECT_EQ(SendMessage(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 40);
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 700);
    EXPECT_EQ(SendMessage(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 700);
    // A negative value restores the defaults, and it also replaces the 700 set for autopop alone.
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, -1);
    EXPECT_EQ(SendMessage(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
    EXPECT_EQ(SendMessage(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 5000);
}

TEST_F(TooltipTest, MaxTipWidthWrapsLongTexts)
{
    TOOLINFO ti = windowTool(parent, button, const_cast<LPSTR>("Move Item Down (Alt+Down Arrow)"));
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    relay(tip, button, WM_MOUSEMOVE, 5, 5);
    ASSERT_TRUE(waitForTip());
    RECT oneLine{};
    GetWindowRect(tip, &oneLine);
    SendMessage(tip, TTM_POP, 0, 0);

    // The message returns the previous width, and -1 means that no limit was set.
    EXPECT_EQ(SendMessage(tip, TTM_SETMAXTIPWIDTH, 0, 60), -1);
    relay(tip, other, WM_MOUSEMOVE, 5, 5);
    relay(tip, button, WM_MOUSEMOVE, 5, 5);
    ASSERT_TRUE(waitForTip());
    RECT wrapped{};
    GetWindowRect(tip, &wrapped);
    // Narrower and taller together show that the text was wrapped; a tip that was merely cut off
    // would not grow in height.
    EXPECT_LT(wrapped.right - wrapped.left, oneLine.right - oneLine.left);
    EXPECT_GT(wrapped.bottom - wrapped.top, oneLine.bottom - oneLine.top);
}

TEST_F(TooltipTest, CreationNormalisesTheStyle)
{
    struct Case {
        DWORD asked;
        DWORD got;
    };
    // The first row asks for every bit, as 0x7fffffff | WS_POPUP is 0xffffffff. The second asks
    // for none and still gets a bordered popup. WS_CHILD and WS_MAXIMIZE are dropped wherever they
    // are asked for, while the tooltip's own styles are kept.
    const Case cases[] = {
        {0x7fffffff | WS_POPUP, 0xbe3fffff},
        {0, WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER},
        {WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER | TTS_ALWAYSTIP | TTS_NOPREFIX},
        {WS_CHILD | WS_POPUP | WS_MAXIMIZE | TTS_BALLOON, WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER | TTS_BALLOON},
    };
    for (const Case& c : cases) {
        // WS_VISIBLE is held back so that no empty tip appears on creation. The comparison below
        // adds it again, because the first row expects it.
        HWND made = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, c.asked & ~WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                                   nullptr, nullptr);
        ASSERT_NE(made, nullptr) << std::hex << c.asked;
        EXPECT_EQ(DWORD(GetWindowLong(made, GWL_STYLE)) | (c.asked & WS_VISIBLE), c.got) << std::hex << c.asked;
        EXPECT_EQ(GetParent(made), parent) << "an owned popup, never a child";
        DestroyWindow(made);
    }
}

// A program that pumps with PeekMessage alone, never entering the loop,
// still sees the tip come up after the initial delay.
TEST_F(TooltipTest, RelayedTipShowsUnderAPeekMessageLoop)
{
    // A tip of its own, without TTS_ALWAYSTIP and with a delay of 50 ms, long enough to be
    // measured.
    HWND plain = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, 0, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
    SendMessage(plain, TTM_SETDELAYTIME, TTDT_INITIAL, 50);
    TOOLINFO ti = rectTool(parent, 1, RECT{0, 0, 100, 100}, const_cast<LPSTR>("Hello"));
    ASSERT_TRUE(SendMessage(plain, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
    relay(plain, parent, WM_MOUSEMOVE, 10, 10);
    relay(plain, parent, WM_MOUSEMOVE, 12, 10);
    QElapsedTimer clock;
    // Started after the relays, when the delay is already running, so slightly less than 50 ms may
    // be measured; the check for 40 allows for that. The 3000 ms limit ends the loop if no tip
    // ever comes.
    clock.start();
    MSG msg;
    while (!IsWindowVisible(plain) && clock.elapsed() < 3000)
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    EXPECT_TRUE(IsWindowVisible(plain));
    EXPECT_GE(clock.elapsed(), 40);
    DestroyWindow(plain);
}

// The tool's window may colour the tip's text or draw it itself.
TEST_F(TooltipTest, CustomDrawReachesTheToolWindow)
{
    TOOLINFO ti = windowTool(parent, button, const_cast<LPSTR>("A long enough tip"));
    ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
    relay(tip, button, WM_MOUSEMOVE, 5, 5);
    ASSERT_TRUE(waitForTip());
    // Each call grabs the widget and so makes the tip paint afresh, which sends new NM_CUSTOMDRAW
    // notifications. The outer 3 pixels are left out so that the border is not counted as text.
    auto count = [this](auto wanted) {
        QImage image = win::hostWidget(tip)->grab().toImage();
        int n = 0;
        for (int y = 3; y < image.height() - 3; ++y)
            for (int x = 3; x < image.width() - 3; ++x)
                n += wanted(image.pixel(x, y)) ? 1 : 0;
        return n;
    };
    auto dark = [](QRgb p) { return qGray(p) < 90; };
    auto red = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; };
    std::vector<DWORD> stages;
    // Set only once the tip is up, so stages holds just the painting done by the next grab. Asking
    // for CDRF_NOTIFYPOSTPAINT brings the second stage. The function refers to a local, so it must
    // be replaced before the test ends.
    customDraw = [&stages](NMTTCUSTOMDRAW* cd) -> LRESULT {
        stages.push_back(cd->nmcd.dwDrawStage);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT)
            SetTextColor(cd->nmcd.hdc, RGB(255, 0, 0));
        return CDRF_NOTIFYPOSTPAINT;
    };
    EXPECT_GT(count(red), 5);
    EXPECT_EQ(stages, (std::vector<DWORD>{CDDS_PREPAINT, CDDS_POSTPAINT}));

    customDraw = [](NMTTCUSTOMDRAW*) -> LRESULT { return CDRF_SKIPDEFAULT; };
    EXPECT_EQ(count(dark), 0) << "the owner drew nothing, so no text";
    // Back to default drawing: the dark text must return, which shows that the zero above came
    // from CDRF_SKIPDEFAULT and not from a blank image.
    customDraw = nullptr;
    EXPECT_GT(count(dark), 5);
}


}  // namespace
