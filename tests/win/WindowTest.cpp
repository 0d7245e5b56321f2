// The window core: creation and destruction order, stale handles,
// attributes, geometry with borders, subclassing.
#include "support/MessageRecorder.h"

#include "win/Win32.h"
#include "win/WindowHost.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using testing_support::MessageRecorder;

namespace {

// Drops the listed messages and keeps the rest in order, repeats included. For example
// WM_NCCREATE, WM_GETTEXT, WM_CREATE becomes WM_NCCREATE, WM_CREATE. A message added to the list
// can no longer be checked by a test that compares filtered sequences.
std::vector<UINT> withoutNoise(const std::vector<UINT>& sequence)
{
    // Activation, focus, painting and positioning traffic around creation is
    // not what these tests are about.
    static const UINT noise[] = {WM_NCHITTEST, WM_SETCURSOR, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS,
                                 WM_NCPAINT, WM_PAINT, WM_ERASEBKGND, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED,
                                 WM_GETTEXT, WM_GETTEXTLENGTH, WM_PARENTNOTIFY};
    std::vector<UINT> out;
    for (UINT m : sequence)
        if (std::find(std::begin(noise), std::end(noise), m) == std::end(noise))
            out.push_back(m);
    return out;
}

TEST(Window, CreationSendsTheClassicSequence)
{
    MessageRecorder recorder;
    HWND hwnd = recorder.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200, nullptr, 0, 0, "Caption");
    ASSERT_TRUE(IsWindow(hwnd));
    // The whole vector is compared, so an extra, missing or swapped message fails. WM_SHOWWINDOW
    // is there because the window is created with WS_VISIBLE.
    std::vector<UINT> expected{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW};
    EXPECT_EQ(withoutNoise(recorder.sequenceFor(hwnd)), expected);
    char text[32];
    // The returned length leaves out the terminating null: "Caption" gives 7.
    EXPECT_EQ(GetWindowText(hwnd, text, sizeof text), 7);
    EXPECT_STREQ(text, "Caption");
    DestroyWindow(hwnd);
}

TEST(Window, FailedCreateLeavesNoWindow)
{
    MessageRecorder recorder;
    // Returning true makes the recorder answer with result; false leaves the message to its normal
    // handling. Here -1 from WM_CREATE refuses the window.
    recorder.setHandler([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_CREATE)
            return false;
        result = -1;
        return true;
    });
    HWND hwnd = recorder.create(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    EXPECT_EQ(hwnd, nullptr);
    ASSERT_FALSE(recorder.messages().empty());
    // Creation returned null, so the handle the window briefly had is recovered from the first
    // recorded message. The assertion above guards front() against an empty list.
    HWND attempted = recorder.messages().front().hwnd;
    EXPECT_FALSE(IsWindow(attempted));
    // WM_NCDESTROY arrives even though creation failed, so code that frees its per-window data
    // there also covers this path.
    EXPECT_EQ(recorder.count(WM_NCDESTROY, attempted), 1);
}

TEST(Window, DestructionOrderFollowsTheClassicRules)
{
    MessageRecorder recorder;
    HWND top = recorder.create(WS_OVERLAPPEDWINDOW, 0, 0, 200, 200);
    HWND child = recorder.create(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, 1);
    HWND grandchild = recorder.create(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, child, 2);
    // Forgets the creation traffic, so that only messages caused by DestroyWindow are compared.
    recorder.clear();
    DestroyWindow(top);
    // WM_DESTROY goes from the top down, while the children still exist. WM_NCDESTROY below goes
    // from the bottom up, so a parent gets its last message after its children have got theirs.
    EXPECT_EQ(recorder.windowsOf(WM_DESTROY), (std::vector<HWND>{top, child, grandchild}));
    EXPECT_EQ(recorder.windowsOf(WM_NCDESTROY), (std::vector<HWND>{grandchild, child, top}));
    for (HWND hwnd : {top, child, grandchild})
        EXPECT_FALSE(IsWindow(hwnd));
}

TEST(Window, StaleHandlesAreRecognised)
{
    MessageRecorder recorder;
    HWND hwnd = recorder.create(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    DestroyWindow(hwnd);
    // Created right after the destruction, when a freed handle value would be the likeliest to be
    // handed out again. A repeat would make the old handle point at a stranger.
    HWND reused = recorder.create(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    EXPECT_NE(hwnd, reused);
    EXPECT_FALSE(IsWindow(hwnd));
    // The calls on a dead handle must fail quietly with 0 or FALSE.
    EXPECT_EQ(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(hwnd));
    RECT r;
    EXPECT_FALSE(GetWindowRect(hwnd, &r));
    DestroyWindow(reused);
}

struct BorderCase {
    DWORD style;
    DWORD exStyle;
    // Pixels between window edge and client area on each side, so the client loses twice this in
    // width and in height.
    int inset;
};

TEST(Window, BordersMakeTheWindowRectLargerThanTheClientArea)
{
    // Border widths add up: WS_BORDER gives 1 and WS_EX_CLIENTEDGE gives 2, so the row with both
    // expects 3.
    const BorderCase cases[] = {
        {WS_CHILD, 0, 0},
        {WS_CHILD | WS_BORDER, 0, 1},
        {WS_CHILD, WS_EX_STATICEDGE, 1},
        {WS_CHILD, WS_EX_CLIENTEDGE, 2},
        {WS_CHILD | WS_BORDER, WS_EX_CLIENTEDGE, 3},
        {WS_CHILD, WS_EX_DLGMODALFRAME, 2},
    };
    MessageRecorder recorder;
    HWND top = recorder.create(WS_OVERLAPPEDWINDOW, 100, 100, 400, 300);
    for (const BorderCase& c : cases) {
        HWND child = recorder.create(c.style | WS_VISIBLE, 10, 20, 100, 50, top, 1, c.exStyle);
        RECT window, client;
        GetWindowRect(child, &window);
        GetClientRect(child, &client);
        // The client rectangle starts at 0,0 by definition, so the client origin has to be mapped
        // to the screen to show how far the border shifts it.
        POINT origin{0, 0};
        ClientToScreen(child, &origin);
        SCOPED_TRACE(testing::Message() << "style " << std::hex << c.style << " ex " << c.exStyle);
        EXPECT_EQ(window.right - window.left, 100);
        // With an inset of 3 the client is 100 - 6 = 94 wide and 50 - 6 = 44 high, while the
        // window rectangle stays 100 wide.
        EXPECT_EQ(client.right, 100 - 2 * c.inset);
        EXPECT_EQ(client.bottom, 50 - 2 * c.inset);
        EXPECT_EQ(origin.x - window.left, c.inset);
        EXPECT_EQ(origin.y - window.top, c.inset);
        DestroyWindow(child);
    }
    DestroyWindow(top);
}

TEST(Window, CoordinatesMapBetweenWindows)
{
    MessageRecorder recorder;
    HWND top = recorder.create(WS_OVERLAPPEDWINDOW, 100, 50, 400, 300);
    HWND a = recorder.create(WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 20, 100, 100, top, 1);
    HWND b = recorder.create(WS_CHILD | WS_VISIBLE, 5, 5, 30, 30, a, 2);
    POINT p{0, 0};
    ClientToScreen(b, &p);
    // Adds up the chain: top at 100, a at 10, the one-pixel border of a, b at 5, making 116. The
    // same sum gives 76 for y. The caption and frame of top add nothing here.
    EXPECT_EQ(p.x, 100 + 10 + 1 + 5);
    EXPECT_EQ(p.y, 50 + 20 + 1 + 5);
    POINT q{3, 4};
    // Maps from b up to the client area of top, so the screen position of top drops out: 3 + 5 + 1
    // + 10 = 19 and 4 + 5 + 1 + 20 = 30.
    MapWindowPoints(b, top, &q, 1);
    EXPECT_EQ(q.x, 3 + 5 + 1 + 10);
    EXPECT_EQ(q.y, 4 + 5 + 1 + 20);
    // p still holds the screen position of b's client origin, so mapping it back must give 0,0.
    ScreenToClient(b, &p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    DestroyWindow(top);
}

TEST(Window, SetWindowPosReportsSizeAndMove)
{
    MessageRecorder recorder;
    HWND top = recorder.create(WS_OVERLAPPEDWINDOW, 0, 0, 400, 300);
    HWND child = recorder.create(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 1);
    recorder.clear();
    SetWindowPos(child, nullptr, 5, 6, 70, 80, SWP_NOZORDER);
    // Collects WM_SIZE for all recorded windows, so a count of one also shows that the parent
    // received none.
    auto sizes = recorder.of(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    // WM_SIZE packs the client width in the low word and the height in the high word. The child
    // has no border, so these equal the size passed in.
    EXPECT_EQ(LOWORD(sizes[0].lParam), 70);
    EXPECT_EQ(HIWORD(sizes[0].lParam), 80);
    EXPECT_EQ(recorder.count(WM_MOVE, child), 1);
    recorder.clear();
    // SWP_NOSIZE makes the two zeros ignored; the child moves to 9,9 and keeps its 70 by 80.
    SetWindowPos(child, nullptr, 9, 9, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    EXPECT_EQ(recorder.count(WM_SIZE, child), 0);
    EXPECT_EQ(recorder.count(WM_MOVE, child), 1);
    DestroyWindow(top);
}

// Only a window with a sizing border may be resized by the user: the
// others tell the window manager that their size is fixed, at whatever
// size the program sets.
TEST(Window, OnlyASizingBorderLetsTheUserResize)
{
    struct Case {
        DWORD style;
        bool fixed;
    };
    const Case cases[] = {
        {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, true},
        {WS_OVERLAPPEDWINDOW, false},
    };
    for (const Case& c : cases) {
        MessageRecorder recorder;
        HWND top = recorder.create(c.style | WS_VISIBLE, 10, 10, 300, 200);
        // Changes the size after creation, from 300x200 to 320x240, to show that a fixed size
        // still follows the program.
        SetWindowPos(top, nullptr, 0, 0, 320, 240, SWP_NOZORDER | SWP_NOMOVE);
        const QWidget* host = win::hostWidget(top);
        ASSERT_NE(host, nullptr);
        // A fixed size shows up on the Qt widget as equal minimum and maximum sizes; a resizable
        // window must leave them different.
        EXPECT_EQ(host->minimumSize() == host->maximumSize(), c.fixed) << std::hex << c.style;
        if (c.fixed) {
            // The limit has to be the new size. One left at 300x200 would hold the window back
            // from what the program asked for.
            EXPECT_EQ(host->maximumSize(), QSize(320, 240));
        }
        RECT r{};
        GetWindowRect(top, &r);
        EXPECT_EQ(r.right - r.left, 320);
        DestroyWindow(top);
    }
}

TEST(Window, ChildrenKeepCreationOrderAndIds)
{
    MessageRecorder recorder;
    HWND top = recorder.create(WS_OVERLAPPEDWINDOW, 0, 0, 400, 300);
    HWND first = recorder.create(WS_CHILD, 0, 0, 10, 10, top, 101);
    HWND second = recorder.create(WS_CHILD, 0, 0, 10, 10, top, 102);
    // Siblings are walked in creation order: GW_CHILD gives the oldest child, GW_HWNDNEXT the one
    // made after it, and null ends the chain.
    EXPECT_EQ(GetWindow(top, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetDlgItem(top, 102), second);
    EXPECT_EQ(GetDlgCtrlID(first), 101);
    EXPECT_EQ(GetParent(second), top);
    EXPECT_TRUE(IsChild(top, second));
    EXPECT_EQ(GetAncestor(second, GA_ROOT), top);
    DestroyWindow(top);
}

LRESULT subclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A window procedure has no context argument, so the procedure to chain to is kept in a global. It
// must be set before subclassProc handles a message.
WNDPROC g_previousProc = nullptr;

LRESULT subclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Adds 42 to whatever the chained procedure answers, so the total proves that both ran: 42 + 1
    // = 43. A result of 1 or 42 would mean that one of them was skipped.
    if (message == WM_USER + 1)
        return 42 + CallWindowProc(g_previousProc, hwnd, message, wParam, lParam);
    return CallWindowProc(g_previousProc, hwnd, message, wParam, lParam);
}

TEST(Window, SubclassingChainsProcedures)
{
    MessageRecorder recorder;
    recorder.setHandler([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_USER + 1)
            return false;
        result = 1;
        return true;
    });
    HWND hwnd = recorder.create(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    // SetWindowLongPtr returns the value it replaces, which is the procedure that subclassProc
    // must call.
    g_previousProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&subclassProc)));
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 1, 0, 0), 43);
    // Puts the old procedure back; the next send then gives the recorder's bare 1, and destruction
    // no longer passes through subclassProc.
    SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previousProc));
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 1, 0, 0), 1);
    DestroyWindow(hwnd);
}

TEST(Window, StyleChangesAreAnnounced)
{
    MessageRecorder recorder;
    HWND top = recorder.create(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    // The low style bits belong to the window class, so 0x1 here is just a bit to change later.
    HWND child = recorder.create(WS_CHILD | WS_VISIBLE | 0x1, 0, 0, 10, 10, top, 1);
    recorder.clear();
    LONG style = GetWindowLong(child, GWL_STYLE);
    // Clears the two low bits and sets 0x2, so 01 becomes 10. The rest of the style is carried
    // over, which the WS_VISIBLE check below confirms.
    SetWindowLong(child, GWL_STYLE, (style & ~0x3) | 0x2);
    EXPECT_EQ(GetWindowLong(child, GWL_STYLE) & 0x3, 0x2);
    EXPECT_EQ(recorder.count(WM_STYLECHANGING, child), 1);
    EXPECT_EQ(recorder.count(WM_STYLECHANGED, child), 1);
    EXPECT_TRUE(GetWindowLong(child, GWL_STYLE) & WS_VISIBLE);
    DestroyWindow(top);
}

TEST(Window, CreateFilterInjectsFailures)
{
    MessageRecorder recorder;
    // Returning false refuses the window. The null test comes first because building a std::string
    // from a null pointer is undefined.
    win::setCreateWindowFilter([](const CREATESTRUCT& cs) { return cs.lpszName == nullptr || std::string(cs.lpszName) != "fail"; });
    EXPECT_EQ(recorder.create(WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, 0, 0, "fail"), nullptr);
    // Created with the filter still in place, to show that it refuses by name and does not block
    // creation as such.
    HWND ok = recorder.create(WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, 0, 0, "ok");
    EXPECT_TRUE(IsWindow(ok));
    // The filter applies to window creation in general, so it is removed before other tests create
    // theirs.
    win::setCreateWindowFilter(nullptr);
    DestroyWindow(ok);
}

TEST(Window, PropertiesAndExtraBytes)
{
    MessageRecorder recorder;
    HWND hwnd = recorder.create(WS_OVERLAPPEDWINDOW, 0, 0, 10, 10);
    int value = 7;
    EXPECT_TRUE(SetProp(hwnd, "key", &value));
    // A property holds the bare pointer, so the address is compared and not the 7 it points to.
    EXPECT_EQ(GetProp(hwnd, "key"), &value);
    // RemoveProp hands back the stored pointer, which lets an owner remove and free in one step.
    // After that the key reads as null.
    EXPECT_EQ(RemoveProp(hwnd, "key"), &value);
    EXPECT_EQ(GetProp(hwnd, "key"), nullptr);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, 99);
    EXPECT_EQ(GetWindowLongPtr(hwnd, GWLP_USERDATA), 99);
    DestroyWindow(hwnd);
}

}  // namespace
