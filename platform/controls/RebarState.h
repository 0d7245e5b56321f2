// The rebar's state, shared by its source files (Rebar.cpp: messages,
// bands and layout; RebarInput.cpp: the mouse and dragging; RebarPaint.cpp:
// painting and the dump). Private to the control.
#pragma once

#include "controls/Rebar.h"
#include "controls/RebarLayout.h"

#include <string>
#include <vector>

namespace win {

struct Rebar::Band {
    UINT style = 0;                  // RBBS_* bits
    COLORREF fore = CLR_DEFAULT;     // label colour; CLR_DEFAULT takes the rebar's
    COLORREF back = CLR_DEFAULT;     // band background; CLR_DEFAULT shows the rebar's
    std::string text;                // the label
    int image = -1;                  // index into the bar's image list; -1 for none
    HWND child = nullptr;            // not owned: it lives on when the band goes
    int minChildWidth = 0;
    int minChildHeight = 0;
    int width = 0;                   // cx: the requested width, header included
    HBITMAP background = nullptr;    // tiled behind the band; not owned
    UINT id = 0;
    int childHeight = 0;             // cyChild, cyMaxChild, cyIntegral: variable height
    int maxChildHeight = 0;
    int integral = 0;
    int idealWidth = 0;              // cxIdeal: the child's width when maximized
    LPARAM lParam = 0;
    int headerWidth = -1;            // RBBIM_HEADERSIZE; -1 computes it
    bool placed = false;             // the child has been put at placedRect
    RECT placedRect{};
};

struct Rebar::State {
    HWND hwnd = nullptr;
    HWND notify = nullptr;           // RB_SETPARENT; null sends to the parent
    std::vector<Band> bands;
    RebarArrangement layout;         // the bands as last laid out
    COLORREF bk = CLR_NONE;          // RB_SETBKCOLOR; CLR_NONE (or CLR_DEFAULT) is the button face
    COLORREF text = CLR_NONE;        // RB_SETTEXTCOLOR; CLR_NONE (or CLR_DEFAULT) is the button text
    HFONT font = nullptr;            // WM_SETFONT; null is the desktop UI font
    HIMAGELIST images = nullptr;     // RB_SETBARINFO; borrowed
    HWND tooltips = nullptr;         // RB_SETTOOLTIPS; borrowed
    HPALETTE palette = nullptr;      // RB_SETPALETTE; kept for the caller only
    int reportedHeight = 0;          // the bar height the notify window last heard of
    bool aligning = false;           // resizeToBands() is moving the window
    bool inLayout = false;           // relayout() is running
    bool layoutAgain = false;        // something asked for a layout while one ran
    // The mouse: a press on a band's header, which becomes a drag once the
    // pointer moves far enough.
    int pressed = -1;
    POINT pressPoint{};
    bool mouseDrag = false;
    bool layoutChanged = false;      // the drag moved or sized a band
    // The drag itself (RB_BEGINDRAG .. RB_ENDDRAG).
    int dragBand = -1;
    int anchorX = 0;                 // pointer x when the band's left edge was anchorLeft
    int anchorLeft = 0;
};

}  // namespace win
