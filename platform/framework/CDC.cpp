/*
 * Wraps device contexts in objects and keeps a map from each HDC to its wrapper. Attach enters an
 * object in the map, Detach takes it out, and FromHandle looks it up. A plain CDC owns its handle
 * and deletes it when destroyed. The paint, client and window variants get their DC in the
 * constructor and give it back in the destructor, leaving the base nothing to delete.
 */
#include "framework/CDC.h"

#include "framework/CHandleMap.h"
#include "framework/CWnd.h"

IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace {

using DCMap = CHandleMap<CDC, HDC, &CDC::m_hDC>;

DCMap& dcMap()
{
    static DCMap map;
    return map;
}

}  // namespace

CDC* afxDCFromHandle(HDC dc) { return CDC::FromHandle(dc); }

CDC::~CDC()
{
    if (m_hDC)
        DeleteDC();
}

CDC* CDC::FromHandle(HDC dc) { return dcMap().fromHandle(dc); }

void CDC::DeleteTempMap() { dcMap().deleteTemporaries(); }

BOOL CDC::Attach(HDC dc)
{
    if (!dc)
        return FALSE;
    // A handle already held is overwritten, not deleted, so detach it before attaching another.
    m_hDC = dc;
    dcMap().setPermanent(dc, this);
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    // The entry is removed only if it is this object's; another wrapper attached later to the same
    // handle keeps its own.
    if (dc && dcMap().lookupPermanent(dc) == this)
        dcMap().removeHandle(dc);
    m_hDC = nullptr;
    return dc;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // Detach runs first, so the map holds no entry for a handle value the system may hand out
    // again.
    return ::DeleteDC(Detach());
}

// Returns the object that was selected before. Callers select it back before deleting their own,
// since a GDI object should not be deleted while it is selected in a DC.
CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object ? object->m_hObject : nullptr));
}

CFont* CDC::SelectObject(CFont* font)
{
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr)));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr)));
}

CPen* CDC::SelectObject(CPen* pen)
{
    return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr)));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr)));
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    // Zeroed first, so the result is defined even when the call fails.
    POINT previous{};
    ::SetViewportOrgEx(m_hDC, x, y, &previous);
    return previous;
}

CPoint CDC::GetViewportOrg() const
{
    POINT origin{};
    ::GetViewportOrgEx(m_hDC, &origin);
    return origin;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT previous{};
    ::SetWindowOrgEx(m_hDC, x, y, &previous);
    return previous;
}

CPoint CDC::GetWindowOrg() const
{
    POINT origin{};
    ::GetWindowOrgEx(m_hDC, &origin);
    return origin;
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    SIZE previous{};
    ::SetWindowExtEx(m_hDC, cx, cy, &previous);
    return previous;
}

CSize CDC::GetWindowExt() const
{
    SIZE extent{};
    ::GetWindowExtEx(m_hDC, &extent);
    return extent;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    SIZE previous{};
    ::SetViewportExtEx(m_hDC, cx, cy, &previous);
    return previous;
}

CSize CDC::GetViewportExt() const
{
    SIZE extent{};
    ::GetViewportExtEx(m_hDC, &extent);
    return extent;
}

// A RECT is laid out as two POINTs, left-top and right-bottom, hence the count of 2. If the
// mapping flips an axis, top can end up greater than bottom.
void CDC::DPtoLP(LPRECT rect) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }

void CDC::LPtoDP(LPRECT rect) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }

int CDC::StartDoc(LPCTSTR documentName)
{
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = documentName;
    return StartDoc(&info);
}

CSize CDC::GetTextExtent(LPCTSTR text, int length) const
{
    SIZE size{};
    ::GetTextExtentPoint32(m_hDC, text, length, &size);
    return size;
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    // ETO_OPAQUE fills the rectangle with the background colour while the empty string draws no
    // glyphs, so no brush is needed. The old colour is put back for later text.
    const COLORREF old = ::SetBkColor(m_hDC, color);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rect, "", 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    CRect rect(x, y, x + cx, y + cy);
    // Draw3dRect passes negative sizes: x = 10 with cx = -1 gives 10 to 9, which becomes the
    // column from 9 to 10.
    rect.NormalizeRect();
    FillSolidRect(&rect, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    // For a 10 by 5 box at 0,0 the top line covers x 0 to 8 and the left line y 0 to 3. The right
    // column x = 9 and the bottom row y = 4 run full length, so the top-right and bottom-left
    // corners take the bottomRight colour.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT previous{};
    ::MoveToEx(m_hDC, x, y, &previous);
    return previous;
}

// A DC the window system hands out is released, not deleted: the
// wrappers detach before the base destructor runs.
CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd) { Attach(::BeginPaint(m_hWnd, &m_ps)); }

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    // Clears the handle that EndPaint has just ended, so ~CDC does not call DeleteDC on it.
    Detach();
}

// A null window gives the DC of the whole screen.
CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }

// Detach returns the handle as it clears m_hDC, so one expression both releases the DC and keeps
// ~CDC from deleting it.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
