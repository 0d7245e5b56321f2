// The list-view control through its messages, real input and the window
// dump: columns and items, deletion and refill, notifications to the
// parent, selection in both directions, borrowed image lists, label editing
// in the editor window and mode changes.
#include "controls/CommCtrl.h"
#include "win/GdiObjects.h"
#include "win/Win32.h"
#include "win/WindowDump.h"
#include "win/WindowHost.h"
#include "support/LabelEditing.h"
#include "support/NoticeLog.h"
#include "support/Pump.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QImage>
#include <QMouseEvent>
#include <QThread>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// CreateWindowEx takes this child id through its menu-handle argument, and dumpedContents uses the
// same id to pick the list out of the dumped window tree.
constexpr int kListId = 42;

// What the parent window saw: every WM_NOTIFY from the list (with the
// fields that matter) and every WM_CONTEXTMENU.
struct Notice {
    // parentProc fills the first six members by position, so their order matters. A new member
    // belongs after them and needs a default, as the last three have.
    UINT code;
    // Stays -1 for a notice whose structure parentProc does not read, so a test can tell "no item"
    // from item 0.
    int item;
    int subItem;
    // For NM_CUSTOMDRAW this holds the draw stage instead of a state, and the custom-draw tests
    // read it back from here.
    UINT newState;
    UINT oldState;
    // LVN_BEGINLABELEDIT's text is kept here too. It is copied into a string because the tests
    // read it long after the message that carried the pointer has returned.
    std::string text;      // LVN_ENDLABELEDIT's text; "<null>" for a cancelled edit
    UINT changed = 0;      // NMLISTVIEW::uChanged
    HWND from = nullptr;   // NMHDR::hwndFrom
    int width = -1;        // an HDN_ notice's new width, when it has one
};

// Each answer is read when its notice arrives, so a test has to set it before the action that
// raises the notice. The records themselves sit in the base's notices list, which tests read
// directly or filter with withCode.
struct ParentLog : testing_support::NoticeLog<Notice> {
    std::vector<POINT> contextMenus;
    LRESULT answerDeleteAll = 0;
    // Zero makes the control drop the typed text and keep the old label. Tests that expect a
    // rename have to set TRUE first.
    LRESULT answerEndLabelEdit = 0;
    // A function rather than a value, so that a test can act while the notice is still out, for
    // instance to fetch or subclass the editor. When unset the answer is 0 and the edit goes on.
    std::function<LRESULT(NMHDR*)> answerBeginLabelEdit;
    LRESULT answerItemChanging = 0;  // to HDN_ITEMCHANGING
    LRESULT answerBeginTrack = 0;    // to HDN_BEGINTRACK
    // When unset, every stage is answered with CDRF_DODEFAULT, which asks for no item stages, so a
    // plain test logs little custom-draw traffic.
    std::function<LRESULT(NMLVCUSTOMDRAW*)> customDraw;
};

// The window procedure is a free function and reaches the running test through this pointer. SetUp
// points it at the fixture's log and TearDown clears it; while it is null, parentProc hands
// everything to DefWindowProc.
ParentLog* g_log = nullptr;

// Turns each WM_NOTIFY into a Notice and then answers as the test asked. The notice code decides
// which structure lParam points to, so every cast has to stay inside the case for its codes.
LRESULT parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && g_log) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        Notice n{header->code, -1, 0, 0, 0, {}};
        n.from = header->hwndFrom;
        switch (header->code) {
        case HDN_ITEMCLICK:
        case HDN_ITEMCHANGING:
        case HDN_ITEMCHANGED:
        case HDN_BEGINTRACK:
        case HDN_ENDTRACK:
        case HDN_DIVIDERDBLCLICK: {
            // Header notices carry an NMHEADER, not an NMLISTVIEW. They reach this parent although
            // the header window is the list's child, with hwndFrom still naming the header.
            auto* nm = reinterpret_cast<NMHEADER*>(lParam);
            n.item = nm->iItem;
            // The item pointer may be null, and cxy means something only when the mask says so.
            // Otherwise width keeps its -1.
            if (nm->pitem && (nm->pitem->mask & HDI_WIDTH))
                n.width = nm->pitem->cxy;
            // This case returns its own answers and never reaches the common push below, so it
            // records the notice itself.
            g_log->notices.push_back(n);
            if (header->code == HDN_BEGINTRACK)
                return g_log->answerBeginTrack;
            // A nonzero answer to HDN_ITEMCHANGING refuses the new width. The remaining header
            // notices get 0.
            return header->code == HDN_ITEMCHANGING ? g_log->answerItemChanging : 0;
        }
        case LVN_ITEMCHANGED:
        case LVN_ITEMCHANGING:
        case LVN_COLUMNCLICK:
        case LVN_DELETEITEM:
        case LVN_DELETEALLITEMS:
        case LVN_INSERTITEM: {
            // These list notices all share the NMLISTVIEW layout, so one read serves them. For
            // LVN_COLUMNCLICK the column arrives in iSubItem.
            auto* nm = reinterpret_cast<NMLISTVIEW*>(lParam);
            n.item = nm->iItem;
            n.subItem = nm->iSubItem;
            n.newState = nm->uNewState;
            n.oldState = nm->uOldState;
            n.changed = nm->uChanged;
            break;
        }
        case NM_CUSTOMDRAW: {
            auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
            // At the stages for the whole control this value names no item, so the custom-draw
            // tests replace it with -1 before they compare.
            n.item = int(cd->nmcd.dwItemSpec);
            n.subItem = cd->iSubItem;
            n.newState = cd->nmcd.dwDrawStage;
            // Recorded before the callback runs, so the log keeps the order in which the stages
            // were sent.
            g_log->notices.push_back(n);
            return g_log->customDraw ? g_log->customDraw(cd) : CDRF_DODEFAULT;
        }
        case NM_CLICK:
        case NM_DBLCLK:
        case NM_RCLICK: n.item = reinterpret_cast<NMITEMACTIVATE*>(lParam)->iItem; break;
        case LVN_BEGINLABELEDIT:
        case LVN_ENDLABELEDIT: {
            auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
            n.item = info->item.iItem;
            // A std::string cannot be built from a null pointer, and a cancelled edit sends one.
            // The marker also keeps a cancel apart from an edit that ended with empty text.
            n.text = info->item.pszText ? info->item.pszText : "<null>";
            break;
        }
        default: break;
        }
        // The push comes before the answers, so anything a begin-edit callback sets off is logged
        // after the notice that caused it.
        g_log->notices.push_back(n);
        if (header->code == LVN_DELETEALLITEMS)
            return g_log->answerDeleteAll;
        if (header->code == LVN_ENDLABELEDIT)
            return g_log->answerEndLabelEdit;
        if (header->code == LVN_BEGINLABELEDIT && g_log->answerBeginLabelEdit)
            return g_log->answerBeginLabelEdit(header);
        return 0;
    }
    if (message == WM_CONTEXTMENU && g_log) {
        // The coordinate macros are signed, which the menu key's (-1, -1) needs: LOWORD would turn
        // -1 into 65535.
        g_log->contextMenus.push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void registerParentClass()
{
    WNDCLASS wc{};
    // A window class stays registered for the whole process while SetUp runs once per test, so
    // later tests find it here and skip a second registration, which would fail.
    if (GetClassInfo(nullptr, "ListViewTestParent", &wc))
        return;
    wc.lpfnWndProc = &parentProc;
    wc.lpszClassName = "ListViewTestParent";
    RegisterClass(&wc);
}

// Gives each test a visible parent that logs its notices and an empty report list of 400 by 300
// inside it. GoogleTest builds a new fixture per test, so the log and the answers start out at
// their defaults.
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        registerParentClass();
        // Set before any window exists, so that notices sent during creation are logged too.
        g_log = &log;
        parent = CreateWindowEx(0, "ListViewTestParent", "Parent", WS_OVERLAPPEDWINDOW, 100, 100, 500, 400,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        createList(WS_CHILD | WS_VISIBLE | LVS_REPORT);
        ShowWindow(parent, SW_SHOW);
    }

    void TearDown() override
    {
        // A test may already have destroyed the parent. Otherwise destroying it takes the child
        // list along.
        if (IsWindow(parent))
            DestroyWindow(parent);
        // Objects handed to deleteLater are deleted now instead of in the middle of the next test.
        // This comes before g_log is cleared, so late notices still find a live log.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        g_log = nullptr;
    }

    // Replaces the current list, and its columns and items go with it, so a caller has to fill the
    // new one again. The ASSERT leaves only this helper; the calling test runs on after a failure.
    void createList(DWORD style)
    {
        if (list)
            DestroyWindow(list);
        list = CreateWindowEx(0, WC_LISTVIEW, "", style, 0, 0, 400, 300, parent,
                              reinterpret_cast<HMENU>(UINT_PTR(kListId)), nullptr, nullptr);
        ASSERT_NE(list, nullptr);
    }

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessage(list, message, wParam, lParam); }

    // Expects the control to answer with the index asked for, so columns are best added from left
    // to right. The index doubles as the sub-item number.
    void addColumn(int index, const char* title, int width, int format = LVCFMT_LEFT)
    {
        LVCOLUMN c{};
        c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        c.fmt = format;
        c.cx = width;
        // LVCOLUMN serves reading and writing alike, so its text pointer is not const. An insert
        // only reads through it, which makes the cast harmless; insertItem and setSubItem do the
        // same.
        c.pszText = const_cast<char*>(title);
        c.iSubItem = index;
        ASSERT_EQ(send(LVM_INSERTCOLUMN, WPARAM(index), reinterpret_cast<LPARAM>(&c)), index);
    }

    // Several tests rely on these widths, such as 125 for column 2 and 150 for columns 0 and 3,
    // and on there being exactly four columns.
    void addBrowserColumns()
    {
        addColumn(0, "Name", 150);
        addColumn(1, "Size", 80);
        addColumn(2, "Type", 125);
        addColumn(3, "Modified", 150);
    }

    // Returns the index where the item really landed, which may differ from the position asked
    // for: with four items, position 99 gives 4.
    int insertItem(int position, const char* text, int image = 0)
    {
        LVITEM it{};
        it.mask = LVIF_TEXT | LVIF_IMAGE;
        it.iItem = position;
        it.pszText = const_cast<char*>(text);
        it.iImage = image;
        return int(send(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it)));
    }

    // Sets a sub-item the way the file browser does: text with a state
    // image in the state bits.
    LRESULT setSubItem(int item, int subItem, const char* text)
    {
        LVITEM it{};
        it.mask = LVIF_TEXT | LVIF_STATE;
        it.iItem = item;
        it.iSubItem = subItem;
        it.pszText = const_cast<char*>(text);
        // The macro shifts the image index into bits 12 to 15, so 1 becomes 0x1000, inside the
        // bits that the mask covers.
        it.state = INDEXTOSTATEIMAGEMASK(1);
        it.stateMask = LVIS_STATEIMAGEMASK;
        return send(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it));
    }

    std::string itemText(int item, int subItem)
    {
        // The filler exposes a control that writes nothing. It would then return 0 while the
        // buffer still holds nine characters, and the length check below fails.
        char buffer[256] = "unchanged";
        LVITEM it{};
        it.iSubItem = subItem;
        it.pszText = buffer;
        it.cchTextMax = int(sizeof(buffer));
        LRESULT n = send(LVM_GETITEMTEXT, WPARAM(item), reinterpret_cast<LPARAM>(&it));
        // The message has to return the length of the text it copied, without the terminator.
        // Every read through this helper checks that again.
        EXPECT_EQ(n, LRESULT(std::strlen(buffer)));
        return buffer;
    }

    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        int n = int(send(LVM_GETITEMCOUNT));
        for (int i = 0; i < n; ++i)
            out.push_back(itemText(i, 0));
        return out;
    }

    // Only the bits in mask change, so setState(0, 0, LVIS_FOCUSED) takes the focus away and
    // leaves the selection alone. Item -1 addresses the whole list.
    BOOL setState(int item, UINT state, UINT mask)
    {
        LVITEM it{};
        it.state = state;
        it.stateMask = mask;
        return BOOL(send(LVM_SETITEMSTATE, WPARAM(item), reinterpret_cast<LPARAM>(&it)));
    }

    QAbstractItemView* currentView()
    {
        QWidget* panel = win::nativeWidget(list);
        // The panel holds more than one view and the mode decides which is visible. QHeaderView is
        // itself a QAbstractItemView, so it has to be left out or the report's header could be
        // taken for the list.
        for (QAbstractItemView* view : panel->findChildren<QAbstractItemView*>())
            if (view->isVisible() && !qobject_cast<QHeaderView*>(view))
                return view;
        return nullptr;
    }

    // Finds the tree view by its type, visible or not, so it can be asked for the header, model or
    // selection in any mode. Use currentView for clicks and painting.
    QTreeView* reportView() { return win::nativeWidget(list)->findChild<QTreeView*>(); }

    // A real click: press and release through Qt, so the event passes the
    // window system's input filter and the list's procedure.
    void click(QWidget* target, QPoint local, Qt::MouseButton button = Qt::LeftButton)
    {
        // The events carry both positions. The screen point is the one the context-menu test
        // expects to see at the parent.
        QPoint global = target->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        // By Qt's convention a release names its button but no longer lists it among those held,
        // hence NoButton as the second value.
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }

    // Gives the point in viewport coordinates, ready for click. The rows must be laid out and
    // visible, otherwise the click lands elsewhere.
    QPoint rowCenter(int row)
    {
        RECT r{};
        // LVM_GETITEMRECT reads the wanted portion from the left field and then overwrites the
        // whole rectangle with the answer, so the field must be set again before each query.
        r.left = LVIR_LABEL;
        EXPECT_TRUE(send(LVM_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&r)));
        QWidget* viewport = currentView()->viewport();
        // The message answers in the list's client coordinates. In report mode the header lies
        // above the viewport, so without this mapping the click would be too low by the header's
        // height.
        return viewport->mapFrom(win::nativeWidget(list), QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }

    // Parses the window dump and walks the tree with an explicit stack until it is empty. The
    // result is an empty object when no list with this id turns up.
    QJsonObject dumpedContents()
    {
        QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(win::dumpWindowTree()));
        QJsonObject found;
        std::vector<QJsonValue> stack;
        for (const QJsonValue& v : doc.object()["windows"].toArray())
            stack.push_back(v);
        while (!stack.empty()) {
            QJsonObject w = stack.back().toObject();
            stack.pop_back();
            if (w["class"].toString() == WC_LISTVIEW && w["id"].toInt() == kListId)
                found = w["contents"].toObject();
            // The list is a child of the parent window, not a top-level one, so the search has to
            // go down through the children.
            for (const QJsonValue& child : w["children"].toArray())
                stack.push_back(child);
        }
        return found;
    }

    ParentLog log;
    HWND parent = nullptr;
    // Tests that destroy the control themselves set this back to null, so that a later createList
    // does not destroy it a second time.
    HWND list = nullptr;
};

TEST_F(ListViewTest, ColumnsItemsAndSubItemsThroughMessages)
{
    addBrowserColumns();
    // Folders go in at the folder count, files at the end.
    int folders = 0;
    EXPECT_EQ(insertItem(int(send(LVM_GETITEMCOUNT)), "a.txt"), 0);
    // Inserting in front moves the rest down. The order grows from a.txt to Bin, a.txt, then Bin,
    // a.txt, c.txt, and the second folder goes in at 1, ahead of both files.
    EXPECT_EQ(insertItem(folders++, "Bin"), 0);
    EXPECT_EQ(insertItem(int(send(LVM_GETITEMCOUNT)), "c.txt"), 2);
    EXPECT_EQ(insertItem(folders++, "Docs"), 1);
    EXPECT_EQ(insertItem(99, "z.txt"), 4);  // past the end appends
    EXPECT_EQ(names(), (std::vector<std::string>{"Bin", "Docs", "a.txt", "c.txt", "z.txt"}));

    EXPECT_EQ(setSubItem(2, 1, "1 KB"), TRUE);
    EXPECT_EQ(setSubItem(2, 3, "1/2/2024 10:00"), TRUE);
    // Four columns are numbered 0 to 3, so sub-item 4 is the first one refused.
    EXPECT_EQ(setSubItem(2, 4, "no such column"), FALSE);
    EXPECT_EQ(setSubItem(7, 1, "no such item"), FALSE);
    EXPECT_EQ(itemText(2, 1), "1 KB");
    EXPECT_EQ(itemText(2, 2), "");
    EXPECT_EQ(itemText(2, 3), "1/2/2024 10:00");
    EXPECT_EQ(itemText(0, 1), "");
    // Sub-items carry no state: the item's own state is untouched.
    EXPECT_EQ(send(LVM_GETITEMSTATE, 2, LVIS_STATEIMAGEMASK), 0);

    // A short buffer gets a terminated prefix.
    char small[4];
    LVITEM it{};
    it.iSubItem = 3;
    it.pszText = small;
    it.cchTextMax = int(sizeof(small));
    // Four bytes hold three characters and the terminator, so "1/2/2024 10:00" is cut to "1/2" and
    // the return value is 3, the length actually copied.
    EXPECT_EQ(send(LVM_GETITEMTEXT, 2, reinterpret_cast<LPARAM>(&it)), 3);
    EXPECT_STREQ(small, "1/2");

    char title[32];
    LVCOLUMN c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    c.pszText = title;
    c.cchTextMax = int(sizeof(title));
    ASSERT_TRUE(send(LVM_GETCOLUMN, 2, reinterpret_cast<LPARAM>(&c)));
    EXPECT_STREQ(title, "Type");
    EXPECT_EQ(c.cx, 125);
    EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 3), 150);
    // The width travels in the low word of lParam.
    EXPECT_TRUE(send(LVM_SETCOLUMNWIDTH, 3, MAKELPARAM(90, 0)));
    EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 3), 90);
    // The stored width and the one the Qt header shows are kept separately, so both are checked.
    EXPECT_EQ(reportView()->header()->sectionSize(3), 90);
    EXPECT_FALSE(send(LVM_GETCOLUMN, 9, reinterpret_cast<LPARAM>(&c)));

    // Bin leaves from the front, so Docs moves to 0 and four items remain. Index 10 then lies past
    // the end and is refused.
    ASSERT_TRUE(send(LVM_DELETEITEM, 0));
    EXPECT_EQ(names().front(), "Docs");
    EXPECT_FALSE(send(LVM_DELETEITEM, 10));
}

TEST_F(ListViewTest, ColumnAlignmentReachesTheReportView)
{
    addColumn(0, "Name", 100, LVCFMT_RIGHT);  // the first column stays left-aligned
    addColumn(1, "Size", 80, LVCFMT_RIGHT);
    addColumn(2, "Kind", 80, LVCFMT_CENTER);
    insertItem(0, "x");
    QAbstractItemModel* model = reportView()->model();
    // Masks off the vertical bits, so the comparison holds whatever vertical alignment the model
    // adds.
    auto align = [&](int column) {
        return model->index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(align(0), Qt::AlignLeft);
    EXPECT_EQ(align(1), Qt::AlignRight);
    EXPECT_EQ(align(2), Qt::AlignHCenter);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Size");
}

struct DeleteAllCase {
    const char* name;
    // TRUE tells the control that the parent wants no notice per item, FALSE that it does.
    LRESULT parentAnswer;       // to LVN_DELETEALLITEMS
    std::size_t perItemNotices; // LVN_DELETEITEM notifications that follow
};

// GoogleTest finds this overload through the argument's type and prints the case's name in
// failures instead of its raw bytes.
void PrintTo(const DeleteAllCase& c, std::ostream* os) { *os << c.name; }

class ListViewDeleteAllTest : public ListViewTest, public ::testing::WithParamInterface<DeleteAllCase> {};

TEST_P(ListViewDeleteAllTest, DeleteAllThenRefill)
{
    addBrowserColumns();
    for (int i = 0; i < 3; ++i)
        insertItem(i, "old");
    // One item is selected so that the check for silent deselection below has something to catch.
    setState(1, LVIS_SELECTED, LVIS_SELECTED);
    log.answerDeleteAll = GetParam().parentAnswer;
    // Drops the notices from the inserts and from the selection above. What remains in the log
    // comes from the deletion.
    log.notices.clear();

    EXPECT_TRUE(send(LVM_DELETEALLITEMS));
    EXPECT_EQ(send(LVM_GETITEMCOUNT), 0);
    EXPECT_EQ(send(LVM_GETSELECTEDCOUNT), 0);
    ASSERT_EQ(log.withCode(LVN_DELETEALLITEMS).size(), 1u);
    // The notice concerns the whole list, which its item index of -1 says.
    EXPECT_EQ(log.withCode(LVN_DELETEALLITEMS)[0].item, -1);
    EXPECT_EQ(log.withCode(LVN_DELETEITEM).size(), GetParam().perItemNotices);
    // Deleting selected items is no selection change the parent hears of.
    EXPECT_TRUE(log.withCode(LVN_ITEMCHANGED).empty());

    insertItem(0, "new1");
    insertItem(1, "new2");
    EXPECT_EQ(names(), (std::vector<std::string>{"new1", "new2"}));
    EXPECT_EQ(itemText(0, 1), "");
    // The views may learn of model changes only on a later turn of the event loop, so the row
    // count is read after one.
    QApplication::processEvents();
    EXPECT_EQ(reportView()->model()->rowCount(), 2);
    // The columns survive the refill with their widths.
    EXPECT_EQ(reportView()->header()->sectionSize(0), 150);
    EXPECT_TRUE(send(LVM_DELETEALLITEMS));  // an empty list clears quietly too
}

INSTANTIATE_TEST_SUITE_P(ParentAnswers, ListViewDeleteAllTest,
                         ::testing::Values(DeleteAllCase{"ParentWantsEachItem", FALSE, 3},
                                           DeleteAllCase{"ParentSaysNoMore", TRUE, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ListViewTest, HeaderClickReachesTheParentWithoutReordering)
{
    addBrowserColumns();
    for (const char* n : {"b", "c", "a"})
        insertItem(int(send(LVM_GETITEMCOUNT)), n);
    QApplication::processEvents();
    QHeaderView* header = reportView()->header();
    // The middle of the Size section, far from both dividers, where a press would start a resize.
    // Unscrolled, this is 150 + 80 / 2 = 190.
    int x = header->sectionViewportPosition(1) + header->sectionSize(1) / 2;
    click(header->viewport(), QPoint(x, header->height() / 2));

    auto clicks = log.withCode(LVN_COLUMNCLICK);
    ASSERT_EQ(clicks.size(), 1u);
    // A column click carries its column as the sub-item and no item at all.
    EXPECT_EQ(clicks[0].subItem, 1);
    EXPECT_EQ(clicks[0].item, -1);
    EXPECT_EQ(clicks[0].from, list);
    // A press on the header must not also count as a click on the list's own area.
    EXPECT_TRUE(log.withCode(NM_CLICK).empty());
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c", "a"}));

    // The header's own notice follows, passed on from the header window.
    auto headerClicks = log.withCode(HDN_ITEMCLICK);
    ASSERT_EQ(headerClicks.size(), 1u);
    EXPECT_EQ(headerClicks[0].item, 1);
    EXPECT_EQ(headerClicks[0].from, reinterpret_cast<HWND>(send(LVM_GETHEADER)));
    // Only the two click codes are kept, so other notices in between do not disturb the comparison
    // of their order.
    std::vector<UINT> order;
    for (const Notice& n : log.notices)
        if (n.code == LVN_COLUMNCLICK || n.code == HDN_ITEMCLICK)
            order.push_back(n.code);
    EXPECT_EQ(order, (std::vector<UINT>{LVN_COLUMNCLICK, HDN_ITEMCLICK}));
}

// Dragging a divider tells the parent through the header window: it may
// refuse the tracking at HDN_BEGINTRACK or the width at HDN_ITEMCHANGING,
// and either way keeps the old width.
struct DividerCase {
    const char* name;
    LRESULT beginTrack;    // the answer to HDN_BEGINTRACK
    LRESULT itemChanging;  // and to HDN_ITEMCHANGING
    // The codes the header window is expected to send during the whole drag, in order.
    std::vector<UINT> notices;
    int width;  // of the first column afterwards
};

void PrintTo(const DividerCase& c, std::ostream* os) { *os << c.name; }

class ListViewDividerTest : public ListViewTest, public ::testing::WithParamInterface<DividerCase> {};

// Drags the divider right of the first column by 30 pixels with press, move and release, then
// checks the notices, the stored width and the width on screen.
TEST_P(ListViewDividerTest, DraggingADividerAsksTheParent)
{
    const DividerCase& c = GetParam();
    addColumn(0, "Name", 100);
    addColumn(1, "Size", 80);
    QApplication::processEvents();
    log.answerBeginTrack = c.beginTrack;
    log.answerItemChanging = c.itemChanging;
    QHeaderView* header = reportView()->header();
    QWidget* port = header->viewport();
    // One pixel left of the section's end, at x = 99, where the header takes a press as a grip on
    // the divider. Dropping at 129 makes the width 100 + 30 = 130.
    const QPoint grip(header->sectionSize(0) - 1, header->height() / 2);
    const QPoint dropped = grip + QPoint(30, 0);
    QMouseEvent press(QEvent::MouseButtonPress, grip, port->mapToGlobal(grip), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(port, &press);
    // A move changes no button, so the first value is NoButton, but the left one is still listed
    // as held. Without that it would be mere hovering and no drag.
    QMouseEvent move(QEvent::MouseMove, dropped, port->mapToGlobal(dropped), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, dropped, port->mapToGlobal(dropped), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(port, &release);

    const HWND headerWindow = reinterpret_cast<HWND>(send(LVM_GETHEADER));
    std::vector<UINT> codes;
    for (const Notice& n : log.notices) {
        // The list may send notices of its own during the drag. The expected sequence covers the
        // header's alone.
        if (n.from != headerWindow)
            continue;
        codes.push_back(n.code);
        EXPECT_EQ(n.item, 0);
        if (n.code == HDN_BEGINTRACK) {
            EXPECT_EQ(n.width, 100) << "the width the drag starts from";
        }
        if (n.code == HDN_ITEMCHANGING) {
            // While HDN_ITEMCHANGING is out, the notice carries the proposed width, even when the
            // parent then refuses it.
            EXPECT_EQ(n.width, 130);
        }
    }
    EXPECT_EQ(codes, c.notices);
    // The message and the Qt header must agree. A refused width that stayed on screen would show
    // up in the second check.
    EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 0), c.width);
    EXPECT_EQ(header->sectionSize(0), c.width);

    log.notices.clear();
    send(LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(90, 0));
    EXPECT_TRUE(log.withCode(HDN_ITEMCHANGING).empty()) << "only the user's and HDM_SETITEM's widths are told";
}

// The three cases end at different stages. A refused tracking sends nothing after HDN_BEGINTRACK,
// not even HDN_ENDTRACK, while a refused width leaves out HDN_ITEMCHANGED but still ends the
// tracking.
INSTANTIATE_TEST_SUITE_P(
    ParentAnswers, ListViewDividerTest,
    ::testing::Values(
        DividerCase{"Taken", FALSE, FALSE, {HDN_BEGINTRACK, HDN_ITEMCHANGING, HDN_ITEMCHANGED, HDN_ENDTRACK}, 130},
        DividerCase{"WidthRefused", FALSE, TRUE, {HDN_BEGINTRACK, HDN_ITEMCHANGING, HDN_ENDTRACK}, 100},
        DividerCase{"TrackingRefused", TRUE, FALSE, {HDN_BEGINTRACK}, 100}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ListViewTest, DoubleClickingADividerTellsTheParent)
{
    addColumn(0, "Name", 100);
    addColumn(1, "Size", 80);
    QApplication::processEvents();
    QHeaderView* header = reportView()->header();
    QWidget* port = header->viewport();
    const QPoint grip(header->sectionSize(0) - 1, header->height() / 2);
    // The double-click event is sent on its own, without the press and release that precede it in
    // real use, so no drag notices need sorting out.
    QMouseEvent twice(QEvent::MouseButtonDblClick, grip, port->mapToGlobal(grip), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(port, &twice);
    auto notices = log.withCode(HDN_DIVIDERDBLCLICK);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].item, 0);
    EXPECT_EQ(notices[0].from, reinterpret_cast<HWND>(send(LVM_GETHEADER)));
}

TEST_F(ListViewTest, ClickingAnItemSelectsItAndTellsTheParent)
{
    addBrowserColumns();
    for (const char* n : {"zero", "one", "two", "three"})
        insertItem(int(send(LVM_GETITEMCOUNT)), n);
    // Lets the view lay out its rows before rowCenter asks for positions.
    QApplication::processEvents();
    click(currentView()->viewport(), rowCenter(2));

    EXPECT_EQ(send(LVM_GETSELECTEDCOUNT), 1);
    EXPECT_EQ(send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 2);
    EXPECT_EQ(send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), 2);
    bool sawSelection = false;
    // Selection and focus may arrive in separate notices, so one of them showing item 2's selected
    // bit turn on is enough.
    for (const Notice& n : log.withCode(LVN_ITEMCHANGED))
        sawSelection = sawSelection || (n.item == 2 && (n.newState & LVIS_SELECTED) && !(n.oldState & LVIS_SELECTED));
    EXPECT_TRUE(sawSelection);
    auto clicks = log.withCode(NM_CLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].item, 2);

    // A click on another item moves the selection: one off, one on.
    log.notices.clear();
    click(currentView()->viewport(), rowCenter(0));
    EXPECT_EQ(send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 0);
    EXPECT_EQ(send(LVM_GETSELECTEDCOUNT), 1);
    int offs = 0;
    int ons = 0;
    for (const Notice& n : log.withCode(LVN_ITEMCHANGED)) {
        // A change of selection shows in the pair of old and new state. The comparison adds 0 or
        // 1, so only item 2 going off counts here and only item 0 coming on below.
        if ((n.oldState & LVIS_SELECTED) && !(n.newState & LVIS_SELECTED))
            offs += n.item == 2;
        if (!(n.oldState & LVIS_SELECTED) && (n.newState & LVIS_SELECTED))
            ons += n.item == 0;
    }
    EXPECT_EQ(offs, 1);
    EXPECT_EQ(ons, 1);
}

TEST_F(ListViewTest, SetItemStateSelectsInTheViewAndNotifies)
{
    addBrowserColumns();
    for (int i = 0; i < 5; ++i)
        insertItem(i, "item");
    QApplication::processEvents();
    log.notices.clear();

    // Both bits in one call must give one notice carrying both, not one for each.
    EXPECT_TRUE(setState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    QItemSelectionModel* selection = reportView()->selectionModel();
    EXPECT_TRUE(selection->isRowSelected(3, QModelIndex()));
    // The list's focus is the view's current index, which is separate from the selection.
    EXPECT_EQ(selection->currentIndex().row(), 3);
    auto changed = log.withCode(LVN_ITEMCHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].item, 3);
    EXPECT_EQ(changed[0].newState, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(send(LVM_GETITEMSTATE, 3, LVIS_SELECTED), LVIS_SELECTED);

    // Setting the same state again changes nothing and says nothing.
    log.notices.clear();
    setState(3, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(log.withCode(LVN_ITEMCHANGED).empty());

    // Index -1 applies to every item.
    EXPECT_TRUE(setState(-1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(send(LVM_GETSELECTEDCOUNT), 5);
    EXPECT_EQ(int(selection->selectedRows().size()), 5);
    EXPECT_TRUE(setState(-1, 0, LVIS_SELECTED));
    EXPECT_EQ(send(LVM_GETSELECTEDCOUNT), 0);
    EXPECT_FALSE(selection->hasSelection());
    EXPECT_FALSE(setState(9, LVIS_SELECTED, LVIS_SELECTED));
}

TEST_F(ListViewTest, SingleSelectionStyleKeepsOneSelectedItem)
{
    // The style is given at creation, so the fixture's list is replaced, and the columns are added
    // again.
    createList(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL);
    addColumn(0, "Name", 100);
    for (int i = 0; i < 3; ++i)
        insertItem(i, "item");
    setState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Nothing clears item 0 explicitly; selecting item 2 has to do that by itself under this
    // style.
    setState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(send(LVM_GETSELECTEDCOUNT), 1);
    EXPECT_EQ(send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 2);
}

TEST_F(ListViewTest, SelectionSurvivesABatchOfInserts)
{
    addColumn(0, "Name", 100);
    insertItem(0, "keep");
    setState(0, LVIS_SELECTED, LVIS_SELECTED);
    for (int i = 0; i < 500; ++i)
        insertItem(0, "new");  // a burst: reported to the views as one reset
    QApplication::processEvents();
    // Each insert at 0 pushes "keep" down by one, so after 500 of them it stands at index 500. The
    // view must follow it there too, rather than keep row 0 selected.
    EXPECT_EQ(send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 500);
    EXPECT_TRUE(reportView()->selectionModel()->isRowSelected(500, QModelIndex()));
    EXPECT_EQ(reportView()->selectionModel()->selectedRows().size(), 1);
}

TEST_F(ListViewTest, GeometryQueriesSeeItemsAddedInTheSameTurn)
{
    addColumn(0, "Name", 150);
    for (int i = 0; i < 20000; ++i)
        insertItem(i, "row");
    // No event-loop turn has passed: the control brings the view up to date.
    RECT first{};
    first.left = LVIR_BOUNDS;
    ASSERT_TRUE(send(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)));
    EXPECT_GT(first.bottom, first.top);
    RECT second{};
    second.left = LVIR_BOUNDS;
    ASSERT_TRUE(send(LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second)));
    // Report rows touch each other, so the second starts exactly where the first ends.
    EXPECT_EQ(second.top, first.bottom);

    int perPage = int(send(LVM_GETCOUNTPERPAGE));
    EXPECT_GT(perPage, 0);
    EXPECT_LT(perPage, 20000);
    EXPECT_EQ(send(LVM_GETTOPINDEX), 0);
    EXPECT_TRUE(send(LVM_ENSUREVISIBLE, 19999, FALSE));
    // Row 19999 is now visible and the top index lies about one page above it. The bound of 19000
    // leaves room for any page of fewer than 1000 rows.
    EXPECT_GT(send(LVM_GETTOPINDEX), 19000);

    LVHITTESTINFO hit{};
    RECT top{};
    top.left = LVIR_LABEL;
    int topIndex = int(send(LVM_GETTOPINDEX));
    ASSERT_TRUE(send(LVM_GETITEMRECT, WPARAM(topIndex), reinterpret_cast<LPARAM>(&top)));
    // A point 5 pixels inside the label and halfway down the row, clear of the edges where
    // rounding could pick a neighbour.
    hit.pt = POINT{top.left + 5, (top.top + top.bottom) / 2};
    EXPECT_EQ(send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), topIndex);
    EXPECT_TRUE(hit.flags & LVHT_ONITEM);
    // Far below a list that is 300 pixels high, so no row can be there.
    hit.pt = POINT{5, 5000};
    EXPECT_EQ(send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
    EXPECT_EQ(send(LVM_GETITEMRECT, 20000, reinterpret_cast<LPARAM>(&top)), FALSE);
}

TEST_F(ListViewTest, BorrowedImageListsOutliveTheControl)
{
    HIMAGELIST small = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 4);
    HIMAGELIST large = ImageList_Create(32, 32, ILC_COLOR24 | ILC_MASK, 4, 4);
    ASSERT_TRUE(ImageList_SetImageCount(small, 3));
    ASSERT_TRUE(ImageList_SetImageCount(large, 3));

    EXPECT_EQ(send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small)), 0);
    EXPECT_EQ(send(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(large)), 0);
    // Setting an image list returns the one it replaces: 0 the first time, and now the same handle
    // back.
    EXPECT_EQ(send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small)), reinterpret_cast<LRESULT>(small));
    EXPECT_EQ(send(LVM_GETIMAGELIST, LVSIL_NORMAL), reinterpret_cast<LRESULT>(large));
    addColumn(0, "Name", 100);
    insertItem(0, "pic", 1);
    // The report view takes its icons from the small list, so the pixmap is 16 wide and not 32.
    EXPECT_EQ(reportView()->model()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().width(), 16);

    DestroyWindow(list);
    list = nullptr;
    // The views may go only with their deferred deletion, so that is run before the image lists
    // are examined.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ImageList_GetImageCount(small), 3);
    EXPECT_EQ(ImageList_GetImageCount(large), 3);
    // The caller still owns both lists after the control has gone, and destroying them here must
    // succeed.
    EXPECT_TRUE(ImageList_Destroy(small));
    EXPECT_TRUE(ImageList_Destroy(large));
}

TEST_F(ListViewTest, DumpShowsModeColumnsItemsAndSelection)
{
    addColumn(0, "Name", 150);
    addColumn(1, "Size", 80);
    insertItem(0, "Docs");
    insertItem(1, "a.txt");
    setSubItem(1, 1, "1 KB");
    setState(1, LVIS_SELECTED, LVIS_SELECTED);

    QJsonObject contents = dumpedContents();
    EXPECT_EQ(contents["mode"].toString(), "report");
    QJsonArray columns = contents["columns"].toArray();
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[1].toObject()["text"].toString(), "Size");
    EXPECT_EQ(columns[1].toObject()["width"].toInt(), 80);
    // The dump gives one array per item with a cell for each column, and a sub-item that was never
    // set shows as an empty string.
    EXPECT_EQ(contents["items"].toArray(), (QJsonArray{QJsonArray{"Docs", ""}, QJsonArray{"a.txt", "1 KB"}}));
    EXPECT_EQ(contents["selection"].toArray(), QJsonArray{1});
}

// The frame changes the mode through the style's type bits; the items and
// the selection stay, since all modes show the one model.
TEST_F(ListViewTest, ModeChangesKeepTheItems)
{
    addColumn(0, "Name", 150);
    insertItem(0, "first");
    insertItem(1, "second");
    setState(1, LVIS_SELECTED, LVIS_SELECTED);
    struct Step {
        DWORD type;
        const char* mode;
    };
    // Starts away from the report mode and returns to it last, so the way back is covered as well.
    for (Step step : {Step{LVS_ICON, "icon"}, Step{LVS_SMALLICON, "smallicon"}, Step{LVS_LIST, "list"},
                      Step{LVS_REPORT, "report"}}) {
        LONG style = GetWindowLong(list, GWL_STYLE);
        // LVS_ICON is 0, so the old type bits have to be cleared before the new ones go in. The
        // remaining bits are kept, since losing WS_VISIBLE or WS_CHILD would break the window.
        SetWindowLong(list, GWL_STYLE, (style & ~LONG(LVS_TYPEMASK)) | LONG(step.type));
        QApplication::processEvents();
        QJsonObject contents = dumpedContents();
        EXPECT_EQ(contents["mode"].toString(), step.mode);
        EXPECT_EQ(contents["items"].toArray().size(), 2);
        EXPECT_EQ(contents["selection"].toArray(), QJsonArray{1});
        // currentView is a different widget in different modes, and the one now visible has to
        // show the selection that was made earlier.
        EXPECT_TRUE(currentView()->selectionModel()->isRowSelected(1, QModelIndex())) << step.mode;
        RECT r{};
        r.left = LVIR_BOUNDS;
        EXPECT_TRUE(send(LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r))) << step.mode;
    }
}

TEST_F(ListViewTest, RightClickBringsTheContextMenuToTheParentAtTheScreenPoint)
{
    addColumn(0, "Name", 150);
    insertItem(0, "item");
    QApplication::processEvents();
    QWidget* viewport = currentView()->viewport();
    QPoint local = rowCenter(0);
    click(viewport, local, Qt::RightButton);

    ASSERT_EQ(log.contextMenus.size(), 1u);
    // The expected point is worked out from the same viewport position that was clicked, so the
    // test does not depend on where the window stands on the screen.
    QPoint global = viewport->mapToGlobal(local);
    EXPECT_EQ(log.contextMenus[0].x, global.x());
    EXPECT_EQ(log.contextMenus[0].y, global.y());
    auto rclicks = log.withCode(NM_RCLICK);
    ASSERT_EQ(rclicks.size(), 1u);
    EXPECT_EQ(rclicks[0].item, 0);
}

// One press of the menu key is one context menu at (-1, -1), passed on by
// the list's default processing.
TEST_F(ListViewTest, MenuKeyBringsOneKeyboardContextMenuToTheParent)
{
    addColumn(0, "Name", 150);
    insertItem(0, "item");
    SetFocus(list);
    // The keyboard focus may sit on an inner widget of the panel. The key goes to that widget, and
    // the check below makes sure it belongs to the list's window.
    QWidget* focus = win::nativeWidget(list)->focusWidget();
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(win::windowFromWidget(focus), list);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
    QApplication::sendEvent(focus, &press);
    // The release is sent as well, so that a menu raised on both key events would be caught by the
    // count of one.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Menu, Qt::NoModifier);
    QApplication::sendEvent(focus, &release);
    ASSERT_EQ(log.contextMenus.size(), 1u);
    EXPECT_EQ(log.contextMenus[0].x, -1);
    EXPECT_EQ(log.contextMenus[0].y, -1);
}

// --- Label editing ---

using testing_support::countingEditorProc;
using testing_support::g_editorEnters;
using testing_support::g_editorNext;
using testing_support::typeKey;
using testing_support::windowClass;

// Starts from a list with LVS_EDITLABELS and two items, "old" at 0 and "other" at 1, whose texts
// the tests below rely on.
class ListViewEditTest : public ListViewTest {
protected:
    void SetUp() override
    {
        // The base has to run first, since it creates the parent window. Its plain list is then
        // replaced by one whose labels can be edited.
        ListViewTest::SetUp();
        createList(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS);
        addColumn(0, "Name", 150);
        insertItem(0, "old");
        insertItem(1, "other");
        QApplication::processEvents();
    }

    // Returns the editor window, or null when the edit did not start: the parent refused it, the
    // style is missing or the item is -1.
    HWND editLabel(int item) { return reinterpret_cast<HWND>(send(LVM_EDITLABEL, WPARAM(item))); }
    HWND editControl() { return reinterpret_cast<HWND>(send(LVM_GETEDITCONTROL)); }
};

// The editor is an "Edit" child window that exists while
// LVN_BEGINLABELEDIT is out, so the parent can reach and subclass it there.
TEST_F(ListViewEditTest, EditLabelOpensAnEditWindowTheParentCanSubclass)
{
    HWND duringBegin = nullptr;
    // This counter is shared with other tests, so it has to start from zero here.
    g_editorEnters = 0;
    log.answerBeginLabelEdit = [&](NMHDR*) -> LRESULT {
        duringBegin = editControl();
        // SetWindowLongPtr returns the procedure it replaces, and g_editorNext keeps it.
        g_editorNext = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(duringBegin, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&countingEditorProc)));
        return 0;
    };
    log.answerEndLabelEdit = TRUE;
    HWND edit = editLabel(0);
    ASSERT_NE(edit, nullptr);
    // The window seen during the notice must be the very one returned, or the parent would have
    // subclassed a window that is not used.
    EXPECT_EQ(duringBegin, edit);
    EXPECT_EQ(editControl(), edit);
    EXPECT_EQ(windowClass(edit), "Edit");
    EXPECT_EQ(GetParent(edit), list);
    EXPECT_TRUE(IsWindowVisible(edit));
    EXPECT_EQ(GetFocus(), edit);
    char buffer[32] = {};
    GetWindowText(edit, buffer, int(sizeof(buffer)));
    EXPECT_STREQ(buffer, "old");
    auto begins = log.withCode(LVN_BEGINLABELEDIT);
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0].item, 0);
    EXPECT_EQ(begins[0].text, "old");
    EXPECT_TRUE(log.withCode(LVN_ENDLABELEDIT).empty());

    // The editor lies over the label.
    RECT label{LVIR_LABEL, 0, 0, 0};
    ASSERT_TRUE(send(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&label)));
    RECT placed{};
    GetWindowRect(edit, &placed);
    POINT origin{placed.left, placed.top};
    // GetWindowRect answers in screen coordinates and the label's rectangle is in the list's, so
    // the corner is converted before they are compared.
    ScreenToClient(list, &origin);
    EXPECT_EQ(origin.x, label.left);
    EXPECT_EQ(origin.y, label.top);

    SetWindowText(edit, "typed");
    typeKey(edit, Qt::Key_Return);
    EXPECT_EQ(g_editorEnters, 1) << "the caller's subclass sees the keys first";
    auto ends = log.withCode(LVN_ENDLABELEDIT);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].item, 0);
    EXPECT_EQ(ends[0].text, "typed");
    EXPECT_EQ(itemText(0, 0), "typed");
    // Ending the edit destroys the editor window and gives the focus back to the list, so no
    // handle from before may be used after this.
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(editControl(), nullptr);
    EXPECT_EQ(GetFocus(), list);
}

// Under a large icon the editor lies centred on the label, its text centred.
TEST_F(ListViewEditTest, TheLargeIconEditorIsCentredOnTheLabel)
{
    send(LVM_SETVIEW, LV_VIEW_ICON);
    QApplication::processEvents();
    HWND edit = editLabel(1);
    ASSERT_NE(edit, nullptr);
    // The low two bits of an edit control's style hold its alignment, with left as 0, so they are
    // compared as a whole.
    EXPECT_EQ(GetWindowLong(edit, GWL_STYLE) & 0x3, LONG(ES_CENTER));
    RECT label{LVIR_LABEL, 0, 0, 0};
    ASSERT_TRUE(send(LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&label)));
    RECT placed{};
    GetWindowRect(edit, &placed);
    // A null source window stands for the screen, and a count of 2 converts both corners of the
    // rectangle in one call.
    MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&placed), 2);
    // Halving whole pixels rounds, so the two centres may differ by one.
    EXPECT_NEAR((placed.left + placed.right) / 2, (label.left + label.right) / 2, 1);
    EXPECT_EQ(placed.top, label.top);
}

// How an edit ends, what LVN_ENDLABELEDIT carries ("<null>" when cancelled)
// and the label afterwards, for each answer of the parent.
struct EditEnding {
    const char* name;
    // Gets both windows because some endings act on the editor and others on the list.
    std::function<void(HWND list, HWND edit)> end;
    LRESULT answer;
    const char* noticeText;
    const char* label;
};

void PrintTo(const EditEnding& c, std::ostream* os) { *os << c.name; }

class ListViewEditEndingTest : public ListViewEditTest, public ::testing::WithParamInterface<EditEnding> {};

TEST_P(ListViewEditEndingTest, EndsAsTheClassicEditor)
{
    const EditEnding& c = GetParam();
    log.answerEndLabelEdit = c.answer;
    HWND edit = editLabel(0);
    ASSERT_NE(edit, nullptr);
    SetWindowText(edit, "new");
    c.end(list, edit);
    auto ends = log.withCode(LVN_ENDLABELEDIT);
    // Exactly one notice for every way out. An ending that also takes the focus from the editor
    // must not report a second end.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].item, 0);
    EXPECT_EQ(ends[0].text, c.noticeText);
    EXPECT_EQ(itemText(0, 0), c.label);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(editControl(), nullptr);
}

// The parent's answer counts only for text that was committed. Enter with FALSE keeps "old", and
// so do the three cancelling cases although they answer TRUE. Losing the focus commits like Enter.
INSTANTIATE_TEST_SUITE_P(
    Endings, ListViewEditEndingTest,
    ::testing::Values(
        EditEnding{"EnterKept", [](HWND, HWND editWindow) { typeKey(editWindow, Qt::Key_Return); }, TRUE, "new", "new"},
        EditEnding{"EnterRefused", [](HWND, HWND editWindow) { typeKey(editWindow, Qt::Key_Return); }, FALSE, "new",
                   "old"},
        EditEnding{"Escape", [](HWND, HWND editWindow) { typeKey(editWindow, Qt::Key_Escape); }, TRUE, "<null>", "old"},
        EditEnding{"FocusLoss", [](HWND listWindow, HWND) { SetFocus(listWindow); }, TRUE, "new", "new"},
        EditEnding{"CancelMessage", [](HWND listWindow, HWND) { SendMessage(listWindow, LVM_CANCELEDITLABEL, 0, 0); },
                   TRUE, "<null>", "old"},
        EditEnding{"EditLabelMinusOne",
                   [](HWND listWindow, HWND) { SendMessage(listWindow, LVM_EDITLABEL, WPARAM(-1), 0); }, TRUE, "<null>",
                   "old"}),
    [](const ::testing::TestParamInfo<EditEnding>& testCase) { return std::string(testCase.param.name); });

TEST_F(ListViewEditTest, RefusedBeginLabelEditDestroysTheEditor)
{
    HWND duringBegin = nullptr;
    log.answerBeginLabelEdit = [&](NMHDR*) -> LRESULT {
        duringBegin = editControl();
        return TRUE;
    };
    EXPECT_EQ(editLabel(0), nullptr);
    // The editor did exist while the parent was being asked; a refusal destroys it afterwards and
    // sends no LVN_ENDLABELEDIT.
    EXPECT_NE(duringBegin, nullptr);
    EXPECT_FALSE(IsWindow(duringBegin));
    EXPECT_EQ(editControl(), nullptr);
    EXPECT_TRUE(log.withCode(LVN_ENDLABELEDIT).empty());

    createList(WS_CHILD | WS_VISIBLE | LVS_REPORT);
    insertItem(0, "fixed");
    EXPECT_EQ(editLabel(0), nullptr) << "without LVS_EDITLABELS";
}

// The edit belongs to its item: an insert above moves it along, and
// deleting the item cancels it before LVN_DELETEITEM.
TEST_F(ListViewEditTest, TheEditFollowsItsItem)
{
    log.answerEndLabelEdit = TRUE;
    HWND edit = editLabel(1);
    ASSERT_NE(edit, nullptr);
    // The item being edited moves from 1 to 2. The typed text must reach it there and not "old",
    // which now stands at 1.
    insertItem(0, "above");
    SetWindowText(edit, "renamed");
    typeKey(edit, Qt::Key_Return);
    EXPECT_EQ(names(), (std::vector<std::string>{"above", "old", "renamed"}));

    edit = editLabel(1);
    ASSERT_NE(edit, nullptr);
    log.notices.clear();
    send(LVM_DELETEITEM, 1);
    std::vector<Notice> ends;
    // Only the end of the edit and the deletion matter here, and their order is the point: the
    // cancel has to come while the item still exists.
    for (const Notice& n : log.notices)
        if (n.code == LVN_ENDLABELEDIT || n.code == LVN_DELETEITEM)
            ends.push_back(n);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].code, LVN_ENDLABELEDIT);
    EXPECT_EQ(ends[0].text, "<null>");
    EXPECT_EQ(ends[1].code, LVN_DELETEITEM);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(names(), (std::vector<std::string>{"above", "renamed"}));
}

// A click on the label of the selected item opens the editor once the
// time for a double click has passed; F2 opens it at once.
TEST_F(ListViewEditTest, ClickOnTheSelectedItemOrF2OpensTheEditor)
{
    SetFocus(list);
    click(currentView()->viewport(), rowCenter(0));
    QApplication::processEvents();
    ASSERT_EQ(send(LVM_GETSELECTEDCOUNT), 1);
    EXPECT_EQ(editControl(), nullptr) << "a first click only selects";
    // Waits until the second click can no longer pair with the first as a double click, with 50 ms
    // to spare.
    QThread::msleep(UINT(QApplication::doubleClickInterval()) + 50);
    click(currentView()->viewport(), rowCenter(0));
    // The editor opens from a delay and not from the click itself, so the event loop has to run
    // until it appears.
    EXPECT_TRUE(testing_support::pumpUntil([&] { return editControl() != nullptr; }));
    send(LVM_CANCELEDITLABEL);

    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(focus, &f2);
    EXPECT_NE(editControl(), nullptr);
    // One for the delayed click and one for F2. The first click, which merely selected the item,
    // adds none.
    EXPECT_EQ(log.withCode(LVN_BEGINLABELEDIT).size(), 2u);
}

TEST_F(ListViewTest, FontAndColoursRoundTrip)
{
    // Zero stands for no font having been set.
    EXPECT_EQ(send(WM_GETFONT), 0);
    LOGFONT lf{};
    // A negative height asks for the height of the characters, here 13 pixels, and not of the
    // whole cell.
    lf.lfHeight = -13;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    HFONT font = CreateFontIndirect(&lf);
    send(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(send(WM_GETFONT), reinterpret_cast<LRESULT>(font));
    EXPECT_EQ(reportView()->font(), win::qFont(font));

    EXPECT_TRUE(send(LVM_SETBKCOLOR, 0, LPARAM(RGB(10, 20, 30))));
    EXPECT_EQ(COLORREF(send(LVM_GETBKCOLOR)), RGB(10, 20, 30));
    EXPECT_EQ(reportView()->palette().color(QPalette::Base), QColor(10, 20, 30));
    // The list goes first, so that no window still uses the font when it is deleted.
    DestroyWindow(list);
    list = nullptr;
    DeleteObject(font);
}

// --- Notifications as the classic control sends them ---

TEST_F(ListViewTest, InsertTakesTheWholeStateAndReportsSelectionFirst)
{
    addColumn(0, "Name", 100);
    insertItem(0, "plain");
    // Collects every logged code, so these checks also fail on a notice nobody expected.
    auto codes = [this] {
        std::vector<UINT> out;
        for (const Notice& n : log.notices)
            out.push_back(n.code);
        return out;
    };
    EXPECT_EQ(codes(), (std::vector<UINT>{LVN_INSERTITEM})) << "a plain insert says only that";

    log.notices.clear();
    LVITEM it{};
    it.mask = LVIF_TEXT | LVIF_STATE;
    it.iItem = 1;
    it.pszText = const_cast<char*>("chosen");
    it.state = LVIS_SELECTED | LVIS_FOCUSED;
    it.stateMask = 0;  // the state counts all the same
    ASSERT_EQ(send(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it)), 1);
    EXPECT_EQ(send(LVM_GETSELECTEDCOUNT), 1);
    EXPECT_EQ(send(LVM_GETITEMSTATE, 1, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), 1);
    EXPECT_EQ(codes(), (std::vector<UINT>{LVN_ITEMCHANGING, LVN_ITEMCHANGED, LVN_INSERTITEM}));
    // Index 1 is LVN_ITEMCHANGED in the sequence just checked.
    EXPECT_EQ(log.notices[1].item, 1);
    EXPECT_EQ(log.notices[1].newState, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(log.notices[1].changed, UINT(LVIF_STATE));
    QApplication::processEvents();
    EXPECT_TRUE(reportView()->selectionModel()->isRowSelected(1, QModelIndex()));
}

TEST_F(ListViewTest, SetItemReportsTheFieldsThatChange)
{
    addColumn(0, "Name", 100);
    insertItem(0, "one");
    log.notices.clear();
    // The zeroed structure addresses item 0 and its main text. Text and lParam both change, and a
    // single pair of notices has to name both fields.
    LVITEM it{};
    it.mask = LVIF_TEXT | LVIF_PARAM;
    it.pszText = const_cast<char*>("uno");
    it.lParam = 7;
    ASSERT_TRUE(send(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it)));
    auto changing = log.withCode(LVN_ITEMCHANGING);
    auto changed = log.withCode(LVN_ITEMCHANGED);
    ASSERT_EQ(changing.size(), 1u);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].changed, UINT(LVIF_TEXT | LVIF_PARAM));
    EXPECT_EQ(itemText(0, 0), "uno");

    // The same values again change nothing and say nothing.
    log.notices.clear();
    ASSERT_TRUE(send(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it)));
    EXPECT_TRUE(log.notices.empty());

    // A state through LVM_SETITEM is reported as a state change.
    it.mask = LVIF_STATE;
    it.state = LVIS_SELECTED;
    it.stateMask = LVIS_SELECTED;
    ASSERT_TRUE(send(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it)));
    changed = log.withCode(LVN_ITEMCHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].changed, UINT(LVIF_STATE));
    EXPECT_EQ(changed[0].newState, UINT(LVIS_SELECTED));
}

TEST_F(ListViewTest, DeletingTheFocusedItemFocusesTheNext)
{
    addColumn(0, "Name", 100);
    for (const char* name : {"a", "b", "c"})
        insertItem(int(send(LVM_GETITEMCOUNT)), name);
    setState(1, LVIS_FOCUSED, LVIS_FOCUSED);
    ASSERT_TRUE(send(LVM_DELETEITEM, 1));
    // With b gone, c moves up to index 1 and takes over the focus.
    EXPECT_EQ(send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), 1);
    EXPECT_EQ(itemText(1, 0), "c");
    // The last one going leaves the focus on the new last.
    ASSERT_TRUE(send(LVM_DELETEITEM, 1));
    EXPECT_EQ(send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), 0);
    // An item without the focus takes nobody's.
    insertItem(1, "d");
    // Takes the focus off item 0 before deleting it, so nothing has the focus and the deletion
    // must not hand it to d.
    setState(0, 0, LVIS_FOCUSED);
    ASSERT_TRUE(send(LVM_DELETEITEM, 0));
    EXPECT_EQ(send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), -1);
}

TEST_F(ListViewTest, FindItemIgnoresCase)
{
    addColumn(0, "Name", 100);
    for (const char* name : {"Readme", "notes.TXT", "readme.md"})
        insertItem(int(send(LVM_GETITEMCOUNT)), name);
    // The search begins after start, so -1 includes item 0. From 0, "readme" skips Readme and
    // finds readme.md at 2; from 2 it needs LVFI_WRAP to come back to 0. Without LVFI_PARTIAL the
    // whole text has to match, so "readme.m" finds nothing.
    struct Case {
        UINT flags;
        const char* text;
        int start;
        int found;
    };
    const Case cases[] = {
        {LVFI_STRING, "README", -1, 0},
        {LVFI_STRING, "NOTES.txt", -1, 1},
        {LVFI_PARTIAL, "readme", 0, 2},
        {LVFI_PARTIAL | LVFI_WRAP, "README", 2, 0},
        {LVFI_STRING, "readme.m", -1, -1},
    };
    for (const Case& c : cases) {
        LVFINDINFO find{};
        find.flags = c.flags;
        find.psz = c.text;
        EXPECT_EQ(send(LVM_FINDITEM, WPARAM(c.start), reinterpret_cast<LPARAM>(&find)), c.found) << c.text;
    }
}

// --- Custom draw ---

TEST_F(ListViewTest, CustomDrawColoursSkipsAndReportsTheReportViewsItems)
{
    addColumn(0, "Name", 100);
    addColumn(1, "Size", 80);
    for (const char* name : {"green", "owner", "cells"})
        insertItem(int(send(LVM_GETITEMCOUNT)), name);
    HBRUSH red = CreateSolidBrush(RGB(220, 0, 0));
    // Plays the parent's three choices: item 0 changes a colour and lets the control draw, item 1
    // is drawn here entirely, and item 2 asks for the further stages.
    log.customDraw = [red](NMLVCUSTOMDRAW* cd) -> LRESULT {
        switch (cd->nmcd.dwDrawStage) {
        // Without CDRF_NOTIFYITEMDRAW the item stages would never be sent, and without the second
        // flag the final CDDS_POSTPAINT that ends the loop below would be missing.
        case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        case CDDS_ITEMPREPAINT:
            if (cd->nmcd.dwItemSpec == 0) {
                cd->clrTextBk = RGB(0, 200, 0);
                return CDRF_DODEFAULT;
            }
            if (cd->nmcd.dwItemSpec == 1) {
                FillRect(cd->nmcd.hdc, &cd->nmcd.rc, red);
                // Tells the control to draw nothing for this item, which would otherwise cover the
                // fill.
                return CDRF_SKIPDEFAULT;
            }
            return CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        default: return CDRF_DODEFAULT;
        }
    };
    QApplication::processEvents();
    // Earlier paints are dropped, so the log starts with the one that grab makes.
    log.notices.clear();
    QWidget* viewport = reportView()->viewport();
    QImage image = viewport->grab().toImage();

    std::vector<std::vector<int>> stages;
    // Reduces the notices to stage, item and sub-item, with -1 where the stage concerns the whole
    // control. It stops at the first CDDS_POSTPAINT, so a further paint pass cannot disturb the
    // comparison.
    for (const Notice& n : log.withCode(NM_CUSTOMDRAW)) {
        const bool item = (n.newState & CDDS_ITEM) != 0;
        stages.push_back({int(n.newState), item ? n.item : -1, item ? n.subItem : -1});
        if (n.newState == CDDS_POSTPAINT)
            break;
    }
    const int sub = int(CDDS_ITEMPREPAINT | CDDS_SUBITEM);
    // Item 2 alone has a sub-item and a post-paint stage, since it alone asked for them. Column 0
    // gets no sub-item stage of its own, just column 1 does.
    const std::vector<std::vector<int>> expected{
        {int(CDDS_PREPAINT), -1, -1},    {int(CDDS_ITEMPREPAINT), 0, 0}, {int(CDDS_ITEMPREPAINT), 1, 0},
        {int(CDDS_ITEMPREPAINT), 2, 0},  {sub, 2, 1},                    {int(CDDS_ITEMPOSTPAINT), 2, -1 + 1},
        {int(CDDS_POSTPAINT), -1, -1}};
    EXPECT_EQ(stages, expected);

    QRect green = reportView()->visualRect(reportView()->model()->index(0, 1));
    // The cell is 80 wide, so 20 right of its centre is still inside it. Checking column 1 shows
    // that the item's background covers the whole row and not the name alone.
    EXPECT_EQ(image.pixelColor(green.center() + QPoint(20, 0)), QColor(0, 200, 0)) << "the owner's background";
    QRect owner = reportView()->visualRect(reportView()->model()->index(1, 0));
    EXPECT_EQ(image.pixelColor(owner.left() + 3, owner.center().y()), QColor(220, 0, 0)) << "the owner drew it";
    DeleteObject(red);
}

}  // namespace

namespace {

// Counts the paints a widget gets.
// The icon modes and the list send the same stages with one item per cell
// (columns or not), and honour the item pre-paint's colours and skip.
class ListViewCustomDrawModesTest : public ListViewTest, public ::testing::WithParamInterface<DWORD> {};

// As in the report view, item 0 is coloured, item 1 is drawn here and item 2 asks for its
// post-paint. The Size column must add no stages in these modes.
TEST_P(ListViewCustomDrawModesTest, ItemsPaintAsTheOwnerSays)
{
    addColumn(0, "Name", 100);
    addColumn(1, "Size", 80);
    for (const char* name : {"coloured", "owner", "told"})
        insertItem(int(send(LVM_GETITEMCOUNT)), name);
    send(LVM_SETVIEW, GetParam());
    HBRUSH red = CreateSolidBrush(RGB(220, 0, 0));
    log.customDraw = [red](NMLVCUSTOMDRAW* cd) -> LRESULT {
        switch (cd->nmcd.dwDrawStage) {
        case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        case CDDS_ITEMPREPAINT:
            if (cd->nmcd.dwItemSpec == 0) {
                cd->clrText = RGB(0, 0, 255);
                cd->clrTextBk = RGB(0, 200, 0);
                return CDRF_DODEFAULT;
            }
            if (cd->nmcd.dwItemSpec == 1) {
                FillRect(cd->nmcd.hdc, &cd->nmcd.rc, red);
                return CDRF_SKIPDEFAULT;
            }
            return CDRF_NOTIFYPOSTPAINT;
        default: return CDRF_DODEFAULT;
        }
    };
    QApplication::processEvents();
    log.notices.clear();
    // Taken after the view change, because the visible view is a different one from the report's.
    QWidget* viewport = currentView()->viewport();
    QImage image = viewport->grab().toImage();

    std::vector<std::vector<int>> stages;
    for (const Notice& n : log.withCode(NM_CUSTOMDRAW)) {
        const bool item = (n.newState & CDDS_ITEM) != 0;
        stages.push_back({int(n.newState), item ? n.item : -1});
        if (n.newState == CDDS_POSTPAINT)
            break;
    }
    // Each item has one pre-paint and no sub-item stage, and just item 2 gets the post-paint it
    // asked for.
    const std::vector<std::vector<int>> expected{{int(CDDS_PREPAINT), -1},    {int(CDDS_ITEMPREPAINT), 0},
                                                 {int(CDDS_ITEMPREPAINT), 1}, {int(CDDS_ITEMPREPAINT), 2},
                                                 {int(CDDS_ITEMPOSTPAINT), 2}, {int(CDDS_POSTPAINT), -1}};
    EXPECT_EQ(stages, expected);

    // Passes the portion in through the rectangle's left field and moves the answer into viewport
    // coordinates, which are those of the grabbed image.
    auto part = [&](int item, int portion) {
        RECT r{portion, 0, 0, 0};
        EXPECT_TRUE(send(LVM_GETITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(&r)));
        const QPoint topLeft = viewport->mapFrom(win::nativeWidget(list), QPoint(r.left, r.top));
        return QRect(topLeft, QSize(r.right - r.left, r.bottom - r.top));
    };
    const QRect label = part(0, LVIR_LABEL);
    EXPECT_EQ(image.pixelColor(label.left() + 1, label.center().y()), QColor(0, 200, 0)) << "the owner's background";
    bool blueText = false;
    for (int x = label.left(); x <= label.right() && !blueText; ++x)
        for (int y = label.top(); y <= label.bottom() && !blueText; ++y) {
            const QColor c = image.pixelColor(x, y);
            // Smoothed glyph edges blend blue into the green background, so the exact colour may
            // be rare. At 60 percent coverage a pixel is about (0, 80, 153), which passes; the
            // plain background (0, 200, 0) does not.
            blueText = c.blue() > 150 && c.red() < 80 && c.green() < 120;
        }
    EXPECT_TRUE(blueText) << "the owner's text colour";
    const QRect owner = part(1, LVIR_LABEL);
    // The centre of the label is where default drawing would put its text, so pure red there shows
    // that the skip was honoured.
    EXPECT_EQ(image.pixelColor(owner.center()), QColor(220, 0, 0)) << "the owner drew it, and nothing over it";
    DeleteObject(red);
}

INSTANTIATE_TEST_SUITE_P(Modes, ListViewCustomDrawModesTest,
                         ::testing::Values(DWORD(LV_VIEW_ICON), DWORD(LV_VIEW_SMALLICON), DWORD(LV_VIEW_LIST)),
                         [](const auto& testCase) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and needs a different one for each value.
                             switch (testCase.param) {
                             case LV_VIEW_ICON: return std::string("Icon");
                             case LV_VIEW_SMALLICON: return std::string("SmallIcon");
                             default: return std::string("List");
                             }
                         });

// Counts paint events by watching a widget as an event filter. Qt drops the filter by itself when
// this object is destroyed, so a local counter needs no clean-up.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on, so the widget still paints as usual.
        return false;
    }
};

// A fill that runs long inside one turn of the event loop paints its first
// screenful while it goes on, once; a short one waits for the loop.
TEST_F(ListViewTest, ALongFillShowsItsFirstScreenfulBeforeItEnds)
{
    addBrowserColumns();
    QApplication::processEvents();
    auto* view = qobject_cast<QAbstractItemView*>(win::nativeWidget(list)->findChild<QTreeView*>());
    ASSERT_NE(view, nullptr);
    PaintCounter counter(view->viewport());
    // A pause every 8 rows makes 375 pauses, so the slow fill takes at least 375 ms and paints
    // once. The 100-row fill pauses at each row yet ends without a paint. The slow case runs twice
    // to show that a refill after clearing paints early again.
    const struct {
        int rows;
        int pauseEvery;  // rows between 1 ms pauses: a slow file system; 0 for none
        int paintsDuringFill;
    } cases[] = {{100, 1, 0}, {3000, 0, 0}, {3000, 8, 1}, {3000, 8, 1}};
    for (const auto& c : cases) {
        send(LVM_DELETEALLITEMS);
        QApplication::processEvents();
        // Reset after the event loop has run, so paints from the clearing are not counted against
        // the fill.
        counter.paints = 0;
        QElapsedTimer clock;
        clock.start();
        qint64 firstPaintMs = -1;
        int topRowPainted = -1;
        int paintMoments = 0;  // inserts during which the view painted
        for (int i = 0; i < c.rows; ++i) {
            if (c.pauseEvery && i % c.pauseEvery == 0)
                QThread::msleep(1);
            const int paintsBefore = counter.paints;
            insertItem(i, ("row " + std::to_string(i)).c_str());
            // Nothing here runs the event loop, so a count that rises across the insert means that
            // the control painted from inside that message. Time and top row are taken at the
            // first such moment only.
            if (counter.paints > paintsBefore && ++paintMoments == 1) {
                firstPaintMs = clock.elapsed();
                topRowPainted = view->indexAt(QPoint(5, 5)).row();
            }
            setSubItem(i, 2, "Plain Text Document");
        }
        // A quick fill that took long here (a loaded machine) may paint too.
        const bool tookLong = c.rows >= 256 && c.pauseEvery == 0 && clock.elapsed() >= 100;
        if (!tookLong) {
            EXPECT_EQ(paintMoments, c.paintsDuringFill) << c.rows << " rows, pause every " << c.pauseEvery;
        }
        if (c.paintsDuringFill > 0) {
            EXPECT_LT(firstPaintMs, 500) << "the first screenful shows within half a second";
            EXPECT_EQ(topRowPainted, 0) << "the view showed the rows it held";
        }
        // After the loop has run, the whole fill must be there, whether or not part of it was
        // shown early.
        QApplication::processEvents();
        EXPECT_EQ(send(LVM_GETITEMCOUNT), c.rows);
        EXPECT_EQ(itemText(c.rows - 1, 0), "row " + std::to_string(c.rows - 1));
    }
}

TEST_F(ListViewTest, ViewAndColumnOrderMessages)
{
    addBrowserColumns();
    insertItem(0, "a");
    EXPECT_EQ(send(LVM_GETVIEW), LRESULT(LV_VIEW_DETAILS));
    struct Case {
        DWORD view;
        LRESULT answer;
        DWORD style;  // LVS_TYPEMASK afterwards
    };
    // The order of the rows matters: the refused tile view has to leave behind what the row before
    // it set, the small icons.
    const Case cases[] = {
        {LV_VIEW_LIST, 1, LVS_LIST},
        {LV_VIEW_ICON, 1, LVS_ICON},
        {LV_VIEW_SMALLICON, 1, LVS_SMALLICON},
        {LV_VIEW_TILE, -1, LVS_SMALLICON},  // no tiles: refused, nothing changes
        {LV_VIEW_DETAILS, 1, LVS_REPORT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(send(LVM_SETVIEW, c.view), c.answer) << c.view;
        EXPECT_EQ(DWORD(GetWindowLong(list, GWL_STYLE)) & LVS_TYPEMASK, c.style) << c.view;
        // The view numbers equal the style's type bits for these four modes, so the one expected
        // value serves both checks.
        EXPECT_EQ(send(LVM_GETVIEW), LRESULT(c.style)) << c.view;
    }

    int order[4] = {};
    ASSERT_TRUE(send(LVM_GETCOLUMNORDERARRAY, 4, reinterpret_cast<LPARAM>(order)));
    EXPECT_EQ(std::vector<int>(order, order + 4), (std::vector<int>{0, 1, 2, 3}));
    // The position in the array is the place on screen and the value is the column, so Type comes
    // first, then Name, Modified and Size.
    const int wanted[4] = {2, 0, 3, 1};
    ASSERT_TRUE(send(LVM_SETCOLUMNORDERARRAY, 4, reinterpret_cast<LPARAM>(wanted)));
    ASSERT_TRUE(send(LVM_GETCOLUMNORDERARRAY, 4, reinterpret_cast<LPARAM>(order)));
    EXPECT_EQ(std::vector<int>(order, order + 4), (std::vector<int>{2, 0, 3, 1}));
    EXPECT_EQ(reportView()->header()->logicalIndex(0), 2) << "the report view shows the new order";
    // Column 0 appears twice and column 3 not at all, so this is no permutation and must be
    // refused.
    const int twice[4] = {0, 0, 1, 2};
    EXPECT_FALSE(send(LVM_SETCOLUMNORDERARRAY, 4, reinterpret_cast<LPARAM>(twice)));
    // The count has to equal the number of columns, which is four. The arrays are long enough, but
    // the counts 3 and 2 are refused.
    EXPECT_FALSE(send(LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(wanted)));
    EXPECT_FALSE(send(LVM_GETCOLUMNORDERARRAY, 2, reinterpret_cast<LPARAM>(order)));
}

TEST_F(ListViewTest, ItemPositionInEveryModeAndIconSpacing)
{
    addBrowserColumns();
    for (const char* name : {"a", "b", "c"})
        insertItem(int(send(LVM_GETITEMCOUNT)), name);
    for (DWORD view : {LV_VIEW_DETAILS, LV_VIEW_LIST, LV_VIEW_ICON, LV_VIEW_SMALLICON}) {
        send(LVM_SETVIEW, view);
        QApplication::processEvents();
        for (int i = 0; i < 3; ++i) {
            // Values no item should have, so a message that succeeds without writing anything is
            // caught by the comparison below.
            POINT at{-99, -99};
            ASSERT_TRUE(send(LVM_GETITEMPOSITION, WPARAM(i), reinterpret_cast<LPARAM>(&at))) << view;
            RECT bounds{LVIR_BOUNDS, 0, 0, 0};
            ASSERT_TRUE(send(LVM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&bounds)));
            // Compares both coordinates at once, so that a failure prints the two points in full.
            EXPECT_EQ((std::vector<LONG>{at.x, at.y}), (std::vector<LONG>{bounds.left, bounds.top})) << view;
        }
        POINT first{};
        POINT second{};
        send(LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&first));
        send(LVM_GETITEMPOSITION, 1, reinterpret_cast<LPARAM>(&second));
        EXPECT_TRUE(first.x != second.x || first.y != second.y) << "items stand apart in mode " << view;
    }
    POINT none{};
    EXPECT_FALSE(send(LVM_GETITEMPOSITION, 7, reinterpret_cast<LPARAM>(&none)));

    // FALSE asks for the spacing of the large icons and TRUE for the small. The low word is the
    // horizontal distance and the high word the vertical one, and each must exceed the size of the
    // icon itself.
    const LRESULT large = send(LVM_GETITEMSPACING, FALSE);
    const LRESULT small = send(LVM_GETITEMSPACING, TRUE);
    EXPECT_GT(LOWORD(large), 32);
    EXPECT_GT(HIWORD(large), 32) << "a large icon and its label";
    EXPECT_GT(LOWORD(small), 16);
    EXPECT_LT(HIWORD(small), HIWORD(large));
}

}  // namespace
