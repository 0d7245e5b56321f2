/*
 * Draws view items with an owner's say before and after each one. paint() fills a style option,
 * lets beforeItem() change it or end the drawing, and hands it through m_look to
 * initStyleOption(), which the base paint calls.
 */
#include "controls/CustomDrawDelegate.h"

#include "win/GdiObjects.h"
#include "win/ImageList.h"

namespace win {

void CustomDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!drawsCustom()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem look = option;
    QStyledItemDelegate::initStyleOption(&look, index);
    if (!beforeItem(painter, look, index))
        return;
    m_look = &look;
    // The base class builds its own option afresh from the index, so changes made to look reach it
    // only through m_look.
    QStyledItemDelegate::paint(painter, option, index);
    // look is a local, so the pointer must not outlast this call.
    m_look = nullptr;
    afterItem(painter, option.rect, index);
}

void CustomDrawDelegate::applyOwnerLook(QStyleOptionViewItem& look, COLORREF text, COLORREF back,
                                        const std::optional<QFont>& font)
{
    // CLR_DEFAULT and CLR_NONE keep the colour already in the look.
    if (text != CLR_DEFAULT && text != CLR_NONE) {
        look.palette.setColor(QPalette::Text, qColor(text));
        look.palette.setColor(QPalette::WindowText, qColor(text));
    }
    if (back != CLR_DEFAULT && back != CLR_NONE)
        look.backgroundBrush = QBrush(qColor(back));
    if (font)
        look.font = *font;
}

void CustomDrawDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!m_look)
        return;
    option->palette = m_look->palette;
    option->backgroundBrush = m_look->backgroundBrush;
    option->font = m_look->font;
}

}  // namespace win
