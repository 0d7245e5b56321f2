// The native widget of a list-view window: a report view (a tree view with
// a column header) and an icon view (a list view in icon or list layout),
// both over the control's one model and one selection model, one of them
// shown at a time. It answers the control's geometry questions in the
// window's client coordinates and reports column resizing and requests for
// in-place label editing through callbacks (header clicks go through the
// list's header window).
#pragma once

#include "win/WinTypes.h"

#include <QWidget>

#include <functional>
#include <vector>

class QAbstractItemView;
class QHeaderView;
class QItemSelectionModel;
class QListView;
class QPainter;
class QStyleOptionViewItem;
class QStackedLayout;
class QTreeView;

namespace win {

class ListIconDelegate;
class ListViewModel;
struct IconItemGeometry;

class ListViewPanel : public QWidget {
public:
    explicit ListViewPanel(ListViewModel& model);
    ~ListViewPanel() override;

    // Cuts every link to the model and the control before they go away.
    void detach();

    // Paints the view shown (and its header) now, in the middle of work
    // that has not returned to the event loop; nothing else is processed.
    void paintNow();

    // The LVS_TYPEMASK value of the view shown.
    void setMode(DWORD lvsType);
    DWORD mode() const { return m_mode; }

    QAbstractItemView* currentView() const;
    QTreeView* reportView() const;
    QListView* iconView() const;
    QHeaderView* header() const;
    QItemSelectionModel* selectionModel() const;

    void setHeaderVisible(bool visible);
    void setHeaderClickable(bool clickable);
    void setSingleSelection(bool single);
    void setLabelEditing(bool enabled);
    void setIconSizes(int smallSize, int largeSize);

    void setColumnWidth(int column, int width);
    // The column shown at a position, left to right, and a new order.
    int columnAt(int position) const;
    void setColumnOrder(const std::vector<int>& order);
    int columnWidth(int column) const;
    // The width a column needs for its items (and, with header true, its title).
    int fittingColumnWidth(int column, bool header) const;

    // The item parts: the state images' width before each item's icon in
    // the report view and the small icon modes, whether there is a small
    // image list (without, a report item's icon part is empty), and whether
    // a report row is its whole selection.
    void setItemImages(int stateWidth, bool smallList);
    void setFullRowSelect(bool fullRow);

    // Geometry in the window's client coordinates.
    int itemAt(POINT point, UINT* flags, int* subItem) const;
    bool itemRect(int row, int portion, RECT* rect) const;
    // A report view's cell (column > 0; column 0 is itemRect).
    bool subItemRect(int row, int column, int portion, RECT* rect) const;
    bool inHeader(POINT point) const;
    void ensureVisible(int row);
    int topIndex() const;
    int countPerPage() const;

    // Scrolls to an item about to be edited and makes it the current one.
    void showForEditing(int row);

    std::function<void(int column, int width)> onColumnResized;
    // The user asked to edit an item's label (a click on the selected item).
    std::function<void(int row)> onEditRequest;
    // Custom draw of every view. onPaintView runs before (after false) and
    // after each paint of the items; onPaintCell before each cell (an icon
    // view's item is one cell), and may change its option or answer false
    // to leave it undrawn; onCellPainted after it. painter draws in the
    // viewport's coordinates.
    std::function<void(QPainter* painter, bool after)> onPaintView;
    std::function<bool(QPainter* painter, QStyleOptionViewItem& option, int row, int column)> onPaintCell;
    std::function<void(QPainter* painter, const QRect& rect, int row, int column)> onCellPainted;
    // The cell of the large (or small) icon mode: the program's large
    // spacing, else the default one in the view's font.
    SIZE iconSpacing(bool small) const;
    // A large-icon spacing of the program's (0 by 0 for the default).
    void setLargeSpacing(SIZE spacing);
    // Icon modes: where the viewport's corner lies among the laid-out
    // items, and all items' bounds in client coordinates.
    POINT viewOrigin() const;
    RECT itemsBounds() const;
    // Icon modes: an item placed by the program, its bounds' corner at a
    // client point (-1, -1 lets the layout place it again); false in the
    // other modes. The places follow their items through inserts and
    // removals, and go with a change of mode or forgetItemPositions.
    bool setItemPosition(int row, POINT at);
    void itemInserted(int row);
    void itemRemoved(int row);
    void forgetItemPositions();
    // The room count items (-1 for all) need in a view of room (a negative
    // side is the view's own).
    SIZE approximateViewSize(int count, SIZE room) const;
    // Where the shown view's viewport lies in the window's client area.
    QPoint viewportOffset() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildReportView();
    void buildIconView();
    void watchForViewWork(QWidget* widget);
    void layOutIconView();
    // Where an item's parts stand in the icon view's viewport.
    IconItemGeometry iconGeometry(int row) const;
    // An item's parts in the report view, in the viewport's coordinates.
    struct ReportParts;
    ReportParts reportParts(int row) const;
    QAbstractItemView* viewFor(DWORD lvsType) const;

    ListViewModel* m_model;
    QStackedLayout* m_stack = nullptr;
    QTreeView* m_report = nullptr;
    QListView* m_icons = nullptr;
    ListIconDelegate* m_iconDelegate = nullptr;   // draws and sizes the icon view's items
    SIZE m_cell{0, 0};                             // the icon view's grid cell in the current mode
    DWORD m_mode = ~DWORD(0);
    int m_smallIcon = 16;
    int m_largeIcon = 32;
    int m_stateWidth = 0;          // state images before a report or small icon item's icon
    bool m_smallList = false;      // a small image list is set
    bool m_fullRowSelect = false;  // LVS_EX_FULLROWSELECT
    SIZE m_largeSpacing{0, 0};     // LVM_SETICONSPACING; 0 by 0 for the default
    bool m_applyingWidth = false;  // header resizes we make ourselves are not reported
};

}  // namespace win
