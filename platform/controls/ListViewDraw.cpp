// Custom draw of the list view in every mode: NM_CUSTOMDRAW before and
// after the items, and, when the owner asks for them, before and after
// each item and, in the report view, each cell. The owner draws on an HDC
// over the view's own painter, in the window's client coordinates.
#include "controls/ListView.h"

#include "controls/CustomDraw.h"
#include "controls/CustomDrawDelegate.h"
#include "controls/ListViewPanel.h"
#include "controls/ListViewState.h"
#include "win/DeviceContext.h"
#include "win/GdiObjects.h"
#include "win/Win32.h"

#include <QPainter>
#include <QStyleOptionViewItem>

namespace win {

void ListView::connectCustomDraw()
{
    ListViewPanel* panel = m->panel;
    panel->onPaintView = [this](QPainter* painter, bool after) { customDrawView(painter, after); };
    panel->onPaintCell = [this](QPainter* painter, QStyleOptionViewItem& option, int row, int column) {
        return customDrawCell(painter, option, row, column);
    };
    panel->onCellPainted = [this](QPainter* painter, const QRect& rect, int row, int column) {
        customDrawCellDone(painter, rect, row, column);
    };
}

// One NM_CUSTOMDRAW on a DC over painter; rect in viewport coordinates.
LRESULT ListView::sendCustomDraw(QPainter* painter, NMLVCUSTOMDRAW& cd, const QRect& rect)
{
    const QPoint offset = m->panel ? m->panel->viewportOffset() : QPoint();
    return sendCustomDrawOver(
        painter, cd.nmcd, rect, offset, [&] { return notify(cd.nmcd.hdr, NM_CUSTOMDRAW); }, [this] { return alive(); },
        m->drawFont);
}

void ListView::customDrawView(QPainter* painter, bool after)
{
    if (after && !(m->drawStages & CDRF_NOTIFYPOSTPAINT))
        return;
    NMLVCUSTOMDRAW cd{};
    cd.nmcd.dwDrawStage = after ? CDDS_POSTPAINT : CDDS_PREPAINT;
    const LRESULT answer = sendCustomDraw(painter, cd, paintedArea(painter));
    if (!after)
        m->drawStages = alive() ? answer : CDRF_DODEFAULT;
}

// Before a cell: the item's pre-paint comes with its first cell, a cell's
// own with CDDS_SUBITEM when the item's answer asked for it.
bool ListView::customDrawCell(QPainter* painter, QStyleOptionViewItem& option, int row, int column)
{
    if (!(m->drawStages & CDRF_NOTIFYITEMDRAW) || !m->store.item(row))
        return true;
    const bool first = column == 0;
    if (!first && !(m->itemAnswer & CDRF_NOTIFYSUBITEMDRAW)) {
        // The item's colours and font hold for its other cells.
        CustomDrawDelegate::applyOwnerLook(option, m->itemText, m->itemBack, m->drawFont);
        return !(m->itemAnswer & CDRF_SKIPDEFAULT);
    }
    const ListItem& item = *m->store.item(row);
    NMLVCUSTOMDRAW cd{};
    cd.nmcd.dwDrawStage = first ? CDDS_ITEMPREPAINT : (CDDS_ITEMPREPAINT | CDDS_SUBITEM);
    cd.nmcd.dwItemSpec = DWORD_PTR(row);
    cd.nmcd.lItemlParam = item.param;
    cd.nmcd.uItemState = ((item.state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((item.state & LVIS_FOCUSED) ? CDIS_FOCUS : 0);
    cd.iSubItem = column;
    cd.clrText = CLR_DEFAULT;
    cd.clrTextBk = CLR_DEFAULT;
    m->drawFont.reset();
    const LRESULT answer = sendCustomDraw(painter, cd, option.rect);
    if (!alive())
        return false;
    if (first) {
        m->itemAnswer = answer;
        m->itemText = cd.clrText;
        m->itemBack = cd.clrTextBk;
    }
    if (answer & CDRF_SKIPDEFAULT)
        return false;
    CustomDrawDelegate::applyOwnerLook(option, cd.clrText, cd.clrTextBk, m->drawFont);
    return true;
}

// After an item's last cell: its post-paint, when asked for.
void ListView::customDrawCellDone(QPainter* painter, const QRect& rect, int row, int column)
{
    if (!(m->drawStages & CDRF_NOTIFYITEMDRAW) || !(m->itemAnswer & CDRF_NOTIFYPOSTPAINT))
        return;
    // An icon view's item is its one cell; a report row ends with its last.
    const bool report = (m->style & LVS_TYPEMASK) == LVS_REPORT;
    if (report && column != m->store.columnCount() - 1 && m->store.columnCount() > 0)
        return;
    NMLVCUSTOMDRAW cd{};
    cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
    cd.nmcd.dwItemSpec = DWORD_PTR(row);
    if (const ListItem* item = m->store.item(row))
        cd.nmcd.lItemlParam = item->param;
    sendCustomDraw(painter, cd, rect);
}

}  // namespace win
