// An owner may destroy a control from a notification the control sends in
// the middle of a message; the control must finish that message without
// touching its freed state (the sanitizer build shows any such use), and
// the window must be gone afterwards.
#include "controls/CommCtrl.h"
#include "support/Pump.h"
#include "win/Win32.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace {

// Lets a parent window destroy a control from inside a message the control sends, then checks that
// the call which provoked it returns and that the handle is dead. Each test creates a control
// under the fixture's parent, prepares it, arms the shared g_victim with the handle and the
// awaited message or code, and only then provokes the message. destroyingParent disarms g_victim
// and destroys the control at the first match. Arming must come last, because preparation can send
// the same notification. The parameterised suites share this path and differ in their tables of
// controls, codes and triggers.
struct Victim {
    HWND window = nullptr;
    UINT code = 0;                // the notification on which the owner destroys it
    UINT message = WM_NOTIFY;     // or another message the control sends its parent
};
Victim g_victim;

// Window procedure of every test parent. It compares only the message and the code, not the
// sender, so a notice that begins in a part of the control, such as a list's header, counts as
// soon as it reaches this parent.
LRESULT destroyingParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // lParam points to an NMHDR only for WM_NOTIFY, so the code is read for that message alone.
    // WM_DRAWITEM carries another structure and matches by its message number.
    const bool awaited = message == g_victim.message
        && (message != WM_NOTIFY || reinterpret_cast<NMHDR*>(lParam)->code == g_victim.code);
    if (g_victim.window && awaited) {
        // The handle is taken out before DestroyWindow, because destruction can send further
        // messages here and they must not destroy the window a second time. The null left behind
        // also tells the tests that the awaited message came.
        HWND victim = std::exchange(g_victim.window, nullptr);
        DestroyWindow(victim);
        // Zero lets the change go ahead for notices that ask permission, such as LVN_ITEMCHANGING
        // and TVN_SELCHANGING. The control therefore carries on after the notice instead of
        // stopping at a refusal.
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
        // The window class outlives a single test, and a second registration under the same name
        // would fail, so only the first test in the process registers it.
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
        // Disarmed first: if the awaited message never came, g_victim still holds a handle, and
        // messages sent while the parent is being destroyed could match it.
        g_victim = {};
        DestroyWindow(parent);
        // Objects queued with deleteLater are freed here, so a late use of them shows up in the
        // test that caused it and not in a later one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Creates a visible 200 by 100 control whose notifications go to destroyingParent. It needs
    // the parent made in SetUp.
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
    // Armed only after the insertion, so that no notice about the new item can destroy the list
    // early. The message member keeps its default, WM_NOTIFY.
    g_victim = {list, LVN_ITEMCHANGING};
    LVITEM state{};
    // stateMask names the bits that state may change. Without LVIS_SELECTED here the call would
    // change nothing and there would be no change to announce.
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    SendMessage(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    EXPECT_FALSE(IsWindow(list));
}

// The list's label editor and its header window: the list is destroyed
// from the notice, with the editor or the header window in the middle of
// their own work.
struct ListChildCase {
    const char* name;
    UINT code;
    // Runs with g_victim already armed, so the list may be gone when it returns.
    void (*act)(HWND list);
};

// Without this, GoogleTest would print a failing parameter as raw bytes.
void PrintTo(const ListChildCase& c, std::ostream* os) { *os << c.name; }

// Emits the Qt header's own signal instead of sending mouse messages, so the list is destroyed
// while the header widget's signal is still on the call stack.
void clickFirstColumn(HWND list)
{
    QHeaderView* header = win::nativeWidget(list)->findChild<QHeaderView*>();
    // A failed ASSERT leaves only this function. The calling test goes on and then also fails its
    // check that the list is gone.
    ASSERT_NE(header, nullptr);
    emit header->sectionClicked(0);
}

const ListChildCase kListChildCases[] = {
    {"BeginLabelEdit", LVN_BEGINLABELEDIT,
     [](HWND list) { EXPECT_EQ(SendMessage(list, LVM_EDITLABEL, 0, 0), 0); }},
    {"EndLabelEdit", LVN_ENDLABELEDIT,
     [](HWND list) {
         // Disarms the owner while the editor opens, so that nothing sent at that stage can
         // destroy the list. The saved value goes back only once the editor exists.
         const Victim waiting = std::exchange(g_victim, {});
         auto edit = reinterpret_cast<HWND>(SendMessage(list, LVM_EDITLABEL, 0, 0));
         ASSERT_NE(edit, nullptr);
         g_victim = waiting;
         // Return ends the edit from within the editor's own key handling, so the list, and its
         // editor with it, goes away in the middle of that message.
         SendMessage(edit, WM_KEYDOWN, VK_RETURN, 0);
     }},
    {"ColumnClick", LVN_COLUMNCLICK, &clickFirstColumn},
    {"HeaderItemClick", HDN_ITEMCLICK, &clickFirstColumn},
    {"HeaderItemChanging", HDN_ITEMCHANGING,
     [](HWND list) {
         HDITEM item{};
         item.mask = HDI_WIDTH;
         // Must differ from the 80 the test gives the column; going from 80 to 120 is a real
         // change, which the header announces before making it.
         item.cxy = 120;
         auto header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
         SendMessage(header, HDM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
     }},
};

class DestroyListInChildNotice : public DestroyInNotification, public ::testing::WithParamInterface<ListChildCase> {};

TEST_P(DestroyListInChildNotice, FinishesTheMessageAndIsGone)
{
    // LVS_REPORT provides the header that the column cases look up, and LVS_EDITLABELS allows the
    // label editing of the other two.
    HWND list = child(WC_LISTVIEW, LVS_REPORT | LVS_EDITLABELS);
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 80;
    column.pszText = const_cast<char*>("Name");
    SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<char*>("a");
    SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    g_victim = {list, GetParam().code};
    GetParam().act(list);
    EXPECT_FALSE(IsWindow(list));
    // Frees the list's deferred objects while the parent still exists, before TearDown destroys
    // the parent.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The case name becomes part of the test name. It must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Notices, DestroyListInChildNotice, ::testing::ValuesIn(kListChildCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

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
    // Nothing has been selected by the test so far, so choosing the item as the caret is a real
    // change of selection, announced before it is made.
    g_victim = {tree, TVN_SELCHANGING};
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    EXPECT_FALSE(IsWindow(tree));
}

// --- The tree: label editing, the right button, drags, single expand ---

HTREEITEM insertTreeItem(HWND tree, HTREEITEM parentItem, const char* text)
{
    TVINSERTSTRUCT insert{};
    insert.hParent = parentItem;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>(text);
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
}

// The middle of an item's label, in client coordinates.
LPARAM labelPoint(HWND tree, HTREEITEM item)
{
    RECT r{};
    // TVM_GETITEMRECT takes the item handle in the first bytes of the rectangle it fills. memcpy
    // puts it there without writing to the RECT through a pointer of another type.
    std::memcpy(&r, &item, sizeof(item));
    // TRUE asks for the rectangle of the text alone. The middle of the whole row could lie beside
    // a short label.
    SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
    // A label from x 20 to 60 and y 0 to 16 gives the point (40, 8).
    return MAKELPARAM(WORD((r.left + r.right) / 2), WORD((r.top + r.bottom) / 2));
}

struct TreeCase {
    const char* name;
    // Added to the styles each tree gets, for a case that needs one more.
    DWORD style;
    UINT code;
    void (*drive)(HWND tree, HTREEITEM item);
};

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

const TreeCase kTreeCases[] = {
    {"BeginLabelEdit", 0, TVN_BEGINLABELEDIT,
     [](HWND tree, HTREEITEM item) { SendMessage(tree, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(item)); }},
    {"EndLabelEdit", 0, TVN_ENDLABELEDIT,
     [](HWND tree, HTREEITEM item) {
         // This sends TVN_BEGINLABELEDIT, which does not match the awaited TVN_ENDLABELEDIT, so
         // the tree survives until the next message.
         SendMessage(tree, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(item));
         // FALSE ends the edit by accepting the text, not by cancelling it.
         SendMessage(tree, TVM_ENDEDITLABELNOW, FALSE, 0);
     }},
    {"RightClick", 0, NM_RCLICK,
     [](HWND tree, HTREEITEM item) {
         SendMessage(tree, WM_RBUTTONDOWN, MK_RBUTTON, labelPoint(tree, item));
         SendMessage(tree, WM_RBUTTONUP, 0, labelPoint(tree, item));
     }},
    {"RightDrag", 0, TVN_BEGINRDRAG,
     [](HWND tree, HTREEITEM item) {
         // Measured once, before the press, so both messages derive from the same point.
         LPARAM at = labelPoint(tree, item);
         SendMessage(tree, WM_RBUTTONDOWN, MK_RBUTTON, at);
         // A move of 20 pixels, for example from (40, 8) to (60, 8), is well past the small
         // distance that separates a click from a drag. The button must still be reported as held.
         SendMessage(tree, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(WORD(GET_X_LPARAM(at) + 20), WORD(GET_Y_LPARAM(at))));
     }},
    {"LeftDrag", 0, TVN_BEGINDRAG,
     [](HWND tree, HTREEITEM item) {
         LPARAM at = labelPoint(tree, item);
         SendMessage(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
         SendMessage(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(WORD(GET_X_LPARAM(at) + 20), WORD(GET_Y_LPARAM(at))));
     }},
    {"SingleExpand", TVS_SINGLEEXPAND, TVN_SINGLEEXPAND,
     [](HWND tree, HTREEITEM item) { SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)); }},
};

class DestroyTreeInNotification : public DestroyInNotification, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(DestroyTreeInNotification, FinishesTheMessageAndIsGone)
{
    const TreeCase& c = GetParam();
    HWND tree = child(WC_TREEVIEW, TVS_HASBUTTONS | TVS_LINESATROOT | c.style);
    HTREEITEM item = insertTreeItem(tree, TVI_ROOT, "item");
    // The child gives the item something to expand, which TVN_SINGLEEXPAND depends on.
    insertTreeItem(tree, item, "child");
    // Pending events are handled before the tree is armed and before the label's position is
    // measured.
    QApplication::processEvents();
    g_victim = {tree, c.code};
    c.drive(tree, item);
    EXPECT_FALSE(IsWindow(tree));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Handles messages still waiting after the tree's objects are freed, so one that reaches for
    // the freed tree fails in this test.
    testing_support::pumpMessages();
}

INSTANTIATE_TEST_SUITE_P(Trees, DestroyTreeInNotification, ::testing::ValuesIn(kTreeCases),
                         [](const ::testing::TestParamInfo<TreeCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

// --- The bars: notifications sent while painting, from the mouse and from
// the host widget's leave event ---

LPARAM at(int x, int y) { return MAKELPARAM(WORD(x), WORD(y)); }

// Builds a toolbar with two enabled buttons, commands 10 and 11. The mouse cases rely on the first
// one covering the point (5, 5).
HWND flatToolbar(HWND parent)
{
    HWND tb = CreateWindowEx(0, TOOLBARCLASSNAME, "", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, 0, 0, 200, 40, parent,
                             nullptr, nullptr, nullptr);
    // The toolbar must know the size of TBBUTTON before any button is added.
    SendMessage(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    TBBUTTON buttons[2] = {};
    for (int i = 0; i < 2; ++i) {
        buttons[i].iBitmap = i;
        buttons[i].idCommand = 10 + i;
        buttons[i].fsState = TBSTATE_ENABLED;
        // Minus one means that the button has no text.
        buttons[i].iString = -1;
    }
    SendMessage(tb, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(buttons));
    return tb;
}

// Starts without bands, so the first insertion, made once the owner is armed, is what changes the
// height or places a child.
HWND emptyRebar(HWND parent)
{
    return CreateWindowEx(0, REBARCLASSNAME, "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 30, parent, nullptr, nullptr,
                          nullptr);
}

// Two labelled bands on one row, each with a gripper; the first is at (0, 0).
HWND twoBandRebar(HWND parent)
{
    // CCS_NODIVIDER leaves out the line along the top, so the first band starts at y 0 and a press
    // at (4, 5) lands on its gripper.
    HWND rebar = CreateWindowEx(0, REBARCLASSNAME, "", WS_CHILD | WS_VISIBLE | CCS_NODIVIDER, 0, 0, 300, 30, parent,
                                nullptr, nullptr, nullptr);
    for (int i = 0; i < 2; ++i) {
        REBARBANDINFO band{};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_TEXT | RBBIM_CHILDSIZE | RBBIM_SIZE;
        band.lpText = const_cast<char*>("Band");
        band.cxMinChild = 40;
        band.cx = 100;
        // An index of -1 appends, so the bands keep the order of the loop.
        SendMessage(rebar, RB_INSERTBAND, WPARAM(-1), reinterpret_cast<LPARAM>(&band));
    }
    return rebar;
}

// Returns before the tip is on screen: the relayed move only starts the 10 millisecond delay.
// TTN_SHOW therefore comes later, while messages are pumped, which leaves the caller time to arm
// the owner.
HWND shownTooltip(HWND parent)
{
    HWND tip = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, 0, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 10);
    TOOLINFO tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = parent;
    tool.uId = 1;
    tool.rect = RECT{0, 0, 100, 100};
    tool.lpszText = const_cast<char*>("A tip");
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
    // The window must be the tool's own and the point (10, 10) must lie inside its rectangle, or
    // the tooltip would not link the move to the tool.
    MSG move{parent, WM_MOUSEMOVE, 0, at(10, 10), 0, POINT{0, 0}};
    SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
    return tip;
}

// Waits until the tip is really visible, so its TTN_SHOW has passed before the owner is armed and
// only painting or hiding is left to provoke.
HWND visibleTooltip(HWND parent)
{
    HWND tip = shownTooltip(parent);
    testing_support::pumpUntil([tip] { return IsWindowVisible(tip) != FALSE; });
    return tip;
}

struct BarCase {
    const char* name;
    UINT code;                     // the notification on which the owner destroys the control
    UINT message;                  // WM_NOTIFY, or the message that carries no code
    HWND (*make)(HWND parent);     // the control, before the owner lies in wait
    void (*provoke)(HWND control); // what makes the control send it
};

void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

// grab renders the widget at once, so custom draw and owner draw messages are sent inside this
// call without waiting for the event loop. The picture is thrown away.
void paintNow(HWND control) { win::hostWidget(control)->grab(); }

const BarCase kBarCases[] = {
    {"toolbar_custom_draw_while_painting", NM_CUSTOMDRAW, WM_NOTIFY, &flatToolbar, &paintNow},
    {"toolbar_click", NM_CLICK, WM_NOTIFY, &flatToolbar,
     [](HWND tb) {
         SendMessage(tb, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
         SendMessage(tb, WM_LBUTTONUP, 0, at(5, 5));
     }},
    {"toolbar_hot_item_left_by_the_mouse", TBN_HOTITEMCHANGE, WM_NOTIFY,
     [](HWND parent) {
         HWND tb = flatToolbar(parent);
         // Makes the first button hot before the owner is armed. The change awaited later is the
         // one from hot to none.
         SendMessage(tb, WM_MOUSEMOVE, 0, at(5, 5));
         return tb;
     },
     [](HWND tb) {
         QEvent leave(QEvent::Leave);
         QApplication::sendEvent(win::hostWidget(tb), &leave);
     }},
    {"toolbar_info_tip_asked_by_its_own_tooltip", TBN_GETINFOTIP, WM_NOTIFY,
     [](HWND parent) {
         HWND tb = flatToolbar(parent);
         SetWindowLong(tb, GWL_STYLE, GetWindowLong(tb, GWL_STYLE) | TBSTYLE_TOOLTIPS);
         // The toolbar's own tooltip asks for the text, so the toolbar is destroyed while its
         // tooltip is at work.
         HWND tip = reinterpret_cast<HWND>(SendMessage(tb, TB_GETTOOLTIPS, 0, 0));
         SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 10);
         return tb;
     },
     [](HWND tb) {
         SendMessage(tb, WM_MOUSEMOVE, 0, at(5, 5));
         SendMessage(tb, WM_MOUSEMOVE, 0, at(6, 5));
         // The request comes only after the delay. The wait watches g_victim, which the owner
         // empties just before destroying the toolbar.
         testing_support::pumpUntil([] { return g_victim.window == nullptr; });
     }},
    {"rebar_height_change_on_a_new_band", RBN_HEIGHTCHANGE, WM_NOTIFY, &emptyRebar,
     [](HWND rebar) {
         REBARBANDINFO band{};
         band.cbSize = sizeof band;
         band.fMask = RBBIM_TEXT;
         band.lpText = const_cast<char*>("Band");
         SendMessage(rebar, RB_INSERTBAND, WPARAM(-1), reinterpret_cast<LPARAM>(&band));
     }},
    {"rebar_child_placed", RBN_CHILDSIZE, WM_NOTIFY, &emptyRebar,
     [](HWND rebar) {
         REBARBANDINFO band{};
         band.cbSize = sizeof band;
         band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE;
         // The button starts as a child of the rebar's parent and is handed to the band through
         // hwndChild.
         band.hwndChild = CreateWindowEx(0, "Button", "", WS_CHILD, 0, 0, 10, 10, GetParent(rebar), nullptr, nullptr,
                                         nullptr);
         band.cxMinChild = 40;
         band.cyMinChild = 20;
         SendMessage(rebar, RB_INSERTBAND, WPARAM(-1), reinterpret_cast<LPARAM>(&band));
     }},
    {"rebar_layout_changed_by_a_gripper_click", RBN_LAYOUTCHANGED, WM_NOTIFY, &twoBandRebar,
     [](HWND rebar) {
         SendMessage(rebar, WM_LBUTTONDOWN, MK_LBUTTON, at(4, 5));
         // A press and release at one point is a click on the gripper; the drag case below moves
         // 26 pixels with the button held instead.
         SendMessage(rebar, WM_LBUTTONUP, 0, at(4, 5));
     }},
    {"rebar_begin_drag", RBN_BEGINDRAG, WM_NOTIFY, &twoBandRebar,
     [](HWND rebar) {
         SendMessage(rebar, WM_LBUTTONDOWN, MK_LBUTTON, at(4, 5));
         SendMessage(rebar, WM_MOUSEMOVE, MK_LBUTTON, at(30, 5));
     }},
    {"tooltip_custom_draw_while_painting", NM_CUSTOMDRAW, WM_NOTIFY, &visibleTooltip, &paintNow},
    {"tooltip_show", TTN_SHOW, WM_NOTIFY, &shownTooltip,
     [](HWND) { testing_support::pumpUntil([] { return g_victim.window == nullptr; }); }},
    {"tooltip_pop_as_the_mouse_leaves_the_tool", TTN_POP, WM_NOTIFY, &visibleTooltip,
     [](HWND tip) {
         QEvent leave(QEvent::Leave);
         // The event goes to the window that owns the tool, since it is that window the mouse
         // leaves, not the tip.
         QApplication::sendEvent(win::hostWidget(GetParent(tip)), &leave);
     }},
    {"status_bar_owner_drawn_pane", 0, WM_DRAWITEM,
     [](HWND parent) {
         HWND bar = CreateWindowEx(0, STATUSCLASSNAME, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                                   nullptr, nullptr);
         // Right edges of the panes; -1 stretches the last one to the end of the bar.
         const int edges[] = {60, 120, -1};
         SendMessage(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
         // The low byte selects pane 0. With SBT_OWNERDRAW the 7 is a plain value handed to the
         // owner, not a pointer to text.
         SendMessage(bar, SB_SETTEXT, SBT_OWNERDRAW, 7);
         // Gives the bar something to paint after pane 0, so painting still has work left when the
         // owner has destroyed the bar.
         SendMessage(bar, SB_SETTEXT, 1, reinterpret_cast<LPARAM>("after it"));
         return bar;
     },
     &paintNow},
};

class DestroyBarInNotification : public DestroyInNotification, public ::testing::WithParamInterface<BarCase> {};

TEST_P(DestroyBarInNotification, FinishesTheMessageAndIsGone)
{
    const BarCase& c = GetParam();
    HWND control = c.make(parent);
    ASSERT_TRUE(IsWindow(control));
    // Armed after make, so whatever the control sent while being built had no effect.
    g_victim = {control, c.code, c.message};
    c.provoke(control);
    // Separates two failures: a handle still in g_victim means the message never came, while an
    // empty one with a living window means the destruction did not work.
    EXPECT_EQ(g_victim.window, nullptr) << "the notification came";
    EXPECT_FALSE(IsWindow(control));
}

INSTANTIATE_TEST_SUITE_P(Bars, DestroyBarInNotification, ::testing::ValuesIn(kBarCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
