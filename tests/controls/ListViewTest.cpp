// The list-view control through its messages, real input and the window
// dump: columns and items, deletion and refill, notifications to the
// parent, selection in both directions, borrowed image lists, label editing
// and mode changes.
#include "controls/CommCtrl.h"
#include "win/GdiObjects.h"
#include "win/Win32.h"
#include "win/WindowDump.h"
#include "win/WindowHost.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kListId = 42;

// What the parent window saw: every WM_NOTIFY from the list (with the
// fields that matter) and every WM_CONTEXTMENU.
struct Notice {
    UINT code;
    int item;
    int subItem;
    UINT newState;
    UINT oldState;
    std::string text;      // LVN_ENDLABELEDIT's text; "<null>" for a cancelled edit
    UINT changed = 0;      // NMLISTVIEW::uChanged
};

struct ParentLog {
    std::vector<Notice> notices;
    std::vector<POINT> contextMenus;
    LRESULT answerDeleteAll = 0;
    LRESULT answerEndLabelEdit = 0;

    std::vector<Notice> withCode(UINT code) const
    {
        std::vector<Notice> out;
        for (const Notice& n : notices)
            if (n.code == code)
                out.push_back(n);
        return out;
    }
};

ParentLog* g_log = nullptr;

LRESULT parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && g_log) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        Notice n{header->code, -1, 0, 0, 0, {}};
        switch (header->code) {
        case LVN_ITEMCHANGED:
        case LVN_ITEMCHANGING:
        case LVN_COLUMNCLICK:
        case LVN_DELETEITEM:
        case LVN_DELETEALLITEMS:
        case LVN_INSERTITEM: {
            auto* nm = reinterpret_cast<NMLISTVIEW*>(lParam);
            n.item = nm->iItem;
            n.subItem = nm->iSubItem;
            n.newState = nm->uNewState;
            n.oldState = nm->uOldState;
            n.changed = nm->uChanged;
            break;
        }
        case NM_CLICK:
        case NM_DBLCLK:
        case NM_RCLICK: n.item = reinterpret_cast<NMITEMACTIVATE*>(lParam)->iItem; break;
        case LVN_BEGINLABELEDIT:
        case LVN_ENDLABELEDIT: {
            auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
            n.item = info->item.iItem;
            n.text = info->item.pszText ? info->item.pszText : "<null>";
            break;
        }
        default: break;
        }
        g_log->notices.push_back(n);
        if (header->code == LVN_DELETEALLITEMS)
            return g_log->answerDeleteAll;
        if (header->code == LVN_ENDLABELEDIT)
            return g_log->answerEndLabelEdit;
        return 0;
    }
    if (message == WM_CONTEXTMENU && g_log) {
        g_log->contextMenus.push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void registerParentClass()
{
    WNDCLASS wc{};
    if (GetClassInfo(nullptr, "ListViewTestParent", &wc))
        return;
    wc.lpfnWndProc = &parentProc;
    wc.lpszClassName = "ListViewTestParent";
    RegisterClass(&wc);
}

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        registerParentClass();
        g_log = &log;
        parent = CreateWindowEx(0, "ListViewTestParent", "Parent", WS_OVERLAPPEDWINDOW, 100, 100, 500, 400,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        createList(WS_CHILD | WS_VISIBLE | LVS_REPORT);
        ShowWindow(parent, SW_SHOW);
    }

    void TearDown() override
    {
        if (IsWindow(parent))
            DestroyWindow(parent);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        g_log = nullptr;
    }

    void createList(DWORD style)
    {
        if (list)
            DestroyWindow(list);
        list = CreateWindowEx(0, WC_LISTVIEW, "", style, 0, 0, 400, 300, parent,
                              reinterpret_cast<HMENU>(UINT_PTR(kListId)), nullptr, nullptr);
        ASSERT_NE(list, nullptr);
    }

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessage(list, message, wParam, lParam); }

    void addColumn(int index, const char* title, int width, int format = LVCFMT_LEFT)
    {
        LVCOLUMN c{};
        c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        c.fmt = format;
        c.cx = width;
        c.pszText = const_cast<char*>(title);
        c.iSubItem = index;
        ASSERT_EQ(send(LVM_INSERTCOLUMN, WPARAM(index), reinterpret_cast<LPARAM>(&c)), index);
    }

    void addBrowserColumns()
    {
        addColumn(0, "Name", 150);
        addColumn(1, "Size", 80);
        addColumn(2, "Type", 125);
        addColumn(3, "Modified", 150);
    }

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
        it.state = INDEXTOSTATEIMAGEMASK(1);
        it.stateMask = LVIS_STATEIMAGEMASK;
        return send(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it));
    }

    std::string itemText(int item, int subItem)
    {
        char buffer[256] = "unchanged";
        LVITEM it{};
        it.iSubItem = subItem;
        it.pszText = buffer;
        it.cchTextMax = int(sizeof(buffer));
        LRESULT n = send(LVM_GETITEMTEXT, WPARAM(item), reinterpret_cast<LPARAM>(&it));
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
        for (QAbstractItemView* view : panel->findChildren<QAbstractItemView*>())
            if (view->isVisible() && !qobject_cast<QHeaderView*>(view))
                return view;
        return nullptr;
    }

    QTreeView* reportView() { return win::nativeWidget(list)->findChild<QTreeView*>(); }

    // A real click: press and release through Qt, so the event passes the
    // window system's input filter and the list's procedure.
    void click(QWidget* target, QPoint local, Qt::MouseButton button = Qt::LeftButton)
    {
        QPoint global = target->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }

    QPoint rowCenter(int row)
    {
        RECT r{};
        r.left = LVIR_LABEL;
        EXPECT_TRUE(send(LVM_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&r)));
        QWidget* viewport = currentView()->viewport();
        return viewport->mapFrom(win::nativeWidget(list), QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }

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
            for (const QJsonValue& child : w["children"].toArray())
                stack.push_back(child);
        }
        return found;
    }

    ParentLog log;
    HWND parent = nullptr;
    HWND list = nullptr;
};

TEST_F(ListViewTest, ColumnsItemsAndSubItemsThroughMessages)
{
    addBrowserColumns();
    // Folders go in at the folder count, files at the end.
    int folders = 0;
    EXPECT_EQ(insertItem(int(send(LVM_GETITEMCOUNT)), "a.txt"), 0);
    EXPECT_EQ(insertItem(folders++, "Bin"), 0);
    EXPECT_EQ(insertItem(int(send(LVM_GETITEMCOUNT)), "c.txt"), 2);
    EXPECT_EQ(insertItem(folders++, "Docs"), 1);
    EXPECT_EQ(insertItem(99, "z.txt"), 4);  // past the end appends
    EXPECT_EQ(names(), (std::vector<std::string>{"Bin", "Docs", "a.txt", "c.txt", "z.txt"}));

    EXPECT_EQ(setSubItem(2, 1, "1 KB"), TRUE);
    EXPECT_EQ(setSubItem(2, 3, "1/2/2024 10:00"), TRUE);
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
    EXPECT_TRUE(send(LVM_SETCOLUMNWIDTH, 3, MAKELPARAM(90, 0)));
    EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 3), 90);
    EXPECT_EQ(reportView()->header()->sectionSize(3), 90);
    EXPECT_FALSE(send(LVM_GETCOLUMN, 9, reinterpret_cast<LPARAM>(&c)));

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
    LRESULT parentAnswer;       // to LVN_DELETEALLITEMS
    std::size_t perItemNotices; // LVN_DELETEITEM notifications that follow
};

class ListViewDeleteAllTest : public ListViewTest, public ::testing::WithParamInterface<DeleteAllCase> {};

TEST_P(ListViewDeleteAllTest, DeleteAllThenRefill)
{
    addBrowserColumns();
    for (int i = 0; i < 3; ++i)
        insertItem(i, "old");
    setState(1, LVIS_SELECTED, LVIS_SELECTED);
    log.answerDeleteAll = GetParam().parentAnswer;
    log.notices.clear();

    EXPECT_TRUE(send(LVM_DELETEALLITEMS));
    EXPECT_EQ(send(LVM_GETITEMCOUNT), 0);
    EXPECT_EQ(send(LVM_GETSELECTEDCOUNT), 0);
    ASSERT_EQ(log.withCode(LVN_DELETEALLITEMS).size(), 1u);
    EXPECT_EQ(log.withCode(LVN_DELETEALLITEMS)[0].item, -1);
    EXPECT_EQ(log.withCode(LVN_DELETEITEM).size(), GetParam().perItemNotices);
    // Deleting selected items is no selection change the parent hears of.
    EXPECT_TRUE(log.withCode(LVN_ITEMCHANGED).empty());

    insertItem(0, "new1");
    insertItem(1, "new2");
    EXPECT_EQ(names(), (std::vector<std::string>{"new1", "new2"}));
    EXPECT_EQ(itemText(0, 1), "");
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
    int x = header->sectionViewportPosition(1) + header->sectionSize(1) / 2;
    click(header->viewport(), QPoint(x, header->height() / 2));

    auto clicks = log.withCode(LVN_COLUMNCLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].subItem, 1);
    EXPECT_EQ(clicks[0].item, -1);
    EXPECT_TRUE(log.withCode(NM_CLICK).empty());
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(ListViewTest, ClickingAnItemSelectsItAndTellsTheParent)
{
    addBrowserColumns();
    for (const char* n : {"zero", "one", "two", "three"})
        insertItem(int(send(LVM_GETITEMCOUNT)), n);
    QApplication::processEvents();
    click(currentView()->viewport(), rowCenter(2));

    EXPECT_EQ(send(LVM_GETSELECTEDCOUNT), 1);
    EXPECT_EQ(send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 2);
    EXPECT_EQ(send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), 2);
    bool sawSelection = false;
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

    EXPECT_TRUE(setState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    QItemSelectionModel* selection = reportView()->selectionModel();
    EXPECT_TRUE(selection->isRowSelected(3, QModelIndex()));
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
    createList(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL);
    addColumn(0, "Name", 100);
    for (int i = 0; i < 3; ++i)
        insertItem(i, "item");
    setState(0, LVIS_SELECTED, LVIS_SELECTED);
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
    EXPECT_EQ(second.top, first.bottom);

    int perPage = int(send(LVM_GETCOUNTPERPAGE));
    EXPECT_GT(perPage, 0);
    EXPECT_LT(perPage, 20000);
    EXPECT_EQ(send(LVM_GETTOPINDEX), 0);
    EXPECT_TRUE(send(LVM_ENSUREVISIBLE, 19999, FALSE));
    EXPECT_GT(send(LVM_GETTOPINDEX), 19000);

    LVHITTESTINFO hit{};
    RECT top{};
    top.left = LVIR_LABEL;
    int topIndex = int(send(LVM_GETTOPINDEX));
    ASSERT_TRUE(send(LVM_GETITEMRECT, WPARAM(topIndex), reinterpret_cast<LPARAM>(&top)));
    hit.pt = POINT{top.left + 5, (top.top + top.bottom) / 2};
    EXPECT_EQ(send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), topIndex);
    EXPECT_TRUE(hit.flags & LVHT_ONITEM);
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
    EXPECT_EQ(send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small)), reinterpret_cast<LRESULT>(small));
    EXPECT_EQ(send(LVM_GETIMAGELIST, LVSIL_NORMAL), reinterpret_cast<LRESULT>(large));
    addColumn(0, "Name", 100);
    insertItem(0, "pic", 1);
    EXPECT_EQ(reportView()->model()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().width(), 16);

    DestroyWindow(list);
    list = nullptr;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ImageList_GetImageCount(small), 3);
    EXPECT_EQ(ImageList_GetImageCount(large), 3);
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
    for (Step step : {Step{LVS_ICON, "icon"}, Step{LVS_SMALLICON, "smallicon"}, Step{LVS_LIST, "list"},
                      Step{LVS_REPORT, "report"}}) {
        LONG style = GetWindowLong(list, GWL_STYLE);
        SetWindowLong(list, GWL_STYLE, (style & ~LONG(LVS_TYPEMASK)) | LONG(step.type));
        QApplication::processEvents();
        QJsonObject contents = dumpedContents();
        EXPECT_EQ(contents["mode"].toString(), step.mode);
        EXPECT_EQ(contents["items"].toArray().size(), 2);
        EXPECT_EQ(contents["selection"].toArray(), QJsonArray{1});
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
    QWidget* focus = win::nativeWidget(list)->focusWidget();
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(win::windowFromWidget(focus), list);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Menu, Qt::NoModifier);
    QApplication::sendEvent(focus, &release);
    ASSERT_EQ(log.contextMenus.size(), 1u);
    EXPECT_EQ(log.contextMenus[0].x, -1);
    EXPECT_EQ(log.contextMenus[0].y, -1);
}

struct LabelEditCase {
    const char* name;
    LRESULT parentAnswer;  // to LVN_ENDLABELEDIT
    const char* resultingText;
};

class ListViewLabelEditTest : public ListViewTest, public ::testing::WithParamInterface<LabelEditCase> {};

TEST_P(ListViewLabelEditTest, TheParentDecidesWhetherTheNewLabelIsTaken)
{
    createList(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS);
    addColumn(0, "Name", 150);
    insertItem(0, "old name");
    QApplication::processEvents();
    log.answerEndLabelEdit = GetParam().parentAnswer;

    send(LVM_EDITLABEL, 0);
    auto begins = log.withCode(LVN_BEGINLABELEDIT);
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0].text, "old name");
    auto* editor = win::nativeWidget(list)->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(log.withCode(LVN_ENDLABELEDIT).empty());
    editor->setText("new name");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();

    auto ends = log.withCode(LVN_ENDLABELEDIT);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].text, "new name");
    EXPECT_EQ(itemText(0, 0), GetParam().resultingText);
}

INSTANTIATE_TEST_SUITE_P(ParentAnswers, ListViewLabelEditTest,
                         ::testing::Values(LabelEditCase{"Refused", FALSE, "old name"},
                                           LabelEditCase{"Accepted", TRUE, "new name"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ListViewTest, EscapeCancelsALabelEditWithANullText)
{
    createList(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS);
    addColumn(0, "Name", 150);
    insertItem(0, "name");
    QApplication::processEvents();
    send(LVM_EDITLABEL, 0);
    auto* editor = win::nativeWidget(list)->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("typed");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor, &escape);
    QApplication::processEvents();
    auto ends = log.withCode(LVN_ENDLABELEDIT);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].text, "<null>");
    EXPECT_EQ(itemText(0, 0), "name");
}

TEST_F(ListViewTest, FontAndColoursRoundTrip)
{
    EXPECT_EQ(send(WM_GETFONT), 0);
    LOGFONT lf{};
    lf.lfHeight = -13;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    HFONT font = CreateFontIndirect(&lf);
    send(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(send(WM_GETFONT), reinterpret_cast<LRESULT>(font));
    EXPECT_EQ(reportView()->font(), win::qFont(font));

    EXPECT_TRUE(send(LVM_SETBKCOLOR, 0, LPARAM(RGB(10, 20, 30))));
    EXPECT_EQ(COLORREF(send(LVM_GETBKCOLOR)), RGB(10, 20, 30));
    EXPECT_EQ(reportView()->palette().color(QPalette::Base), QColor(10, 20, 30));
    DestroyWindow(list);
    list = nullptr;
    DeleteObject(font);
}

// --- Notifications as the classic control sends them ---

TEST_F(ListViewTest, InsertTakesTheWholeStateAndReportsSelectionFirst)
{
    addColumn(0, "Name", 100);
    insertItem(0, "plain");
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
    EXPECT_EQ(send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), 1);
    EXPECT_EQ(itemText(1, 0), "c");
    // The last one going leaves the focus on the new last.
    ASSERT_TRUE(send(LVM_DELETEITEM, 1));
    EXPECT_EQ(send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), 0);
    // An item without the focus takes nobody's.
    insertItem(1, "d");
    setState(0, 0, LVIS_FOCUSED);
    ASSERT_TRUE(send(LVM_DELETEITEM, 0));
    EXPECT_EQ(send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), -1);
}

TEST_F(ListViewTest, FindItemIgnoresCase)
{
    addColumn(0, "Name", 100);
    for (const char* name : {"Readme", "notes.TXT", "readme.md"})
        insertItem(int(send(LVM_GETITEMCOUNT)), name);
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

}  // namespace

namespace {

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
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
    const struct {
        int rows;
        int paintsDuringFill;
    } cases[] = {{100, 0}, {3000, 1}, {3000, 1}};
    for (const auto& c : cases) {
        send(LVM_DELETEALLITEMS);
        QApplication::processEvents();
        counter.paints = 0;
        int rowsAtFirstPaint = -1;
        int topRowPainted = -1;
        for (int i = 0; i < c.rows; ++i) {
            insertItem(i, ("row " + std::to_string(i)).c_str());
            if (counter.paints > 0 && rowsAtFirstPaint < 0) {
                rowsAtFirstPaint = i + 1;
                topRowPainted = view->indexAt(QPoint(5, 5)).row();
            }
            setSubItem(i, 2, "Plain Text Document");
        }
        EXPECT_EQ(counter.paints, c.paintsDuringFill) << c.rows << " rows";
        if (c.paintsDuringFill > 0) {
            EXPECT_LE(rowsAtFirstPaint, 300) << "the first screenful shows early";
            EXPECT_EQ(topRowPainted, 0) << "the view showed the rows it held";
        }
        QApplication::processEvents();
        EXPECT_EQ(send(LVM_GETITEMCOUNT), c.rows);
        EXPECT_EQ(itemText(c.rows - 1, 0), "row " + std::to_string(c.rows - 1));
    }
}

}  // namespace
