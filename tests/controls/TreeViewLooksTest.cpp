// How the tree-view control looks and scrolls: expanding keeps the item
// where it stands, the classic dotted lines and buttons (switched apart by
// TVS_HASLINES and TVS_HASBUTTONS) drawn crisply at 100 % and 200 %, a
// wide item scrolls the tree sideways, a cut item's tooltip shows its
// whole name, and icons drawn for 200 % show sharp there.
#include "controls/CommCtrl.h"
#include "win/Icon.h"
#include "win/ImageList.h"
#include "win/Win32.h"
#include "win/WindowHost.h"
#include "support/Pump.h"
#include "support/TooltipText.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr DWORD kClassicStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;

// How many children the parent inserts when an item expands.
int g_childrenOnExpand = 0;
// The info tip the parent gives an item whose lParam is 1 (TVN_GETINFOTIP).
const char* g_infoTip = "";

LRESULT parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(lParam);
        if (nm->hdr.code == TVN_GETINFOTIP) {
            auto* tip = reinterpret_cast<NMTVGETINFOTIP*>(lParam);
            if (tip->lParam == 1)
                std::snprintf(tip->pszText, std::size_t(tip->cchTextMax), "%s", g_infoTip);
            return 0;
        }
        if (nm->hdr.code == TVN_ITEMEXPANDING && (nm->action & TVE_ACTIONMASK) == TVE_EXPAND
            && !SendMessage(nm->hdr.hwndFrom, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(nm->itemNew.hItem))) {
            for (int i = 0; i < g_childrenOnExpand; ++i) {
                std::string text = "child " + std::to_string(i);
                TVINSERTSTRUCT insert{};
                insert.hParent = nm->itemNew.hItem;
                insert.hInsertAfter = TVI_LAST;
                insert.item.mask = TVIF_TEXT;
                insert.item.pszText = const_cast<char*>(text.c_str());
                SendMessage(nm->hdr.hwndFrom, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert));
            }
        }
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class TreeViewLooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        WNDCLASS wc{};
        if (!GetClassInfo(nullptr, "TreeLooksParent", &wc)) {
            wc.lpfnWndProc = &parentProc;
            wc.lpszClassName = "TreeLooksParent";
            RegisterClass(&wc);
        }
        parent = CreateWindowEx(0, "TreeLooksParent", "", WS_OVERLAPPEDWINDOW, 50, 50, 400, 400, nullptr, nullptr,
                                nullptr, nullptr);
        ShowWindow(parent, SW_SHOW);
        g_childrenOnExpand = 0;
    }

    void TearDown() override
    {
        DestroyWindow(parent);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void createTree(DWORD style, int width = 200, int height = 200)
    {
        tree = CreateWindowEx(0, WC_TREEVIEW, "", style, 0, 0, width, height, parent, nullptr, nullptr, nullptr);
        ASSERT_NE(tree, nullptr);
    }

    HTREEITEM insert(HTREEITEM under, const std::string& text, bool mayHaveChildren = false)
    {
        TVINSERTSTRUCT in{};
        in.hParent = under;
        in.hInsertAfter = TVI_LAST;
        in.item.mask = TVIF_TEXT | TVIF_CHILDREN;
        in.item.pszText = const_cast<char*>(text.c_str());
        in.item.cChildren = mayHaveChildren ? 1 : 0;
        return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&in)));
    }

    RECT rowRect(HTREEITEM item, bool textOnly = false)
    {
        RECT r{};
        std::memcpy(&r, &item, sizeof item);  // the item goes in the rectangle's first bytes
        EXPECT_TRUE(SendMessage(tree, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&r)));
        return r;
    }

    QTreeView* view() { return static_cast<QTreeView*>(win::nativeWidget(tree)); }

    QImage picture(qreal scale)
    {
        QApplication::processEvents();
        QWidget* port = view()->viewport();
        QImage image(port->size() * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::black);
        port->render(&image);
        return image;
    }

    HWND parent = nullptr;
    HWND tree = nullptr;
};

struct ScrollCase {
    int children;
    int expectedTop;  // rows from the top where the expanded item ends, -1: where it stood
};

void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.children << " children"; }

class TreeViewExpandScrollTest : public TreeViewLooksTest, public ::testing::WithParamInterface<ScrollCase> {};

// A tall tree with the selection far below: expanding an item near the top
// scrolls only as far as its children need, never past the item itself,
// and never to the selected item.
TEST_P(TreeViewExpandScrollTest, ExpandingKeepsTheItemInPlace)
{
    createTree(kClassicStyle);
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 80; ++i)
        items.push_back(insert(TVI_ROOT, "folder " + std::to_string(i), true));
    g_childrenOnExpand = GetParam().children;
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, LPARAM(items[70]));
    SendMessage(tree, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, LPARAM(items[2]));
    QApplication::processEvents();
    const int rowHeight = rowRect(items[2]).bottom - rowRect(items[2]).top;
    const RECT before = rowRect(items[4]);
    ASSERT_EQ(before.top, 2 * rowHeight);

    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(items[4]));
    QApplication::processEvents();
    const RECT after = rowRect(items[4]);
    int expected = GetParam().expectedTop < 0 ? before.top : GetParam().expectedTop * rowHeight;
    EXPECT_EQ(after.top, expected);
    // The children that fit are on screen.
    RECT client{};
    GetClientRect(tree, &client);
    HTREEITEM first = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(items[4])));
    EXPECT_LE(rowRect(first).bottom, client.bottom);
    // Re-expanding after a collapse keeps the place too.
    SendMessage(tree, TVM_EXPAND, TVE_COLLAPSE, LPARAM(items[4]));
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(items[4]));
    QApplication::processEvents();
    EXPECT_EQ(rowRect(items[4]).top, expected);
}

INSTANTIATE_TEST_SUITE_P(Children, TreeViewExpandScrollTest,
                         ::testing::Values(ScrollCase{2, -1},     // fits: nothing moves
                                           ScrollCase{40, 0}));   // a refill in one batch: up to the top, no further

TEST_F(TreeViewLooksTest, AWideItemScrollsTheTreeSideways)
{
    createTree(kClassicStyle, 150, 150);
    insert(TVI_ROOT, "short");
    QApplication::processEvents();
    EXPECT_EQ(view()->horizontalScrollBar()->maximum(), 0);
    HTREEITEM wide = insert(TVI_ROOT, std::string(80, 'W'));
    QApplication::processEvents();
    EXPECT_GT(view()->horizontalScrollBar()->maximum(), 0);
    // The item's label is not cut short: its rectangle runs past the window.
    EXPECT_GT(rowRect(wide, true).right, 150);
}

// Many rows at once: the rows in the window are measured before the first
// paint, the rest after it, so a wide item far below still widens the
// column once the tree has painted, and the column narrows again when it
// goes.
TEST_F(TreeViewLooksTest, AWideItemBelowTheWindowWidensTheColumnAfterThePaint)
{
    createTree(kClassicStyle, 150, 150);
    for (int i = 0; i < 200; ++i)
        insert(TVI_ROOT, "item " + std::to_string(i));
    HTREEITEM wide = insert(TVI_ROOT, std::string(80, 'W'));
    picture(1);
    QApplication::processEvents();
    EXPECT_GT(view()->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(rowRect(wide, true).right, 150);

    SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(wide));
    picture(1);
    QApplication::processEvents();
    EXPECT_EQ(view()->horizontalScrollBar()->maximum(), 0);
}

// The tree's own tooltip window shows the whole name of an item the
// window cuts, and nothing over an item shown whole.
TEST_F(TreeViewLooksTest, TooltipShowsTheWholeNameOfACutItemOnly)
{
    createTree(kClassicStyle, 150, 150);
    HTREEITEM shortItem = insert(TVI_ROOT, "short");
    const std::string name = "a folder name far too wide for this window";
    HTREEITEM wide = insert(TVI_ROOT, name);
    QApplication::processEvents();
    auto tip = reinterpret_cast<HWND>(SendMessage(tree, TVM_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tip, nullptr);
    char className[64] = {};
    GetClassName(tip, className, int(sizeof(className)));
    EXPECT_STREQ(className, TOOLTIPS_CLASS);
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 1);
    auto hover = [&](HTREEITEM item) {
        RECT r = rowRect(item, true);
        QPoint at(r.left + 5, (r.top + r.bottom) / 2);
        QWidget* port = view()->viewport();
        QMouseEvent move(QEvent::MouseMove, at, port->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(port, &move);
        if (!testing_support::pumpUntil([tip] { return IsWindowVisible(tip) != FALSE; }, 400))
            return std::string("<hidden>");
        return testing_support::currentTipText(tip);
    };
    EXPECT_EQ(hover(wide), name);
    EXPECT_EQ(hover(shortItem), "<hidden>");

    // TVM_SETTOOLTIPS answers the one it replaces; the tree keeps the new one.
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(tree, TVM_SETTOOLTIPS, 0, 0)), tip);
    EXPECT_EQ(SendMessage(tree, TVM_GETTOOLTIPS, 0, 0), 0);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(tree, TVM_SETTOOLTIPS, reinterpret_cast<WPARAM>(tip), 0)), nullptr);
    DestroyWindow(tree);
    tree = nullptr;
    EXPECT_FALSE(IsWindow(tip)) << "the tree destroys the tooltip it made";

    createTree(kClassicStyle | TVS_NOTOOLTIPS, 150, 150);
    EXPECT_EQ(SendMessage(tree, TVM_GETTOOLTIPS, 0, 0), 0);
}

// TVS_INFOTIP: every item may have a tip, which the parent writes over the
// item's text; an item it leaves alone shows its text, one it empties none.
TEST_F(TreeViewLooksTest, InfoTipsAskTheParent)
{
    createTree(kClassicStyle | TVS_INFOTIP, 150, 150);
    TVINSERTSTRUCT is{};
    is.hParent = TVI_ROOT;
    is.hInsertAfter = TVI_LAST;
    is.item.mask = TVIF_TEXT | TVIF_PARAM;
    is.item.pszText = const_cast<char*>("asked");
    is.item.lParam = 1;
    auto asked = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&is)));
    HTREEITEM plain = insert(TVI_ROOT, "plain");
    QApplication::processEvents();
    auto tip = reinterpret_cast<HWND>(SendMessage(tree, TVM_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tip, nullptr);
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 1);
    auto hover = [&](HTREEITEM item) {
        RECT r = rowRect(item, true);
        QPoint at(r.left + 5, (r.top + r.bottom) / 2);
        QWidget* port = view()->viewport();
        QMouseEvent move(QEvent::MouseMove, at, port->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(port, &move);
        if (!testing_support::pumpUntil([tip] { return IsWindowVisible(tip) != FALSE; }, 400))
            return std::string("<hidden>");
        return testing_support::currentTipText(tip);
    };
    g_infoTip = "all about this item";
    EXPECT_EQ(hover(asked), "all about this item");
    EXPECT_EQ(hover(plain), "plain");
    g_infoTip = "";
    EXPECT_EQ(hover(asked), "<hidden>");
}

TEST_F(TreeViewLooksTest, LineColourPaintsTheDots)
{
    createTree(kClassicStyle);
    HTREEITEM root = insert(TVI_ROOT, "root");
    insert(root, "child");
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(root));
    auto count = [this](QRgb colour) {
        QImage image = picture(1);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < 40; ++x)
                n += image.pixel(x, y) == colour;
        return n;
    };
    const QRgb mid = view()->palette().color(QPalette::Mid).rgb();
    const int dots = count(mid);
    EXPECT_GT(dots, 0);
    EXPECT_EQ(SendMessage(tree, TVM_GETLINECOLOR, 0, 0), LRESULT(CLR_DEFAULT));
    EXPECT_EQ(SendMessage(tree, TVM_SETLINECOLOR, 0, LPARAM(RGB(255, 0, 0))), LRESULT(CLR_DEFAULT));
    EXPECT_EQ(SendMessage(tree, TVM_GETLINECOLOR, 0, 0), LRESULT(RGB(255, 0, 0)));
    // The dots take the colour; the buttons' frames keep the mid colour.
    const int red = count(qRgb(255, 0, 0));
    EXPECT_GT(red, 0);
    EXPECT_EQ(red + count(mid), dots);
    EXPECT_EQ(SendMessage(tree, TVM_SETLINECOLOR, 0, LPARAM(CLR_DEFAULT)), LRESULT(RGB(255, 0, 0)));
    EXPECT_EQ(count(qRgb(255, 0, 0)), 0);
    EXPECT_EQ(count(mid), dots);
}

struct LinesCase {
    const char* name;
    DWORD style;
    bool lines;
    bool buttons;
    qreal scale;
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

class TreeViewLinesTest : public TreeViewLooksTest, public ::testing::WithParamInterface<LinesCase> {};

// A root with three children, the middle one opened with a child of its own.
// In the branch area every dot is a whole pixel in the palette's mid colour
// (crisp: at 200 % each dot is an even 2 x 2 block), the middle child's row
// carries the vertical line through to its next sibling, and buttons appear
// only on items with children.
TEST_P(TreeViewLinesTest, BranchesFollowTheStyleBits)
{
    const LinesCase& c = GetParam();
    createTree(WS_CHILD | WS_VISIBLE | TVS_LINESATROOT | c.style);
    HTREEITEM root = insert(TVI_ROOT, "root");
    insert(root, "first");
    HTREEITEM middle = insert(root, "middle");
    insert(middle, "inner");
    HTREEITEM last = insert(root, "last");
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(root));
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(middle));

    QImage image = picture(c.scale);
    const QRgb mid = view()->palette().color(QPalette::Mid).rgb();
    const QRgb base = view()->palette().color(QPalette::Base).rgb();
    const QRgb text = view()->palette().color(QPalette::Text).rgb();
    const int s = int(c.scale);

    auto branchPixels = [&](HTREEITEM item) {
        RECT row = rowRect(item);
        RECT label = rowRect(item, true);
        std::vector<std::vector<QRgb>> grid;  // [x][y] in logical pixels
        for (int x = 0; x < label.left - 1; ++x) {
            std::vector<QRgb> column;
            for (int y = row.top; y < row.bottom; ++y) {
                QRgb p = image.pixel(x * s, y * s);
                // Crisp: every device pixel of the logical pixel has one colour.
                for (int dx = 0; dx < s; ++dx)
                    for (int dy = 0; dy < s; ++dy)
                        EXPECT_EQ(image.pixel(x * s + dx, y * s + dy), p) << c.name << " at " << x << "," << y;
                column.push_back(p);
            }
            grid.push_back(column);
        }
        return grid;
    };
    auto colours = [&](const std::vector<std::vector<QRgb>>& grid) {
        std::set<QRgb> seen;
        for (const auto& column : grid)
            seen.insert(column.begin(), column.end());
        return seen;
    };
    // A column that is a dotted line from the row's top to its bottom.
    auto hasThroughLine = [&](const std::vector<std::vector<QRgb>>& grid) {
        for (const auto& column : grid) {
            int dots = 0;
            for (QRgb p : column)
                dots += p == mid;
            if (dots * 2 >= int(column.size()) - 1)
                return true;
        }
        return false;
    };

    auto first = branchPixels(reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD,
                                                                      LPARAM(root))));
    for (QRgb p : colours(first))
        EXPECT_TRUE(p == mid || p == base) << c.name << std::hex << " colour " << p;
    EXPECT_EQ(hasThroughLine(first), c.lines) << c.name;
    EXPECT_EQ(colours(first).count(mid) == 1, c.lines) << c.name << ": a childless item shows only lines";

    auto opened = branchPixels(middle);
    EXPECT_EQ(colours(opened).count(text) == 1, c.buttons) << c.name << ": the minus of the open item's button";
    EXPECT_EQ(colours(opened).count(mid) == 1, c.lines || c.buttons) << c.name;
    (void)last;
}

// An image whose icon was drawn for twice the size shows that picture on
// a screen at 200 % (the suite runs this again with QT_SCALE_FACTOR=2), not
// its own scaled up; at 100 % it shows its own.
TEST_F(TreeViewLooksTest, SharpImagesShowOnHighDensityScreens)
{
    createTree(kClassicStyle);
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    QImage own(16, 16, QImage::Format_ARGB32), sharp(32, 32, QImage::Format_ARGB32);
    own.fill(qRgb(255, 0, 0));
    sharp.fill(qRgb(0, 0, 255));
    HICON icon = win::createIconFromImages(own, sharp);
    ASSERT_EQ(ImageList_AddIcon(list, icon), 0);
    DestroyIcon(icon);
    SendMessage(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, LPARAM(list));
    TVINSERTSTRUCT in{};
    in.hParent = TVI_ROOT;
    in.hInsertAfter = TVI_LAST;
    in.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    in.item.pszText = const_cast<char*>("pictured");
    SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&in));
    QApplication::processEvents();
    QWidget* port = view()->viewport();
    const bool dense = port->devicePixelRatioF() >= 2.0;
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2")) {
        ASSERT_TRUE(dense) << "the screen at 200 % took";
    }
    QImage image = port->grab().toImage();
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            seen.insert(image.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(seen.count(0xFF0000) == 1, !dense) << "at " << port->devicePixelRatioF();
    EXPECT_EQ(seen.count(0x0000FF) == 1, dense) << "at " << port->devicePixelRatioF();
    DestroyWindow(tree);
    ImageList_Destroy(list);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, TreeViewLinesTest,
    ::testing::Values(LinesCase{"LinesAndButtons", TVS_HASLINES | TVS_HASBUTTONS, true, true, 1},
                      LinesCase{"LinesAndButtonsAt200", TVS_HASLINES | TVS_HASBUTTONS, true, true, 2},
                      LinesCase{"LinesOnly", TVS_HASLINES, true, false, 1},
                      LinesCase{"ButtonsOnlyAt200", TVS_HASBUTTONS, false, true, 2}),
    [](const ::testing::TestParamInfo<LinesCase>& testCase) { return std::string(testCase.param.name); });

}  // namespace
