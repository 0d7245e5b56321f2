// Painting: a window's paint event runs WM_NCPAINT and WM_PAINT with the
// widget's painter; BeginPaint and GetDC hand out device contexts on it.
#pragma once

#include "win/WinTypes.h"

class QPainter;
class QPoint;
class QRect;

namespace win {

struct Window;

void paintWindow(Window& window, QPainter& painter, const QRect& updateRect);

// Draws the borders the style asks for (WS_BORDER, WS_EX_CLIENTEDGE,
// WS_EX_STATICEDGE, WS_EX_DLGMODALFRAME, WS_DLGFRAME, WS_THICKFRAME) into
// the non-client area; default processing of WM_NCPAINT.
void paintStandardFrame(HWND hwnd);

// The border widths of a child window's style on each side, for
// WM_NCCALCSIZE's default processing.
int standardFrameWidth(DWORD style, DWORD exStyle, bool child);

// The colour the window shows at a point of its host widget, drawn afresh
// for the asking; CLR_INVALID outside the widget or while any window
// paints (drawing it again then would paint within a paint).
COLORREF windowPixel(HWND hwnd, QPoint at);

}  // namespace win
