// An owner may destroy a control from a notification the control sends in
// the middle of a message; the control must finish that message without
// touching its freed state (the sanitizer build shows any such use), and
// the window must be gone afterwards.
#include "controls/CommCtrl.h"
#include "win/Win32.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

struct Victim {
    HWND window = nullptr;
    UINT code = 0;  // the notification on which the owner destroys it
};
Victim g_victim;

LRESULT destroyingParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && g_victim.window && reinterpret_cast<NMHDR*>(lParam)->code == g_victim.code) {
        HWND victim = std::exchange(g_victim.window, nullptr);
        DestroyWindow(victim);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class DestroyInNotification : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        WNDCLASS wc{};
        if (!GetClassInfo(nullptr, "DestroyingParent", &wc)) {
            wc.lpfnWndProc = &destroyingParent;
            wc.lpszClassName = "DestroyingParent";
            RegisterClass(&wc);
        }
        parent = CreateWindowEx(0, "DestroyingParent", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
    }
    void TearDown() override
    {
        g_victim = {};
        DestroyWindow(parent);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    HWND child(const char* className, DWORD style)
    {
        return CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 100, parent, nullptr,
                              nullptr, nullptr);
    }
    HWND parent = nullptr;
};

TEST_F(DestroyInNotification, ListViewFinishesASetItemStateWhoseChangingNoticeDestroysIt)
{
    HWND list = child(WC_LISTVIEW, LVS_REPORT);
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<char*>("a");
    SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    g_victim = {list, LVN_ITEMCHANGING};
    LVITEM state{};
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    SendMessage(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    EXPECT_FALSE(IsWindow(list));
}

TEST_F(DestroyInNotification, TreeViewFinishesASelectWhoseChangingNoticeDestroysIt)
{
    HWND tree = child(WC_TREEVIEW, 0);
    TVINSERTSTRUCT insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>("a");
    auto item = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
    ASSERT_NE(item, nullptr);
    g_victim = {tree, TVN_SELCHANGING};
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    EXPECT_FALSE(IsWindow(tree));
}

}  // namespace
