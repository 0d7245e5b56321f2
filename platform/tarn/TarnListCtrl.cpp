#include "tarn/TarnListCtrl.h"

#include "framework/AfxMsgMap.h"
#include "win/WindowHost.h"

#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionHeader>

IMPLEMENT_DYNAMIC(CTarnListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CTarnListCtrl, CListCtrl)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

constexpr char kFlatStyleName[] = "tarn.FlatHeaderStyle";

// The desktop's style, except for header sections: the face colour, a
// one-pixel separator at the right end and along the bottom, and a
// darker face inside a one-pixel frame while pressed.
class FlatHeaderStyle : public QProxyStyle {
public:
    FlatHeaderStyle() { setObjectName(kFlatStyleName); }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element != CE_HeaderSection) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const QRect r = option->rect;
        const QPalette& pal = option->palette;
        const bool pressed = option->state & State_Sunken;
        painter->save();
        painter->fillRect(r, pressed ? pal.color(QPalette::Mid) : pal.color(QPalette::Button));
        painter->setPen(pal.color(QPalette::Dark));
        if (pressed) {
            painter->drawRect(r.adjusted(0, 0, -1, -1));
        } else {
            painter->drawLine(r.topRight() + QPoint(0, 2), r.bottomRight() - QPoint(0, 2));
            painter->drawLine(r.bottomLeft(), r.bottomRight());
        }
        painter->restore();
    }
};

// The list's header widgets: the control keeps its header among the
// widgets under the window's host.
QList<QHeaderView*> headersOf(HWND hwnd)
{
    QWidget* host = win::hostWidget(hwnd);
    return host ? host->findChildren<QHeaderView*>() : QList<QHeaderView*>();
}

}  // namespace

CTarnListCtrl::CTarnListCtrl() = default;

CTarnListCtrl::~CTarnListCtrl() = default;

void CTarnListCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    flattenHeader();
}

int CTarnListCtrl::OnCreate(LPCREATESTRUCT cs)
{
    if (CListCtrl::OnCreate(cs) == -1)
        return -1;
    flattenHeader();
    return 0;
}

// The style belongs to the header widget and goes with it.
void CTarnListCtrl::flattenHeader()
{
    for (QHeaderView* header : headersOf(m_hWnd)) {
        if (header->style()->objectName() == kFlatStyleName)
            continue;
        auto* style = new FlatHeaderStyle;
        style->setParent(header);
        header->setStyle(style);
    }
}

BOOL CTarnListCtrl::IsHeaderFlat() const
{
    const QList<QHeaderView*> headers = headersOf(m_hWnd);
    if (headers.isEmpty())
        return FALSE;
    for (QHeaderView* header : headers)
        if (header->style()->objectName() != kFlatStyleName)
            return FALSE;
    return TRUE;
}
