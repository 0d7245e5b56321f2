/*
 * Paints header sections flat by giving each header under a window's host its own proxy style. The
 * style's object name is the mark that ties the two functions together: flattenHeaders skips a
 * header that already carries it, so it can be called again after new headers appear, and
 * headersAreFlat looks for the same mark.
 */
#include "win/FlatHeaders.h"

#include "win/WindowHost.h"

#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionHeader>

namespace win {

namespace {

constexpr char kFlatStyleName[] = "tarn.FlatHeaderStyle";

class FlatHeaderStyle : public QProxyStyle {
public:
    FlatHeaderStyle() { setObjectName(kFlatStyleName); }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // The label and the sort arrow are separate elements, so they still reach the desktop's
        // style.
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
            // A one-pixel outline reaches one pixel beyond the width and height given, so a 100 by
            // 20 section passes 99 by 19 to stay inside itself.
            painter->drawRect(r.adjusted(0, 0, -1, -1));
        } else {
            painter->drawLine(r.topRight() + QPoint(0, 2), r.bottomRight() - QPoint(0, 2));
            painter->drawLine(r.bottomLeft(), r.bottomRight());
        }
        painter->restore();
    }
};

// The window's header widgets: a view keeps its header among the widgets
// under the window's host.
QList<QHeaderView*> headersOf(HWND hwnd)
{
    QWidget* host = hostWidget(hwnd);
    return host ? host->findChildren<QHeaderView*>() : QList<QHeaderView*>();
}

}  // namespace

void flattenHeaders(HWND hwnd)
{
    for (QHeaderView* header : headersOf(hwnd)) {
        if (header->style()->objectName() == kFlatStyleName)
            continue;
        auto* style = new FlatHeaderStyle;
        // setStyle takes no ownership; the parent is what frees the style.
        style->setParent(header);
        header->setStyle(style);
    }
}

bool headersAreFlat(HWND hwnd)
{
    const QList<QHeaderView*> headers = headersOf(hwnd);
    if (headers.isEmpty())
        return false;
    for (QHeaderView* header : headers)
        if (header->style()->objectName() != kFlatStyleName)
            return false;
    return true;
}

}  // namespace win
