// The rebar's geometry as plain arithmetic, without widgets: each band's
// header (gripper, image, label) and minimum width; the bands' placement in
// rows, broken at RBBS_BREAK and wherever the next band's minimum would
// pass the width; the sharing of a row's width (each band at least its
// minimum, requested widths from the left while room remains, the last
// sizable band stretched to the right edge); row heights (per row with
// RBS_VARHEIGHT, else the tallest band everywhere); the gaps that
// RBS_BANDBORDERS leaves for its etched lines; and the bar's total height.
#pragma once

#include "win/WinTypes.h"

#include <vector>

namespace win {

// What the layout needs to know of one band.
struct RebarBand {
    bool hidden = false;          // RBBS_HIDDEN
    bool breakBefore = false;     // RBBS_BREAK: starts a new row
    bool fixedSize = false;       // RBBS_FIXEDSIZE: never stretched, no gripper
    bool noGripper = false;       // RBBS_NOGRIPPER
    bool gripperAlways = false;   // RBBS_GRIPPERALWAYS: a gripper even when alone
    bool childEdge = false;       // RBBS_CHILDEDGE: margins above and below the child
    bool variableHeight = false;  // RBBS_VARIABLEHEIGHT: the child takes the row's height
    int headerWidth = -1;         // RBBIM_HEADERSIZE: the header's own width; -1 computes it
    SIZE image{0, 0};             // the band's image; 0 x 0 for none
    SIZE label{0, 0};             // the label's text extent; 0 x 0 for none
    int minChildWidth = 0;        // cxMinChild
    int minChildHeight = 0;       // cyMinChild; only a band with a child is that tall
    bool hasChild = false;        // hwndChild
    int width = 0;                // cx: the band's requested width, header included
    int childHeight = 0;          // cyChild: the height a variable-height band asks for
    int maxChildHeight = 0;       // cyMaxChild; 0 is no limit
    int integral = 0;             // cyIntegral: a variable-height child grows in these steps
};

// Where one band went. All rectangles are in the rebar's client
// coordinates; a hidden band has row -1 and empty rectangles.
struct RebarBandPlacement {
    int row = -1;
    RECT band{};       // the whole band, header included
    RECT gripper{};    // empty when the band shows none
    RECT image{};
    RECT label{};
    RECT child{};      // where the band's child window goes
    int minWidth = 0;  // header + minimum child width + the right margin
};

// One row: its vertical extent and its visible bands, left to right.
struct RebarRow {
    int top = 0;
    int height = 0;
    std::vector<int> bands;
};

struct RebarArrangement {
    std::vector<RebarBandPlacement> bands;  // one per input band
    std::vector<RebarRow> rows;
    int height = 0;                          // all rows and the borders between them
};

class RebarLayout {
public:
    // Room between a band's left edge and its gripper (or its first part),
    // and after the child before the band's right edge.
    static constexpr int kEdge = 2;
    // The gripper: two etched lines of two pixels, one pixel apart.
    static constexpr int kGripperWidth = 5;
    static constexpr int kGripperGap = 3;      // after the gripper
    static constexpr int kGripperInset = 2;    // above and below the gripper
    static constexpr int kImageGap = 3;        // after the image
    static constexpr int kLabelGap = 4;        // after the label
    static constexpr int kChildEdge = 2;       // RBBS_CHILDEDGE, above and below
    static constexpr int kBandBorder = 2;      // RBS_BANDBORDERS: between bands and rows

    RebarLayout(bool variableRowHeight, bool bandBorders)
        : m_variableRowHeight(variableRowHeight), m_bandBorders(bandBorders)
    {
    }

    // Whether a band shows a gripper: never for RBBS_NOGRIPPER or a fixed-size
    // band; for the only visible band just with RBBS_GRIPPERALWAYS.
    bool hasGripper(const RebarBand& band, int visibleBands) const;
    int headerWidth(const RebarBand& band, bool gripper) const;
    int minimumWidth(const RebarBand& band, bool gripper) const;
    // The height the band needs: its child (or what a variable-height band
    // asks for), label and image, with the child-edge margins.
    int bandHeight(const RebarBand& band) const;

    // Lays the bands out for a client width. A width of 0 or less breaks
    // rows only at RBBS_BREAK and gives every band its minimum.
    RebarArrangement arrange(const std::vector<RebarBand>& bands, int width) const;

private:
    int gap() const { return m_bandBorders ? kBandBorder : 0; }
    std::vector<RebarRow> assignRows(const std::vector<RebarBand>& bands, const std::vector<int>& minWidths,
                                     int width) const;
    std::vector<int> rowWidths(const std::vector<RebarBand>& bands, const std::vector<int>& minWidths,
                               const RebarRow& row, int width) const;
    void placeBand(const RebarBand& band, bool gripper, RECT rect, RebarBandPlacement& out) const;
    RECT childRect(const RebarBand& band, const RECT& rect, int left) const;

    bool m_variableRowHeight;
    bool m_bandBorders;
};

}  // namespace win
