// The looks the list and tree views take from their control: the font of
// WM_SETFONT and the background and text colours of their SETBKCOLOR and
// SETTEXTCOLOR messages, put on the Qt view the same way for both.
#pragma once

#include "win/WinTypes.h"

class QPalette;
class QWidget;

namespace win {

// Gives the view the font (null is the default font); repaints when asked.
void setViewFont(QWidget* view, HFONT font, bool redraw);

// The view's palette with the control's colours as base and text;
// CLR_DEFAULT and CLR_NONE keep the palette's own.
QPalette viewPalette(const QWidget* view, COLORREF background, COLORREF text);

}  // namespace win
