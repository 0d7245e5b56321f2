// Cursors: the standard cursor ids map to Qt's cursor shapes. A cursor
// handle is the shape's number in an even value, so it never collides with
// the odd handles of the icon table.
#include "win/InputFilter.h"
#include "win/Win32.h"
#include "win/WindowHost.h"

#include <QCursor>
#include <QWidget>

namespace win {
namespace {

// Turns standard cursor ids into handles that encode a Qt cursor shape, and applies them to a
// widget. LoadCursor encodes through cursorHandle and SetCursor decodes through cursorShape, so
// the two must stay exact inverses. Nothing is allocated, so a handle needs no release.
HCURSOR cursorHandle(Qt::CursorShape shape) { return reinterpret_cast<HCURSOR>(std::uintptr_t(0x10000 + 2 * int(shape))); }

// Rejects null, odd values and numbers beyond Qt's last shape, leaving shape untouched. Shape 4
// travels as 0x10008.
bool cursorShape(HCURSOR cursor, Qt::CursorShape& shape)
{
    auto value = reinterpret_cast<std::uintptr_t>(cursor);
    if (value < 0x10000 || (value & 1) || value > 0x10000 + 2 * int(Qt::LastCursor))
        return false;
    shape = Qt::CursorShape((value - 0x10000) / 2);
    return true;
}

HCURSOR g_current = nullptr;

}  // namespace
}  // namespace win

HCURSOR LoadCursor(HINSTANCE, LPCSTR name)
{
    if (!IS_INTRESOURCE(name))
        return nullptr;
    switch (reinterpret_cast<UINT_PTR>(name)) {
    case IDC_ARROW_ID: return win::cursorHandle(Qt::ArrowCursor);
    case IDC_IBEAM_ID: return win::cursorHandle(Qt::IBeamCursor);
    case IDC_WAIT_ID: return win::cursorHandle(Qt::WaitCursor);
    case IDC_CROSS_ID: return win::cursorHandle(Qt::CrossCursor);
    case IDC_SIZEWE_ID: return win::cursorHandle(Qt::SizeHorCursor);
    case IDC_SIZENS_ID: return win::cursorHandle(Qt::SizeVerCursor);
    case IDC_SIZEALL_ID: return win::cursorHandle(Qt::SizeAllCursor);
    case IDC_HAND_ID: return win::cursorHandle(Qt::PointingHandCursor);
    default: return nullptr;
    }
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR previous = std::exchange(win::g_current, cursor);
    Qt::CursorShape shape = Qt::ArrowCursor;
    // An unknown handle is still recorded as current, but the widget keeps its cursor.
    if (cursor && !win::cursorShape(cursor, shape))
        return previous;
    if (HWND hwnd = win::InputFilter::mouseWindow()) {
        // A null cursor hides the pointer by way of BlankCursor. Comparing shapes first avoids
        // setting the same cursor again.
        QWidget* widget = win::nativeWidget(hwnd) ? win::nativeWidget(hwnd) : win::hostWidget(hwnd);
        if (widget && widget->cursor().shape() != (cursor ? shape : Qt::BlankCursor))
            widget->setCursor(cursor ? shape : Qt::BlankCursor);
    }
    return previous;
}
