#include "win/FlatComboBoxes.h"

#include "win/WindowHost.h"

#include <QComboBox>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace win {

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

void flattenComboBoxes(HWND hwnd)
{
    QWidget* host = hostWidget(hwnd);
    for (QComboBox* box : host ? host->findChildren<QComboBox*>() : QList<QComboBox*>()) {
        if (box->style()->objectName() == kFlatStyleName)
            continue;
        auto* style = new FlatComboStyle;
        style->setParent(box);
        box->setStyle(style);
    }
}

}  // namespace win
