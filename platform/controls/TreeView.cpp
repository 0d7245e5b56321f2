#include "controls/TreeView.h"

#include "controls/ControlClass.h"
#include "controls/CustomDrawDelegate.h"
#include "controls/FlagGuard.h"
#include "controls/TreeViewBranches.h"
#include "controls/TreeViewState.h"
#include "controls/ViewWork.h"
#include "win/GdiObjects.h"
#include "win/Win32.h"
#include "win/WindowDump.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace win {
namespace {

constexpr int kDispTextLength = 260;  // room the parent gets for a TVN_GETDISPINFO text

QString fromBytes(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

void dumpTreeView(HWND hwnd, QJsonObject& out)
{
    if (TreeView* view = TreeView::fromHandle(hwnd))
        view->dump(out);
}

// The native widget: a QTreeView that expands only when the control says
// so, flushes the model before it reads it, and leaves in-place editing to
// the control. It draws the classic branches and keeps its one column
// as wide as the widest item shown (so a wide tree scrolls sideways); the
// control's tooltip window shows the whole name of an item the window cuts.
class TreeViewWidget;

// Draws the items through the widget's custom-draw hooks.
class TreeItemDelegate : public CustomDrawDelegate {
public:
    explicit TreeItemDelegate(TreeViewWidget* view);
    // Rows are as high as TVM_SETITEMHEIGHT says, when it said.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool drawsCustom() const override;
    bool beforeItem(QPainter* painter, QStyleOptionViewItem& look, const QModelIndex& index) const override;
    void afterItem(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

private:
    TreeViewWidget* m_view;
};

class TreeViewWidget : public QTreeView {
public:
    explicit TreeViewWidget(TreeViewModel* model) : m_model(model)
    {
        setItemDelegate(new TreeItemDelegate(this));
        setModel(model);
        followItemChanges();
        setHeaderHidden(true);
        header()->setStretchLastSection(false);
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setUniformRowHeights(true);
        setItemsExpandable(false);
        setExpandsOnDoubleClick(false);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::StrongFocus);
        installEventFilter(this);
        viewport()->installEventFilter(this);
    }

    void detach()
    {
        onEditRequest = nullptr;
        onPaintView = nullptr;
        onPaintItem = nullptr;
        onItemPainted = nullptr;
        m_model = nullptr;
    }

    void setLineColour(const QColor& colour)
    {
        m_branches.setLineColour(colour);
        viewport()->update();
    }

    // A fixed row height, or 0 for the font's.
    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height)
    {
        if (height == m_rowHeight)
            return;
        m_rowHeight = height;
        scheduleDelayedItemsLayout();
    }

    void setBranchParts(bool lines, bool buttons)
    {
        if (lines == m_branches.lines() && buttons == m_branches.buttons())
            return;
        m_branches.setParts(lines, buttons);
        viewport()->update();
    }

    // The incremental search typed so far, empty once the time between
    // keys has run out (the view's own rule).
    QString searchText() const
    {
        if (!m_searchClock.isValid() || m_searchClock.elapsed() > QApplication::keyboardInputInterval())
            return {};
        return m_search;
    }

    void keyboardSearch(const QString& text) override
    {
        m_search = searchText() + text;
        m_searchClock.start();
        QTreeView::keyboardSearch(text);
    }

    // Whether the window cuts an item (scrolled sideways, or wider than
    // the window).
    bool cuts(const QModelIndex& index) const
    {
        if (!index.isValid())
            return false;
        QRect cell = visualRect(index);
        int right = cell.left() + sizeHintForIndex(index).width();
        return cell.left() < 0 || right > viewport()->width();
    }

    // The user asked to edit an item's label (a click on the selected item).
    std::function<void(const QModelIndex&)> onEditRequest;
    // Custom draw: before (after false) and after each paint of the items,
    // before each item (which may change its option or answer false to
    // leave it undrawn) and after it. painter draws in the viewport's
    // coordinates, which are the window's client coordinates.
    std::function<void(QPainter* painter, bool after)> onPaintView;
    std::function<bool(QPainter* painter, QStyleOptionViewItem& option, const QModelIndex& index)> onPaintItem;
    std::function<void(QPainter* painter, const QRect& rect, const QModelIndex& index)> onItemPainted;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (onPaintView) {
            QPainter before(viewport());
            onPaintView(&before, false);
        }
        QTreeView::paintEvent(event);
        if (onPaintView) {
            QPainter after(viewport());
            onPaintView(&after, true);
        }
        if (wholeFitDue())
            queueWholeFit();
    }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            noteItemsChanged();
        QTreeView::changeEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_model && isViewWork(event->type()))
            m_model->flush();
        return QTreeView::eventFilter(watched, event);
    }

    void updateGeometries() override
    {
        fitColumnToItems();
        QTreeView::updateGeometries();
    }

    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override
    {
        TreeBranchRow row;
        row.area = rect;
        row.indent = indentation();
        row.contentOffset = QPoint(horizontalOffset(), verticalOffset());
        QModelIndex parent = index.parent();
        row.lineFromAbove = parent.isValid() || index.row() > 0;
        row.lineBelow = index.row() + 1 < model()->rowCount(parent);
        row.hasChildren = model()->hasChildren(index);
        row.expanded = isExpanded(index);
        for (QModelIndex p = parent; p.isValid(); p = p.parent())
            row.ancestorContinues.insert(row.ancestorContinues.begin(), p.row() + 1 < model()->rowCount(p.parent()));
        m_branches.paint(*painter, row, palette());
    }

    // The view never opens an editor of its own: where it would, the
    // control opens its "Edit" window instead.
    bool edit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger, QEvent* event) override
    {
        if (!opensEditor(index, trigger))
            return QTreeView::edit(index, trigger, event);
        if (onEditRequest)
            onEditRequest(index);
        return false;
    }

private:
    // Mirrors the view's own rule for when an edit opens at once; a click
    // on a selected item opens later, through another call.
    bool opensEditor(const QModelIndex& index, QAbstractItemView::EditTrigger trigger) const
    {
        if (!index.isValid() || trigger == QAbstractItemView::SelectedClicked)
            return false;
        if (state() == QAbstractItemView::EditingState || !(index.flags() & Qt::ItemIsEditable))
            return false;
        return trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger);
    }

    // The column is as wide as the widest item shown, and never narrower
    // than the window. Measuring an item takes microseconds, so while the
    // tree is on screen the rows in the window are measured at once and the
    // column only grows then; the whole fit over the items shown (as many
    // as the header's precision) follows the next paint, so a level of
    // thousands of items shows without waiting for it.
    void fitColumnToItems()
    {
        if (m_fitting || !model() || model()->columnCount() == 0)
            return;
        if (!isVisible()) {
            fitColumn(true);
            m_fittedChanges = m_itemChanges;
            return;
        }
        fitColumn(false);
    }

    // The items or what is shown of them changed: the whole fit is due.
    void noteItemsChanged() { ++m_itemChanges; }
    bool wholeFitDue() const { return m_itemChanges != m_fittedChanges; }

    void fitColumn(bool whole)
    {
        FlagGuard guard(m_fitting);
        QHeaderView* columns = header();
        const int precision = columns->resizeContentsPrecision();
        if (!whole)
            columns->setResizeContentsPrecision(0);  // the rows in the window only
        const int items = sizeHintForColumn(0);
        if (whole) {
            m_wholeWidth = items;
        } else {
            columns->setResizeContentsPrecision(precision);
        }
        const int width = std::max({viewport()->width(), items, m_wholeWidth});
        if (columns->sectionSize(0) != width)
            columns->resizeSection(0, width);
    }

    // After the paint: a change since then waits for its own paint.
    void queueWholeFit()
    {
        if (m_wholeFitQueued)
            return;
        m_wholeFitQueued = true;
        QTimer::singleShot(0, this, [this, painted = m_itemChanges] {
            m_wholeFitQueued = false;
            if (painted != m_itemChanges || !wholeFitDue() || !model() || model()->columnCount() == 0)
                return;
            fitColumn(true);
            m_fittedChanges = painted;
            updateGeometries();  // the scroll bars follow now, not a turn later
        });
    }

    // Rows come and go, open and close. A change to an item's data (its
    // selection or drop highlight, mostly) refits nothing, so a click in a
    // tree of thousands measures nothing; a longer text shows at the next
    // fit.
    void followItemChanges()
    {
        const auto note = [this] { noteItemsChanged(); };
        QObject::connect(model(), &QAbstractItemModel::rowsInserted, this, note);
        QObject::connect(model(), &QAbstractItemModel::rowsRemoved, this, note);
        QObject::connect(model(), &QAbstractItemModel::rowsMoved, this, note);
        QObject::connect(model(), &QAbstractItemModel::modelReset, this, note);
        QObject::connect(model(), &QAbstractItemModel::layoutChanged, this, note);
        QObject::connect(this, &QTreeView::expanded, this, note);
        QObject::connect(this, &QTreeView::collapsed, this, note);
    }

    TreeViewModel* m_model;
    TreeViewBranches m_branches;
    bool m_fitting = false;         // the column is being fitted: the geometry updates it causes are ours
    int m_wholeWidth = 0;           // the widest item at the last whole fit
    unsigned m_itemChanges = 0;     // changes to the items shown, counted
    unsigned m_fittedChanges = 0;   // ... as of the last whole fit
    bool m_wholeFitQueued = false;  // the whole fit waits on the event loop
    int m_rowHeight = 0;            // TVM_SETITEMHEIGHT, or 0 for the font's
    QString m_search;               // the incremental search typed so far
    QElapsedTimer m_searchClock;    // since its last key
};

TreeItemDelegate::TreeItemDelegate(TreeViewWidget* view) : CustomDrawDelegate(view), m_view(view) {}

QSize TreeItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = CustomDrawDelegate::sizeHint(option, index);
    if (m_view->rowHeight() > 0)
        size.setHeight(m_view->rowHeight());
    return size;
}

bool TreeItemDelegate::drawsCustom() const { return bool(m_view->onPaintItem); }

bool TreeItemDelegate::beforeItem(QPainter* painter, QStyleOptionViewItem& look, const QModelIndex& index) const
{
    return m_view->onPaintItem(painter, look, index);
}

void TreeItemDelegate::afterItem(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    if (m_view->onItemPainted)
        m_view->onItemPainted(painter, rect, index);
}

TreeViewWidget* widgetOf(const QPointer<QTreeView>& view) { return static_cast<TreeViewWidget*>(view.data()); }

}  // namespace

// --- Class and lifetime ---

void TreeView::registerClass()
{
    registerControlClass(WC_TREEVIEW, &TreeView::procedure, CS_DBLCLKS | CS_GLOBALCLASS, &dumpTreeView);
}

TreeView* TreeView::fromHandle(HWND hwnd)
{
    return attachedControl<TreeView>(hwnd, &TreeView::procedure);
}

TreeView::TreeView(HWND hwnd, const CREATESTRUCT& cs) : m(std::make_unique<State>())
{
    const DWORD style = DWORD(cs.style);
    m->hwnd = hwnd;
    m->model = std::make_unique<TreeViewModel>();
    TreeViewModel* model = m->model.get();
    model->setTextProvider([this](const TreeNode* node) { return callbackText(node); });
    model->setChildrenProvider([this](const TreeNode* node) { return nodeHasChildren(node); });
    model->setDecorationProvider([this](const TreeNode* node) { return decoration(node); });
    auto* widget = new TreeViewWidget(model);
    m->view = widget;
    widget->onEditRequest = [this](const QModelIndex& index) {
        ControlCall<TreeView> call(this);
        if (TreeNode* node = m->model->nodeAt(index))
            editLabel(node->handle);
    };
    connectView();
    applyStyle(style);
    setNativeWidget(hwnd, widget);
}

// The core deletes the widget later, with the window's widgets: cut every
// signal that could still reach this object first.
TreeView::~TreeView()
{
    m->syncing = true;
    if (TreeViewWidget* widget = widgetOf(m->view)) {
        QObject::disconnect(widget->selectionModel(), nullptr, widget, nullptr);
        QObject::disconnect(m->model.get(), nullptr, widget, nullptr);
        widget->detach();
        widget->setModel(nullptr);
    }
    m->model.reset();
}

bool TreeView::alive() const { return fromHandle(m->hwnd) == this; }

void TreeView::applyBranchParts()
{
    if (TreeViewWidget* widget = widgetOf(m->view))
        widget->setBranchParts((m->style & TVS_HASLINES) != 0, (m->style & TVS_HASBUTTONS) != 0);
}

TreeNode* TreeView::resolve(HTREEITEM item) const { return m->model->node(item); }

// CLR_DEFAULT goes back to the palette's colour; the answer is the old one.
COLORREF TreeView::setLineColor(COLORREF color)
{
    COLORREF previous = std::exchange(m->lineColor, color);
    if (TreeViewWidget* widget = widgetOf(m->view))
        widget->setLineColour(color == CLR_DEFAULT ? QColor() : qColor(color));
    return previous;
}

COLORREF TreeView::lineColor() const { return m->lineColor; }

void TreeView::applyRowHeight()
{
    if (TreeViewWidget* widget = widgetOf(m->view))
        widget->setRowHeight(std::max(0, m->itemHeight));
}

void TreeView::connectView()
{
    QTreeView* view = m->view;
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view,
                     [this](const QModelIndex& current, const QModelIndex&) {
                         ControlCall<TreeView> call(this);
                         onCurrentChanged(current);
                     });
    // A reset leaves the view with everything collapsed and nothing
    // selected: put the tree's state back.
    QObject::connect(m->model.get(), &QAbstractItemModel::modelReset, view, [this] { syncViewFromTree(); });
    // An open editor stays over its label while the tree scrolls.
    for (QScrollBar* bar : {view->verticalScrollBar(), view->horizontalScrollBar()})
        QObject::connect(bar, &QScrollBar::valueChanged, view, [this] { placeEditor(); });
    if (TreeViewWidget* widget = widgetOf(view)) {
        widget->onPaintView = [this](QPainter* painter, bool after) { customDrawView(painter, after); };
        widget->onPaintItem = [this](QPainter* painter, QStyleOptionViewItem& option, const QModelIndex& index) {
            return customDrawItem(painter, option, index);
        };
        widget->onItemPainted = [this](QPainter* painter, const QRect& rect, const QModelIndex& index) {
            customDrawItemDone(painter, rect, index);
        };
    }
}

// --- The class procedure ---

LRESULT TreeView::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        attachControl<TreeView>(hwnd, &TreeView::procedure, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    TreeView* tree = fromHandle(hwnd);
    if (!tree)
        return DefWindowProc(hwnd, message, wParam, lParam);
    ControlCall<TreeView> call(tree);
    auto* item = reinterpret_cast<TVITEM*>(lParam);
    auto handle = reinterpret_cast<HTREEITEM>(lParam);
    switch (message) {
    case WM_CREATE:
        tree->createTooltip();
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_DESTROY:
        tree->deleteAllOnDestroy();
        if (IsWindow(tree->m->ownTooltip))
            DestroyWindow(tree->m->ownTooltip);
        tree->m->tooltip = tree->m->ownTooltip = nullptr;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
        detachControl(hwnd, &TreeView::procedure, tree);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SETFONT: tree->setFont(reinterpret_cast<HFONT>(wParam), BOOL(LOWORD(lParam))); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(tree->font());
    case WM_STYLECHANGED:
        if (int(LONG_PTR(wParam)) == GWL_STYLE && lParam)
            tree->styleChanged(*reinterpret_cast<const STYLESTRUCT*>(lParam));
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        NMHDR nm{};
        tree->notify(nm, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_CAPTURECHANGED: return tree->mouseMessage(message, wParam, lParam);
    case WM_NOTIFY:
        if (lParam && reinterpret_cast<NMHDR*>(lParam)->hwndFrom == tree->m->tooltip)
            return tree->tooltipNotify(*reinterpret_cast<NMHDR*>(lParam));
        return 0;
    case WM_KEYDOWN: return tree->keyDown(wParam, lParam);
    case WM_COMMAND:
        if (HIWORD(wParam) == EN_CHANGE)
            tree->editorChanged(reinterpret_cast<HWND>(lParam));
        return 0;

    case TVM_INSERTITEM:
        return lParam ? reinterpret_cast<LRESULT>(tree->insertItem(*reinterpret_cast<const TVINSERTSTRUCT*>(lParam)))
                      : 0;
    case TVM_DELETEITEM: return tree->deleteItem(handle);
    case TVM_EXPAND: return tree->expand(handle, UINT(wParam));
    case TVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect)
            return FALSE;
        HTREEITEM target{};
        std::memcpy(&target, rect, sizeof(target));
        return tree->itemRect(target, wParam != 0, *rect);
    }
    case TVM_GETCOUNT: return tree->count();
    case TVM_GETINDENT: return tree->indent();
    case TVM_SETINDENT: tree->setIndent(int(wParam)); return 0;
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(tree->imageList(int(wParam)));
    case TVM_SETIMAGELIST:
        return reinterpret_cast<LRESULT>(tree->setImageList(int(wParam), reinterpret_cast<HIMAGELIST>(lParam)));
    case TVM_GETNEXTITEM: return reinterpret_cast<LRESULT>(tree->nextItem(handle, UINT(wParam)));
    case TVM_SELECTITEM: return tree->selectItem(UINT(wParam), handle);
    case TVM_GETITEM: return item ? tree->getItem(*item) : FALSE;
    case TVM_SETITEM: return item ? tree->setItem(*item) : FALSE;
    case TVM_EDITLABEL: return reinterpret_cast<LRESULT>(tree->editLabel(handle));
    case TVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(tree->editControl());
    case TVM_GETVISIBLECOUNT: return tree->visibleCount();
    case TVM_HITTEST:
        return lParam ? reinterpret_cast<LRESULT>(tree->hitTest(*reinterpret_cast<TVHITTESTINFO*>(lParam))) : 0;
    case TVM_CREATEDRAGIMAGE: return reinterpret_cast<LRESULT>(tree->createDragImage(handle));
    case TVM_SORTCHILDREN: return tree->sortChildren(handle, wParam != 0);
    case TVM_ENSUREVISIBLE: return tree->ensureVisible(handle);
    case TVM_SORTCHILDRENCB:
        return lParam ? tree->sortChildrenCB(*reinterpret_cast<const TVSORTCB*>(lParam), wParam != 0) : FALSE;
    case TVM_ENDEDITLABELNOW: return tree->endEditLabelNow(wParam != 0);
    case TVM_GETISEARCHSTRING: return tree->searchString(reinterpret_cast<LPSTR>(lParam));
    case TVM_GETTOOLTIPS: return reinterpret_cast<LRESULT>(tree->tooltips());
    case TVM_SETTOOLTIPS: return reinterpret_cast<LRESULT>(tree->setTooltips(reinterpret_cast<HWND>(wParam)));
    case TVM_SETITEMHEIGHT: return tree->setItemHeight(int(SHORT(LOWORD(wParam))));
    case TVM_SETSCROLLTIME: return std::exchange(tree->m->scrollTime, UINT(wParam));
    case TVM_GETSCROLLTIME: return tree->m->scrollTime;
    case TVM_GETITEMHEIGHT: return tree->itemHeight();
    case TVM_SETBKCOLOR: return LRESULT(tree->setBkColor(COLORREF(lParam)));
    case TVM_GETBKCOLOR: return LRESULT(tree->bkColor());
    case TVM_SETTEXTCOLOR: return LRESULT(tree->setTextColor(COLORREF(lParam)));
    case TVM_GETTEXTCOLOR: return LRESULT(tree->textColor());
    case TVM_GETITEMSTATE: return LRESULT(tree->itemState(reinterpret_cast<HTREEITEM>(wParam), UINT(lParam)));
    case TVM_SETLINECOLOR: return LRESULT(tree->setLineColor(COLORREF(lParam)));
    case TVM_GETLINECOLOR: return LRESULT(tree->lineColor());
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// --- Notifications ---

LRESULT TreeView::notify(NMHDR& header, UINT code) const
{
    HWND hwnd = m->hwnd;
    header.hwndFrom = hwnd;
    header.idFrom = UINT_PTR(GetDlgCtrlID(hwnd));
    header.code = code;
    HWND parent = GetParent(hwnd);
    if (!parent)
        return 0;
    return SendMessage(parent, WM_NOTIFY, WPARAM(header.idFrom), reinterpret_cast<LPARAM>(&header));
}

LRESULT TreeView::notifyTree(UINT code, UINT action, const TreeNode* oldNode, const TreeNode* newNode) const
{
    NMTREEVIEW nm{};
    nm.action = action;
    std::string oldText = oldNode ? oldNode->text : std::string();
    std::string newText = newNode ? newNode->text : std::string();
    auto fill = [](TVITEM& out, const TreeNode* node, std::string& text) {
        if (!node)
            return;
        out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        out.hItem = node->handle;
        out.state = node->state;
        out.stateMask = ~UINT(0);
        out.lParam = node->param;
        out.pszText = text.data();
        out.cchTextMax = int(text.size()) + 1;
        out.iImage = node->image;
        out.iSelectedImage = node->selectedImage;
    };
    fill(nm.itemOld, oldNode, oldText);
    fill(nm.itemNew, newNode, newText);
    return notify(nm.hdr, code);
}

// The parent answers the fields an item leaves to it (LPSTR_TEXTCALLBACK,
// I_IMAGECALLBACK, I_CHILDRENCALLBACK) each time they are needed, unless
// it asks the item to keep its answers (TVIF_DI_SETITEM).
TVITEM TreeView::askParent(const TreeNode* node, UINT mask, char* text) const
{
    NMTVDISPINFO nm{};
    nm.item.mask = mask;
    nm.item.hItem = node->handle;
    nm.item.lParam = node->param;
    nm.item.state = node->state;
    nm.item.pszText = text;
    nm.item.cchTextMax = text ? kDispTextLength : 0;
    notify(nm.hdr, TVN_GETDISPINFO);
    if (!(nm.item.mask & TVIF_DI_SETITEM) || !alive())
        return nm.item;
    if (TreeNode* live = resolve(node->handle)) {
        if ((mask & TVIF_TEXT) && live->textCallback) {
            live->text = nm.item.pszText ? std::string(nm.item.pszText) : std::string();
            live->textCallback = false;
        }
        if ((mask & TVIF_IMAGE) && live->image == I_IMAGECALLBACK)
            live->image = nm.item.iImage;
        if ((mask & TVIF_SELECTEDIMAGE) && live->selectedImage == I_IMAGECALLBACK)
            live->selectedImage = nm.item.iSelectedImage;
        if ((mask & TVIF_CHILDREN) && live->childrenHint == I_CHILDRENCALLBACK)
            live->childrenHint = nm.item.cChildren;
    }
    return nm.item;
}

std::string TreeView::callbackText(const TreeNode* node) const
{
    char buffer[kDispTextLength] = {};
    TVITEM answer = askParent(node, TVIF_TEXT, buffer);
    return answer.pszText ? std::string(answer.pszText) : std::string();
}

int TreeView::shownImage(const TreeNode* node, bool selected) const
{
    int image = selected ? node->selectedImage : node->image;
    if (image != I_IMAGECALLBACK)
        return image;
    TVITEM answer = askParent(node, selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE, nullptr);
    return selected ? answer.iSelectedImage : answer.iImage;
}

int TreeView::childCount(const TreeNode* node) const
{
    if (node->childrenHint != I_CHILDRENCALLBACK)
        return node->childrenHint != 0 ? node->childrenHint : (node->children.empty() ? 0 : 1);
    return askParent(node, TVIF_CHILDREN, nullptr).cChildren;
}

// cChildren: I_CHILDRENCALLBACK asks the parent, 1 shows an expander
// before any child exists.
bool TreeView::nodeHasChildren(const TreeNode* node) const
{
    if (!node->children.empty())
        return true;
    return childCount(node) > 0;
}

// --- Selection: the caret is the truth, the view's current item follows ---

void TreeView::onCurrentChanged(const QModelIndex& current)
{
    if (m->syncing)
        return;
    TreeNode* node = m->model->nodeAt(current);
    if (node == m->caret)
        return;
    HTREEITEM old = m->caret ? m->caret->handle : nullptr;
    if (!changeSelection(node, m->inputAction)) {
        if (alive())
            showSelection();
        return;
    }
    // A key that moved the selection opens the item in a single-expand
    // tree; the mouse's clicks do so once the click is complete.
    if (m->inKeyDown && node && alive() && resolve(node->handle) == node)
        singleExpand(old, node, false);
}

bool TreeView::changeSelection(TreeNode* node, UINT action)
{
    TreeNode* old = m->caret;
    if (old == node)
        return true;
    HTREEITEM oldHandle = old ? old->handle : nullptr;
    HTREEITEM newHandle = node ? node->handle : nullptr;
    if (notifyTree(TVN_SELCHANGING, action, old, node) || !alive())
        return false;
    // The parent may have changed the tree while it was asked.
    old = resolve(oldHandle);
    node = resolve(newHandle);
    if (newHandle && !node)
        return false;
    if (old) {
        old->state &= ~TVIS_SELECTED;
        m->model->itemChanged(old);
    }
    if (node) {
        node->state |= TVIS_SELECTED;
        m->model->itemChanged(node);
    }
    m->caret = node;
    showSelection();
    notifyTree(TVN_SELCHANGED, action, old, node);
    return true;
}

void TreeView::showSelection()
{
    if (!m->view || m->model->batchOpen())
        return;
    FlagGuard guard(m->syncing);
    QItemSelectionModel* selection = m->view->selectionModel();
    if (!m->caret) {
        selection->clear();
    } else {
        // Showing the selection never scrolls; the control scrolls where the
        // classic one does (TVM_ENSUREVISIBLE, TVM_SELECTITEM, the user's keys).
        QModelIndex at = m->model->indexOf(m->caret);
        bool autoScroll = m->view->hasAutoScroll();
        m->view->setAutoScroll(false);
        selection->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m->view->setAutoScroll(autoScroll);
    }
    // A drop target is drawn as the selection in the caret's stead.
    if (m->dropTarget)
        selection->select(m->model->indexOf(m->dropTarget), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TreeView::setDropTarget(TreeNode* node)
{
    if (m->dropTarget == node)
        return;
    if (TreeNode* old = std::exchange(m->dropTarget, node)) {
        old->state &= ~TVIS_DROPHILITED;
        m->model->itemChanged(old);
    }
    if (node) {
        node->state |= TVIS_DROPHILITED;
        m->model->itemChanged(node);
    }
    showSelection();
}

void TreeView::showExpanded(TreeNode* node, bool expanded)
{
    if (!m->view || m->model->batchOpen())
        return;
    FlagGuard guard(m->syncing);
    m->view->setExpanded(m->model->indexOf(node), expanded);
}

void TreeView::syncViewFromTree()
{
    if (!m->view)
        return;
    {
        FlagGuard guard(m->syncing);
        std::vector<TreeNode*> stack(m->model->root()->children.begin(), m->model->root()->children.end());
        while (!stack.empty()) {
            TreeNode* node = stack.back();
            stack.pop_back();
            if (node->state & TVIS_EXPANDED) {
                m->view->setExpanded(m->model->indexOf(node), true);
                stack.insert(stack.end(), node->children.begin(), node->children.end());
            }
        }
    }
    showSelection();
}

// TVM_GETISEARCHSTRING: the incremental search into a buffer the caller
// made large enough; the answer is its length, 0 when none is going on.
int TreeView::searchString(LPSTR buffer) const
{
    TreeViewWidget* widget = widgetOf(m->view);
    QByteArray text = widget ? widget->searchText().toUtf8() : QByteArray();
    if (buffer) {
        std::memcpy(buffer, text.constData(), std::size_t(text.size()));
        buffer[text.size()] = '\0';
    }
    return int(text.size());
}

// Whether the window cuts an item's name, so its tooltip should show it.
bool TreeView::cutsItem(const TreeNode* node) const
{
    TreeViewWidget* widget = widgetOf(m->view);
    return widget && node && widget->cuts(m->model->indexOf(node));
}

// --- Dump ---

namespace {

void dumpNodes(const TreeNode* parent, const std::function<std::string(const TreeNode*)>& text, QJsonArray& out)
{
    for (const TreeNode* node : parent->children) {
        QJsonObject item{{"text", fromBytes(text(node))}};
        if (node->state & TVIS_EXPANDED) {
            QJsonArray children;
            dumpNodes(node, text, children);
            item["expanded"] = true;
            item["children"] = children;
        } else if (!node->children.empty() || node->childrenHint != 0) {
            item["expanded"] = false;
        }
        if (node->state & TVIS_SELECTED)
            item["selected"] = true;
        out.append(item);
    }
}

}  // namespace

void TreeView::dump(QJsonObject& out) const
{
    auto text = [this](const TreeNode* node) { return node->textCallback ? callbackText(node) : node->text; };
    QJsonArray items;
    dumpNodes(m->model->root(), text, items);
    out["items"] = items;
    out["count"] = count();
    QJsonArray path;
    for (const TreeNode* node = m->caret; node && node->parent; node = node->parent)
        path.prepend(fromBytes(text(node)));
    out["selection"] = m->caret ? QJsonValue(path) : QJsonValue();
}

}  // namespace win
