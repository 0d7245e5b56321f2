// The pictures of the tree-view control: each item shows its state image
// (TVSIL_STATE, by the state's INDEXTOSTATEIMAGEMASK bits), then its normal
// or selected image with the overlay of its INDEXTOOVERLAYMASK bits on top.
// Both lists are borrowed; with TVS_CHECKBOXES the tree makes a state list
// of its own (blank, unchecked, checked), which it leaves to the caller to
// destroy, as the classic control does.
#include "controls/TreeView.h"

#include "controls/TreeViewState.h"
#include "win/Icon.h"
#include "win/ImageList.h"
#include "win/Win32.h"

#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace win {
namespace {

constexpr int kCheckBoxSize = 16;

int stateImageIndex(UINT state) { return int((state & TVIS_STATEIMAGEMASK) >> 12); }
int overlayIndex(UINT state) { return int((state & TVIS_OVERLAYMASK) >> 8); }

HIMAGELIST liveList(HIMAGELIST list) { return list && isImageList(list) ? list : nullptr; }

}  // namespace

HIMAGELIST TreeView::setImageList(int kind, HIMAGELIST list)
{
    if (kind != TVSIL_NORMAL && kind != TVSIL_STATE)
        return nullptr;
    HIMAGELIST previous = std::exchange(m->images[kind], list);
    if (previous != list) {
        (kind == TVSIL_NORMAL ? m->pixmaps : m->statePixmaps).clear();
        fitIconSize();
        m->model->allItemsChanged();
    }
    return previous;
}

HIMAGELIST TreeView::imageList(int kind) const
{
    return kind == TVSIL_NORMAL || kind == TVSIL_STATE ? m->images[kind] : nullptr;
}

// The view's icon size is the room for both pictures side by side.
void TreeView::fitIconSize()
{
    HIMAGELIST normal = liveList(m->images[TVSIL_NORMAL]);
    HIMAGELIST states = liveList(m->images[TVSIL_STATE]);
    if (!m->view || (!normal && !states))
        return;
    QSize a = normal ? imageListIconSize(normal) : QSize(0, 0);
    QSize b = states ? imageListIconSize(states) : QSize(0, 0);
    m->view->setIconSize(QSize(a.width() + b.width(), std::max(a.height(), b.height())));
}

QSize TreeView::decorationSize() const
{
    if (!m->view || (!liveList(m->images[TVSIL_NORMAL]) && !liveList(m->images[TVSIL_STATE])))
        return QSize(0, 0);
    return m->view->iconSize();
}

int TreeView::stateImageWidth() const
{
    HIMAGELIST states = liveList(m->images[TVSIL_STATE]);
    return states ? imageListIconSize(states).width() : 0;
}

QVariant TreeView::decoration(const TreeNode* node) const
{
    HIMAGELIST list = liveList(m->images[TVSIL_NORMAL]);
    HIMAGELIST states = liveList(m->images[TVSIL_STATE]);
    int image = list ? shownImage(node, (node->state & TVIS_SELECTED) != 0) : -1;
    int overlay = list ? imageListOverlayImage(list, overlayIndex(node->state)) : -1;
    if (!states && overlay < 0)
        return m->pixmaps.decoration(list, image);
    return composedDecoration(node, image, overlay);
}

// The state image left of the item's image, the overlay over the latter.
QPixmap TreeView::composedDecoration(const TreeNode* node, int image, int overlay) const
{
    HIMAGELIST list = liveList(m->images[TVSIL_NORMAL]);
    HIMAGELIST states = liveList(m->images[TVSIL_STATE]);
    QSize size = decorationSize();
    if (size.isEmpty())
        return {};
    QPixmap out(size);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    int stateWidth = stateImageWidth();
    int state = stateImageIndex(node->state);
    if (states && state > 0) {
        const QPixmap& picture = m->statePixmaps.pixmap(states, state);
        painter.drawPixmap(0, (size.height() - picture.height()) / 2, picture);
    }
    if (list) {
        int top = (size.height() - imageListIconSize(list).height()) / 2;
        if (image >= 0)
            painter.drawPixmap(stateWidth, top, m->pixmaps.pixmap(list, image));
        if (overlay >= 0)
            painter.drawPixmap(stateWidth, top, m->pixmaps.pixmap(list, overlay));
    }
    return out;
}

// --- Drag images ---

// TVM_CREATEDRAGIMAGE: the item's picture and its label on the window's
// background, as one image of a new list that the caller destroys.
HIMAGELIST TreeView::createDragImage(HTREEITEM item)
{
    TreeNode* node = resolve(item);
    if (!node || !m->view)
        return nullptr;
    m->model->flush();
    const QModelIndex index = m->model->indexOf(node);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QSize icon = decorationSize();
    const int shift = icon.width() > 0 ? icon.width() + 4 : 0;
    QFontMetrics metrics(m->view->font());
    const int width = shift + metrics.horizontalAdvance(text) + 6;
    const int height = std::max({icon.height(), itemHeight(), 1});
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QVariant look = decoration(node);
    QPixmap pixmap = look.canConvert<QPixmap>() ? look.value<QPixmap>() : look.value<QIcon>().pixmap(icon);
    if (!pixmap.isNull())
        painter.drawPixmap(0, (height - icon.height()) / 2, pixmap);
    const QPalette palette = m->view->palette();
    QRect label(shift, 0, width - shift, height);
    painter.fillRect(label, palette.color(QPalette::Base));
    painter.setFont(m->view->font());
    painter.setPen(palette.color(QPalette::Text));
    painter.drawText(label.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.end();
    HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 1, 0);
    HICON picked = createIconFromImage(picture);
    ImageList_AddIcon(list, picked);
    DestroyIcon(picked);
    return list;
}

// --- Check boxes ---

// The classic check-box state list: image 0 blank, 1 unchecked, 2
// checked, drawn by the style. Items that have no state image yet start
// unchecked.
void TreeView::makeCheckBoxes()
{
    if (m->checkBoxes || !m->view)
        return;
    HIMAGELIST list = ImageList_Create(kCheckBoxSize, kCheckBoxSize, ILC_COLOR32 | ILC_MASK, 3, 0);
    for (int checked = -1; checked <= 1; ++checked) {
        QImage picture(kCheckBoxSize, kCheckBoxSize, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        if (checked >= 0) {
            QPainter painter(&picture);
            QStyleOptionButton box;
            box.rect = QRect(1, 1, kCheckBoxSize - 2, kCheckBoxSize - 2);
            box.palette = m->view->palette();
            box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
            m->view->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, m->view);
        }
        HICON icon = createIconFromImage(picture);
        ImageList_AddIcon(list, icon);
        DestroyIcon(icon);
    }
    m->checkBoxes = list;
    std::vector<TreeNode*> stack(m->model->root()->children.begin(), m->model->root()->children.end());
    while (!stack.empty()) {
        TreeNode* node = stack.back();
        stack.pop_back();
        if (!(node->state & TVIS_STATEIMAGEMASK))
            node->state |= INDEXTOSTATEIMAGEMASK(1);
        stack.insert(stack.end(), node->children.begin(), node->children.end());
    }
    setImageList(TVSIL_STATE, list);
}

// A click on the state image, or Space, moves a check box on to its next
// state (unchecked, checked, unchecked ...).
void TreeView::toggleCheckBox(TreeNode* node)
{
    HIMAGELIST states = liveList(m->images[TVSIL_STATE]);
    if (!(m->style & TVS_CHECKBOXES) || !node || !states)
        return;
    int state = stateImageIndex(node->state) + 1;
    if (state >= imageListCount(states))
        state = 1;
    node->state = (node->state & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(UINT(state));
    m->model->itemChanged(node);
}

}  // namespace win
