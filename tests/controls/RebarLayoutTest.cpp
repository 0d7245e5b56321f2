// The rebar layout against tables of expected rectangles: rows from breaks
// and from minimum widths, the sharing of a row's width, headers with
// grippers and labels, fixed-size and hidden bands, row heights with and
// without RBS_VARHEIGHT, child edges and variable-height children, and the
// bar's total height.
#include "controls/RebarLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using win::RebarArrangement;
using win::RebarBand;
using win::RebarLayout;

// A band with a child of the given minimum size and a requested width.
RebarBand band(int minWidth, int minHeight, int width = 0, std::function<void(RebarBand&)> adjust = {})
{
    RebarBand b;
    b.hasChild = true;
    b.minChildWidth = minWidth;
    b.minChildHeight = minHeight;
    b.width = width;
    if (adjust)
        adjust(b);
    return b;
}

void breaks(RebarBand& b) { b.breakBefore = true; }

std::string show(const RECT& r)
{
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
        + std::to_string(r.bottom) + "}";
}

struct Expected {
    int row;
    RECT band;
    RECT child;
};

struct LayoutCase {
    const char* name;
    bool varHeight;
    bool bandBorders;
    std::vector<RebarBand> bands;
    int width;
    std::vector<Expected> expected;  // one per band
    int rows;
    int height;
};

class RebarLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RebarLayoutTable, PlacesEveryBand)
{
    const LayoutCase& c = GetParam();
    RebarArrangement out = RebarLayout(c.varHeight, c.bandBorders).arrange(c.bands, c.width);
    ASSERT_EQ(out.bands.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(out.bands[i].row, c.expected[i].row) << "band " << i;
        EXPECT_EQ(show(out.bands[i].band), show(c.expected[i].band)) << "band " << i;
        EXPECT_EQ(show(out.bands[i].child), show(c.expected[i].child)) << "child of band " << i;
    }
    EXPECT_EQ(int(out.rows.size()), c.rows);
    EXPECT_EQ(out.height, c.height);
}

// Metrics: edge 2, gripper 5 + gap 3 (a header of 10 with a gripper, 2
// without), label gap 4, band borders 2, child edges 2.
const RECT kNone{0, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Bands, RebarLayoutTable,
    ::testing::Values(
        // The browser's bar: menu, toolbar and address box, each on its own
        // row; rows as tall as their bands, etched borders between them.
        LayoutCase{"ThreeRowsOfBreaks",
                   true,
                   true,
                   {band(300, 22, 2047), band(500, 36, 32767, breaks),
                    band(150, 24, 0,
                         [](RebarBand& b) {
                             b.breakBefore = true;
                             b.label = SIZE{45, 15};
                         })},
                   800,
                   {{0, {0, 0, 800, 22}, {10, 0, 798, 22}},
                    {1, {0, 24, 800, 60}, {10, 24, 798, 60}},
                    {2, {0, 62, 800, 86}, {59, 62, 798, 86}}},
                   3,
                   86},
        // Without RBS_VARHEIGHT every row takes the tallest band's height and
        // a shorter child is centred in it.
        LayoutCase{"UniformRowHeights",
                   false,
                   true,
                   {band(300, 22, 2047), band(500, 36, 32767, breaks), band(150, 24, 0, breaks)},
                   800,
                   {{0, {0, 0, 800, 36}, {10, 7, 798, 29}},
                    {1, {0, 38, 800, 74}, {10, 38, 798, 74}},
                    {2, {0, 76, 800, 112}, {10, 82, 798, 106}}},
                   3,
                   112},
        // Two bands in a row get what they ask for; the last one stretches.
        LayoutCase{"RequestedWidthsThenStretch",
                   true,
                   true,
                   {band(100, 20, 200), band(100, 20, 150)},
                   500,
                   {{0, {0, 0, 200, 20}, {10, 0, 198, 20}}, {0, {202, 0, 500, 20}, {212, 0, 498, 20}}},
                   1,
                   20},
        // Too narrow for both minimums side by side: the second band wraps.
        LayoutCase{"MinimumsThatDoNotFitWrap",
                   true,
                   true,
                   {band(200, 20, 0), band(200, 30, 0)},
                   400,
                   {{0, {0, 0, 400, 20}, {10, 0, 398, 20}}, {1, {0, 22, 400, 52}, {10, 22, 398, 52}}},
                   2,
                   52},
        // Both ask for more than the row has: each keeps its minimum, the
        // room left goes to the first.
        LayoutCase{"SqueezedRowSharesFromTheLeft",
                   true,
                   false,
                   {band(100, 20, 1000), band(100, 20, 1000)},
                   300,
                   {{0, {0, 0, 188, 20}, {10, 0, 186, 20}}, {0, {188, 0, 300, 20}, {198, 0, 298, 20}}},
                   1,
                   20},
        // A fixed-size band has no gripper and never stretches: the band
        // before it takes the room.
        LayoutCase{"FixedSizeBandKeepsItsWidth",
                   true,
                   false,
                   {band(100, 20, 0), band(50, 20, 0, [](RebarBand& b) { b.fixedSize = true; })},
                   400,
                   {{0, {0, 0, 346, 20}, {10, 0, 344, 20}}, {0, {346, 0, 400, 20}, {348, 0, 398, 20}}},
                   1,
                   20},
        // The only band shows no gripper, unless it asks for one always.
        LayoutCase{"LoneBandHasNoGripper",
                   true,
                   true,
                   {band(100, 20, 300)},
                   300,
                   {{0, {0, 0, 300, 20}, {2, 0, 298, 20}}},
                   1,
                   20},
        LayoutCase{"GripperAlways",
                   true,
                   true,
                   {band(100, 20, 300, [](RebarBand& b) { b.gripperAlways = true; })},
                   300,
                   {{0, {0, 0, 300, 20}, {10, 0, 298, 20}}},
                   1,
                   20},
        // A hidden band takes no room and no row.
        LayoutCase{"HiddenBandIsSkipped",
                   true,
                   true,
                   {band(100, 20, 0), band(100, 40, 0, [](RebarBand& b) { b.hidden = b.breakBefore = true; }),
                    band(100, 30, 0, breaks)},
                   300,
                   {{0, {0, 0, 300, 20}, {10, 0, 298, 20}}, {-1, kNone, kNone}, {1, {0, 22, 300, 52}, {10, 22, 298, 52}}},
                   2,
                   52},
        // Child edges add room above and below the child.
        LayoutCase{"ChildEdge",
                   true,
                   true,
                   {band(100, 20, 0, [](RebarBand& b) { b.childEdge = true; })},
                   200,
                   {{0, {0, 0, 200, 24}, {2, 2, 198, 22}}},
                   1,
                   24},
        // A variable-height child fills its row in whole steps: 20 + 5 * 7.
        LayoutCase{"VariableHeightInSteps",
                   true,
                   false,
                   {band(100, 20, 150,
                         [](RebarBand& b) {
                             b.variableHeight = true;
                             b.childHeight = 40;
                             b.maxChildHeight = 100;
                             b.integral = 7;
                         }),
                    band(100, 60, 0)},
                   400,
                   {{0, {0, 0, 150, 60}, {10, 2, 148, 57}}, {0, {150, 0, 400, 60}, {160, 0, 398, 60}}},
                   1,
                   60},
        // A label taller than the child sets the band's height; the header
        // may be given outright.
        LayoutCase{"TallLabelAndGivenHeader",
                   true,
                   true,
                   {band(100, 10, 0,
                         [](RebarBand& b) {
                             b.label = SIZE{40, 16};
                             b.headerWidth = 30;
                         })},
                   200,
                   {{0, {0, 0, 200, 16}, {30, 3, 198, 13}}},
                   1,
                   16},
        // No width yet: minimums only, rows only at breaks.
        LayoutCase{"NoWidthYet",
                   true,
                   true,
                   {band(300, 20, 2047), band(300, 20, 2047), band(100, 20, 0, breaks)},
                   0,
                   {{0, {0, 0, 312, 20}, {10, 0, 310, 20}},
                    {0, {314, 0, 626, 20}, {324, 0, 624, 20}},
                    {1, {0, 22, 112, 42}, {10, 22, 110, 42}}},
                   2,
                   42}),
    [](const ::testing::TestParamInfo<LayoutCase>& testCase) { return std::string(testCase.param.name); });

TEST(RebarLayout, HeaderPartsOfALabelledBand)
{
    RebarBand address = band(150, 24, 0, [](RebarBand& b) {
        b.label = SIZE{45, 15};
        b.image = SIZE{16, 16};
    });
    RebarArrangement out = RebarLayout(true, true).arrange({band(100, 24), address}, 0);
    const auto& place = out.bands[1];
    // Gripper, then the image, then the label, then the child.
    EXPECT_EQ(show(place.gripper), show(RECT{place.band.left + 2, 2, place.band.left + 7, 22}));
    EXPECT_EQ(show(place.image), show(RECT{place.band.left + 10, 4, place.band.left + 26, 20}));
    EXPECT_EQ(show(place.label), show(RECT{place.band.left + 29, 0, place.band.left + 74, 24}));
    EXPECT_EQ(place.child.left, place.band.left + 78);
    EXPECT_EQ(place.minWidth, 78 + 150 + 2);
    // A band without a gripper has an empty gripper rectangle.
    RebarArrangement lone = RebarLayout(true, true).arrange({band(100, 24)}, 300);
    EXPECT_TRUE(lone.bands[0].gripper.right == lone.bands[0].gripper.left);
}

TEST(RebarLayout, OnlyABandWithAChildTakesItsMinimumHeight)
{
    RebarBand empty = band(40, 30, 0, [](RebarBand& b) { b.hasChild = false; });
    EXPECT_EQ(RebarLayout(true, false).bandHeight(empty), 0);
    empty.label = SIZE{30, 15};
    EXPECT_EQ(RebarLayout(true, false).bandHeight(empty), 15);
    empty.image = SIZE{16, 20};
    EXPECT_EQ(RebarLayout(true, false).bandHeight(empty), 20);
    EXPECT_EQ(RebarLayout(true, false).bandHeight(band(40, 30)), 30);
}

}  // namespace
