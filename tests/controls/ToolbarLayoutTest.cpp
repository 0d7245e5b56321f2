// The toolbar layout against tables of expected rectangles: standard and
// auto-sized buttons, labels below and beside the images, separators,
// drop-down arrows, hidden buttons, explicit and width-driven wrapping.
#include "controls/CommCtrl.h"
#include "controls/ToolbarLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using win::ToolbarArrangement;
using win::ToolbarItem;
using win::ToolbarLayout;
using win::ToolbarMetrics;

constexpr int kLine = 13;  // label line height in these cases

// The label is given just as a width, so the cases need no font or device context. In the default
// metrics a 50 wide label asks for 50 + 7 padding = 57, and the height becomes 15 + 1 + 13 + 6 =
// 35.
ToolbarItem button(int textWidth = 0, BYTE style = BTNS_BUTTON, BYTE state = TBSTATE_ENABLED)
{
    ToolbarItem item;
    item.style = style;
    item.state = state;
    item.textWidth = textWidth;
    return item;
}

// Width 0 asks for the default, which the table shows as 8 (from 24 to 32). For a separator that
// ends a row the width also sets the gap below: 9 gives 6, so the next row starts at 22 + 6 = 28,
// or at 22 + 9 = 31 when flat.
ToolbarItem separator(int width = 0, BYTE state = TBSTATE_ENABLED)
{
    ToolbarItem item;
    item.style = BTNS_SEP;
    item.state = state;
    item.separatorWidth = width;
    return item;
}

// The sizes the tables were worked out for: 16 x 15 images in buttons of
// at least 24 x 22.
ToolbarMetrics defaults()
{
    // Fields not set here keep the defaults of ToolbarMetrics; a case changes single ones through
    // its adjust function.
    ToolbarMetrics m;
    m.bitmap = SIZE{16, 15};
    m.button = SIZE{24, 22};
    m.textHeight = kLine;
    return m;
}

// RECT has no comparison operator, so the tests compare these strings, which also makes a failure
// readable.
std::string show(const RECT& r)
{
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
        + std::to_string(r.bottom) + "}";
}

struct LayoutCase {
    const char* name;
    // May be null, in which case the metrics from defaults() are used unchanged.
    std::function<void(ToolbarMetrics&)> adjust;
    std::vector<ToolbarItem> items;
    // 0 turns off wrapping by width, so rows then end just at items with TBSTATE_WRAP. With 60,
    // two buttons of 24 fit (48) and a third (72) moves to the next row.
    int wrapWidth;
    std::vector<RECT> expected;  // one per item; {0,0,0,0} for a hidden item
    int rows;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// Needs no set-up: the layout is computed from metrics and items alone, without a window.
class ToolbarLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ToolbarLayoutTable, PlacesEveryItem)
{
    const LayoutCase& c = GetParam();
    ToolbarMetrics metrics = defaults();
    if (c.adjust)
        c.adjust(metrics);
    ToolbarArrangement out = ToolbarLayout(metrics).arrange(c.items, c.wrapWidth);
    // Stops the test on a mismatch, because the loop below indexes out.rects by the expected
    // count. Hidden items must have an entry too, so that indexes match those of the items.
    ASSERT_EQ(out.rects.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(show(out.rects[i]), show(c.expected[i])) << "item " << i;
    EXPECT_EQ(out.rows, c.rows);
}

// The wrap state belongs to the last item of a row: that item stays where it is and the next one
// starts at the left edge, one row down.
const BYTE kWrap = TBSTATE_ENABLED | TBSTATE_WRAP;
const BYTE kHidden = TBSTATE_ENABLED | TBSTATE_HIDDEN;

// Defaults: bitmap 16 x 15, button 24 x 22, padding 7 x 6, labels 13 high.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolbarLayoutTable,
    ::testing::Values(
        LayoutCase{"plain_buttons", nullptr, {button(), button(), button()}, 0,
                   {{0, 0, 24, 22}, {24, 0, 48, 22}, {48, 0, 72, 22}}, 1},
        LayoutCase{"separators_default_and_own_width", nullptr,
                   {button(), separator(), button(), separator(6), button()}, 0,
                   {{0, 0, 24, 22}, {24, 0, 32, 22}, {32, 0, 56, 22}, {56, 0, 62, 22}, {62, 0, 86, 22}}, 1},
        // Labels below: every button as wide as the widest label plus padding,
        // and as high as image, gap and one line.
        LayoutCase{"labels_widen_all_buttons", nullptr, {button(30), button(50), button()}, 0,
                   {{0, 0, 57, 35}, {57, 0, 114, 35}, {114, 0, 171, 35}}, 1},
        LayoutCase{"no_text_rows_hide_labels", [](ToolbarMetrics& m) { m.textRows = 0; },
                   {button(30), button(50)}, 0, {{0, 0, 24, 22}, {24, 0, 48, 22}}, 1},
        LayoutCase{"drop_down_arrow_part", [](ToolbarMetrics& m) { m.dropDownArrows = true; },
                   {button(0, BTNS_DROPDOWN), button(), button(0, BTNS_WHOLEDROPDOWN)}, 0,
                   {{0, 0, 38, 22}, {38, 0, 62, 22}, {62, 0, 96, 22}}, 1},
        LayoutCase{"drop_down_without_arrow_style", nullptr, {button(0, BTNS_DROPDOWN), button()}, 0,
                   {{0, 0, 24, 22}, {24, 0, 48, 22}}, 1},
        LayoutCase{"autosize_takes_own_label", nullptr, {button(20, BTNS_AUTOSIZE), button(50)}, 0,
                   {{0, 0, 27, 35}, {27, 0, 84, 35}}, 1},
        LayoutCase{"list_style_label_beside_image", [](ToolbarMetrics& m) { m.list = true; },
                   {button(30), button(), button(5)}, 0,
                   {{0, 0, 57, 22}, {57, 0, 81, 22}, {81, 0, 113, 22}}, 1},
        LayoutCase{"button_width_limits", [](ToolbarMetrics& m) { m.maxButtonWidth = 40; },
                   {button(50), button()}, 0, {{0, 0, 40, 35}, {40, 0, 80, 35}}, 1},
        LayoutCase{"hidden_takes_no_room", nullptr, {button(), button(0, BTNS_BUTTON, kHidden), button()}, 0,
                   {{0, 0, 24, 22}, {0, 0, 0, 0}, {24, 0, 48, 22}}, 1},
        LayoutCase{"explicit_wrap", nullptr, {button(), button(0, BTNS_BUTTON, kWrap), button()}, 0,
                   {{0, 0, 24, 22}, {24, 0, 48, 22}, {0, 22, 24, 44}}, 2},
        // A separator that ends a row leaves a gap: two thirds of its width,
        // all of it in a flat toolbar.
        LayoutCase{"wrapped_separator_gap", nullptr, {button(), separator(9, kWrap), button()}, 0,
                   {{0, 0, 24, 22}, {24, 0, 33, 22}, {0, 28, 24, 50}}, 2},
        LayoutCase{"wrapped_separator_gap_flat", [](ToolbarMetrics& m) { m.flat = true; },
                   {button(), separator(9, kWrap), button()}, 0,
                   {{0, 0, 24, 22}, {24, 0, 33, 22}, {0, 31, 24, 53}}, 2},
        LayoutCase{"wraps_by_width", nullptr, {button(), button(), button()}, 60,
                   {{0, 0, 24, 22}, {24, 0, 48, 22}, {0, 22, 24, 44}}, 2},
        LayoutCase{"separator_at_break_takes_no_room", nullptr, {button(), button(), separator(), button()}, 50,
                   {{0, 0, 24, 22}, {24, 0, 48, 22}, {48, 0, 48, 22}, {0, 22, 24, 44}}, 2},
        LayoutCase{"indent_starts_each_row", [](ToolbarMetrics& m) { m.indent = 5; },
                   {button(0, BTNS_BUTTON, kWrap), button()}, 0, {{5, 0, 29, 22}, {5, 22, 29, 44}}, 2},
        LayoutCase{"bigger_bitmaps_and_requested_size",
                   [](ToolbarMetrics& m) {
                       // With 7 of padding a 22 wide image needs 29, more than the default 24, so
                       // the button size is raised along with the bitmap.
                       m.bitmap = SIZE{22, 20};
                       m.button = SIZE{29, 27};
                   },
                   {button(), button()}, 0, {{0, 0, 29, 27}, {29, 0, 58, 27}}, 1}),
    [](const ::testing::TestParamInfo<LayoutCase>& testCase) { return std::string(testCase.param.name); });

// The fixed width applies to that one button: it spans 0 to 40, its neighbour keeps the standard
// 24 and ends at 64, and the height stays 22.
TEST(ToolbarLayout, FixedWidthOverridesTheStandardWidth)
{
    ToolbarItem wide = button();
    wide.fixedWidth = 40;
    ToolbarArrangement out = ToolbarLayout(defaults()).arrange({wide, button()}, 0);
    EXPECT_EQ(show(out.rects[0]), show(RECT{0, 0, 40, 22}));
    EXPECT_EQ(show(out.rects[1]), show(RECT{40, 0, 64, 22}));
}

// The wrap on the third button gives rows of three and one. The width is that of the widest row, 3
// x 24 = 72, not of the last, and the height is 2 x 22 = 44.
TEST(ToolbarLayout, SizeCoversEveryRow)
{
    ToolbarArrangement out =
        ToolbarLayout(defaults()).arrange({button(), button(), button(0, BTNS_BUTTON, kWrap), button()}, 0);
    EXPECT_EQ(out.size.cx, 72);
    EXPECT_EQ(out.size.cy, 44);
}

TEST(ToolbarLayout, WrapWidthForRowsFindsTheNarrowestFit)
{
    std::vector<ToolbarItem> five(5, button());
    ToolbarLayout layout(defaults());
    // One row needs no wrapping, and 0 is the wrap width that arrange() takes to mean just that.
    EXPECT_EQ(layout.wrapWidthForRows(five, 1), 0);
    int width = layout.wrapWidthForRows(five, 2);
    EXPECT_EQ(width, 72);  // three buttons in the first row, two in the second
    EXPECT_EQ(layout.arrange(five, width).rows, 2);
    // One less than 72 leaves room for two buttons a row, so five need rows of 2, 2 and 1. This
    // shows that 72 is the smallest width that works.
    EXPECT_EQ(layout.arrange(five, width - 1).rows, 3);
}

TEST(ToolbarLayout, ArrowRectIsTheRightPartOfASplitButton)
{
    ToolbarMetrics metrics = defaults();
    // Without this a BTNS_DROPDOWN button is laid out at the plain 24, with no arrow part to split
    // off.
    metrics.dropDownArrows = true;
    ToolbarLayout layout(metrics);
    // The button is 24 + 14 = 38 wide, from 10 to 48, so the arrow part starts at 48 - 14 = 34.
    RECT arrow = layout.arrowRect(button(0, BTNS_DROPDOWN), RECT{10, 0, 48, 22});
    EXPECT_EQ(show(arrow), show(RECT{34, 0, 48, 22}));
    // A whole drop-down button is 34 wide here but has no separate arrow part, so the result must
    // be empty; its position is left unchecked.
    RECT none = layout.arrowRect(button(0, BTNS_WHOLEDROPDOWN), RECT{10, 0, 44, 22});
    EXPECT_EQ(none.right - none.left, 0);
}

}  // namespace
