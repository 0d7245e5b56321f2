// System menus: the per-window copy and its forms, greying by window style,
// and choices arriving as WM_SYSCOMMAND.
#include "support/MessageRecorder.h"

#include "win/PopupMenu.h"
#include "win/SystemMenu.h"
#include "win/Win32.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::MessageRecorder;
using testing_support::pumpPosted;

namespace {

// System commands leave the low four bits of the WM_SYSCOMMAND wParam to the system, so an added
// item needs an id with those bits clear. 16 is 0x10 and survives a 0xFFF0 mask.
constexpr UINT kAbout = 16;

// Walks the items by position. A separator has id 0, which is why the expected lists below hold a
// 0 just before SC_CLOSE.
std::vector<UINT> ids(HMENU menu)
{
    std::vector<UINT> out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        out.push_back(GetMenuItemID(menu, i));
    return out;
}

bool grey(HMENU menu, WPARAM command)
{
    return GetMenuState(menu, UINT(command), MF_BYCOMMAND) & MF_GRAYED;
}

TEST(SystemMenu, FormDependsOnTheFrame)
{
    struct Case {
        const char* name;
        DWORD style;
        std::vector<UINT> expected;  // empty: no system menu
    };
    // The second and third rows differ only in WS_THICKFRAME, and that bit alone turns the short
    // menu into the seven-entry one.
    const Case cases[] = {
        {"overlapped window", WS_OVERLAPPEDWINDOW,
         {UINT(SC_RESTORE), UINT(SC_MOVE), UINT(SC_SIZE), UINT(SC_MINIMIZE), UINT(SC_MAXIMIZE), 0, UINT(SC_CLOSE)}},
        {"dialog frame", WS_POPUP | WS_CAPTION | WS_SYSMENU, {UINT(SC_MOVE), 0, UINT(SC_CLOSE)}},
        {"sizable popup", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
         {UINT(SC_RESTORE), UINT(SC_MOVE), UINT(SC_SIZE), UINT(SC_MINIMIZE), UINT(SC_MAXIMIZE), 0, UINT(SC_CLOSE)}},
        {"no WS_SYSMENU", WS_POPUP | WS_CAPTION, {}},
    };
    for (const Case& c : cases) {
        MessageRecorder recorder;
        HWND hwnd = recorder.create(c.style, 0, 0, 200, 100);
        HMENU menu = GetSystemMenu(hwnd, FALSE);
        // Menu and list must be present or absent together, so the last row passes only when the
        // handle is null.
        EXPECT_EQ(menu != nullptr, !c.expected.empty()) << c.name;
        if (menu) {
            EXPECT_EQ(ids(menu), c.expected) << c.name;
        }
        DestroyWindow(hwnd);
    }
}

TEST(SystemMenu, CopyIsPerWindowUntilRevertedOrDestroyed)
{
    MessageRecorder recorder;
    HWND first = recorder.create(WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    HWND second = recorder.create(WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    HMENU menu = GetSystemMenu(first, FALSE);
    // The added item marks this copy: the counts below show whether it leaked into the other
    // window or outlived the revert.
    ASSERT_TRUE(AppendMenu(menu, MF_STRING, kAbout, "&About..."));
    EXPECT_EQ(GetSystemMenu(first, FALSE), menu);
    EXPECT_EQ(win::existingSystemMenu(first), menu);
    // This has to run before the next line, because GetSystemMenu on the second window is what
    // creates its copy.
    EXPECT_EQ(win::existingSystemMenu(second), nullptr) << "made only when asked for";
    EXPECT_NE(GetSystemMenu(second, FALSE), menu);
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(second, FALSE)), 7);

    // Passing TRUE destroys the window's copy and returns null, so a caller must ask again with
    // FALSE to get a usable handle.
    EXPECT_EQ(GetSystemMenu(first, TRUE), nullptr);
    EXPECT_FALSE(IsMenu(menu));
    HMENU fresh = GetSystemMenu(first, FALSE);
    EXPECT_EQ(GetMenuItemCount(fresh), 7) << "reverting drops the added item";

    // The handle is fetched while the window lives, as afterwards there is no window to ask for
    // it.
    HMENU secondMenu = GetSystemMenu(second, FALSE);
    DestroyWindow(second);
    EXPECT_FALSE(IsMenu(secondMenu)) << "dies with its window";
    EXPECT_EQ(GetSystemMenu(second, FALSE), nullptr);
    DestroyWindow(first);
}

TEST(SystemMenu, ItemsAreGreyedForTheWindowStyle)
{
    struct Case {
        const char* name;
        DWORD style;
        bool restore, move, size, minimize, maximize;  // expected grey
    };
    // The windows are neither minimized nor maximized, so Restore is grey in each row. The last
    // two rows differ only in WS_MINIMIZEBOX, which frees Minimize and nothing else.
    const Case cases[] = {
        {"normal overlapped", WS_OVERLAPPEDWINDOW, true, false, false, false, false},
        {"fixed frame without boxes", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, true, false, true, true, true},
        {"minimize box only", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        MessageRecorder recorder;
        HWND hwnd = recorder.create(c.style, 0, 0, 200, 100);
        HMENU menu = GetSystemMenu(hwnd, FALSE);
        // Nothing is tracked here, so the greying is applied by a direct call before the states
        // are read.
        win::updateSystemMenuItems(hwnd, menu);
        EXPECT_EQ(grey(menu, SC_RESTORE), c.restore) << c.name;
        EXPECT_EQ(grey(menu, SC_MOVE), c.move) << c.name;
        EXPECT_EQ(grey(menu, SC_SIZE), c.size) << c.name;
        EXPECT_EQ(grey(menu, SC_MINIMIZE), c.minimize) << c.name;
        EXPECT_EQ(grey(menu, SC_MAXIMIZE), c.maximize) << c.name;
        EXPECT_FALSE(grey(menu, SC_CLOSE)) << c.name;
        DestroyWindow(hwnd);
    }
}

TEST(SystemMenu, TrackingSendsSystemNotificationsAndSysCommand)
{
    MessageRecorder recorder;
    HWND dialog = recorder.create(WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 200, 100);
    HMENU menu = GetSystemMenu(dialog, FALSE);
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, kAbout, "&About Knobwell...");
    recorder.setHandler([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        result = 0;
        return message == WM_SYSCOMMAND;  // don't let a stray close end the test window
    });
    // Stands in for the user: the value returned is the command picked, so no popup has to be
    // operated.
    win::setPopupMenuDriver([](HMENU, HWND) { return kAbout; });
    recorder.clear();
    EXPECT_TRUE(win::trackSystemMenu(dialog, POINT{5, 5}));
    // Posted messages must be delivered before the WM_SYSCOMMAND count is read.
    pumpPosted();

    std::vector<testing_support::RecordedMessage> inits = recorder.of(WM_INITMENUPOPUP);
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(HMENU(inits[0].wParam), menu);
    EXPECT_EQ(HIWORD(inits[0].lParam), TRUE) << "flagged as the system menu";
    std::vector<testing_support::RecordedMessage> selects = recorder.of(WM_MENUSELECT);
    // One select is for the chosen item. By Win32 convention a second one reports that the menu
    // has closed; only its presence is counted here.
    ASSERT_EQ(selects.size(), 2u);
    EXPECT_EQ(LOWORD(selects[0].wParam), kAbout);
    EXPECT_TRUE(HIWORD(selects[0].wParam) & MF_SYSMENU);
    std::vector<testing_support::RecordedMessage> commands = recorder.of(WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, kAbout);
    EXPECT_EQ(recorder.count(WM_COMMAND), 0);

    // The classic call on the system menu handle answers the same way.
    recorder.clear();
    // Without TPM_RETURNCMD the result only tells success, and the choice arrives as a message.
    ASSERT_TRUE(TrackPopupMenu(menu, 0, 0, 0, 0, dialog, nullptr));
    pumpPosted();
    EXPECT_EQ(recorder.of(WM_SYSCOMMAND).size(), 1u);

    // The driver is not tied to a window, so it is cleared to keep it from answering menus in
    // later tests.
    win::setPopupMenuDriver(nullptr);
    HWND plain = recorder.create(WS_POPUP, 0, 0, 50, 50);
    EXPECT_FALSE(win::trackSystemMenu(plain, POINT{0, 0})) << "no system menu";
    DestroyWindow(plain);
    DestroyWindow(dialog);
}

}  // namespace
