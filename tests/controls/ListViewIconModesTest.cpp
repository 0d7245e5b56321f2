// The icon modes of the list-view control through LVM_GETITEMRECT with a
// folder's worth of awkward names (short, 200 characters, wrapping, with
// control characters): every item keeps its own cell, rectangles never
// overlap, icons stand inside their items and large-icon labels stay
// centred under their icons. Control characters show as stand-ins while
// the item's text keeps its bytes.
#include "controls/CommCtrl.h"
#include "win/Win32.h"
#include "win/WindowHost.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QListView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kLongName(200, 'L');

const std::vector<std::string> kNames = {
    "a.txt", "b.txt", kLongName, "My holiday photos from the seaside.zip", ".bashrc", "tab\there", "new\nline",
};

bool overlaps(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
        && inner.bottom <= outer.bottom;
}

class ListViewIconModesTest : public ::testing::TestWithParam<DWORD> {
protected:
    void SetUp() override
    {
        InitCommonControls();
        parent = CreateWindowEx(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 100, 100, 640, 480, nullptr, nullptr, nullptr,
                                nullptr);
        list = CreateWindowEx(0, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | GetParam(), 0, 0, 600, 400, parent,
                              nullptr, nullptr, nullptr);
        ASSERT_NE(list, nullptr);
        small = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1);
        large = ImageList_Create(32, 32, ILC_COLOR24 | ILC_MASK, 1, 1);
        ImageList_SetImageCount(small, 1);
        ImageList_SetImageCount(large, 1);
        SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small));
        SendMessage(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(large));
        LVCOLUMN column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 150;
        column.pszText = const_cast<char*>("Name");
        SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
        for (const std::string& name : kNames) {
            LVITEM item{};
            item.mask = LVIF_TEXT | LVIF_IMAGE;
            item.iItem = int(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
            item.pszText = const_cast<char*>(name.c_str());
            SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        }
        ShowWindow(parent, SW_SHOW);
        QApplication::processEvents();
    }

    void TearDown() override
    {
        DestroyWindow(parent);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ImageList_Destroy(small);
        ImageList_Destroy(large);
    }

    RECT itemRect(int item, int portion)
    {
        RECT r{};
        r.left = portion;
        EXPECT_TRUE(SendMessage(list, LVM_GETITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(&r)));
        return r;
    }

    QListView* iconView() { return win::nativeWidget(list)->findChild<QListView*>(); }

    HWND parent = nullptr;
    HWND list = nullptr;
    HIMAGELIST small = nullptr;
    HIMAGELIST large = nullptr;
};

TEST_P(ListViewIconModesTest, EveryItemKeepsItsOwnCell)
{
    const int count = int(kNames.size());
    std::vector<RECT> bounds;
    for (int i = 0; i < count; ++i) {
        RECT all = itemRect(i, LVIR_BOUNDS);
        RECT icon = itemRect(i, LVIR_ICON);
        RECT label = itemRect(i, LVIR_LABEL);
        EXPECT_TRUE(inside(icon, all)) << "item " << i;
        EXPECT_TRUE(inside(label, all)) << "item " << i;
        EXPECT_EQ(icon.right - icon.left, GetParam() == LVS_ICON ? 32 : 16) << "item " << i;
        // Nothing spills out of the list's client area sideways.
        EXPECT_GE(all.left, 0);
        EXPECT_LE(all.right, 600);
        if (GetParam() == LVS_ICON)
            EXPECT_LE(std::abs((label.left + label.right) - (icon.left + icon.right)), 1) << "item " << i;
        else
            EXPECT_EQ(label.left, icon.right + 2) << "item " << i;
        bounds.push_back(all);
    }
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            EXPECT_FALSE(overlaps(bounds[std::size_t(i)], bounds[std::size_t(j)])) << i << " and " << j;

    // The cells form a grid: the long name's item is as wide and as tall
    // as its neighbours' cells allow, and the items of one row (or, in
    // list mode, one column) line up.
    QListView* view = iconView();
    ASSERT_TRUE(view);
    QSize cell = view->gridSize();
    for (int i = 0; i < count; ++i) {
        QRect visual = view->visualRect(view->model()->index(i, 0));
        EXPECT_EQ(visual.size(), cell) << "item " << i;
        EXPECT_EQ(visual.left() % cell.width(), 0) << "item " << i;
        EXPECT_EQ(visual.top() % cell.height(), 0) << "item " << i;
    }
    RECT longLabel = itemRect(2, LVIR_LABEL);
    EXPECT_LE(longLabel.right - longLabel.left, cell.width());
}

INSTANTIATE_TEST_SUITE_P(Modes, ListViewIconModesTest, ::testing::Values(DWORD(LVS_ICON), DWORD(LVS_SMALLICON),
                                                                          DWORD(LVS_LIST)),
                         [](const ::testing::TestParamInfo<DWORD>& testCase) {
                             switch (testCase.param) {
                             case LVS_ICON: return std::string("LargeIcons");
                             case LVS_SMALLICON: return std::string("SmallIcons");
                             default: return std::string("List");
                             }
                         });

// Names with a tab or a newline show stand-ins on one line; the item's
// text read back is the real bytes.
TEST_P(ListViewIconModesTest, ControlCharactersShowAsStandInsAndKeepTheirBytes)
{
    QModelIndex tab = iconView()->model()->index(5, 0);
    EXPECT_EQ(tab.data(Qt::DisplayRole).toString(), QString::fromUtf8("tab\u2409here"));
    EXPECT_EQ(iconView()->model()->index(6, 0).data(Qt::DisplayRole).toString(), QString::fromUtf8("new\u240Aline"));
    char buffer[64] = {};
    LVITEM item{};
    item.pszText = buffer;
    item.cchTextMax = int(sizeof(buffer));
    SendMessage(list, LVM_GETITEMTEXT, 6, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(buffer, "new\nline");
    RECT label = itemRect(5, LVIR_LABEL);
    RECT shortLabel = itemRect(0, LVIR_LABEL);
    EXPECT_EQ(label.bottom - label.top, shortLabel.bottom - shortLabel.top) << "one line";
}

}  // namespace
