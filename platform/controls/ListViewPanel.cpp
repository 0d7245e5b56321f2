#include "controls/ListViewPanel.h"

#include "controls/CommCtrl.h"
#include "controls/ListViewModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QListView>
#include <QStackedLayout>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <algorithm>

namespace win {
namespace {

// Room around an icon inside an item, on top of the icon's own size.
constexpr int kIconMargin = 4;
// Large-icon cells: the label may take this many lines under the icon.
constexpr int kIconLabelLines = 2;
// Average characters of label room in small-icon and list cells.
constexpr int kListLabelChars = 22;

// Both views tell the panel before an in-place edit opens and after it
// closes, so the control can ask its parent and report the outcome.
template <typename Base>
class LabelEditingView : public Base {
public:
    explicit LabelEditingView(ListViewPanel* panel) : Base(panel), m_panel(panel) {}

    void setIconsOnTop(bool onTop) { m_iconsOnTop = onTop; }
    bool editing() const { return this->state() == QAbstractItemView::EditingState; }
    int contentWidth(int column) const { return this->sizeHintForColumn(column); }

protected:
    bool edit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger, QEvent* event) override
    {
        if (opensEditor(index, trigger) && m_panel->onBeginLabelEdit && !m_panel->onBeginLabelEdit(index.row()))
            return false;
        return Base::edit(index, trigger, event);
    }

    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        Base::closeEditor(editor, hint);
        if (m_panel->onLabelEditClosed)
            m_panel->onLabelEditClosed();
    }

    // Large icons draw the picture above a centred, wrapping label.
    void initViewItemOption(QStyleOptionViewItem* option) const override
    {
        Base::initViewItemOption(option);
        if (!m_iconsOnTop)
            return;
        option->decorationPosition = QStyleOptionViewItem::Top;
        option->decorationAlignment = Qt::AlignHCenter | Qt::AlignTop;
        option->displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
        option->features |= QStyleOptionViewItem::WrapText;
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
    bool m_iconsOnTop = false;
};

using ReportView = LabelEditingView<QTreeView>;
using IconView = LabelEditingView<QListView>;

// Events after which a view reads its model: those must see the store as it is.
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

RECT toRect(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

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
    auto* view = new IconView(this);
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
    onBeginLabelEdit = nullptr;
    onLabelEditClosed = nullptr;
    if (!m_model)
        return;
    m_model->flush();
    m_model = nullptr;
    m_icons->setModel(nullptr);
    m_report->setModel(nullptr);
}

QAbstractItemView* ListViewPanel::viewFor(DWORD lvsType) const
{
    if (lvsType == LVS_REPORT)
        return m_report;
    return m_icons;
}

QAbstractItemView* ListViewPanel::currentView() const { return viewFor(m_mode); }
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
    bool hadFocus = hasFocus() || (focusWidget() && isAncestorOf(focusWidget()));
    m_stack->setCurrentWidget(view);
    setFocusProxy(view);
    if (hadFocus)
        view->setFocus(Qt::OtherFocusReason);
    QModelIndex current = selectionModel()->currentIndex();
    if (current.isValid())
        view->scrollTo(current);
}

void ListViewPanel::layOutIconView()
{
    auto* view = static_cast<IconView*>(m_icons);
    int charWidth = std::max(1, view->fontMetrics().averageCharWidth());
    int lineHeight = view->fontMetrics().height();
    switch (m_mode) {
    case LVS_ICON: {
        view->setIconsOnTop(true);
        view->setFlow(QListView::LeftToRight);
        view->setWordWrap(true);
        view->setIconSize(QSize(m_largeIcon, m_largeIcon));
        int cellWidth = std::max(m_largeIcon + 2 * kIconMargin, 12 * charWidth);
        view->setGridSize(QSize(cellWidth, m_largeIcon + kIconMargin * 2 + kIconLabelLines * lineHeight));
        break;
    }
    case LVS_SMALLICON:
    case LVS_LIST: {
        view->setIconsOnTop(false);
        view->setFlow(m_mode == LVS_LIST ? QListView::TopToBottom : QListView::LeftToRight);
        view->setWordWrap(false);
        view->setIconSize(QSize(m_smallIcon, m_smallIcon));
        int cellWidth = m_smallIcon + kIconMargin * 2 + kListLabelChars * charWidth;
        view->setGridSize(QSize(cellWidth, std::max(m_smallIcon, lineHeight) + kIconMargin));
        break;
    }
    default: break;
    }
    view->setWrapping(true);
    view->doItemsLayout();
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
            QRect cell = view->visualRect(index);
            bool hasIcon = index.column() == 0 && index.data(Qt::DecorationRole).isValid();
            bool onIcon;
            if (m_mode == LVS_ICON)
                onIcon = hasIcon && p.y() - cell.top() < m_largeIcon + kIconMargin;
            else
                onIcon = hasIcon && p.x() - cell.left() < m_smallIcon + kIconMargin;
            f = onIcon ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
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
    bool hasIcon = m_model->index(row, 0).data(Qt::DecorationRole).isValid();
    QRect icon;
    QRect label;
    if (m_mode == LVS_ICON) {
        int iconHeight = hasIcon ? m_largeIcon + kIconMargin : 0;
        icon = QRect(cell.left(), cell.top(), cell.width(), iconHeight);
        label = QRect(cell.left(), cell.top() + iconHeight, cell.width(), cell.height() - iconHeight);
    } else {
        int iconWidth = hasIcon ? m_smallIcon + kIconMargin : 0;
        icon = QRect(cell.left(), cell.top(), iconWidth, cell.height());
        label = QRect(cell.left() + iconWidth, cell.top(), cell.width() - iconWidth, cell.height());
    }
    QRect bounds = cell;
    if (m_mode == LVS_REPORT) {
        int last = m_model->columnCount() - 1;
        bounds = cell.united(view->visualRect(m_model->index(row, last)));
    }
    QRect chosen;
    switch (portion) {
    case LVIR_ICON: chosen = icon; break;
    case LVIR_LABEL: chosen = label; break;
    case LVIR_SELECTBOUNDS: chosen = cell; break;
    case LVIR_BOUNDS: chosen = bounds; break;
    default: return false;
    }
    chosen.translate(view->viewport()->mapTo(this, QPoint(0, 0)));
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
            rowHeight = fontMetrics().height() + kIconMargin;
        return std::max(0, port.height() / rowHeight);
    }
    QSize cell = m_icons->gridSize();
    if (cell.width() <= 0 || cell.height() <= 0)
        return 0;
    return std::max(1, port.width() / cell.width()) * std::max(0, port.height() / cell.height());
}

bool ListViewPanel::editLabel(int row)
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return false;
    m_model->flush();
    QAbstractItemView* view = currentView();
    QModelIndex index = m_model->index(row, 0);
    view->scrollTo(index);
    view->setCurrentIndex(index);
    view->edit(index);
    if (m_mode == LVS_REPORT)
        return static_cast<ReportView*>(m_report)->editing();
    return static_cast<IconView*>(m_icons)->editing();
}

}  // namespace win
