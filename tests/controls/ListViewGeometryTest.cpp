// The list view's header window and geometry messages: the header from
// creation and what it answers, the report view's item and sub-item parts
// with the classic margins, the default column width, and the icon modes'
// spacing, origin and view rectangles.
#include "controls/CommCtrl.h"
#include "win/ImageList.h"
#include "win/Win32.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Drives list view windows through their messages, as a program would, and checks the rectangles,
// positions and handles they answer. The fixture makes a visible parent for each test; createList
// puts the list in it, and the helpers send their messages to that current list. Tests add
// columns, images and items, let Qt handle its waiting events where needed, and then read the
// geometry. Expected numbers come from column widths and image sizes set by the test, or from an
// earlier answer of the same list where the font decides.
std::vector<LONG> sides(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
// Heights of rows follow the font, so tests with fixed numbers compare only the left and right
// sides.
std::vector<LONG> across(const RECT& r) { return {r.left, r.right}; }

std::string className(HWND hwnd)
{
    char name[64] = {};
    GetClassName(hwnd, name, int(sizeof(name)));
    return name;
}

class ListViewGeometryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registers the common control classes, which must exist before createList asks for one by
        // name.
        InitCommonControls();
        parent = CreateWindowEx(0, "Static", "Parent", WS_OVERLAPPEDWINDOW, 100, 100, 500, 400, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        // A child counts as visible only while its parents are, so the checks on the header's
        // visibility need the parent on show.
        ShowWindow(parent, SW_SHOW);
    }

    void TearDown() override
    {
        // Takes the list and its header along, as they are child windows.
        DestroyWindow(parent);
        for (HIMAGELIST images : lists)
            ImageList_Destroy(images);
        // Qt objects waiting for a deferred delete go now, so that none lives on into the next
        // test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Replaces the handle that the helpers use but does not destroy the earlier window. A test
    // that wants a second list calls DestroyWindow on the first. Without a border the client area
    // is the full 400 by 300.
    HWND createList(DWORD style, const char* windowClass = WC_LISTVIEW)
    {
        list = CreateWindowEx(0, windowClass, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 400, 300, parent, nullptr,
                              nullptr, nullptr);
        return list;
    }

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessage(list, message, wParam, lParam);
    }
    // Chosen when the last argument is a pointer, so tests can pass the address of a structure
    // without a cast at each call.
    template <typename T>
    LRESULT send(UINT message, WPARAM wParam, T* pointer)
    {
        return SendMessage(list, message, wParam, reinterpret_cast<LPARAM>(pointer));
    }

    // A failed ASSERT in here ends only this helper; the test that called it goes on. The same
    // holds for addItems.
    void addColumn(int index, const char* title, int width, int format = LVCFMT_LEFT)
    {
        LVCOLUMN c{};
        c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        c.fmt = format;
        c.cx = width;
        c.pszText = const_cast<char*>(title);
        ASSERT_EQ(send(LVM_INSERTCOLUMN, WPARAM(index), &c), index);
    }

    // Positions count from 0, so this is meant for a list that is still empty; in a filled one the
    // new items would go before the old.
    void addItems(int count)
    {
        for (int i = 0; i < count; ++i) {
            std::string name = "item " + std::to_string(i);
            LVITEM it{};
            it.mask = LVIF_TEXT;
            it.iItem = i;
            it.pszText = name.data();
            ASSERT_EQ(send(LVM_INSERTITEM, 0, &it), i);
        }
    }

    HIMAGELIST images(int size)
    {
        HIMAGELIST made = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 2, 2);
        // Gives the list two images without drawing them, as the geometry depends only on their
        // size.
        ImageList_SetImageCount(made, 2);
        lists.push_back(made);
        return made;
    }

    RECT itemPart(int item, int portion)
    {
        // The message reads the wanted part from left and then overwrites the whole rectangle with
        // its answer.
        RECT r{portion, 0, 0, 0};
        EXPECT_TRUE(send(LVM_GETITEMRECT, WPARAM(item), &r)) << "part " << portion;
        return r;
    }

    // Asked afresh at each call, because a list may gain its header in the middle of a test; null
    // until then.
    HWND header() { return reinterpret_cast<HWND>(send(LVM_GETHEADER)); }

    HWND parent = nullptr;
    HWND list = nullptr;
    std::vector<HIMAGELIST> lists;
};

// --- The header window ---

WNDPROC g_listProcedure = nullptr;

// A list class that turns itself into a report view while it handles
// WM_CREATE, before the list's own procedure sees the message.
LRESULT turnsReportOnCreate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        const LONG style = GetWindowLong(hwnd, GWL_STYLE);
        // The view type is a number within the style, not a set of flags, so the old one is
        // cleared first. Or-ing LVS_REPORT (1) into LVS_SMALLICON (2) would give 3, which is
        // LVS_LIST.
        SetWindowLong(hwnd, GWL_STYLE, LONG((DWORD(style) & ~LVS_TYPEMASK) | LVS_REPORT));
    }
    return CallWindowProc(g_listProcedure, hwnd, message, wParam, lParam);
}

const char* reportOnCreateClass()
{
    static const char* name = "ListTurningReport";
    WNDCLASS wc{};
    // The class stays registered for the whole process, so only the first call fills
    // g_listProcedure. The list view class must be registered by then, which SetUp sees to.
    if (!GetClassInfo(nullptr, name, &wc)) {
        GetClassInfo(nullptr, WC_LISTVIEW, &wc);
        g_listProcedure = wc.lpfnWndProc;
        // The rest of the copied class stays as it is, so windows of the new class have all that
        // the list's own procedure expects of them.
        wc.lpfnWndProc = &turnsReportOnCreate;
        wc.lpszClassName = name;
        RegisterClass(&wc);
    }
    return name;
}

TEST_F(ListViewGeometryTest, AReportViewHasItsHeaderWindowFromCreation)
{
    ASSERT_NE(createList(LVS_REPORT), nullptr);
    // Asked before any column is added and before any event is handled: the report style alone is
    // enough.
    HWND head = header();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(className(head), WC_HEADER);
    EXPECT_EQ(GetParent(head), list);
    EXPECT_TRUE(IsWindowVisible(head));
    EXPECT_EQ(SendMessage(head, HDM_GETITEMCOUNT, 0, 0), 0) << "no columns yet";
}

TEST_F(ListViewGeometryTest, OtherViewsGetTheHeaderWithAColumnOrTheReportStyle)
{
    ASSERT_NE(createList(LVS_ICON), nullptr);
    EXPECT_EQ(header(), nullptr);
    addColumn(0, "Name", 100);
    HWND head = header();
    ASSERT_NE(head, nullptr) << "the first column makes it";
    EXPECT_FALSE(IsWindowVisible(head)) << "hidden outside the report view";
    EXPECT_EQ(SendMessage(head, HDM_GETITEMCOUNT, 0, 0), 1);

    // The second half needs a list that has never had a column, since the first column makes the
    // header by itself.
    DestroyWindow(list);
    ASSERT_NE(createList(LVS_LIST), nullptr);
    EXPECT_EQ(header(), nullptr);
    // No column is added here, so the change to the details view is what makes the header.
    send(LVM_SETVIEW, LV_VIEW_DETAILS);
    ASSERT_NE(header(), nullptr);
    EXPECT_TRUE(IsWindowVisible(header()));
    send(LVM_SETVIEW, LV_VIEW_ICON);
    EXPECT_FALSE(IsWindowVisible(header()));
}

TEST_F(ListViewGeometryTest, AListWithoutColumnHeaderHasAHiddenHeader)
{
    ASSERT_NE(createList(LVS_REPORT | LVS_NOCOLUMNHEADER), nullptr);
    addColumn(0, "Name", 100);
    HWND head = header();
    ASSERT_NE(head, nullptr);
    // The header still exists and counts its columns; the style only keeps it out of sight.
    EXPECT_TRUE(GetWindowLong(head, GWL_STYLE) & HDS_HIDDEN);
    EXPECT_FALSE(IsWindowVisible(head));
    EXPECT_EQ(SendMessage(head, HDM_GETITEMCOUNT, 0, 0), 1);
}

TEST_F(ListViewGeometryTest, AStyleChangedDuringCreateIsHonoured)
{
    // Asks for icons, but the class's procedure changes the style during WM_CREATE, so the list
    // has to read its style then and not rely on the one it was asked for.
    ASSERT_NE(createList(LVS_ICON, reportOnCreateClass()), nullptr);
    EXPECT_EQ(send(LVM_GETVIEW), LRESULT(LV_VIEW_DETAILS));
    ASSERT_NE(header(), nullptr);
    EXPECT_TRUE(IsWindowVisible(header()));
}

TEST_F(ListViewGeometryTest, TheHeaderAnswersAboutTheColumns)
{
    createList(LVS_REPORT);
    addColumn(0, "Name", 150);
    addColumn(1, "Size", 80, LVCFMT_RIGHT);
    QApplication::processEvents();
    HWND head = header();
    ASSERT_EQ(SendMessage(head, HDM_GETITEMCOUNT, 0, 0), 2);

    char text[32] = {};
    HDITEM item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_ORDER;
    // For a text the caller supplies the buffer and its size, and the header copies into it.
    item.pszText = text;
    item.cchTextMax = int(sizeof(text));
    ASSERT_TRUE(SendMessage(head, HDM_GETITEM, 1, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(text, "Size");
    EXPECT_EQ(item.cxy, 80);
    // The format holds other bits besides the alignment, so they are masked off.
    EXPECT_EQ(item.fmt & HDF_JUSTIFYMASK, HDF_RIGHT);
    EXPECT_EQ(item.iOrder, 1);
    EXPECT_FALSE(SendMessage(head, HDM_GETITEM, 2, reinterpret_cast<LPARAM>(&item)));

    // The window lies over the Qt header at the top of the client area.
    RECT window{};
    GetWindowRect(head, &window);
    // Turns screen coordinates into the list's client coordinates. The rectangle is handed over as
    // its two corner points, hence the count of 2.
    MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&window), 2);
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);
    EXPECT_GT(window.bottom, 0);
    RECT second{};
    ASSERT_TRUE(SendMessage(head, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second)));
    // The second column starts where the first ends, at 150, and is 80 wide, so it ends at 230.
    EXPECT_EQ(sides(second), (std::vector<LONG>{150, 0, 230, window.bottom}));
    addItems(1);
    EXPECT_EQ(itemPart(0, LVIR_BOUNDS).top, window.bottom) << "rows start under the header";

    HDHITTESTINFO hit{};
    // Ten pixels past the border at 150, clear of the zone in which the divider is grabbed.
    hit.pt = POINT{160, 4};
    EXPECT_EQ(SendMessage(head, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.flags, HHT_ONHEADER);
    // The last pixel of the first column. The divider belongs to the column on its left, so the
    // answer is item 0.
    hit.pt = POINT{149, 4};
    EXPECT_EQ(SendMessage(head, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
    EXPECT_EQ(hit.flags, HHT_ONDIVIDER);

    // A width set on the header is the column's.
    item.mask = HDI_WIDTH;
    item.cxy = 120;
    // The mask names only the width, so the text, format and order left in the structure by the
    // earlier read are not set.
    ASSERT_TRUE(SendMessage(head, HDM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 0), 120);

    // Item -1 of LVM_GETSUBITEMRECT is the header.
    RECT viaList{LVIR_BOUNDS, 1, 0, 0};
    ASSERT_TRUE(send(LVM_GETSUBITEMRECT, WPARAM(-1), &viaList));
    // The first column is now 120 wide, so the second has moved from 150 to 120 and ends at 200.
    EXPECT_EQ(sides(viaList), (std::vector<LONG>{120, 0, 200, window.bottom}));
    RECT label{LVIR_LABEL, 1, 0, 0};
    EXPECT_FALSE(send(LVM_GETSUBITEMRECT, WPARAM(-1), &label)) << "a header item has bounds only";
}

// --- The report view's item parts ---

struct ReportPartsCase {
    const char* name;
    int smallIcons;                                 // the small images' size, 0 for no list
    int stateIcons;                                 // the state images' size, 0 for no list
    DWORD extended;                                 // LVS_EX_* bits
    std::vector<LONG> icon, label, select, bounds;  // left and right of each part
};

void PrintTo(const ReportPartsCase& c, std::ostream* os) { *os << c.name; }

// The fixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class ListViewReportPartsTest : public ListViewGeometryTest, public ::testing::WithParamInterface<ReportPartsCase> {};

// Columns of 100 and 60: the icon after a margin of 2 and the state image,
// the label on to the first column's end, the bounds over both columns.
TEST_P(ListViewReportPartsTest, PartsHaveTheClassicMargins)
{
    const ReportPartsCase& c = GetParam();
    createList(LVS_REPORT);
    if (c.smallIcons)
        send(LVM_SETIMAGELIST, LVSIL_SMALL, images(c.smallIcons));
    if (c.stateIcons)
        send(LVM_SETIMAGELIST, LVSIL_STATE, images(c.stateIcons));
    // The first value says which bits to change and the second what to set them to, so the case's
    // own bits are turned on.
    send(LVM_SETEXTENDEDLISTVIEWSTYLE, c.extended, LPARAM(c.extended));
    addColumn(0, "Name", 100);
    addColumn(1, "Size", 60);
    addItems(2);
    QApplication::processEvents();
    // With state and small images the icon starts at 2 + 12 = 14 and ends at 14 + 16 = 30, where
    // the label begins. The items have no state image of their own; the room is kept as soon as
    // the list has state images. Without small images the icon part is empty, from 2 to 2.
    EXPECT_EQ(across(itemPart(1, LVIR_ICON)), c.icon);
    EXPECT_EQ(across(itemPart(1, LVIR_LABEL)), c.label);
    // The selection starts at the icon, after any state image, and ends with the first column at
    // 100, or at 160 when the full row is selected.
    EXPECT_EQ(across(itemPart(1, LVIR_SELECTBOUNDS)), c.select);
    EXPECT_EQ(across(itemPart(1, LVIR_BOUNDS)), c.bounds);
    const RECT first = itemPart(0, LVIR_BOUNDS);
    const RECT second = itemPart(1, LVIR_BOUNDS);
    EXPECT_EQ(second.top, first.bottom);
    for (int portion : {LVIR_ICON, LVIR_LABEL, LVIR_SELECTBOUNDS})
        EXPECT_EQ(itemPart(1, portion).top, second.top);
}

INSTANTIATE_TEST_SUITE_P(
    Images, ListViewReportPartsTest,
    ::testing::Values(ReportPartsCase{"NoImages", 0, 0, 0, {2, 2}, {2, 100}, {2, 100}, {0, 160}},
                      ReportPartsCase{"SmallImages", 16, 0, 0, {2, 18}, {18, 100}, {2, 100}, {0, 160}},
                      ReportPartsCase{"StateAndSmallImages", 16, 12, 0, {14, 30}, {30, 100}, {14, 100}, {0, 160}},
                      ReportPartsCase{
                          "FullRowSelect", 16, 0, LVS_EX_FULLROWSELECT, {2, 18}, {18, 100}, {2, 160}, {0, 160}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ListViewGeometryTest, AnItemWithoutColumnsHasEmptyBounds)
{
    createList(LVS_REPORT);
    addItems(1);
    QApplication::processEvents();
    const RECT bounds = itemPart(0, LVIR_BOUNDS);
    EXPECT_EQ(across(bounds), (std::vector<LONG>{0, 0}));
    // The row has no width without columns, but it keeps its height.
    EXPECT_GT(bounds.bottom, bounds.top);
}

TEST_F(ListViewGeometryTest, SubItemRectangles)
{
    createList(LVS_REPORT);
    send(LVM_SETIMAGELIST, LVSIL_SMALL, images(16));
    addColumn(0, "Name", 100);
    addColumn(1, "Size", 60);
    addItems(1);
    QApplication::processEvents();
    const RECT row = itemPart(0, LVIR_BOUNDS);
    struct Case {
        int subItem;
        int portion;
        std::vector<LONG> expected;  // left and right; empty when refused
    };
    // Sub-item 1 has no image, so its icon part is empty at the column's left side and its label
    // fills the column. Sub-item 2 and -1 do not exist, and 7 is no part, so these are refused.
    const Case cases[] = {
        {0, LVIR_BOUNDS, {0, 160}},  // sub-item 0 is the whole row
        {0, LVIR_LABEL, {18, 100}},
        {1, LVIR_BOUNDS, {100, 160}},
        {1, LVIR_LABEL, {100, 160}},
        {1, LVIR_ICON, {100, 100}},
        {2, LVIR_BOUNDS, {}},
        {-1, LVIR_BOUNDS, {}},
        {1, 7, {}},
    };
    for (const Case& c : cases) {
        // On the way in, left names the part and top the sub-item; the answer then replaces both.
        RECT r{c.portion, c.subItem, 0, 0};
        const bool answered = send(LVM_GETSUBITEMRECT, 0, &r) != 0;
        EXPECT_EQ(answered, !c.expected.empty()) << c.subItem << "/" << c.portion;
        if (answered) {
            EXPECT_EQ(across(r), c.expected) << c.subItem << "/" << c.portion;
            EXPECT_EQ(r.top, row.top);
            EXPECT_EQ(r.bottom, row.bottom);
        }
    }
    RECT missing{LVIR_BOUNDS, 1, 0, 0};
    EXPECT_FALSE(send(LVM_GETSUBITEMRECT, 5, &missing));
    send(LVM_SETVIEW, LV_VIEW_ICON);
    RECT iconView{LVIR_BOUNDS, 1, 0, 0};
    EXPECT_FALSE(send(LVM_GETSUBITEMRECT, 0, &iconView)) << "sub-items are shown only in the report view";
}

TEST_F(ListViewGeometryTest, AColumnWithoutAWidthIsTenAverageCharactersWide)
{
    createList(LVS_REPORT);
    // A negative height asks for characters of 24 pixels, not counting the font's internal
    // leading.
    HFONT large = CreateFont(-24, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans");
    for (HFONT font : {HFONT(nullptr), large}) {
        send(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        LVCOLUMN c{};
        c.mask = LVCF_TEXT;
        c.pszText = const_cast<char*>("Untold");
        // Both passes insert at 0, so the column made with the default font ends up at index 1 and
        // the large font's at 0. The comparison after the loop relies on this, and on the older
        // column keeping its width when the font changes.
        const int index = int(send(LVM_INSERTCOLUMN, 0, &c));
        ASSERT_EQ(index, 0);
        const int average = QFontMetrics(win::nativeWidget(list)->font()).averageCharWidth();
        EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 0), 10 * average);
    }
    EXPECT_GT(send(LVM_GETCOLUMNWIDTH, 0), send(LVM_GETCOLUMNWIDTH, 1)) << "the larger font's column";
    // The list goes before the font that it was told to use.
    DestroyWindow(list);
    DeleteObject(large);
}

// Small icons and the list put the state image before the icon: in the
// item's bounds, outside its selection, and hit as the state icon.
class ListViewSmallStateTest : public ListViewGeometryTest, public ::testing::WithParamInterface<DWORD> {};

TEST_P(ListViewSmallStateTest, TheStateImageStandsBeforeTheIcon)
{
    createList(GetParam());
    send(LVM_SETIMAGELIST, LVSIL_SMALL, images(16));
    addItems(2);
    QApplication::processEvents();
    const RECT plainIcon = itemPart(0, LVIR_ICON);
    // TRUE asks for the spacing of small icons, FALSE for that of large ones.
    const LRESULT plainSpacing = send(LVM_GETITEMSPACING, TRUE);
    send(LVM_SETIMAGELIST, LVSIL_STATE, images(12));
    QApplication::processEvents();
    const RECT icon = itemPart(0, LVIR_ICON);
    const RECT bounds = itemPart(0, LVIR_BOUNDS);
    const RECT select = itemPart(0, LVIR_SELECTBOUNDS);
    const RECT label = itemPart(0, LVIR_LABEL);
    EXPECT_EQ(icon.right - icon.left, 16);
    EXPECT_EQ(bounds.left, icon.left - 12);
    EXPECT_EQ(select.left, icon.left);
    EXPECT_EQ(label.left, icon.right + 2);
    // The low word is the distance across. It grows by the 12 pixels of the state image, by which
    // the icon also moves to the right.
    EXPECT_EQ(LOWORD(send(LVM_GETITEMSPACING, TRUE)), LOWORD(plainSpacing) + 12) << "the cell makes room";
    EXPECT_EQ(icon.left, plainIcon.left + 12);

    LVHITTESTINFO hit{};
    // Three pixels in is well inside the state image, which is 12 wide; the second point is as far
    // inside the icon. Both return item 0 and differ only in the flags.
    hit.pt = POINT{bounds.left + 3, (icon.top + icon.bottom) / 2};
    EXPECT_EQ(send(LVM_HITTEST, 0, &hit), 0);
    EXPECT_EQ(hit.flags, LVHT_ONITEMSTATEICON);
    hit.pt = POINT{icon.left + 3, (icon.top + icon.bottom) / 2};
    EXPECT_EQ(send(LVM_HITTEST, 0, &hit), 0);
    EXPECT_EQ(hit.flags, LVHT_ONITEMICON);
}

INSTANTIATE_TEST_SUITE_P(Modes, ListViewSmallStateTest, ::testing::Values(DWORD(LVS_SMALLICON), DWORD(LVS_LIST)),
                         [](const auto& testCase) {
                             return std::string(testCase.param == LVS_LIST ? "List" : "SmallIcon");
                         });

// --- The icon modes ---

TEST_F(ListViewGeometryTest, IconSpacingIsSetAndAnswersTheOldOne)
{
    createList(LVS_ICON);
    addItems(3);
    const LRESULT standard = send(LVM_GETITEMSPACING, FALSE);
    // The answer is the spacing in force before the call, with the width in the low word and the
    // height in the high word.
    EXPECT_EQ(send(LVM_SETICONSPACING, 0, MAKELPARAM(100, 90)), standard);
    EXPECT_EQ(send(LVM_GETITEMSPACING, FALSE), MAKELONG(100, 90));
    QApplication::processEvents();
    POINT first{};
    POINT second{};
    send(LVM_GETITEMPOSITION, 0, &first);
    send(LVM_GETITEMPOSITION, 1, &second);
    EXPECT_EQ(second.x - first.x, 100);
    // Each direction is reset on its own: the width goes back to the default while the height
    // becomes 80.
    EXPECT_EQ(send(LVM_SETICONSPACING, 0, MAKELPARAM(-1, 80)), MAKELONG(100, 90));
    EXPECT_EQ(send(LVM_GETITEMSPACING, FALSE), MAKELONG(LOWORD(standard), 80)) << "-1 is the default";
    EXPECT_EQ(send(LVM_SETICONSPACING, 0, MAKELPARAM(-1, -1)), MAKELONG(LOWORD(standard), 80));
    EXPECT_EQ(send(LVM_GETITEMSPACING, FALSE), standard);
}

TEST_F(ListViewGeometryTest, OriginAndViewRectangleInEveryMode)
{
    createList(LVS_ICON);
    // Starts from values that are not expected, so the zeros below must have been written by the
    // list.
    POINT origin{-1, -1};
    RECT view{-1, -1, -1, -1};
    ASSERT_TRUE(send(LVM_GETORIGIN, 0, &origin));
    EXPECT_EQ((std::vector<LONG>{origin.x, origin.y}), (std::vector<LONG>{0, 0}));
    ASSERT_TRUE(send(LVM_GETVIEWRECT, 0, &view)) << "an empty list too";
    EXPECT_EQ(sides(view), (std::vector<LONG>{0, 0, 0, 0}));

    addItems(60);
    QApplication::processEvents();
    for (DWORD mode : {LV_VIEW_ICON, LV_VIEW_SMALLICON}) {
        send(LVM_SETVIEW, mode);
        QApplication::processEvents();
        const RECT firstBefore = itemPart(0, LVIR_BOUNDS);
        // Grows to the smallest rectangle around all sixty items, which the view rectangle must
        // equal.
        RECT all = firstBefore;
        for (int i = 1; i < 60; ++i) {
            const RECT r = itemPart(i, LVIR_BOUNDS);
            all = RECT{std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                       std::max(all.bottom, r.bottom)};
        }
        ASSERT_TRUE(send(LVM_GETVIEWRECT, 0, &view));
        EXPECT_EQ(sides(view), sides(all)) << mode;
        EXPECT_GT(view.bottom, 300) << "more items than the window shows";

        send(LVM_ENSUREVISIBLE, 59, FALSE);
        QApplication::processEvents();
        ASSERT_TRUE(send(LVM_GETORIGIN, 0, &origin));
        EXPECT_GT(origin.y, 0) << mode;
        // Item rectangles are relative to the window, so scrolling down by the origin moves the
        // first item up by the same amount.
        EXPECT_EQ(itemPart(0, LVIR_BOUNDS).top, firstBefore.top - origin.y);
        // Scrolls back to the top, so that the next mode is not measured from a scrolled view.
        send(LVM_ENSUREVISIBLE, 0, FALSE);
    }
    for (DWORD mode : {LV_VIEW_LIST, LV_VIEW_DETAILS}) {
        send(LVM_SETVIEW, mode);
        EXPECT_FALSE(send(LVM_GETORIGIN, 0, &origin)) << mode;
        EXPECT_FALSE(send(LVM_GETVIEWRECT, 0, &view)) << mode;
    }
}

TEST_F(ListViewGeometryTest, ApproximateViewRectangle)
{
    createList(LVS_ICON);
    addColumn(0, "Name", 100);
    addColumn(1, "Size", 60);
    addItems(10);
    QApplication::processEvents();
    const LRESULT cell = send(LVM_GETITEMSPACING, FALSE);
    const int cx = LOWORD(cell);
    const int cy = HIWORD(cell);
    // Three and a half cells across: three a row, four rows for ten.
    EXPECT_EQ(send(LVM_APPROXIMATEVIEWRECT, 10, MAKELPARAM(cx * 7 / 2, 500)), MAKELONG(3 * cx, 4 * cy));
    // Two items do not fill a row of three, so the width is that of two cells and the height that
    // of one.
    EXPECT_EQ(send(LVM_APPROXIMATEVIEWRECT, 2, MAKELPARAM(cx * 7 / 2, 500)), MAKELONG(2 * cx, cy));

    send(LVM_SETVIEW, LV_VIEW_DETAILS);
    QApplication::processEvents();
    const RECT row = itemPart(0, LVIR_BOUNDS);
    RECT head{};
    GetWindowRect(header(), &head);
    // -1 as the count means all the items, and -1 as a size means the current one.
    const LRESULT report = send(LVM_APPROXIMATEVIEWRECT, WPARAM(-1), MAKELPARAM(-1, -1));
    // The two columns, 100 + 60, set the width; the height is ten rows and the header.
    EXPECT_EQ(LOWORD(report), 160);
    EXPECT_EQ(HIWORD(report), 10 * (row.bottom - row.top) + (head.bottom - head.top));
}

// --- Items the program places ---

POINT positionOf(HWND list, int item)
{
    // Starts from a place that no test expects, so an answer that was not written shows up in the
    // comparison.
    POINT at{-99, -99};
    EXPECT_TRUE(SendMessage(list, LVM_GETITEMPOSITION, WPARAM(item), reinterpret_cast<LPARAM>(&at)));
    return at;
}

std::vector<LONG> xy(POINT p) { return {p.x, p.y}; }

// Whether the window shows anything but its background in the rectangle.
bool drawnIn(HWND list, const RECT& r)
{
    const QImage shown = win::nativeWidget(list)->grab().toImage();
    // Takes the colour near the lower right corner as the background, so a caller must keep its
    // items away from there.
    const QColor background = shown.pixelColor(shown.width() - 2, shown.height() - 2);
    for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x)
            if (shown.pixelColor(int(x), int(y)) != background)
                return true;
    return false;
}

struct PlacingCase {
    const char* name;
    // Returns the message's own result, so the test can check that the list accepted the place.
    std::function<LRESULT(HWND list, int item, POINT at)> place;
};

void PrintTo(const PlacingCase& c, std::ostream* os) { *os << c.name; }

class ListViewPlacingTest : public ListViewGeometryTest, public ::testing::WithParamInterface<PlacingCase> {};

TEST_P(ListViewPlacingTest, APlacedItemStaysWhereItWasPut)
{
    auto place = [&](int item, POINT at) { return GetParam().place(list, item, at); };
    createList(LVS_ICON);
    addItems(5);
    QApplication::processEvents();
    // Noted before anything moves: the places of the neighbours, and the first cell, to which the
    // item returns at the end.
    const POINT arranged[] = {positionOf(list, 0), positionOf(list, 1), positionOf(list, 2)};
    const RECT arrangedLabel = itemPart(1, LVIR_LABEL);

    ASSERT_TRUE(place(1, POINT{210, 150}));
    QApplication::processEvents();
    EXPECT_EQ(xy(positionOf(list, 1)), (std::vector<LONG>{210, 150}));
    const RECT bounds = itemPart(1, LVIR_BOUNDS);
    EXPECT_EQ((std::vector<LONG>{bounds.left, bounds.top}), (std::vector<LONG>{210, 150}));
    EXPECT_EQ(xy(positionOf(list, 0)), xy(arranged[0])) << "the others keep their places";
    EXPECT_EQ(xy(positionOf(list, 2)), xy(arranged[2]));
    LVHITTESTINFO hit{};
    // The middle of the new bounds, to show that hit testing follows the item as well as drawing
    // does.
    hit.pt = POINT{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    EXPECT_EQ(send(LVM_HITTEST, 0, &hit), 1);
    EXPECT_TRUE(drawnIn(list, itemPart(1, LVIR_LABEL))) << "drawn where it was put";
    EXPECT_FALSE(drawnIn(list, arrangedLabel)) << "and no longer where it stood";

    // A new layout, an insert above and a removal above keep the place.
    SetWindowPos(list, nullptr, 0, 0, 350, 280, SWP_NOZORDER | SWP_NOMOVE);
    QApplication::processEvents();
    EXPECT_EQ(xy(positionOf(list, 1)), (std::vector<LONG>{210, 150}));
    LVITEM it{};
    it.mask = LVIF_TEXT;
    it.pszText = const_cast<char*>("first");
    // Goes in at index 0, so the placed item moves from index 1 to 2 while its place on the screen
    // must not change.
    ASSERT_EQ(send(LVM_INSERTITEM, 0, &it), 0);
    QApplication::processEvents();
    EXPECT_EQ(xy(positionOf(list, 2)), (std::vector<LONG>{210, 150}));
    // The first call removes the item just inserted and the second the original first item, which
    // takes the placed one from index 2 to 0.
    send(LVM_DELETEITEM, 0);
    send(LVM_DELETEITEM, 0);
    QApplication::processEvents();
    EXPECT_EQ(xy(positionOf(list, 0)), (std::vector<LONG>{210, 150}));

    // -1, -1 and an arrangement give items back to the layout.
    ASSERT_TRUE(place(0, POINT{-1, -1}));
    QApplication::processEvents();
    // It is now the first item, so the layout gives it the first cell and not the second, where it
    // began.
    EXPECT_EQ(xy(positionOf(list, 0)), xy(arranged[0]));
    ASSERT_TRUE(place(0, POINT{180, 120}));
    // Arranging has the same effect as -1, -1, without naming an item.
    send(LVM_ARRANGE, LVA_DEFAULT);
    QApplication::processEvents();
    EXPECT_EQ(xy(positionOf(list, 0)), xy(arranged[0]));
}

INSTANTIATE_TEST_SUITE_P(Messages, ListViewPlacingTest,
                         ::testing::Values(PlacingCase{"SetItemPosition",
                                                       [](HWND listWindow, int item, POINT at) {
                                                           // Packs both coordinates into 16 bits each, so -1
                                                           // travels as 0xFFFF and has to be read back as a
                                                           // signed number.
                                                           return SendMessage(listWindow, LVM_SETITEMPOSITION,
                                                                              WPARAM(item),
                                                                              MAKELPARAM(WORD(at.x), WORD(at.y)));
                                                       }},
                                           PlacingCase{"SetItemPosition32",
                                                       [](HWND listWindow, int item, POINT at) {
                                                           // Sends the address of the point, so the coordinates
                                                           // keep their full width.
                                                           return SendMessage(listWindow, LVM_SETITEMPOSITION32,
                                                                              WPARAM(item),
                                                                              reinterpret_cast<LPARAM>(&at));
                                                       }}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ListViewGeometryTest, ItemsArePlacedOnlyInTheIconModesWithoutAutoArrange)
{
    createList(LVS_SMALLICON);
    addItems(3);
    QApplication::processEvents();
    ASSERT_TRUE(send(LVM_SETITEMPOSITION, 2, MAKELPARAM(150, 100)));
    QApplication::processEvents();
    EXPECT_EQ(xy(positionOf(list, 2)), (std::vector<LONG>{150, 100})) << "small icons";
    send(LVM_SETVIEW, LV_VIEW_ICON);
    QApplication::processEvents();
    EXPECT_NE(xy(positionOf(list, 2)), (std::vector<LONG>{150, 100})) << "a new mode arranges again";
    // The list has three items, so index 9 is refused.
    EXPECT_FALSE(send(LVM_SETITEMPOSITION, 9, MAKELPARAM(10, 10)));
    for (DWORD mode : {LV_VIEW_LIST, LV_VIEW_DETAILS}) {
        send(LVM_SETVIEW, mode);
        EXPECT_FALSE(send(LVM_SETITEMPOSITION, 0, MAKELPARAM(150, 100))) << mode;
    }

    DestroyWindow(list);
    createList(LVS_ICON | LVS_AUTOARRANGE);
    addItems(3);
    QApplication::processEvents();
    const POINT arranged = positionOf(list, 1);
    // The message reports success although the item stays in its cell, so the result alone does
    // not tell whether it moved.
    EXPECT_TRUE(send(LVM_SETITEMPOSITION, 1, MAKELPARAM(200, 150)));
    QApplication::processEvents();
    EXPECT_EQ(xy(positionOf(list, 1)), xy(arranged)) << "auto-arranged items stay arranged";
}

}  // namespace
