/*
 * Shows one model through two stacked views: a tree view for report mode and a list view for the
 * large-icon, small-icon and list modes. Both share one selection model, so selection and current
 * item survive a change of mode. An event filter on the views and the header flushes the model
 * before they do work that depends on its rows. Icon cells come from IconLayout through a
 * delegate, which is also used to work out item positions. The control connects through the on...
 * callbacks, and detach() cuts them before the model is let go.
 */
#include "controls/ListViewPanel.h"

#include "controls/CommCtrl.h"
#include "controls/CustomDrawDelegate.h"
#include "controls/IconLayout.h"
#include "controls/ListItemStore.h"
#include "controls/ListViewModel.h"
#include "controls/RectConversion.h"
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
#include <map>

namespace win {
namespace {

// Label widths in the view's font.
class FontMeasure : public TextMeasure {
public:
    explicit FontMeasure(const QFont& font) : m_metrics(font) {}
    int width(const QString& text) const override { return m_metrics.horizontalAdvance(text); }
    int lineHeight() const override { return m_metrics.height(); }

private:
    QFontMetrics m_metrics;
};

// The picture of an item, as the model gives it (a pixmap or an icon).
void drawItemIcon(QPainter* painter, const QRect& box, const QVariant& decoration, bool selected,
                  const QColor& highlight)
{
    QPixmap pixmap;
    // A QIcon is asked for a picture of the box's size at the device's pixel ratio; any other
    // value is read as a QPixmap. A value that holds neither gives a null pixmap, and nothing is
    // drawn.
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
        // SourceAtop colours just the pixels the picture already has, so transparent parts stay
        // transparent. An alpha of 110 out of 255 lets the picture show through.
        tint.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        QColor wash = highlight;
        wash.setAlpha(110);
        tint.fillRect(tinted.rect(), wash);
        // The painter must be finished before the tinted pixmap is copied and drawn.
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

    // Takes the sizes worked out by layOutIconView, which gives the same cell to the view's grid.
    // The two must agree, or items would be painted in other places than the view lays them out.
    void setCells(DWORD mode, int iconSize, SIZE cell, int stateWidth)
    {
        m_mode = mode;
        m_iconSize = iconSize;
        m_cell = cell;
        m_stateWidth = stateWidth;
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(m_cell.cx, m_cell.cy);
    }

    IconItemGeometry geometry(const QRect& cell, const QModelIndex& index, const QFont& font, bool whole) const
    {
        // Just the corner of the given rectangle is used; the size is taken from m_cell, so a
        // rectangle altered by the view or by custom draw can't change the layout. With whole set,
        // the layout is asked for the uncut label.
        FontMeasure measure(font);
        IconLayout layout(m_mode, m_iconSize, m_cell, measure, m_stateWidth);
        bool hasIcon = index.data(Qt::DecorationRole).isValid();
        return layout.place(toRect(QRect(cell.topLeft(), QSize(m_cell.cx, m_cell.cy))),
                            index.data(Qt::DisplayRole).toString(), hasIcon, whole);
    }

    // The owner's custom draw comes first (it may change the colours and
    // font or draw the item itself), and hears when the item is drawn.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The owner may alter this copy; the view's own option stays as it was.
        QStyleOptionViewItem look = option;
        const bool custom = bool(m_panel->onPaintCell);
        // An answer of false ends the painting of this item here, and onCellPainted is not called
        // for it.
        if (custom && !m_panel->onPaintCell(painter, look, index.row(), index.column()))
            return;
        // Measured after the owner's callback, because a changed font changes where the label's
        // lines break.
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
        // The highlight wins over a background brush, and the brush over the plain base colour. An
        // unselected item with neither is left transparent unless opaque asks for a fill.
        if (selected)
            painter->fillRect(box, option.palette.color(group, QPalette::Highlight));
        else if (option.backgroundBrush.style() != Qt::NoBrush)
            painter->fillRect(box, option.backgroundBrush);
        else if (opaque)
            painter->fillRect(box, option.palette.color(group, QPalette::Base));
        // The font and pen are restored afterwards, since the view goes on using the same painter
        // for other items.
        painter->save();
        painter->setFont(option.font);
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        int lineHeight = QFontMetrics(option.font).height();
        // The first line starts one padding below the box's top. Each further line is one font
        // height lower: at a height of 16 the second starts 16 pixels under the first.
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
            // Some styles draw a focus rectangle only when this state is set, so it is added to
            // make the rectangle appear after mouse use too.
            focus.state = option.state | QStyle::State_KeyboardFocusChange;
            focus.palette = option.palette;
            focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
            // An option without a widget has no style of its own, so the application's style steps
            // in.
            QStyle* style = option.widget ? option.widget->style() : QApplication::style();
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
        }
    }

private:
    ListViewPanel* m_panel;
    DWORD m_mode = LVS_ICON;
    // These sizes hold until the first setCells call.
    int m_iconSize = 32;
    int m_stateWidth = 0;
    SIZE m_cell{75, 70};
};

namespace {

// Both views hand the opening of an in-place edit to the panel, whose
// control opens its own editor window.
template <typename Base>
class LabelEditingView : public Base {
public:
    explicit LabelEditingView(ListViewPanel* panel) : Base(panel), m_panel(panel) {}

    // sizeHintForColumn is protected in Qt's views; this opens it to the panel for fitting a
    // column to its content.
    int contentWidth(int column) const { return this->sizeHintForColumn(column); }

protected:
    // An empty list that has the focus shows it with a focus rectangle
    // round its area, as there is no current item to show it on.
    void paintEvent(QPaintEvent* event) override
    {
        // The view paints first, so the rectangle lies on top of the empty background.
        Base::paintEvent(event);
        if (!this->hasFocus() || !this->model() || this->model()->rowCount(this->rootIndex()) > 0)
            return;
        // The classic dotted rectangle, in the text colour.
        QPainter painter(this->viewport());
        painter.setPen(QPen(this->palette().color(QPalette::Text), 1, Qt::DotLine));
        // A one-pixel pen draws one pixel beyond the rectangle's width and height. In a 100 by 50
        // viewport the rectangle is 97 by 47 at (1, 1), its outline ends at (98, 48), and one
        // pixel stays free on each side.
        painter.drawRect(this->viewport()->rect().adjusted(1, 1, -2, -2));
    }
    void focusInEvent(QFocusEvent* event) override
    {
        Base::focusInEvent(event);
        // The focus rectangle of an empty list belongs to no item, so the whole viewport is
        // repainted when the focus comes or goes.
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
        // Calls that would not open an editor go to the base class, which among other things
        // starts the delay after a click on a selected item.
        if (!opensEditor(index, trigger))
            return Base::edit(index, trigger, event);
        if (m_panel->onEditRequest)
            m_panel->onEditRequest(index.row());
        // Tells the view that no editor was opened, so it does not enter its editing state.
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
        // An item is editable only if the model says so, which it does for column 0 while label
        // editing is on.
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
        // The inner block ends this painter before the view opens its own; two painters cannot be
        // active on one widget at a time.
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
    // Custom drawing depends on onPaintCell being set. beforeItem calls it unchecked, so it must
    // not run when this answers false.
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

    // Items the program placed, by row: their cells' corners in contents
    // coordinates. The view lays the others out in rows as always; once an
    // item is placed it runs in Qt's icon mode, which keeps items where
    // they are put, with the user's dragging of items left off.
    void placeItem(int row, QPoint at)
    {
        // The switch to icon mode comes before the place is recorded, because it lays the items
        // out at once and setPositionForIndex below needs laid-out items.
        if (m_places.empty())
            allowPlacing(true);
        m_places[row] = at;
        setPositionForIndex(at, model()->index(row, modelColumn()));
    }

    void unplaceItem(int row)
    {
        // Nothing erased means the row was never placed and already follows the layout.
        if (m_places.erase(row) == 0)
            return;
        if (m_places.empty())
            allowPlacing(false);
        else
            scheduleDelayedItemsLayout();
    }

    void forgetPlaces()
    {
        if (m_places.empty())
            return;
        m_places.clear();
        allowPlacing(false);
    }

    // Rows from row on moved by shift (an insert, or a removal with -1,
    // which drops the row's own place).
    void shiftPlaces(int row, int shift)
    {
        if (m_places.empty())
            return;
        // A new map is built because the keys themselves change. With places for rows 2 and 5,
        // removing row 2 leaves row 4; inserting at row 3 gives 2 and 6.
        std::map<int, QPoint> moved;
        for (const auto& [placed, at] : m_places) {
            if (shift < 0 && placed == row)
                continue;
            moved[placed >= row ? placed + shift : placed] = at;
        }
        m_places = std::move(moved);
        // When the removed row held the last place, the view goes back to its plain list mode.
        if (m_places.empty())
            allowPlacing(false);
    }

    // Each layout puts every item in its row; the placed ones go back.
    void doItemsLayout() override
    {
        LabelEditingView<QListView>::doItemsLayout();
        // The model may be gone after detach(). Places for rows the model does not have are
        // skipped.
        const int rows = model() ? model()->rowCount(rootIndex()) : 0;
        for (const auto& [row, at] : m_places)
            if (row < rows)
                setPositionForIndex(at, model()->index(row, modelColumn()));
    }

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
        // The painters for the two callbacks live in blocks of their own, so neither overlaps the
        // one the view uses between them.
        if (m_owner->onPaintView) {
            QPainter before(viewport());
            m_owner->onPaintView(&before, false);
        }
        LabelEditingView<QListView>::paintEvent(event);
        // Drawn after the items, so that no neighbour covers it, and before the owner's final
        // callback, which can still paint over it.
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
        // Repainting the changed cells alone would leave parts of the old whole label on their
        // neighbours. The same holds for a changed selection below.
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
    void allowPlacing(bool on)
    {
        setViewMode(on ? QListView::IconMode : QListView::ListMode);
        setMovement(on ? QListView::Free : QListView::Static);
        // setMovement switches dragging and dropping on for free movement, so both must be turned
        // off after it, not before.
        setDragEnabled(false);
        viewport()->setAcceptDrops(false);
        if (on)
            executeDelayedItemsLayout();
    }

    void paintWholeLabel()
    {
        QModelIndex current = currentIndex();
        // The label is shown in full for a current item that is also selected; a current item
        // without selection keeps its cut label.
        if (!current.isValid() || !selectionModel()->isSelected(current))
            return;
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = visualRect(current);
        option.state |= QStyle::State_Selected;
        if (hasFocus())
            option.state |= QStyle::State_HasFocus;
        // The option is filled by hand here, outside the view's own item loop, so an inactive
        // window must be noted explicitly. paintLabel then uses the inactive colours and leaves
        // out the focus rectangle.
        if (!isActiveWindow())
            option.state &= ~QStyle::State_Active;
        IconItemGeometry cut = m_delegate->geometry(option.rect, current, option.font, false);
        // A label that fits its cell has been painted completely by the delegate already.
        if (!cut.cut)
            return;
        IconItemGeometry whole = m_delegate->geometry(option.rect, current, option.font, true);
        QPainter painter(viewport());
        // The cut label is wiped first, so none of it shows where the whole label's box differs.
        painter.fillRect(toQRect(cut.label), option.palette.color(QPalette::Base));
        m_delegate->paintLabel(&painter, option, whole, true);
    }

    ListViewPanel* m_owner;
    ListIconDelegate* m_delegate;
    bool m_wholeLabels = false;
    std::map<int, QPoint> m_places;   // rows the program placed (placeItem)
};

}  // namespace

ListViewPanel::ListViewPanel(ListViewModel& model) : m_model(&model)
{
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    // The report view must be built first: the icon view takes over its selection model.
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
    // With equal row heights the tree view can work out positions without measuring each row,
    // which matters for long lists.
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
    // m_applyingWidth is set while setColumnWidth resizes a section, so the control hears of
    // widths changed in the header and not of those it set itself.
    QObject::connect(head, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (!m_applyingWidth && onColumnResized)
            onColumnResized(column, width);
    });
    watchForViewWork(view);
    watchForViewWork(view->viewport());
    watchForViewWork(head);
    // Views and headers receive their paint events on the viewport, and others on the widget
    // itself, so both are watched.
    watchForViewWork(head->viewport());
}

void ListViewPanel::buildIconView()
{
    m_iconDelegate = new ListIconDelegate(this);
    auto* view = new IconView(this, m_iconDelegate);
    m_icons = view;
    view->setModel(m_model);
    // Set after setModel, because that call gives the view a new selection model of its own and
    // would replace the shared one.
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
    // The filter runs before the widget handles the event, so the rows are up to date when it
    // paints or lays out. The event is then passed on. After detach() there is no model to flush.
    if (m_model && isViewWork(event->type()))
        m_model->flush();
    return QWidget::eventFilter(watched, event);
}

// Icon and list cells are sized from the font.
void ListViewPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The report view takes no sizes from the icon cells, and setMode works them out again when an
    // icon mode is entered.
    if (event->type() == QEvent::FontChange && m_mode != LVS_REPORT)
        layOutIconView();
}

void ListViewPanel::detach()
{
    // The callbacks are cleared first, so nothing that happens while the model is flushed and
    // removed can call into the control.
    onColumnResized = nullptr;
    onEditRequest = nullptr;
    onPaintView = nullptr;
    onPaintCell = nullptr;
    onCellPainted = nullptr;
    if (!m_model)
        return;
    m_model->flush();
    // Cleared before the views lose the model, so events caused by that find no model in
    // eventFilter. A second call of detach() returns early.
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
    // In report mode this includes the header above the rows.
    return currentView()->viewport()->mapTo(this, QPoint(0, 0));
}

QAbstractItemView* ListViewPanel::viewFor(DWORD lvsType) const
{
    if (lvsType == LVS_REPORT)
        return m_report;
    // Large icons, small icons and list share one view; layOutIconView makes the difference
    // between them.
    return m_icons;
}

QAbstractItemView* ListViewPanel::currentView() const { return viewFor(m_mode); }

// The paint reaches the watched viewport first, which brings the views up
// to date with the store (see eventFilter).
void ListViewPanel::paintNow()
{
    if (!isVisible())
        return;
    // repaint() paints at once without returning to the event loop, which a long fill needs in
    // order to show its rows. The header is painted separately, as it has its own viewport.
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
    // Stored before the calls below, since layOutIconView and currentView read it.
    m_mode = lvsType;
    // Places set in one mode are dropped, as the cells of the next mode have other sizes.
    forgetItemPositions();
    if (m_mode != LVS_REPORT)
        layOutIconView();
    QAbstractItemView* view = currentView();
    // Only a panel that holds the focus now keeps it (focusWidget() names
    // the last child that had it, even when the focus is elsewhere).
    QWidget* focus = QApplication::focusWidget();
    // Asked before the stack changes pages, because hiding the old view can move the focus
    // elsewhere.
    bool hadFocus = focus && (focus == this || isAncestorOf(focus));
    m_stack->setCurrentWidget(view);
    setFocusProxy(view);
    if (hadFocus)
        view->setFocus(Qt::OtherFocusReason);
    // The shared selection model still knows the current item, which is scrolled into sight in the
    // new view.
    QModelIndex current = selectionModel()->currentIndex();
    if (current.isValid())
        view->scrollTo(current);
}

SIZE ListViewPanel::iconSpacing(bool small) const
{
    // A spacing set by the program counts only if both sides are positive; 0 or less in either
    // returns to the size derived from icon and font.
    if (!small && m_largeSpacing.cx > 0 && m_largeSpacing.cy > 0)
        return m_largeSpacing;
    QFontMetrics metrics = m_icons->fontMetrics();
    return IconLayout::defaultCell(small ? LVS_SMALLICON : LVS_ICON, small ? m_smallIcon : m_largeIcon,
                                   std::max(1, metrics.averageCharWidth()), metrics.height(), small ? m_stateWidth : 0);
}

void ListViewPanel::setLargeSpacing(SIZE spacing)
{
    m_largeSpacing = spacing;
    if (m_mode == LVS_ICON)
        layOutIconView();
}

// Puts an item's bounds' top-left corner at a point of the client area
// (LVM_SETITEMPOSITION); -1, -1 gives it back to the layout.
bool ListViewPanel::setItemPosition(int row, POINT at)
{
    // Report and list mode have no free positions, so the request is refused there, as it is for a
    // row that does not exist.
    if (!m_model || (m_mode != LVS_ICON && m_mode != LVS_SMALLICON) || row < 0 || row >= m_model->rowCount())
        return false;
    // The view must know the row before it can be placed.
    m_model->flush();
    auto* view = static_cast<IconView*>(m_icons);
    if (at.x == -1 && at.y == -1) {
        view->unplaceItem(row);
        return true;
    }
    const QModelIndex index = m_model->index(row, 0);
    const QRect cellAtOrigin(0, 0, m_cell.cx, m_cell.cy);
    // Measured in a cell at (0, 0), so bounds.left and bounds.top are how far the visible item
    // lies inside its cell.
    const IconItemGeometry g = m_iconDelegate->geometry(cellAtOrigin, index, m_icons->font(), false);
    const QPoint client(at.x, at.y);
    // Converts the client point to contents coordinates and steps back from the item's bounds to
    // its cell. For client (100, 50), no viewport offset, scroll origin (0, 200) and bounds at
    // (20, 2), the corner is (80, 248).
    const QPoint corner = client - viewportOffset() + view->scrollOrigin() - QPoint(g.bounds.left, g.bounds.top);
    view->placeItem(row, corner);
    return true;
}

// To be called once per row inserted, and itemRemoved once per row removed, or the remembered
// places drift away from their items.
void ListViewPanel::itemInserted(int row) { static_cast<IconView*>(m_icons)->shiftPlaces(row, 1); }

void ListViewPanel::itemRemoved(int row) { static_cast<IconView*>(m_icons)->shiftPlaces(row, -1); }

void ListViewPanel::forgetItemPositions() { static_cast<IconView*>(m_icons)->forgetPlaces(); }

POINT ListViewPanel::viewOrigin() const
{
    // Pending rows can change the layout and with it the scroll offsets, so they are reported
    // before the offsets are read.
    if (m_model)
        m_model->flush();
    const QPoint origin = static_cast<const IconView*>(m_icons)->scrollOrigin();
    return POINT{origin.x(), origin.y()};
}

void ListViewPanel::layOutIconView()
{
    auto* view = static_cast<IconView*>(m_icons);
    int iconSize = m_mode == LVS_ICON ? m_largeIcon : m_smallIcon;
    QFontMetrics metrics = view->fontMetrics();
    // The average character width is raised to at least 1, so a font that reports 0 still gives a
    // usable cell.
    m_cell = IconLayout::defaultCell(m_mode, iconSize, std::max(1, metrics.averageCharWidth()), metrics.height(),
                                     m_stateWidth);
    if (m_mode == LVS_ICON)
        m_cell = iconSpacing(false);
    // The delegate gets the cell before the layout below, which asks it for the item size.
    m_iconDelegate->setCells(m_mode, iconSize, m_cell, m_stateWidth);
    view->setWholeLabels(m_mode == LVS_ICON);
    // List mode fills a column downwards before starting the next; the icon modes fill rows from
    // left to right.
    view->setFlow(m_mode == LVS_LIST ? QListView::TopToBottom : QListView::LeftToRight);
    view->setWordWrap(false);
    view->setIconSize(QSize(iconSize, iconSize));
    view->setGridSize(QSize(m_cell.cx, m_cell.cy));
    view->setWrapping(true);
    // This is IconView's own version, which puts the placed items back after the layout.
    view->doItemsLayout();
    view->viewport()->update();
}

IconItemGeometry ListViewPanel::iconGeometry(int row) const
{
    QModelIndex index = m_model->index(row, 0);
    // visualRect already accounts for scrolling, so the result is in viewport coordinates.
    return m_iconDelegate->geometry(m_icons->visualRect(index), index, m_icons->font(), false);
}

void ListViewPanel::setHeaderVisible(bool visible) { header()->setVisible(visible); }

void ListViewPanel::setHeaderClickable(bool clickable) { header()->setSectionsClickable(clickable); }

void ListViewPanel::setSingleSelection(bool single)
{
    // Both views get the mode, so the hidden one behaves the same once it is shown. The label
    // triggers below are set on both for the same reason.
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
    // Without a usable size from an image list, icons are taken as 16 pixels small and 32 large.
    smallSize = smallSize > 0 ? smallSize : 16;
    largeSize = largeSize > 0 ? largeSize : 32;
    // Unchanged sizes skip the new layout, which goes through the items.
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
    // resizeSection emits sectionResized before it returns, so the flag needs to be up just for
    // this one call.
    m_applyingWidth = true;
    header()->resizeSection(column, std::max(0, width));
    m_applyingWidth = false;
}

int ListViewPanel::columnWidth(int column) const { return header()->sectionSize(column); }

int ListViewPanel::fittingColumnWidth(int column, bool withHeader) const
{
    // The content can be measured only for rows the view knows, so pending ones are reported
    // first.
    if (m_model)
        m_model->flush();
    int width = static_cast<ReportView*>(m_report)->contentWidth(column);
    // With content 80 wide and a header needing 95 the answer is 95, or 80 when the header is not
    // asked for. The last step turns a negative hint into 0.
    if (withHeader)
        width = std::max(width, header()->sectionSizeHint(column));
    return std::max(width, 0);
}

void ListViewPanel::setItemImages(int stateWidth, bool smallList)
{
    // Compared after cutting negative widths to 0 and before the member is overwritten. The state
    // picture's width is part of the icon cell, so a change calls for a new layout.
    const bool stateChanged = std::max(0, stateWidth) != m_stateWidth;
    m_stateWidth = std::max(0, stateWidth);
    m_smallList = smallList;
    if (stateChanged && m_mode != LVS_REPORT)
        layOutIconView();
}

void ListViewPanel::setFullRowSelect(bool fullRow) { m_fullRowSelect = fullRow; }

void ListViewPanel::showForEditing(int row)
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    // Flushed before the index is made, as a reset that came later would make it invalid.
    m_model->flush();
    QAbstractItemView* view = currentView();
    QModelIndex index = m_model->index(row, 0);
    // The row is scrolled into sight before it becomes current, so an editor opened for it has a
    // visible place.
    view->scrollTo(index);
    view->setCurrentIndex(index);
}

}  // namespace win
