// Rectangles between the classic RECT (right and bottom outside it) and
// QRect (right and bottom inside it).
#pragma once

#include "win/WinTypes.h"

#include <QRect>

namespace win {

inline QRect toQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
inline RECT toRect(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace win
