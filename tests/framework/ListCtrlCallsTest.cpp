// CListCtrl's item calls reach the control directly when nothing stands
// between the wrapper and the control. The same steps made through the
// wrapper and by an outside caller sending LVM_ messages must give the same
// answers, the same items and the same notifications, a veto included; a
// message-map entry or a subclass on the list still sees every call.
#include "FrameworkTestSupport.h"

#include "controls/ListView.h"
#include "framework/CListCtrl.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kListId = 41;
constexpr LPARAM kVetoedParam = 99;  // the parent refuses changes to this item

// One WM_NOTIFY from a list, cut down to the fields that must agree between the two routes. The
// window handle is left out because the lists compared are different windows.
struct Notice {
    UINT code;
    int item;
    UINT newState;
    UINT oldState;
    UINT changed;
    LPARAM param;
    bool operator==(const Notice&) const = default;
};

// GoogleTest finds this by its argument type and uses it in failure messages. The code is shown as
// int because the LVN_ codes are negative numbers kept in an unsigned field.
void PrintTo(const Notice& n, std::ostream* os)
{
    *os << "{code " << int(n.code) << ", item " << n.item << ", new " << n.newState << ", old " << n.oldState
        << ", changed " << n.changed << ", param " << n.param << "}";
}

enum class Call { Insert, Set, Count };

// One row of the script both routes run. The defaults let a row stop after its last field that
// matters, as the Count row does after the call.
struct Step {
    const char* name;
    Call call;
    UINT mask = 0;
    int item = 0;
    int subItem = 0;
    const char* text = nullptr;
    int image = 0;
    UINT state = 0;
    UINT stateMask = 0;
    LPARAM param = 0;
};

// In order: each step builds on the items the earlier ones left.
const Step kSteps[] = {
    {"InsertFirst", Call::Insert, LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, 0, 0, "beta", 3, 0, 0, 7},
    {"InsertAtFront", Call::Insert, LVIF_TEXT, 0, 0, "alpha"},
    {"InsertPastTheEnd", Call::Insert, LVIF_TEXT | LVIF_PARAM, 99, 0, "omega", 0, 0, 0, kVetoedParam},
    {"InsertSelectedAndFocused", Call::Insert, LVIF_TEXT | LVIF_STATE, 1, 0, "chosen", 0,
     LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED},
    {"InsertSubItemRefused", Call::Insert, LVIF_TEXT, 0, 1, "no"},
    {"SubItemTextIgnoresState", Call::Set, LVIF_TEXT | LVIF_STATE, 0, 1, "1 KB", 0, INDEXTOSTATEIMAGEMASK(1),
     LVIS_STATEIMAGEMASK},
    {"LastSubItemText", Call::Set, LVIF_TEXT, 2, 3, "22/12/2026 11:26"},
    {"ItemTextChanges", Call::Set, LVIF_TEXT, 0, 0, "ALPHA"},
    {"SameTextChangesNothing", Call::Set, LVIF_TEXT | LVIF_IMAGE, 0, 0, "ALPHA"},
    {"VetoedTextChange", Call::Set, LVIF_TEXT, 3, 0, "refused"},
    {"StateThroughSetItem", Call::Set, LVIF_STATE, 2, 0, nullptr, 0, LVIS_SELECTED, LVIS_SELECTED},
    {"NoSuchItem", Call::Set, LVIF_TEXT, 50, 1, "none"},
    {"NoSuchColumn", Call::Set, LVIF_TEXT, 0, 7, "none"},
    {"Count", Call::Count},
};

// Both routes get their LVITEM from here, so a difference in outcome can't come from the input.
// The const_cast is there because pszText is not const; it points at a string literal, so the
// receiver may only read it.
LVITEM itemOf(const Step& step)
{
    LVITEM item{};
    item.mask = step.mask;
    item.iItem = step.item;
    item.iSubItem = step.subItem;
    item.pszText = const_cast<char*>(step.text);
    item.iImage = step.image;
    item.state = step.state;
    item.stateMask = step.stateMask;
    item.lParam = step.param;
    return item;
}

// A list's item as an outside caller reads it back.
struct ItemSeen {
    std::vector<std::string> texts;
    int image;
    UINT state;
    LPARAM param;
    bool operator==(const ItemSeen&) const = default;
};

// Reads with plain messages whichever route filled the list, so the wrapper never vouches for its
// own work.
std::vector<ItemSeen> itemsOf(HWND list)
{
    std::vector<ItemSeen> items;
    const int count = int(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        ItemSeen seen{};
        // Four is the number of columns addColumns makes; a column without text reads back as an
        // empty string.
        for (int sub = 0; sub < 4; ++sub) {
            char buffer[64] = {};
            LVITEM item{};
            item.iSubItem = sub;
            item.pszText = buffer;
            item.cchTextMax = int(sizeof buffer);
            ::SendMessage(list, LVM_GETITEMTEXT, WPARAM(i), reinterpret_cast<LPARAM>(&item));
            seen.texts.emplace_back(buffer);
        }
        LVITEM item{};
        item.mask = LVIF_IMAGE | LVIF_STATE | LVIF_PARAM;
        item.iItem = i;
        // Only the state bits named in the mask are returned, so all of them are asked for.
        item.stateMask = ~0U;
        ::SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
        seen.image = item.iImage;
        seen.state = item.state;
        seen.param = item.lParam;
        items.push_back(seen);
    }
    return items;
}

class ListCtrlCalls : public ::testing::Test {
protected:
    // Needs the visible parent first, since the lists are its children and send their
    // notifications to it. The handler records each one and supplies the reply.
    void SetUp() override
    {
        InitCommonControls();
        m_parent = m_recorder.create(WS_POPUP | WS_VISIBLE, 0, 0, 500, 400);
        ASSERT_NE(m_parent, nullptr);
        m_recorder.setHandler([this](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
            if (message != WM_NOTIFY)
                return false;
            const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
            m_notices.push_back(Notice{nm->hdr.code, nm->iItem, nm->uNewState, nm->uOldState, nm->uChanged, nm->lParam});
            // TRUE refuses a change, and only for LVN_ITEMCHANGING on the item carrying param 99.
            // Other notifications about that item get FALSE, so it can still be inserted.
            result = nm->hdr.code == LVN_ITEMCHANGING && nm->lParam == kVetoedParam ? TRUE : FALSE;
            return true;
        });
    }
    // Destroying the parent also destroys its child windows, so a list left behind by a failed
    // assertion goes with it.
    void TearDown() override { ::DestroyWindow(m_parent); }

    // Sub-items 1 to 3 exist because of these columns, which is also why the step that names
    // column 7 has no such column to write to.
    static void addColumns(HWND list)
    {
        for (int i = 0; i < 4; ++i) {
            LVCOLUMN column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.pszText = const_cast<char*>("column");
            column.cx = 80;
            ::SendMessage(list, LVM_INSERTCOLUMN, WPARAM(i), reinterpret_cast<LPARAM>(&column));
        }
    }

    // The answer each step got and the notifications it caused.
    struct Outcome {
        LRESULT answer;
        std::vector<Notice> notices;
    };

    // Runs the whole script through one route. The notices are cleared before each step and copied
    // after it, so each outcome holds only what its own step caused. The list must start out empty
    // with its columns in place, because the item indexes in the steps count on that.
    template <class Run>
    std::vector<Outcome> runSteps(Run run)
    {
        std::vector<Outcome> outcomes;
        for (const Step& step : kSteps) {
            m_notices.clear();
            const LVITEM item = itemOf(step);
            const LRESULT answer = run(step.call, item);
            outcomes.push_back(Outcome{answer, m_notices});
        }
        return outcomes;
    }

    // The wrapper's typed results are widened to LRESULT, so TRUE from SetItem compares equal to a
    // 1 answered by the message.
    std::vector<Outcome> throughWrapper(CListCtrl& list)
    {
        return runSteps([&list](Call call, const LVITEM& item) -> LRESULT {
            switch (call) {
            case Call::Insert: return list.InsertItem(&item);
            case Call::Set: return list.SetItem(&item);
            case Call::Count: return list.GetItemCount();
            }
            // Reached only by a value outside the enum. It differs from -1, the usual answer of a
            // failed insert.
            return -2;
        });
    }

    // The reference route: the same calls as an outside caller would send them, with no wrapper
    // involved.
    std::vector<Outcome> throughMessages(HWND list)
    {
        return runSteps([list](Call call, const LVITEM& item) -> LRESULT {
            const auto lParam = reinterpret_cast<LPARAM>(&item);
            switch (call) {
            case Call::Insert: return ::SendMessage(list, LVM_INSERTITEM, 0, lParam);
            case Call::Set: return ::SendMessage(list, LVM_SETITEM, 0, lParam);
            case Call::Count: return ::SendMessage(list, LVM_GETITEMCOUNT, 0, 0);
            }
            return -2;
        });
    }

    // Uses the same style, size, parent and id as the list the first test creates through
    // CListCtrl, so the route is the only difference. The caller destroys the window.
    HWND createOutsideList()
    {
        HWND list = ::CreateWindowEx(0, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 400, 300, m_parent,
                                     reinterpret_cast<HMENU>(UINT_PTR(kListId)), nullptr, nullptr);
        addColumns(list);
        return list;
    }

    // Compares step by step so that a failure names its step. The sizes are asserted first because
    // the loop indexes both vectors, and kSteps, with the same i.
    void expectSameOutcomes(const std::vector<Outcome>& wrapper, const std::vector<Outcome>& messages)
    {
        ASSERT_EQ(wrapper.size(), messages.size());
        for (std::size_t i = 0; i < wrapper.size(); ++i) {
            EXPECT_EQ(wrapper[i].answer, messages[i].answer) << kSteps[i].name;
            EXPECT_EQ(wrapper[i].notices, messages[i].notices) << kSteps[i].name;
        }
    }

    testing_support::MessageRecorder m_recorder;
    HWND m_parent = nullptr;
    std::vector<Notice> m_notices;
};

TEST_F(ListCtrlCalls, WrapperAndMessagesGiveTheSameItemsAndNotifications)
{
    // The message route runs first and gives the expected results. Its window is gone before the
    // next list with the same id is created.
    HWND outside = createOutsideList();
    const std::vector<Outcome> byMessages = throughMessages(outside);
    const std::vector<ItemSeen> itemsByMessages = itemsOf(outside);
    ::DestroyWindow(outside);

    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 400, 300), CWnd::FromHandle(m_parent),
                            kListId));
    addColumns(list.GetSafeHwnd());
    // Without this check the wrapper could be falling back to messages, and the comparison would
    // say nothing about the direct path.
    ASSERT_TRUE(list.WouldPassStraightTo(&win::ListView::procedure, LVM_INSERTITEM)) << "the direct path is tested";
    const std::vector<Outcome> byWrapper = throughWrapper(list);
    expectSameOutcomes(byWrapper, byMessages);
    EXPECT_EQ(itemsOf(list.GetSafeHwnd()), itemsByMessages);

    // The steps did what they say, so the comparison is not of two failures.
    EXPECT_EQ(byMessages.front().answer, 0);
    // Four of the five inserts succeed. "beta" goes in first, "alpha" before it, "omega" at 99
    // lands at the end, and "chosen" at 1 gives alpha, chosen, beta, omega; the insert with
    // sub-item 1 adds nothing.
    EXPECT_EQ(byMessages.back().answer, 4);
    ASSERT_EQ(itemsByMessages.size(), 4u);
    EXPECT_EQ(itemsByMessages[0].texts, (std::vector<std::string>{"ALPHA", "1 KB", "", ""}));
    EXPECT_EQ(itemsByMessages[3].texts[0], "omega") << "the vetoed change left the text";
    // The insert's stateMask named only LVIS_SELECTED, yet the focus bit is set too: inserting
    // takes the state as given.
    EXPECT_EQ(itemsByMessages[1].state, UINT(LVIS_SELECTED | LVIS_FOCUSED));
    // Index 3 is InsertSelectedAndFocused and index 9 below is VetoedTextChange, so adding or
    // moving a row in kSteps means changing these numbers.
    EXPECT_EQ(byMessages[3].notices.size(), 3u) << "changing, changed, inserted";
    ASSERT_EQ(byMessages[9].notices.size(), 1u);
    EXPECT_EQ(byMessages[9].notices[0].code, UINT(LVN_ITEMCHANGING)) << "vetoed: no LVN_ITEMCHANGED";
    list.DestroyWindow();
}

// The wrapper of an unattached window (as CListView hands out) goes straight
// to the control too, and agrees with the messages all the same.
TEST_F(ListCtrlCalls, TemporaryWrapperOfAPlainListGoesStraightAndAgrees)
{
    HWND outside = createOutsideList();
    const std::vector<Outcome> byMessages = throughMessages(outside);
    const std::vector<ItemSeen> itemsByMessages = itemsOf(outside);
    ::DestroyWindow(outside);

    HWND plain = createOutsideList();
    CListCtrl wrapper;
    // The handle is assigned directly instead of through Attach, so the wrapper borrows the window
    // without becoming its framework object.
    wrapper.m_hWnd = plain;
    EXPECT_TRUE(wrapper.WouldPassStraightTo(&win::ListView::procedure, LVM_SETITEM));
    expectSameOutcomes(throughWrapper(wrapper), byMessages);
    EXPECT_EQ(itemsOf(plain), itemsByMessages);
    // The borrowed handle is given up first, so the wrapper no longer refers to the window when it
    // is destroyed.
    wrapper.m_hWnd = nullptr;
    ::DestroyWindow(plain);
}

// A list whose class handles LVM_INSERTITEM in its message map.
class CCountingList : public CListCtrl {
public:
    // Counts the inserts that came through the message map; one that went straight to the control
    // would leave it unchanged.
    int inserts = 0;

protected:
    LRESULT OnInsertItem(WPARAM, LPARAM)
    {
        ++inserts;
        // Passes the message on with its own parameters, so the item is really inserted and the
        // caller gets the control's index back.
        return Default();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCountingList, CListCtrl)
    ON_MESSAGE(LVM_INSERTITEM, OnInsertItem)
END_MESSAGE_MAP()

// A subclass on top of the framework's procedure, counting item calls.
struct CountingSubclass {
    // A window procedure has no object to keep its state in, so the count is a static shared by
    // every use; a test sets it to zero before counting.
    static int& seen()
    {
        static int count = 0;
        return count;
    }
    // Holds the procedure that was replaced. It must be filled before the next message reaches the
    // window, since procedure calls through it for every message.
    static WNDPROC& previous()
    {
        static WNDPROC procedure = nullptr;
        return procedure;
    }
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Messages are counted by number and then passed on, so the calls keep their normal
        // results.
        if (message == LVM_SETITEM || message == LVM_GETITEMCOUNT)
            ++seen();
        return ::CallWindowProc(previous(), hwnd, message, wParam, lParam);
    }
};

// Whoever stands between the wrapper and the control still sees its calls.
TEST_F(ListCtrlCalls, MessageMapEntriesAndSubclassesStillSeeWrapperCalls)
{
    CCountingList list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 200, 100), CWnd::FromHandle(m_parent), kListId));
    addColumns(list.GetSafeHwnd());
    EXPECT_EQ(list.InsertItem(0, "first"), 0);
    EXPECT_EQ(list.inserts, 1);
    // The decision is made per message: the map entry rules out the direct path for LVM_INSERTITEM
    // and leaves it open for LVM_SETITEM.
    EXPECT_FALSE(list.WouldPassStraightTo(&win::ListView::procedure, LVM_INSERTITEM));
    EXPECT_TRUE(list.WouldPassStraightTo(&win::ListView::procedure, LVM_SETITEM)) << "no entry for it";

    EXPECT_TRUE(list.SetItem(0, 2, LVIF_TEXT, "direct", 0, 0, 0, 0));
    EXPECT_EQ(list.GetItemCount(), 1);
    // The two calls above were made before the subclass went in. From here on one SetItem and one
    // GetItemCount must give exactly 2, so the wrapper has to notice the new procedure after
    // having used the window without it.
    CountingSubclass::seen() = 0;
    CountingSubclass::previous() = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(
        list.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingSubclass::procedure)));
    EXPECT_TRUE(list.SetItem(0, 1, LVIF_TEXT, "sub", 0, 0, 0, 0));
    EXPECT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(CountingSubclass::seen(), 2);
    // Reading the text back shows that the subclass passed the change on to the control as well as
    // counting it.
    EXPECT_EQ(list.GetItemText(0, 1), "sub");
    ::SetWindowLongPtr(list.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingSubclass::previous()));
    list.DestroyWindow();
}

// A wrapper that went straight to the control notices when the window gets
// another framework object whose map takes the message, even though the
// head of the procedure chain stays the framework's.
TEST_F(ListCtrlCalls, AWrapperFollowsTheWindowToItsNewObject)
{
    HWND plain = createOutsideList();
    CListCtrl first;
    // Puts the framework's procedure on the plain control, with first as the window's object. The
    // separate wrapper below only borrows the handle.
    ASSERT_TRUE(first.SubclassWindow(plain));
    CListCtrl wrapper;
    wrapper.m_hWnd = plain;
    // Makes the wrapper use the window while first is its object, so that anything it remembers
    // about the route is out of date after the swap below.
    EXPECT_EQ(wrapper.InsertItem(0, "direct"), 0);

    first.Detach();
    CCountingList second;
    ASSERT_TRUE(second.Attach(plain));
    // OnInsertItem ends in Default(), which needs the control's own procedure to go on to. It is
    // set by hand because second was attached, not subclassed.
    second.m_pfnSuper = &win::ListView::procedure;
    EXPECT_EQ(wrapper.InsertItem(1, "through the map"), 1);
    // Exactly one: the first insert came before second was attached, and the next one had to go
    // through its map. The count of 2 below shows both items reached the control.
    EXPECT_EQ(second.inserts, 1);
    EXPECT_EQ(wrapper.GetItemCount(), 2);

    wrapper.m_hWnd = nullptr;
    // Takes the framework's procedure off while second still exists, so the window is a plain
    // control again when it is destroyed.
    second.UnsubclassWindow();
    ::DestroyWindow(plain);
}

}  // namespace
