/*
 * Puts a control's font on a Qt view directly, but only works out the palette for its colours.
 */
#include "controls/ItemViewLooks.h"

#include "win/GdiObjects.h"
#include "win/ImageList.h"

#include <QPalette>
#include <QWidget>

namespace win {
namespace {

bool isControlColour(COLORREF color) { return color != CLR_DEFAULT && color != CLR_NONE; }

}  // namespace

void setViewFont(QWidget* view, HFONT font, bool redraw)
{
    view->setFont(qFont(font));
    if (redraw)
        view->update();
}

QPalette viewPalette(const QWidget* view, COLORREF background, COLORREF text)
{
    // This is a copy: the view keeps its old colours until the caller sets the returned palette on
    // it.
    QPalette palette = view->palette();
    if (isControlColour(background))
        palette.setColor(QPalette::Base, qColor(background));
    if (isControlColour(text))
        palette.setColor(QPalette::Text, qColor(text));
    return palette;
}

}  // namespace win
