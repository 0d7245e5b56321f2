#include "tarn/TarnFlatComboBox.h"

#include "framework/AfxMsgMap.h"
#include "framework/CDC.h"
#include "framework/CGdiObject.h"
#include "controls/CommCtrl.h"
#include "win/WinGdi.h"
#include "win/WindowHost.h"

#include <QComboBox>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionComboBox>

IMPLEMENT_DYNAMIC(CTarnFlatComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CTarnFlatComboBox, CComboBox)
    ON_WM_CREATE()
    ON_WM_NCPAINT()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_CONTROL_REFLECT_EX(CBN_SETFOCUS, OnFocusChanged)
    ON_CONTROL_REFLECT_EX(CBN_KILLFOCUS, OnFocusChanged)
END_MESSAGE_MAP()

namespace {

constexpr char kFlatStyleName[] = "tarn.FlatComboStyle";

// The desktop's style, except for the box itself: the field in the base
// colour with no frame of its own (the window's edge is the border), and
// the drop-down button as a face-coloured strip with a thin separator and
// a plain arrow, darker while the list is being opened.
class FlatComboStyle : public QProxyStyle {
public:
    FlatComboStyle() { setObjectName(kFlatStyleName); }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control != CC_ComboBox) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QPalette& pal = option->palette;
        const bool enabled = option->state & State_Enabled;
        const QRect arrow = subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget);
        const bool pressed = (option->activeSubControls & SC_ComboBoxArrow) && (option->state & State_Sunken);
        painter->save();
        painter->fillRect(option->rect, pal.color(enabled ? QPalette::Base : QPalette::Window));
        painter->fillRect(arrow, pressed ? pal.color(QPalette::Mid) : pal.color(QPalette::Window));
        painter->setPen(pal.color(QPalette::Mid));
        painter->drawLine(arrow.topLeft(), arrow.bottomLeft());
        // A small solid triangle, as the search edit's menu button shows.
        const int half = std::max(2, arrow.width() / 5);
        const QPoint centre = arrow.center() + (pressed ? QPoint(1, 1) : QPoint());
        const int top = centre.y() - half / 2;
        const QColor ink = enabled ? pal.color(QPalette::ButtonText) : pal.color(QPalette::Mid);
        for (int row = 0; row < half; ++row)
            painter->fillRect(QRect(centre.x() - half + row, top + row, 2 * (half - row), 1), ink);
        painter->restore();
    }
};

}  // namespace

CTarnFlatComboBox::CTarnFlatComboBox() = default;

CTarnFlatComboBox::~CTarnFlatComboBox() = default;

void CTarnFlatComboBox::PreSubclassWindow()
{
    CComboBox::PreSubclassWindow();
    makeFlat();
}

int CTarnFlatComboBox::OnCreate(LPCREATESTRUCT cs)
{
    if (CComboBox::OnCreate(cs) == -1)
        return -1;
    makeFlat();
    return 0;
}

// The one-pixel static edge replaces any other border; the box keeps the
// width it had, and the field its height.
void CTarnFlatComboBox::makeFlat()
{
    ModifyStyle(WS_BORDER, 0);
    ModifyStyleEx(WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME, WS_EX_STATICEDGE,
                  SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The style belongs to the box's widget and goes with it.
    QWidget* host = win::hostWidget(m_hWnd);
    for (QComboBox* box : host ? host->findChildren<QComboBox*>() : QList<QComboBox*>()) {
        if (box->style()->objectName() == kFlatStyleName)
            continue;
        auto* style = new FlatComboStyle;
        style->setParent(box);
        box->setStyle(style);
    }
}

void CTarnFlatComboBox::OnNcPaint()
{
    CWindowDC dc(this);
    CRect rect;
    GetWindowRect(&rect);
    rect.OffsetRect(-rect.left, -rect.top);
    if (IsRaised() && IsWindowEnabled())
        ::DrawEdge(dc.m_hDC, &rect, BDR_RAISEDINNER, BF_RECT);
    else
        dc.FrameRect(&rect, CBrush::FromHandle(::GetSysColorBrush(COLOR_3DSHADOW)));
}

void CTarnFlatComboBox::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_hot) {
        TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        _TrackMouseEvent(&request);
        setLook(true, m_focused);
    }
    CComboBox::OnMouseMove(flags, point);
}

LRESULT CTarnFlatComboBox::OnMouseLeave(WPARAM, LPARAM)
{
    setLook(false, m_focused);
    return 0;
}

// Reflected CBN_SETFOCUS / CBN_KILLFOCUS: the look follows, and the
// parent hears of them as well.
BOOL CTarnFlatComboBox::OnFocusChanged()
{
    setLook(m_hot, focusInside());
    return FALSE;
}

bool CTarnFlatComboBox::focusInside() const
{
    HWND focus = ::GetFocus();
    return focus == m_hWnd || ::IsChild(m_hWnd, focus);
}

void CTarnFlatComboBox::setLook(bool hot, bool focused)
{
    if (hot == m_hot && focused == m_focused)
        return;
    m_hot = hot;
    m_focused = focused;
    RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}
