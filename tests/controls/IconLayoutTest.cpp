// The icon modes' cell geometry against tables of expected rectangles,
// with a font of fixed advance (6 pixels a character, 13 a line) so the
// numbers can be worked out by hand.
#include "controls/CommCtrl.h"
#include "controls/IconLayout.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Places labels and icons in cells and compares the results with rectangles worked out by hand.
// The fixed font counts 6 pixels for each UTF-16 unit and 13 for each line, so no installed font
// can change a number. The placing tests get a cell from defaultCell, or give a tighter one, and
// pass it to a layout whose place returns the icon, the label box, the lines and whether text was
// cut. The wrapping and eliding steps are also tested alone, without a cell.
class FixedMeasure : public win::TextMeasure {
public:
    int width(const QString& text) const override { return 6 * int(text.size()); }
    int lineHeight() const override { return 13; }
};

const FixedMeasure kMeasure;
// At 6 pixels a character this is 1200 pixels wide, far more than a line of any default cell in
// the table holds.
const QString kLong = QString(200, QLatin1Char('L'));
// Twelve characters a line.
const QStringList kLongWhole = QStringList(16, QString(12, QLatin1Char('L'))) << QString(8, QLatin1Char('L'));

std::string text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
         + std::to_string(r.bottom);
}

QStringList linesOf(const win::IconItemGeometry& g) { return QStringList(g.lines.begin(), g.lines.end()); }

TEST(IconLayout, DefaultCellsHoldTheirLabels)
{
    // Thirteen characters make 78 pixels, and 2 more give 80. The height is 2 above the icon, 32
    // of icon, 2 between, 30 for two lines with their padding (2 * 13 + 4) and 2 below: 68.
    EXPECT_EQ(win::IconLayout::defaultCell(LVS_ICON, 32, 6, 13).cx, 80);
    EXPECT_EQ(win::IconLayout::defaultCell(LVS_ICON, 32, 6, 13).cy, 68);
    // Here the label stands beside the icon: 2 + 16 + 2, then 136 for 22 characters with padding
    // (22 * 6 + 4), then 2, which is 158.
    EXPECT_EQ(win::IconLayout::defaultCell(LVS_SMALLICON, 16, 6, 13).cx, 158);
    EXPECT_EQ(win::IconLayout::defaultCell(LVS_SMALLICON, 16, 6, 13).cy, 19);
    EXPECT_EQ(win::IconLayout::defaultCell(LVS_LIST, 16, 6, 13).cx, 158);
    // A large icon wider than thirteen characters sets the width itself.
    EXPECT_EQ(win::IconLayout::defaultCell(LVS_ICON, 96, 6, 13).cx, 104);
}

struct PlaceCase {
    const char* name;
    DWORD mode;
    QString label;
    bool hasIcon;
    // Asks for the full label even where it runs out of the cell, as the focused case does: 17
    // lines give 17 * 13 + 4 = 225 pixels, from 104 down to 329, though the cell ends at 136.
    bool whole;
    const char* icon;
    const char* labelBox;
    QStringList lines;
    bool cut;
};

class IconLayoutPlace : public ::testing::TestWithParam<PlaceCase> {};

// Cells of the default spacing for 32- and 16-pixel icons, at (80, 68) so
// that the offsets show.
TEST_P(IconLayoutPlace, PutsIconAndLabelInTheCell)
{
    const PlaceCase& c = GetParam();
    int iconSize = c.mode == LVS_ICON ? 32 : 16;
    SIZE cell = win::IconLayout::defaultCell(c.mode, iconSize, 6, 13);
    win::IconLayout layout(c.mode, iconSize, cell, kMeasure);
    RECT at{80, 68, 80 + cell.cx, 68 + cell.cy};
    win::IconItemGeometry g = layout.place(at, c.label, c.hasIcon, c.whole);
    EXPECT_EQ(text(g.icon), c.icon);
    EXPECT_EQ(text(g.label), c.labelBox);
    EXPECT_EQ(linesOf(g), c.lines);
    EXPECT_EQ(g.cut, c.cut);
    if (!c.whole) {
        // Everything stays inside the item's own cell.
        EXPECT_GE(g.bounds.left, at.left);
        EXPECT_GE(g.bounds.top, at.top);
        EXPECT_LE(g.bounds.right, at.right);
        EXPECT_LE(g.bounds.bottom, at.bottom);
    }
    // Only large icons have the label below them. Without an icon its rectangle is all zeros and
    // has no centre to compare. The sums are doubled centres, so a difference of 1 is half a
    // pixel.
    if (c.mode == LVS_ICON && c.hasIcon) {
        EXPECT_LE(std::abs((g.label.left + g.label.right) - (g.icon.left + g.icon.right)), 1) << "label centred";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, IconLayoutPlace,
    ::testing::Values(
        PlaceCase{"LargeShort", LVS_ICON, "a.txt", true, false, "104,70,136,102", "103,104,137,121", {"a.txt"}, false},
        PlaceCase{"LargeDotfileWhole", LVS_ICON, ".bashrc", true, false, "104,70,136,102", "97,104,143,121",
                  {".bashrc"}, false},
        PlaceCase{"LargeWrapsAtASpace", LVS_ICON, "My holiday photos.zip", true, false, "104,70,136,102",
                  "88,104,152,134", {"My holiday", "photos.zip"}, false},
        PlaceCase{"LargeLongCutAfterTwoLines", LVS_ICON, kLong, true, false, "104,70,136,102", "82,104,158,134",
                  {QString(12, 'L'), QString(11, 'L') + QChar(0x2026)}, true},
        PlaceCase{"LargeLongWholeWhenFocused", LVS_ICON, kLong, true, true, "104,70,136,102", "82,104,158,329",
                  kLongWhole, false},
        PlaceCase{"LargeNoIcon", LVS_ICON, "a.txt", false, false, "0,0,0,0", "103,70,137,87", {"a.txt"}, false},
        PlaceCase{"LargeEmptyLabel", LVS_ICON, "", true, false, "104,70,136,102", "118,104,122,121", {}, false},
        PlaceCase{"SmallShort", LVS_SMALLICON, "a.txt", true, false, "82,69,98,85", "100,69,134,86", {"a.txt"},
                  false},
        PlaceCase{"SmallLongCutToTheCell", LVS_SMALLICON, kLong, true, false, "82,69,98,85", "100,69,236,86",
                  {QString(21, 'L') + QChar(0x2026)}, true},
        PlaceCase{"ListLongCutToTheCell", LVS_LIST, kLong, true, false, "82,69,98,85", "100,69,236,86",
                  {QString(21, 'L') + QChar(0x2026)}, true},
        PlaceCase{"ListNoIconUsesItsRoom", LVS_LIST, "a.txt", false, false, "0,0,0,0", "82,69,116,86", {"a.txt"},
                  false}),
    [](const ::testing::TestParamInfo<PlaceCase>& testCase) { return std::string(testCase.param.name); });

// A spacing smaller than the default keeps the label inside the cell by
// giving it fewer lines.
TEST(IconLayout, TightSpacingKeepsTheLabelInTheCell)
{
    // The label starts at 2 + 32 + 2 = 36. Two lines would need 30 pixels and end at 66, past 56,
    // so one line is left. Its room is 60 - 4 - 4 = 52 pixels, or eight characters, the last being
    // the ellipsis.
    win::IconLayout layout(LVS_ICON, 32, SIZE{60, 56}, kMeasure);
    win::IconItemGeometry g = layout.place(RECT{0, 0, 60, 56}, "My holiday photos.zip", true);
    EXPECT_EQ(linesOf(g), (QStringList{"My holi" + QString(QChar(0x2026))}));
    EXPECT_LE(g.label.bottom, 56);
    EXPECT_TRUE(g.cut);
}

struct WrapCase {
    QString text;
    int width;
    // 0 sets no limit. Otherwise the last permitted line ends in an ellipsis when text is left
    // over.
    int maxLines;
    QStringList lines;
};

TEST(IconLayout, WrapBreaksAfterSpacesElseInsideWords)
{
    const QString e(QChar(0x2026));
    const std::vector<WrapCase> cases = {
        {"aaaa bbbb cccc", 60, 0, {"aaaa bbbb", "cccc"}},
        {"aaaaaaaaaaaaaaa", 30, 0, {"aaaaa", "aaaaa", "aaaaa"}},
        {"aaaaaaaaaaaaaaa", 30, 2, {"aaaaa", "aaaa" + e}},
        {"ab   cd", 18, 0, {"ab", "cd"}},
        {"fits", 60, 2, {"fits"}},
        {"", 60, 2, {}},
        // One character wider than the room still makes progress.
        {"abc", 3, 0, {"a", "b", "c"}},
    };
    for (const WrapCase& c : cases) {
        std::vector<QString> lines = win::IconLayout::wrap(c.text, c.width, c.maxLines, kMeasure);
        EXPECT_EQ(QStringList(lines.begin(), lines.end()), c.lines) << c.text.toStdString();
    }
}

TEST(IconLayout, ElideNeverSplitsASurrogatePair)
{
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
    // The text is five units long and 18 pixels hold three. The ellipsis takes one, and the two
    // left would end in the middle of the first face, so that face goes as a whole.
    QString cut = win::IconLayout::elide("a" + face + face, 18, kMeasure);
    EXPECT_EQ(cut, "a" + QString(QChar(0x2026)));
}

}  // namespace
