// Dock areas and the drag-to-dock target as tables of rectangles.
#include "tarn/DockDragTracker.h"
#include "tarn/DockLayout.h"

#include "framework/CControlBar.h"

#include <gtest/gtest.h>

#include <ostream>

using tarn::DockArrangement;
using tarn::DockDragTracker;
using tarn::DockEdge;
using tarn::DockLayout;

// Defined outside the unnamed namespace because the templates behind EXPECT_EQ look it up by the
// argument's type. All four sides must match, so two empty rectangles at different places are
// unequal.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& os, const RECT& r)
{
    return os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {

// One bar to dock, in the order a row lists them. The extent is measured away from the edge: a
// width for left and right, a height for top and bottom.
struct DockedBar {
    int id;
    DockEdge edge;
    int extent;
    bool visible = true;
};

struct Expected {
    int id;
    RECT window;
    RECT splitter;
};

// The placements stand in the same order as the bars, because the test compares them by index.
struct LayoutCase {
    const char* name;
    RECT client;
    std::vector<DockedBar> bars;
    RECT rest;
    std::vector<Expected> placements;  // every visible bar, hidden ones with empty rectangles
};

DockLayout layoutOf(const std::vector<DockedBar>& bars)
{
    DockLayout layout;
    for (const DockedBar& b : bars)
        layout.dock(b.id, b.edge, b.extent, b.visible);
    return layout;
}

// The strict comparisons make rectangles half-open: two that only share a side do not overlap, and
// one without width or height overlaps nothing. For {0,0,150,100} and {0,100,150,200} the larger
// top and the smaller bottom are both 100, so the answer is false.
bool overlaps(const RECT& a, const RECT& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// Expected for a hidden bar and for an area without bars. A visible bar that gets no room differs:
// it keeps its place with zero width, as {40, 0, 40, 300} in the last row.
constexpr RECT kEmpty{0, 0, 0, 0};

// A splitter is a 5-pixel strip inside its bar's window, on the side facing the view, and the view
// keeps 50 pixels each way while the client has them. Three bars along a length of 301 end at 100,
// 200 and 301, so the last takes the odd pixel. A width of 250 leaves 200 for bars wanting 200 and
// 100: the left gets 200 * 200 / 300 = 133, the right the other 67.
const std::vector<LayoutCase> kLayoutCases = {
    {"NoBarsLeaveTheViewEverything", {0, 0, 600, 400}, {}, {0, 0, 600, 400}, {}},
    {"LeftBarTakesItsWidthWithSplitterOnItsRight",
     {0, 30, 600, 380},
     {{1, DockEdge::left, 225}},
     {225, 30, 600, 380},
     {{1, {0, 30, 225, 380}, {220, 30, 225, 380}}}},
    {"AllFourEdgesTopAndBottomSpanTheWidth",
     {0, 0, 600, 400},
     {{1, DockEdge::left, 100}, {2, DockEdge::top, 40}, {3, DockEdge::right, 80}, {4, DockEdge::bottom, 60}},
     {100, 40, 520, 340},
     {{1, {0, 40, 100, 340}, {95, 40, 100, 340}},
      {2, {0, 0, 600, 40}, {0, 35, 600, 40}},
      {3, {520, 40, 600, 340}, {520, 40, 525, 340}},
      {4, {0, 340, 600, 400}, {0, 340, 600, 345}}}},
    {"HiddenBarTakesNoSpace",
     {0, 0, 600, 400},
     {{1, DockEdge::left, 200, false}, {2, DockEdge::bottom, 50}},
     {0, 0, 600, 350},
     {{1, kEmpty, kEmpty}, {2, {0, 350, 600, 400}, {0, 350, 600, 355}}}},
    {"BarsSharingAnAreaSplitItsLengthAndTheWidestSetsItsWidth",
     {0, 0, 500, 301},
     {{1, DockEdge::left, 120}, {2, DockEdge::left, 150}, {3, DockEdge::left, 90}},
     {150, 0, 500, 301},
     {{1, {0, 0, 150, 100}, {145, 0, 150, 100}},
      {2, {0, 100, 150, 200}, {145, 100, 150, 200}},
      {3, {0, 200, 150, 301}, {145, 200, 150, 301}}}},
    {"HiddenBarLeavesItsShareToTheOthers",
     {0, 0, 500, 300},
     {{1, DockEdge::left, 120}, {2, DockEdge::left, 300, false}},
     {120, 0, 500, 300},
     {{1, {0, 0, 120, 300}, {115, 0, 120, 300}}, {2, kEmpty, kEmpty}}},
    {"SmallFrameClampsOneAreaSoTheViewKeepsItsMinimum",
     {0, 0, 200, 100},
     {{1, DockEdge::left, 225}},
     {150, 0, 200, 100},
     {{1, {0, 0, 150, 100}, {145, 0, 150, 100}}}},
    {"SmallFrameShrinksOppositeAreasInProportion",
     {0, 0, 250, 150},
     {{1, DockEdge::left, 200}, {2, DockEdge::right, 100}, {3, DockEdge::top, 100}, {4, DockEdge::bottom, 100}},
     {133, 50, 183, 100},
     {{1, {0, 50, 133, 100}, {128, 50, 133, 100}},
      {2, {183, 50, 250, 100}, {183, 50, 188, 100}},
      {3, {0, 0, 250, 50}, {0, 45, 250, 50}},
      {4, {0, 100, 250, 150}, {0, 100, 250, 105}}}},
    {"ClientSmallerThanTheMinimumGivesTheAreasNothing",
     {0, 0, 40, 300},
     {{1, DockEdge::right, 100}},
     {0, 0, 40, 300},
     {{1, {40, 0, 40, 300}, {40, 0, 40, 300}}}},
};

// gtest finds this by the argument's type and prints the row's name; without it the struct would
// show as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class DockLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DockLayoutTable, PlacesBarsSplittersAndTheRest)
{
    const LayoutCase& c = GetParam();
    const DockArrangement a = layoutOf(c.bars).arrange(c.client);
    EXPECT_EQ(a.rest, c.rest);
    // Hidden bars are counted too. A mismatch has to stop the test here, before the loop indexes
    // past the end of the arranged bars.
    ASSERT_EQ(a.bars.size(), c.placements.size());
    for (size_t i = 0; i < c.placements.size(); ++i) {
        EXPECT_EQ(a.bars[i].id, c.placements[i].id);
        EXPECT_EQ(a.bars[i].window, c.placements[i].window) << "bar " << c.placements[i].id;
        EXPECT_EQ(a.bars[i].splitter, c.placements[i].splitter) << "bar " << c.placements[i].id;
    }
    // Nothing overlaps: no two windows, and no window with the view.
    for (size_t i = 0; i < a.bars.size(); ++i) {
        EXPECT_FALSE(overlaps(a.bars[i].window, a.rest)) << "bar " << a.bars[i].id;
        for (size_t j = i + 1; j < a.bars.size(); ++j)
            EXPECT_FALSE(overlaps(a.bars[i].window, a.bars[j].window));
    }
}

// The row's name becomes part of the test's name, so each must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, DockLayoutTable, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(DockLayout, RedockingMovesABarToTheEndOfTheNewArea)
{
    DockLayout layout = layoutOf({{1, DockEdge::left, 100}, {2, DockEdge::top, 40}, {3, DockEdge::top, 40}});
    // Docking a bar the layout already holds moves it instead of adding a second entry, so the
    // count stays at 3.
    layout.dock(1, DockEdge::top, 60);
    EXPECT_EQ(layout.barCount(), 3);
    EXPECT_EQ(layout.edgeOf(1), DockEdge::top);
    const DockArrangement a = layout.arrange(RECT{0, 0, 300, 300});
    // The top area takes its largest extent, 60, and its 300 pixels split into three widths of
    // 100; bar 1 comes last, from 200 to 300.
    EXPECT_EQ(a.rest, (RECT{0, 60, 300, 300}));
    ASSERT_EQ(a.bars.back().id, 1);
    EXPECT_EQ(a.bars.back().window, (RECT{200, 0, 300, 60}));
    EXPECT_EQ(a.areas[int(DockEdge::left)], kEmpty);

    layout.remove(1);
    EXPECT_FALSE(layout.contains(1));
    EXPECT_EQ(layout.arrange(RECT{0, 0, 300, 300}).rest, (RECT{0, 40, 300, 300}));
}

TEST(DockLayout, MaximumExtentLeavesTheViewItsMinimumBesideTheOppositeArea)
{
    DockLayout layout = layoutOf({{1, DockEdge::left, 100}, {2, DockEdge::right, 80}, {3, DockEdge::top, 30}});
    const RECT client{0, 0, 400, 200};
    // The limit is the client's size less the view's minimum less the opposite area: 270 here. The
    // bar's own 100 does not count, and an edge without bars, like the bottom one below, has a
    // limit too.
    EXPECT_EQ(layout.maximumExtentIn(DockEdge::left, client), 400 - 50 - 80);
    EXPECT_EQ(layout.maximumExtentIn(DockEdge::right, client), 400 - 50 - 100);
    EXPECT_EQ(layout.maximumExtentIn(DockEdge::bottom, client), 200 - 50 - 30);
    layout.setMinimumRest(100);
    EXPECT_EQ(layout.maximumExtentIn(DockEdge::left, client), 400 - 100 - 80);
}

TEST(DockLayout, AlignmentBitsMapToEdgesAndBack)
{
    EXPECT_EQ(tarn::edgeOfAlignment(CBRS_ALIGN_LEFT), DockEdge::left);
    // Border bits do not affect the edge. When several alignment bits are set left wins, and when
    // none is set there is no edge.
    EXPECT_EQ(tarn::edgeOfAlignment(CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP), DockEdge::bottom);
    EXPECT_EQ(tarn::edgeOfAlignment(CBRS_ALIGN_ANY), DockEdge::left);
    EXPECT_EQ(tarn::edgeOfAlignment(CBRS_BORDER_ANY), std::nullopt);
    for (DockEdge e : {DockEdge::left, DockEdge::top, DockEdge::right, DockEdge::bottom})
        EXPECT_EQ(tarn::edgeOfAlignment(tarn::alignmentOfEdge(e)), e);
}

// --- Drag to dock ---

struct EdgeCase {
    POINT point;
    DWORD allowed;
    std::optional<DockEdge> edge;
};

TEST(DockDragTracker, PicksTheNearestAllowedEdge)
{
    const RECT space{0, 0, 400, 300};
    // The expected edges follow a signed distance to each allowed side: {-30, 5} is -30 from the
    // left and 5 from the top, so left wins. With only top and right allowed, {10, 150} is 150
    // from the top and 390 from the right. {200, 5} is 200 from both vertical sides, and the tie
    // goes to left.
    const std::vector<EdgeCase> cases = {
        {{10, 150}, CBRS_ALIGN_ANY, DockEdge::left},
        {{390, 150}, CBRS_ALIGN_ANY, DockEdge::right},
        {{200, 5}, CBRS_ALIGN_ANY, DockEdge::top},
        {{200, 290}, CBRS_ALIGN_ANY, DockEdge::bottom},
        {{-30, 5}, CBRS_ALIGN_ANY, DockEdge::left},      // beyond the left side
        {{200, 350}, CBRS_ALIGN_ANY, DockEdge::bottom},  // below the space
        {{10, 150}, CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT, DockEdge::top},
        {{10, 150}, CBRS_ORIENT_VERT, DockEdge::left},
        {{200, 5}, CBRS_ORIENT_VERT, DockEdge::left},
        {{10, 150}, 0, std::nullopt},
    };
    for (const EdgeCase& c : cases) {
        DockDragTracker tracker(DockLayout(), space, 7, c.allowed, {100, 50, 100, 50});
        EXPECT_EQ(tracker.edgeAt(c.point), c.edge) << "at " << c.point.x << "," << c.point.y;
    }
}

TEST(DockDragTracker, DropRectIsTheBarsWindowAfterDockingThere)
{
    // The bar (7) sits left beside a bottom bar (8); extents per edge as given.
    DockLayout layout = layoutOf({{7, DockEdge::left, 200}, {8, DockEdge::bottom, 40}});
    const RECT space{0, 20, 600, 420};
    // The last argument holds bar 7's extent for each edge in the order left, top, right, bottom,
    // which is why docking right gives a width of 600 - 375 = 225.
    DockDragTracker tracker(layout, space, 7, CBRS_ALIGN_ANY, {200, 125, 225, 125});
    EXPECT_EQ(tracker.dropRect(DockEdge::left), (RECT{0, 20, 200, 380}));
    EXPECT_EQ(tracker.dropRect(DockEdge::right), (RECT{375, 20, 600, 380}));
    EXPECT_EQ(tracker.dropRect(DockEdge::top), (RECT{0, 20, 600, 145}));
    // Docked bottom, it shares the bottom area with bar 8 and the area takes its larger extent.
    EXPECT_EQ(tracker.dropRect(DockEdge::bottom), (RECT{300, 295, 600, 420}));
}

TEST(DockDragTracker, ThresholdIsStrictOnEitherAxis)
{
    const SIZE threshold{4, 4};
    // Moves of +4 and -4 only equal the threshold, so no drag starts; 5 pixels on one axis, in
    // either direction, are enough.
    EXPECT_FALSE(DockDragTracker::pastThreshold({10, 10}, {14, 6}, threshold));
    EXPECT_TRUE(DockDragTracker::pastThreshold({10, 10}, {15, 10}, threshold));
    EXPECT_TRUE(DockDragTracker::pastThreshold({10, 10}, {10, 5}, threshold));
}

}  // namespace
