#include "tarn/TarnFlatButton.h"

#include "framework/AfxMsgMap.h"
#include "controls/CommCtrl.h"
#include "win/DeviceContext.h"
#include "win/GdiObjects.h"
#include "win/Icon.h"
#include "win/WinGdi.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

IMPLEMENT_DYNAMIC(CTarnFlatButton, CButton)

BEGIN_MESSAGE_MAP(CTarnFlatButton, CButton)
    ON_WM_DRAWITEM_REFLECT()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_LBUTTONDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

CTarnFlatButton::CTarnFlatButton() = default;

CTarnFlatButton::~CTarnFlatButton() = default;

BOOL CTarnFlatButton::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style = (cs.style & ~DWORD(BS_TYPEMASK)) | BS_OWNERDRAW;
    return CButton::PreCreateWindow(cs);
}

void CTarnFlatButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // A button from a template is made owner-drawn here.
    if ((GetStyle() & BS_TYPEMASK) != BS_OWNERDRAW)
        ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

HICON CTarnFlatButton::SetIcon(HICON icon, CSize size)
{
    HICON previous = m_icon;
    if (icon == m_icon && size == m_iconSize)
        return previous;
    m_icon = icon;
    m_iconSize = size;
    if (m_hWnd)
        Invalidate();
    return previous;
}

void CTarnFlatButton::setHot(bool hot)
{
    if (m_hot == hot)
        return;
    m_hot = hot;
    Invalidate(FALSE);
}

void CTarnFlatButton::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_hot && IsWindowEnabled()) {
        TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        _TrackMouseEvent(&request);
        setHot(true);
    }
    CButton::OnMouseMove(flags, point);
}

LRESULT CTarnFlatButton::OnMouseLeave(WPARAM, LPARAM)
{
    setHot(false);
    return 0;
}

void CTarnFlatButton::OnLButtonDown(UINT flags, CPoint point)
{
    m_mouseFocus = true;
    CButton::OnLButtonDown(flags, point);
}

void CTarnFlatButton::OnKillFocus(CWnd* newWnd)
{
    m_mouseFocus = false;
    CButton::OnKillFocus(newWnd);
}

void CTarnFlatButton::OnEnable(BOOL enable)
{
    if (!enable)
        setHot(false);
    CButton::OnEnable(enable);
}

namespace {

// Icons drawn in black for a light face vanish on a dark one (a dark or
// high-contrast palette): their dark pixels take the face's text colour.
QImage legibleOnDarkFace(QImage image, const QColor& text)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 0 && c.lightness() < 48)
                image.setPixelColor(x, y, QColor(text.red(), text.green(), text.blue(), c.alpha()));
        }
    return image;
}

bool darkFace() { return win::qColor(::GetSysColor(COLOR_BTNFACE)).lightness() < 128; }

}  // namespace

void CTarnFlatButton::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    HDC dc = drawItem->hDC;
    RECT rect = drawItem->rcItem;
    HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
    ::FillRect(dc, &rect, face);
    drawFrame(dc, rect, drawItem->itemState);
    drawIcon(dc, rect, drawItem->itemState);
    if ((drawItem->itemState & ODS_FOCUS) && !m_mouseFocus) {
        RECT focus = rect;
        ::InflateRect(&focus, -3, -3);
        ::DrawFocusRect(dc, &focus);
    }
}

// Sunken while pressed, raised while hot, nothing at rest.
void CTarnFlatButton::drawFrame(HDC dc, RECT rect, UINT state) const
{
    if (state & ODS_DISABLED)
        return;
    if (state & ODS_SELECTED)
        ::DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
    else if (m_hot)
        ::DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
}

// Centred; one pixel down and right while pressed; the style's disabled
// rendering of the icon when the button is disabled.
void CTarnFlatButton::drawIcon(HDC dc, const RECT& rect, UINT state) const
{
    if (!m_icon)
        return;
    const int cx = m_iconSize.cx > 0 ? m_iconSize.cx : ::GetSystemMetrics(SM_CXSMICON);
    const int cy = m_iconSize.cy > 0 ? m_iconSize.cy : ::GetSystemMetrics(SM_CYSMICON);
    int x = rect.left + (rect.right - rect.left - cx) / 2;
    int y = rect.top + (rect.bottom - rect.top - cy) / 2;
    if (state & ODS_SELECTED) {
        ++x;
        ++y;
    }
    if (!(state & ODS_DISABLED)) {
        QPainter* painter = darkFace() ? win::painterOf(dc) : nullptr;
        if (!painter) {
            ::DrawIconEx(dc, x, y, m_icon, cx, cy, 0, nullptr, DI_NORMAL);
            return;
        }
        const QImage image = win::iconImage(m_icon, QSize(cx, cy));
        painter->drawImage(QRect(x, y, cx, cy), legibleOnDarkFace(image, win::qColor(::GetSysColor(COLOR_BTNTEXT))));
        return;
    }
    if (QPainter* painter = win::painterOf(dc)) {
        const QPixmap grey = win::qIcon(m_icon).pixmap(QSize(cx, cy), QIcon::Disabled);
        painter->drawPixmap(QRect(x, y, cx, cy), grey);
    }
}
