// Custom draw of the tree view: NM_CUSTOMDRAW before and after the items,
// and, when the owner asks for them, before and after each item. The
// owner draws on an HDC over the view's own painter, in the window's
// client coordinates.
#include "controls/TreeView.h"

#include "controls/CustomDraw.h"
#include "controls/CustomDrawDelegate.h"
#include "controls/TreeViewModel.h"
#include "controls/TreeViewState.h"
#include "win/DeviceContext.h"
#include "win/GdiObjects.h"
#include "win/Win32.h"

#include <QPainter>
#include <QPalette>
#include <QStyleOptionViewItem>

namespace win {

// The two callbacks let the shared helper send NM_CUSTOMDRAW and ask whether the control outlived
// it. The font travels through m->drawFont, which customDrawItem empties before the call and reads
// after it.
LRESULT TreeView::sendCustomDraw(QPainter* painter, NMTVCUSTOMDRAW& cd, const QRect& rect)
{
    return sendCustomDrawOver(
        painter, cd.nmcd, rect, QPoint(0, 0), [&] { return notify(cd.nmcd.hdr, NM_CUSTOMDRAW); },
        [this] { return alive(); }, m->drawFont);
}

// The answer to the pre-paint call is kept in m->drawStages and steers the rest of the paint:
// customDrawItem sends nothing without CDRF_NOTIFYITEMDRAW, and the closing call here nothing
// without CDRF_NOTIFYPOSTPAINT.
void TreeView::customDrawView(QPainter* painter, bool after)
{
    if (after && !(m->drawStages & CDRF_NOTIFYPOSTPAINT))
        return;
    NMTVCUSTOMDRAW cd{};
    cd.nmcd.dwDrawStage = after ? CDDS_POSTPAINT : CDDS_PREPAINT;
    const LRESULT answer = sendCustomDraw(painter, cd, paintedArea(painter));
    if (!after)
        m->drawStages = alive() ? answer : CDRF_DODEFAULT;
}

// False tells the caller not to draw the item, because the owner answered CDRF_SKIPDEFAULT or the
// control died during the call.
bool TreeView::customDrawItem(QPainter* painter, QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Cleared before any early return, so customDrawItemDone cannot act on the answer given for
    // the item before.
    m->itemAnswer = CDRF_DODEFAULT;
    const TreeNode* node = m->model->nodeAt(index);
    // A drop target is highlighted whether or not the tree has the focus.
    if (node && node == m->dropTarget) {
        QPalette& palette = option.palette;
        palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         palette.color(QPalette::Active, QPalette::HighlightedText));
    }
    if (!(m->drawStages & CDRF_NOTIFYITEMDRAW) || !node)
        return true;
    NMTVCUSTOMDRAW cd{};
    cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    cd.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(node->handle);
    cd.nmcd.lItemlParam = node->param;
    cd.nmcd.uItemState = (node == m->caret ? CDIS_SELECTED : 0);
    cd.clrText = CLR_DEFAULT;
    cd.clrTextBk = CLR_DEFAULT;
    // Counts the ancestors below the hidden root, the one node without a parent: 0 for a top-level
    // item, 1 for its child.
    for (const TreeNode* p = node->parent; p && p->parent; p = p->parent)
        ++cd.iLevel;
    m->drawFont.reset();
    const LRESULT answer = sendCustomDraw(painter, cd, option.rect);
    if (!alive())
        return false;
    // Stored before the skip test, so a skipped item keeps its request for CDRF_NOTIFYPOSTPAINT.
    m->itemAnswer = answer;
    if (answer & CDRF_SKIPDEFAULT)
        return false;
    CustomDrawDelegate::applyOwnerLook(option, cd.clrText, cd.clrTextBk, m->drawFont);
    return true;
}

void TreeView::customDrawItemDone(QPainter* painter, const QRect& rect, const QModelIndex& index)
{
    if (!(m->itemAnswer & CDRF_NOTIFYPOSTPAINT))
        return;
    const TreeNode* node = m->model->nodeAt(index);
    if (!node)
        return;
    NMTVCUSTOMDRAW cd{};
    cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
    cd.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(node->handle);
    cd.nmcd.lItemlParam = node->param;
    sendCustomDraw(painter, cd, rect);
}

}  // namespace win
