// The item delegate of the list and tree views' custom draw: before an item
// is painted the control's owner may skip the default drawing or change the
// item's colours and font (they win over what the model gives), and it is
// told once the item has been drawn.
#pragma once

#include "win/WinTypes.h"

#include <QFont>
#include <QStyledItemDelegate>

#include <optional>

namespace win {

class CustomDrawDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Puts the owner's text and background colours (CLR_DEFAULT and
    // CLR_NONE keep the item's own) and font on an item's look.
    static void applyOwnerLook(QStyleOptionViewItem& look, COLORREF text, COLORREF back,
                               const std::optional<QFont>& font);

protected:
    // Whether the control asks its owner at all; without, items paint as Qt's.
    virtual bool drawsCustom() const = 0;
    // Before the item: false skips the default drawing. look carries the
    // item's colours and font, to be changed.
    virtual bool beforeItem(QPainter* painter, QStyleOptionViewItem& look, const QModelIndex& index) const = 0;
    virtual void afterItem(QPainter* painter, const QRect& rect, const QModelIndex& index) const = 0;

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    mutable const QStyleOptionViewItem* m_look = nullptr;  // the owner's look while an item paints
};

}  // namespace win
