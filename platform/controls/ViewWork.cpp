/*
 * Picks out the Qt event types at which an item view may read its model, so that pending changes
 * go in first. An unlisted type answers false, so a further event that needs the flush must get
 * its own case.
 */
#include "controls/ViewWork.h"

namespace win {

bool isViewWork(QEvent::Type type)
{
    switch (type) {
    case QEvent::Paint:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Polish:
    case QEvent::LayoutRequest:
    case QEvent::UpdateRequest:
    case QEvent::Timer:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::FocusIn:
    case QEvent::ToolTip:
        return true;
    default:
        return false;
    }
}

}  // namespace win
