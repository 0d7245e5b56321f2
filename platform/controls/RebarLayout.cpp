#include "controls/RebarLayout.h"

#include <algorithm>
#include <numeric>

namespace win {
namespace {

int verticalMargin(const RebarBand& band) { return band.childEdge ? RebarLayout::kChildEdge : 0; }

// The height a band's child asks for before the row has a say.
int wantedChildHeight(const RebarBand& band)
{
    if (!band.hasChild)
        return 0;
    if (!band.variableHeight)
        return band.minChildHeight;
    int height = band.childHeight;
    if (band.maxChildHeight > 0)
        height = std::min(height, band.maxChildHeight);
    return std::max(height, band.minChildHeight);
}

int countVisible(const std::vector<RebarBand>& bands)
{
    return int(std::count_if(bands.begin(), bands.end(), [](const RebarBand& b) { return !b.hidden; }));
}

}  // namespace

bool RebarLayout::hasGripper(const RebarBand& band, int visibleBands) const
{
    if (band.noGripper || band.fixedSize)
        return false;
    return visibleBands > 1 || band.gripperAlways;
}

int RebarLayout::headerWidth(const RebarBand& band, bool gripper) const
{
    if (band.headerWidth >= 0)
        return band.headerWidth;
    int width = kEdge;
    if (gripper)
        width += kGripperWidth + kGripperGap;
    if (band.image.cx > 0)
        width += band.image.cx + kImageGap;
    if (band.label.cx > 0)
        width += band.label.cx + kLabelGap;
    return width;
}

int RebarLayout::minimumWidth(const RebarBand& band, bool gripper) const
{
    return headerWidth(band, gripper) + std::max(0, band.minChildWidth) + kEdge;
}

int RebarLayout::bandHeight(const RebarBand& band) const
{
    int child = wantedChildHeight(band) + 2 * verticalMargin(band);
    return std::max({child, int(band.label.cy), int(band.image.cy), 0});
}

RebarArrangement RebarLayout::arrange(const std::vector<RebarBand>& bands, int width) const
{
    RebarArrangement out;
    out.bands.resize(bands.size());
    const int visible = countVisible(bands);
    std::vector<int> minWidths(bands.size(), 0);
    std::vector<bool> grippers(bands.size(), false);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        grippers[i] = hasGripper(bands[i], visible);
        minWidths[i] = minimumWidth(bands[i], grippers[i]);
        out.bands[i].minWidth = minWidths[i];
    }
    out.rows = assignRows(bands, minWidths, width);

    // Row heights: each row its tallest band with RBS_VARHEIGHT, otherwise
    // every row as tall as the tallest band of the bar.
    int tallest = 0;
    for (const RebarRow& row : out.rows)
        for (int i : row.bands)
            tallest = std::max(tallest, bandHeight(bands[std::size_t(i)]));
    int top = 0;
    for (std::size_t r = 0; r < out.rows.size(); ++r) {
        RebarRow& row = out.rows[r];
        int height = 0;
        if (m_variableRowHeight) {
            for (int i : row.bands)
                height = std::max(height, bandHeight(bands[std::size_t(i)]));
        } else {
            height = tallest;
        }
        row.top = top;
        row.height = height;
        top += height + gap();

        std::vector<int> widths = rowWidths(bands, minWidths, row, width);
        int x = 0;
        for (std::size_t k = 0; k < row.bands.size(); ++k) {
            const std::size_t i = std::size_t(row.bands[k]);
            out.bands[i].row = int(r);
            placeBand(bands[i], grippers[i], RECT{x, row.top, x + widths[k], row.top + row.height}, out.bands[i]);
            x += widths[k] + gap();
        }
    }
    out.height = out.rows.empty() ? 0 : out.rows.back().top + out.rows.back().height;
    return out;
}

// A band starts a new row at RBBS_BREAK, or when its minimum no longer fits
// beside the minimums of the bands already in the row.
std::vector<RebarRow> RebarLayout::assignRows(const std::vector<RebarBand>& bands, const std::vector<int>& minWidths,
                                              int width) const
{
    std::vector<RebarRow> rows;
    int used = 0;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (bands[i].hidden)
            continue;
        bool newRow = rows.empty() || bands[i].breakBefore;
        if (!newRow && width > 0 && used + gap() + minWidths[i] > width)
            newRow = true;
        if (newRow) {
            rows.emplace_back();
            used = minWidths[i];
        } else {
            used += gap() + minWidths[i];
        }
        rows.back().bands.push_back(int(i));
    }
    return rows;
}

// Each band gets its minimum; the room left over goes, from the left, to
// bands that asked for more (up to what they asked for); what still remains
// stretches the last band that may be sized.
std::vector<int> RebarLayout::rowWidths(const std::vector<RebarBand>& bands, const std::vector<int>& minWidths,
                                        const RebarRow& row, int width) const
{
    std::vector<int> widths;
    for (int i : row.bands)
        widths.push_back(minWidths[std::size_t(i)]);
    if (width <= 0)
        return widths;
    const int gaps = gap() * int(row.bands.size() - 1);
    int extra = width - gaps - std::accumulate(widths.begin(), widths.end(), 0);
    if (extra <= 0)
        return widths;
    for (std::size_t k = 0; k < row.bands.size() && extra > 0; ++k) {
        const RebarBand& band = bands[std::size_t(row.bands[k])];
        int give = std::min(extra, std::max(0, band.width - widths[k]));
        widths[k] += give;
        extra -= give;
    }
    for (std::size_t k = row.bands.size(); k-- > 0;) {
        if (!bands[std::size_t(row.bands[k])].fixedSize) {
            widths[k] += extra;
            break;
        }
    }
    return widths;
}

void RebarLayout::placeBand(const RebarBand& band, bool gripper, RECT rect, RebarBandPlacement& out) const
{
    out.band = rect;
    const int header = headerWidth(band, gripper);
    const int headerRight = rect.left + header;
    int x = rect.left + kEdge;
    if (gripper) {
        out.gripper = RECT{x, rect.top + kGripperInset, x + kGripperWidth,
                           std::max<LONG>(rect.top + kGripperInset, rect.bottom - kGripperInset)};
        x += kGripperWidth + kGripperGap;
    }
    if (band.image.cx > 0) {
        LONG top = rect.top + (rect.bottom - rect.top - band.image.cy) / 2;
        out.image = RECT{x, top, x + band.image.cx, top + band.image.cy};
        x += band.image.cx + kImageGap;
    }
    if (band.label.cx > 0)
        out.label = RECT{x, rect.top, std::min<LONG>(x + band.label.cx, headerRight), rect.bottom};
    out.child = childRect(band, rect, headerRight);
}

// After the header, to the band's right margin; at least the minimum size.
// A plain child keeps its minimum height, centred in the band; a
// variable-height child takes the band's height (within its limit, in
// whole steps of cyIntegral).
RECT RebarLayout::childRect(const RebarBand& band, const RECT& rect, int left) const
{
    const int right = std::max<int>(left + band.minChildWidth, rect.right - kEdge);
    const int margin = verticalMargin(band);
    const int contentTop = rect.top + margin;
    const int contentHeight = std::max<int>(0, rect.bottom - rect.top - 2 * margin);
    int height = band.minChildHeight;
    if (band.variableHeight) {
        height = contentHeight;
        if (band.maxChildHeight > 0)
            height = std::min(height, band.maxChildHeight);
        if (band.integral > 0 && height > band.minChildHeight)
            height = band.minChildHeight + (height - band.minChildHeight) / band.integral * band.integral;
        height = std::max(height, band.minChildHeight);
    }
    const int top = contentTop + (contentHeight - height) / 2;
    return RECT{left, top, right, top + height};
}

}  // namespace win
