#include "controls/ListViewPanel.h"

#include "controls/CommCtrl.h"
#include "controls/CustomDrawDelegate.h"
#include "controls/IconLayout.h"
#include "controls/ListItemStore.h"
#include "controls/ListViewModel.h"
#include "controls/ViewWork.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QIcon>
#include <QListView>
#include <QPainter>
#include <QPen>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <algorithm>

namespace win {
namespace {

// Room beside a report row's icon.
constexpr int kReportIconMargin = 4;
// Before a report item's state image and icon, as the classic control keeps it.
constexpr int kReportItemMargin = 2;

// Label widths in the view's font.
class FontMeasure : public TextMeasure {
public:
    explicit FontMeasure(const QFont& font) : m_metrics(font) {}
    int width(const QString& text) const override { return m_metrics.horizontalAdvance(text); }
    int lineHeight() const override { return m_metrics.height(); }

private:
    QFontMetrics m_metrics;
};

QRect toQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
RECT toRect(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// The picture of an item, as the model gives it (a pixmap or an icon).
void drawItemIcon(QPainter* painter, const QRect& box, const QVariant& decoration, bool selected,
                  const QColor& highlight)
{
    QPixmap pixmap;
    if (decoration.canConvert<QIcon>() && decoration.typeId() == QMetaType::QIcon)
        pixmap = decoration.value<QIcon>().pixmap(box.size(), painter->device()->devicePixelRatioF());
    else
        pixmap = decoration.value<QPixmap>();
    if (pixmap.isNull())
        return;
    if (selected) {
        // A selected icon is blended with the highlight, as classic views show it.
        QPixmap tinted = pixmap;
        QPainter tint(&tinted);
        tint.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        QColor wash = highlight;
        wash.setAlpha(110);
        tint.fillRect(tinted.rect(), wash);
        tint.end();
        pixmap = tinted;
    }
    painter->drawPixmap(box, pixmap);
}

}  // namespace

// Draws the items of the icon modes on their fixed cells from IconLayout:
// the picture, the label box (highlighted when selected) with its lines,
// and the focus rectangle. The cell is the item's size whatever its label.
class ListIconDelegate : public QStyledItemDelegate {
public:
    explicit ListIconDelegate(ListViewPanel* panel) : QStyledItemDelegate(panel), m_panel(panel) {}

    void setCells(DWORD mode, int iconSize, SIZE cell)
    {
        m_mode = mode;
        m_iconSize = iconSize;
        m_cell = cell;
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(m_cell.cx, m_cell.cy);
    }

    IconItemGeometry geometry(const QRect& cell, const QModelIndex& index, const QFont& font, bool whole) const
    {
        FontMeasure measure(font);
        IconLayout layout(m_mode, m_iconSize, m_cell, measure);
        bool hasIcon = index.data(Qt::DecorationRole).isValid();
        return layout.place(toRect(QRect(cell.topLeft(), QSize(m_cell.cx, m_cell.cy))),
                            index.data(Qt::DisplayRole).toString(), hasIcon, whole);
    }

    // The owner's custom draw comes first (it may change the colours and
    // font or draw the item itself), and hears when the item is drawn.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem look = option;
        const bool custom = bool(m_panel->onPaintCell);
        if (custom && !m_panel->onPaintCell(painter, look, index.row(), index.column()))
            return;
        IconItemGeometry g = geometry(look.rect, index, look.font, false);
        bool selected = look.state & QStyle::State_Selected;
        QPalette::ColorGroup group = (look.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
        QColor highlight = look.palette.color(group, QPalette::Highlight);
        drawItemIcon(painter, toQRect(g.icon), index.data(Qt::DecorationRole), selected, highlight);
        paintLabel(painter, look, g, false);
        if (custom && m_panel->onCellPainted)
            m_panel->onCellPainted(painter, option.rect, index.row(), index.column());
    }

    // The label box with its lines; opaque draws the background even when
    // the item is not selected, so the whole label covers its neighbours.
    void paintLabel(QPainter* painter, const QStyleOptionViewItem& option, const IconItemGeometry& g,
                    bool opaque) const
    {
        bool selected = option.state & QStyle::State_Selected;
        QPalette::ColorGroup group = (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
        QRect box = toQRect(g.label);
        if (selected)
            painter->fillRect(box, option.palette.color(group, QPalette::Highlight));
        else if (option.backgroundBrush.style() != Qt::NoBrush)
            painter->fillRect(box, option.backgroundBrush);
        else if (opaque)
            painter->fillRect(box, option.palette.color(group, QPalette::Base));
        painter->save();
        painter->setFont(option.font);
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        int lineHeight = QFontMetrics(option.font).height();
        QRect line = box.adjusted(IconLayout::kLabelPadding, IconLayout::kLabelPadding, -IconLayout::kLabelPadding, 0);
        line.setHeight(lineHeight);
        Qt::Alignment align = (m_mode == LVS_ICON ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
        for (const QString& text : g.lines) {
            painter->drawText(line, int(align | Qt::TextSingleLine), text);
            line.translate(0, lineHeight);
        }
        painter->restore();
        if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Active)) {
            QStyleOptionFocusRect focus;
            focus.rect = box;
            focus.state = option.state | QStyle::State_KeyboardFocusChange;
            focus.palette = option.palette;
            focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
            QStyle* style = option.widget ? option.widget->style() : QApplication::style();
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
        }
    }


private:
    ListViewPanel* m_panel;
    DWORD m_mode = LVS_ICON;
    int m_iconSize = 32;
    SIZE m_cell{75, 70};
};

namespace {

// Both views hand the opening of an in-place edit to the panel, whose
// control opens its own editor window.
template <typename Base>
class LabelEditingView : public Base {
public:
    explicit LabelEditingView(ListViewPanel* panel) : Base(panel), m_panel(panel) {}

    int contentWidth(int column) const { return this->sizeHintForColumn(column); }

protected:
    // An empty list that has the focus shows it with a focus rectangle
    // round its area, as there is no current item to show it on.
    void paintEvent(QPaintEvent* event) override
    {
        Base::paintEvent(event);
        if (!this->hasFocus() || !this->model() || this->model()->rowCount(this->rootIndex()) > 0)
            return;
        // The classic dotted rectangle, in the text colour.
        QPainter painter(this->viewport());
        painter.setPen(QPen(this->palette().color(QPalette::Text), 1, Qt::DotLine));
        painter.drawRect(this->viewport()->rect().adjusted(1, 1, -2, -2));
    }
    void focusInEvent(QFocusEvent* event) override
    {
        Base::focusInEvent(event);
        this->viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        Base::focusOutEvent(event);
        this->viewport()->update();
    }

    // The view never opens an editor of its own: where it would, the
    // control opens its "Edit" window instead.
    bool edit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger, QEvent* event) override
    {
        if (!opensEditor(index, trigger))
            return Base::edit(index, trigger, event);
        if (m_panel->onEditRequest)
            m_panel->onEditRequest(index.row());
        return false;
    }

private:
    // Mirrors the view's own rule for when an edit opens at once; a click
    // on a selected item opens later, through another call with
    // AllEditTriggers.
    bool opensEditor(const QModelIndex& index, QAbstractItemView::EditTrigger trigger) const
    {
        if (!index.isValid() || trigger == QAbstractItemView::SelectedClicked)
            return false;
        if (this->state() == QAbstractItemView::EditingState || !(index.flags() & Qt::ItemIsEditable))
            return false;
        return trigger == QAbstractItemView::AllEditTriggers || (this->editTriggers() & trigger);
    }

    ListViewPanel* m_panel;
};

// The report view gives the panel its custom-draw stages: the view before
// and after the rows, and each cell through ReportDelegate.
class ReportView : public LabelEditingView<QTreeView> {
public:
    explicit ReportView(ListViewPanel* panel) : LabelEditingView<QTreeView>(panel), m_owner(panel) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (m_owner->onPaintView) {
            QPainter before(viewport());
            m_owner->onPaintView(&before, false);
        }
        LabelEditingView<QTreeView>::paintEvent(event);
        if (m_owner->onPaintView) {
            QPainter after(viewport());
            m_owner->onPaintView(&after, true);
        }
    }

private:
    ListViewPanel* m_owner;
};

class ReportDelegate : public CustomDrawDelegate {
public:
    explicit ReportDelegate(ListViewPanel* panel) : CustomDrawDelegate(panel), m_panel(panel) {}

protected:
    bool drawsCustom() const override { return bool(m_panel->onPaintCell); }
    bool beforeItem(QPainter* painter, QStyleOptionViewItem& look, const QModelIndex& index) const override
    {
        return m_panel->onPaintCell(painter, look, index.row(), index.column());
    }
    void afterItem(QPainter* painter, const QRect& rect, const QModelIndex& index) const override
    {
        if (m_panel->onCellPainted)
            m_panel->onCellPainted(painter, rect, index.row(), index.column());
    }

private:
    ListViewPanel* m_panel;
};

// The icon modes' view: items on the delegate's fixed cells, and in large
// icons the focused item's whole label drawn last, over its neighbours.
class IconView : public LabelEditingView<QListView> {
public:
    IconView(ListViewPanel* panel, ListIconDelegate* delegate)
        : LabelEditingView<QListView>(panel), m_owner(panel), m_delegate(delegate)
    {
        setItemDelegate(delegate);
    }

    // Where the viewport's top-left corner lies in the laid-out items.
    QPoint scrollOrigin() const { return QPoint(horizontalOffset(), verticalOffset()); }

    void setWholeLabels(bool whole)
    {
        if (whole == m_wholeLabels)
            return;
        m_wholeLabels = whole;
        viewport()->update();
    }

protected:
    // The owner's custom draw hears before and after each paint of the items.
    void paintEvent(QPaintEvent* event) override
    {
        if (m_owner->onPaintView) {
            QPainter before(viewport());
            m_owner->onPaintView(&before, false);
        }
        LabelEditingView<QListView>::paintEvent(event);
        if (m_wholeLabels)
            paintWholeLabel();
        if (m_owner->onPaintView) {
            QPainter after(viewport());
            m_owner->onPaintView(&after, true);
        }
    }

    // The whole label reaches outside the focused item's cell.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        LabelEditingView<QListView>::currentChanged(current, previous);
        if (m_wholeLabels)
            viewport()->update();
    }

    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
    {
        LabelEditingView<QListView>::selectionChanged(selected, deselected);
        if (m_wholeLabels)
            viewport()->update();
    }

private:
    void paintWholeLabel()
    {
        QModelIndex current = currentIndex();
        if (!current.isValid() || !selectionModel()->isSelected(current))
            return;
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = visualRect(current);
        option.state |= QStyle::State_Selected;
        if (hasFocus())
            option.state |= QStyle::State_HasFocus;
        if (!isActiveWindow())
            option.state &= ~QStyle::State_Active;
        IconItemGeometry cut = m_delegate->geometry(option.rect, current, option.font, false);
        if (!cut.cut)
            return;
        IconItemGeometry whole = m_delegate->geometry(option.rect, current, option.font, true);
        QPainter painter(viewport());
        painter.fillRect(toQRect(cut.label), option.palette.color(QPalette::Base));
        m_delegate->paintLabel(&painter, option, whole, true);
    }

    ListViewPanel* m_owner;
    ListIconDelegate* m_delegate;
    bool m_wholeLabels = false;
};

}  // namespace

ListViewPanel::ListViewPanel(ListViewModel& model) : m_model(&model)
{
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    buildReportView();
    buildIconView();
    m_stack->addWidget(m_report);
    m_stack->addWidget(m_icons);
    setMode(LVS_ICON);
}

ListViewPanel::~ListViewPanel() = default;

void ListViewPanel::buildReportView()
{
    auto* view = new ReportView(this);
    m_report = view;
    view->setItemDelegate(new ReportDelegate(this));
    view->setModel(m_model);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setItemsExpandable(false);
    view->setExpandsOnDoubleClick(false);
    view->setSortingEnabled(false);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFrameShape(QFrame::NoFrame);
    view->setTextElideMode(Qt::ElideRight);

    QHeaderView* head = view->header();
    head->setStretchLastSection(false);
    head->setSectionsClickable(true);
    head->setSortIndicatorShown(false);
    head->setHighlightSections(false);
    head->setSectionsMovable(false);
    head->setSectionResizeMode(QHeaderView::Interactive);
    QObject::connect(head, &QHeaderView::sectionClicked, this, [this](int column) {
        if (onColumnClick)
            onColumnClick(column);
    });
    QObject::connect(head, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (!m_applyingWidth && onColumnResized)
            onColumnResized(column, width);
    });
    watchForViewWork(view);
    watchForViewWork(view->viewport());
    watchForViewWork(head);
    watchForViewWork(head->viewport());
}

void ListViewPanel::buildIconView()
{
    m_iconDelegate = new ListIconDelegate(this);
    auto* view = new IconView(this, m_iconDelegate);
    m_icons = view;
    view->setModel(m_model);
    view->setSelectionModel(m_report->selectionModel());
    view->setViewMode(QListView::ListMode);
    view->setUniformItemSizes(true);
    view->setMovement(QListView::Static);
    view->setResizeMode(QListView::Adjust);
    view->setWrapping(true);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFrameShape(QFrame::NoFrame);
    view->setModelColumn(0);
    watchForViewWork(view);
    watchForViewWork(view->viewport());
}

void ListViewPanel::watchForViewWork(QWidget* widget) { widget->installEventFilter(this); }

bool ListViewPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (m_model && isViewWork(event->type()))
        m_model->flush();
    return QWidget::eventFilter(watched, event);
}

// Icon and list cells are sized from the font.
void ListViewPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange && m_mode != LVS_REPORT)
        layOutIconView();
}

void ListViewPanel::detach()
{
    onColumnClick = nullptr;
    onColumnResized = nullptr;
    onEditRequest = nullptr;
    onPaintView = nullptr;
    onPaintCell = nullptr;
    onCellPainted = nullptr;
    if (!m_model)
        return;
    m_model->flush();
    m_model = nullptr;
    m_icons->setModel(nullptr);
    m_report->setModel(nullptr);
}

int ListViewPanel::columnAt(int position) const { return m_report->header()->logicalIndex(position); }

void ListViewPanel::setColumnOrder(const std::vector<int>& order)
{
    QHeaderView* head = m_report->header();
    for (int position = 0; position < int(order.size()); ++position)
        head->moveSection(head->visualIndex(order[std::size_t(position)]), position);
}

QPoint ListViewPanel::viewportOffset() const
{
    return currentView()->viewport()->mapTo(this, QPoint(0, 0));
}

QAbstractItemView* ListViewPanel::viewFor(DWORD lvsType) const
{
    if (lvsType == LVS_REPORT)
        return m_report;
    return m_icons;
}

QAbstractItemView* ListViewPanel::currentView() const { return viewFor(m_mode); }

// The paint reaches the watched viewport first, which brings the views up
// to date with the store (see eventFilter).
void ListViewPanel::paintNow()
{
    if (!isVisible())
        return;
    if (m_mode == LVS_REPORT && !header()->isHidden())
        header()->viewport()->repaint();
    currentView()->viewport()->repaint();
}
QTreeView* ListViewPanel::reportView() const { return m_report; }
QListView* ListViewPanel::iconView() const { return m_icons; }
QHeaderView* ListViewPanel::header() const { return m_report->header(); }
QItemSelectionModel* ListViewPanel::selectionModel() const { return m_report->selectionModel(); }

void ListViewPanel::setMode(DWORD lvsType)
{
    lvsType &= LVS_TYPEMASK;
    if (lvsType == m_mode)
        return;
    m_mode = lvsType;
    if (m_mode != LVS_REPORT)
        layOutIconView();
    QAbstractItemView* view = currentView();
    // Only a panel that holds the focus now keeps it (focusWidget() names
    // the last child that had it, even when the focus is elsewhere).
    QWidget* focus = QApplication::focusWidget();
    bool hadFocus = focus && (focus == this || isAncestorOf(focus));
    m_stack->setCurrentWidget(view);
    setFocusProxy(view);
    if (hadFocus)
        view->setFocus(Qt::OtherFocusReason);
    QModelIndex current = selectionModel()->currentIndex();
    if (current.isValid())
        view->scrollTo(current);
}

SIZE ListViewPanel::iconSpacing(bool small) const
{
    if (!small && m_largeSpacing.cx > 0 && m_largeSpacing.cy > 0)
        return m_largeSpacing;
    QFontMetrics metrics = m_icons->fontMetrics();
    return IconLayout::defaultCell(small ? LVS_SMALLICON : LVS_ICON, small ? m_smallIcon : m_largeIcon,
                                   std::max(1, metrics.averageCharWidth()), metrics.height());
}

void ListViewPanel::setLargeSpacing(SIZE spacing)
{
    m_largeSpacing = spacing;
    if (m_mode == LVS_ICON)
        layOutIconView();
}

POINT ListViewPanel::viewOrigin() const
{
    if (m_model)
        m_model->flush();
    const QPoint origin = static_cast<const IconView*>(m_icons)->scrollOrigin();
    return POINT{origin.x(), origin.y()};
}

// The items' bounds together, in client coordinates; empty at the view's
// origin when there are none.
RECT ListViewPanel::itemsBounds() const
{
    QRect all;
    const int rows = m_model ? m_model->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        RECT r{LVIR_BOUNDS, 0, 0, 0};
        if (itemRect(row, LVIR_BOUNDS, &r))
            all = all.united(toQRect(r));
    }
    if (all.isNull()) {
        const QPoint corner = m_icons->viewport()->mapTo(this, QPoint(0, 0));
        const POINT origin = viewOrigin();
        return RECT{corner.x() - origin.x, corner.y() - origin.y, corner.x() - origin.x, corner.y() - origin.y};
    }
    return toRect(all);
}

// The room count items need when the view has room.cx by room.cy pixels
// (a negative size is the view's own).
SIZE ListViewPanel::approximateViewSize(int count, SIZE room) const
{
    if (m_model) {
        m_model->flush();
        if (count < 0)
            count = m_model->rowCount();
    }
    count = std::max(0, count);
    const QSize port = currentView()->viewport()->size();
    const int width = room.cx >= 0 ? room.cx : port.width();
    const int height = room.cy >= 0 ? room.cy : port.height();
    if (m_mode == LVS_REPORT) {
        const int rowHeight = count > 0 && m_model->rowCount() > 0 ? m_report->sizeHintForRow(0)
                                                                   : fontMetrics().height() + kReportIconMargin;
        int total = 0;
        for (int column = 0; column < m_model->store().columnCount(); ++column)
            total += header()->sectionSize(column);
        const int headerHeight = header()->isHidden() ? 0 : header()->sizeHint().height();
        return SIZE{total, count * rowHeight + headerHeight};
    }
    const SIZE cell = iconSpacing(m_mode != LVS_ICON);
    if (m_mode == LVS_LIST) {
        const int perColumn = std::max(1, height / std::max<LONG>(1, cell.cy));
        const int columns = (count + perColumn - 1) / perColumn;
        return SIZE{columns * cell.cx, std::min(count, perColumn) * cell.cy};
    }
    const int perRow = std::max(1, width / std::max<LONG>(1, cell.cx));
    const int rows = (count + perRow - 1) / perRow;
    return SIZE{std::min(count, perRow) * cell.cx, rows * cell.cy};
}

void ListViewPanel::layOutIconView()
{
    auto* view = static_cast<IconView*>(m_icons);
    int iconSize = m_mode == LVS_ICON ? m_largeIcon : m_smallIcon;
    QFontMetrics metrics = view->fontMetrics();
    m_cell = IconLayout::defaultCell(m_mode, iconSize, std::max(1, metrics.averageCharWidth()), metrics.height());
    if (m_mode == LVS_ICON)
        m_cell = iconSpacing(false);
    m_iconDelegate->setCells(m_mode, iconSize, m_cell);
    view->setWholeLabels(m_mode == LVS_ICON);
    view->setFlow(m_mode == LVS_LIST ? QListView::TopToBottom : QListView::LeftToRight);
    view->setWordWrap(false);
    view->setIconSize(QSize(iconSize, iconSize));
    view->setGridSize(QSize(m_cell.cx, m_cell.cy));
    view->setWrapping(true);
    view->doItemsLayout();
    view->viewport()->update();
}

IconItemGeometry ListViewPanel::iconGeometry(int row) const
{
    QModelIndex index = m_model->index(row, 0);
    return m_iconDelegate->geometry(m_icons->visualRect(index), index, m_icons->font(), false);
}

void ListViewPanel::setHeaderVisible(bool visible) { header()->setVisible(visible); }

void ListViewPanel::setHeaderClickable(bool clickable) { header()->setSectionsClickable(clickable); }

void ListViewPanel::setSingleSelection(bool single)
{
    auto mode = single ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection;
    m_report->setSelectionMode(mode);
    m_icons->setSelectionMode(mode);
}

void ListViewPanel::setLabelEditing(bool enabled)
{
    auto triggers = enabled ? QAbstractItemView::SelectedClicked : QAbstractItemView::NoEditTriggers;
    m_report->setEditTriggers(triggers);
    m_icons->setEditTriggers(triggers);
}

void ListViewPanel::setIconSizes(int smallSize, int largeSize)
{
    smallSize = smallSize > 0 ? smallSize : 16;
    largeSize = largeSize > 0 ? largeSize : 32;
    if (smallSize == m_smallIcon && largeSize == m_largeIcon)
        return;
    m_smallIcon = smallSize;
    m_largeIcon = largeSize;
    m_report->setIconSize(QSize(m_smallIcon, m_smallIcon));
    if (m_mode != LVS_REPORT)
        layOutIconView();
}

void ListViewPanel::setColumnWidth(int column, int width)
{
    m_applyingWidth = true;
    header()->resizeSection(column, std::max(0, width));
    m_applyingWidth = false;
}

int ListViewPanel::columnWidth(int column) const { return header()->sectionSize(column); }

int ListViewPanel::fittingColumnWidth(int column, bool withHeader) const
{
    if (m_model)
        m_model->flush();
    int width = static_cast<ReportView*>(m_report)->contentWidth(column);
    if (withHeader)
        width = std::max(width, header()->sectionSizeHint(column));
    return std::max(width, 0);
}

bool ListViewPanel::inHeader(POINT point) const
{
    QHeaderView* head = header();
    if (m_mode != LVS_REPORT || !head->isVisible())
        return false;
    QPoint p = head->mapFrom(this, QPoint(point.x, point.y));
    return head->rect().contains(p);
}

// The parts of a report item as the classic control has them: the icon
// after a margin and the state images (empty without a small image list),
// the label from there to the first column's end, the bounds over all
// columns (empty without columns) and the selection over icon and label,
// or the whole row with LVS_EX_FULLROWSELECT.
struct ListViewPanel::ReportParts {
    QRect icon;
    QRect label;
    QRect bounds;
    QRect select;
};

ListViewPanel::ReportParts ListViewPanel::reportParts(int row) const
{
    const ListItemStore& store = m_model->store();
    const QHeaderView* head = header();
    const QRect cell = m_report->visualRect(m_model->index(row, 0));
    const int columns = store.columnCount();
    ReportParts parts;
    const int rowLeft = -head->offset();
    int total = 0;
    for (int column = 0; column < columns; ++column)
        total += head->sectionSize(column);
    parts.bounds = QRect(rowLeft, cell.top(), total, cell.height());
    const int firstLeft = columns > 0 ? head->sectionViewportPosition(0) : rowLeft;
    const int firstRight = columns > 0 ? firstLeft + head->sectionSize(0) : rowLeft;
    const ListItem* item = store.item(row);
    const int indent = item ? std::max(0, item->indent) * m_smallIcon : 0;
    const int iconLeft = firstLeft + kReportItemMargin + m_stateWidth + indent;
    const int iconWidth = m_smallList ? m_smallIcon : 0;
    parts.icon = QRect(iconLeft, cell.top(), iconWidth, cell.height());
    parts.label = QRect(parts.icon.left() + iconWidth, cell.top(), std::max(0, firstRight - iconLeft - iconWidth),
                        cell.height());
    const int selectRight = m_fullRowSelect ? parts.bounds.left() + total : parts.label.left() + parts.label.width();
    parts.select = QRect(iconLeft, cell.top(), std::max(0, selectRight - iconLeft), cell.height());
    return parts;
}

void ListViewPanel::setReportImages(int stateWidth, bool smallList)
{
    m_stateWidth = std::max(0, stateWidth);
    m_smallList = smallList;
}

void ListViewPanel::setFullRowSelect(bool fullRow) { m_fullRowSelect = fullRow; }

int ListViewPanel::itemAt(POINT point, UINT* flags, int* subItem) const
{
    if (m_model)
        m_model->flush();
    QAbstractItemView* view = currentView();
    QWidget* port = view->viewport();
    QPoint p = port->mapFrom(this, QPoint(point.x, point.y));
    UINT f = 0;
    if (p.y() < 0)
        f |= LVHT_ABOVE;
    else if (p.y() >= port->height())
        f |= LVHT_BELOW;
    if (p.x() < 0)
        f |= LVHT_TOLEFT;
    else if (p.x() >= port->width())
        f |= LVHT_TORIGHT;
    int row = -1;
    int column = 0;
    if (!f) {
        QModelIndex index = view->indexAt(p);
        if (!index.isValid()) {
            f = LVHT_NOWHERE;
        } else {
            row = index.row();
            column = index.column();
            if (m_mode == LVS_REPORT) {
                const ReportParts parts = reportParts(row);
                const int stateLeft = parts.icon.left() - m_stateWidth;
                if (column == 0 && m_stateWidth > 0 && p.x() >= stateLeft && p.x() < parts.icon.left())
                    f = LVHT_ONITEMSTATEICON;
                else if (column == 0 && parts.icon.contains(p))
                    f = LVHT_ONITEMICON;
                else
                    f = LVHT_ONITEMLABEL;
            } else {
                f = toQRect(iconGeometry(row).icon).contains(p) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
            }
        }
    }
    if (flags)
        *flags = f;
    if (subItem)
        *subItem = column;
    return row;
}

bool ListViewPanel::itemRect(int row, int portion, RECT* rect) const
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return false;
    m_model->flush();
    QAbstractItemView* view = currentView();
    QRect cell = view->visualRect(m_model->index(row, 0));
    if (!cell.isValid())
        return false;
    QRect icon;
    QRect label;
    QRect bounds;
    QRect selectBounds;
    if (m_mode == LVS_REPORT) {
        const ReportParts parts = reportParts(row);
        icon = parts.icon;
        label = parts.label;
        bounds = parts.bounds;
        selectBounds = parts.select;
    } else {
        IconItemGeometry g = iconGeometry(row);
        icon = toQRect(g.icon);
        label = toQRect(g.label);
        bounds = selectBounds = toQRect(g.bounds);
    }
    QRect chosen;
    switch (portion) {
    case LVIR_ICON: chosen = icon; break;
    case LVIR_LABEL: chosen = label; break;
    case LVIR_SELECTBOUNDS: chosen = selectBounds; break;
    case LVIR_BOUNDS: chosen = bounds; break;
    default: return false;
    }
    chosen.translate(view->viewport()->mapTo(this, QPoint(0, 0)));
    *rect = toRect(chosen);
    return true;
}

// A sub-item has no icon of its own: its icon part is empty at the cell's
// left, and its label is the whole cell.
bool ListViewPanel::subItemRect(int row, int column, int portion, RECT* rect) const
{
    if (!m_model || m_mode != LVS_REPORT || row < 0 || row >= m_model->rowCount() || column <= 0
        || column >= m_model->store().columnCount())
        return false;
    m_model->flush();
    const QRect cell = m_report->visualRect(m_model->index(row, 0));
    const QHeaderView* head = header();
    QRect chosen(head->sectionViewportPosition(column), cell.top(), head->sectionSize(column), cell.height());
    switch (portion) {
    case LVIR_ICON: chosen.setWidth(0); break;
    case LVIR_LABEL:
    case LVIR_SELECTBOUNDS:
    case LVIR_BOUNDS: break;
    default: return false;
    }
    chosen.translate(m_report->viewport()->mapTo(this, QPoint(0, 0)));
    *rect = toRect(chosen);
    return true;
}

void ListViewPanel::ensureVisible(int row)
{
    if (!m_model)
        return;
    m_model->flush();
    currentView()->scrollTo(m_model->index(row, 0), QAbstractItemView::EnsureVisible);
}

int ListViewPanel::topIndex() const
{
    if (!m_model || (m_mode != LVS_REPORT && m_mode != LVS_LIST))
        return 0;
    m_model->flush();
    QModelIndex top = currentView()->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

int ListViewPanel::countPerPage() const
{
    if (!m_model)
        return 0;
    m_model->flush();
    if (m_mode == LVS_ICON || m_mode == LVS_SMALLICON)
        return m_model->rowCount();
    QAbstractItemView* view = currentView();
    QSize port = view->viewport()->size();
    if (m_mode == LVS_REPORT) {
        int rowHeight = m_model->rowCount() > 0 ? m_report->sizeHintForRow(0) : 0;
        if (rowHeight <= 0)
            rowHeight = fontMetrics().height() + kReportIconMargin;
        return std::max(0, port.height() / rowHeight);
    }
    QSize cell = m_icons->gridSize();
    if (cell.width() <= 0 || cell.height() <= 0)
        return 0;
    return std::max(1, port.width() / cell.width()) * std::max(0, port.height() / cell.height());
}

void ListViewPanel::showForEditing(int row)
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    m_model->flush();
    QAbstractItemView* view = currentView();
    QModelIndex index = m_model->index(row, 0);
    view->scrollTo(index);
    view->setCurrentIndex(index);
}

}  // namespace win
