// The list-view control "SysListView32": one object per window, kept
// by the window core. The class procedure unpacks each LVM_*
// message once and calls the typed member below; the items live in a
// ListItemStore shown by the Qt views of a ListViewPanel through one
// ListViewModel. Image lists are borrowed, whatever LVS_SHAREIMAGELISTS
// says: destroying the control never destroys an image list, so the
// owner of a list destroys it when it is done with it.
#pragma once

#include "controls/CommCtrl.h"
#include "controls/ControlLifetime.h"

#include <memory>
#include <string>
#include <string_view>

class QJsonObject;
class QItemSelection;
class QModelIndex;
class QVariant;
class QPainter;
class QRect;
class QStyleOptionViewItem;

namespace win {

class ListView {
public:
    // Registers the window class; safe to call more than once.
    static void registerClass();
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The control behind a window of this class; null for any other window.
    static ListView* fromHandle(HWND hwnd);
    // Keeps the object while its code runs (see ControlLifetime).
    ControlLifetime& lifetime() { return m_lifetime; }

    ListView(HWND hwnd, const CREATESTRUCT& cs);
    ~ListView();
    ListView(const ListView&) = delete;
    ListView& operator=(const ListView&) = delete;

    // Columns.
    int insertColumn(int index, const LVCOLUMN& column);
    BOOL setColumn(int index, const LVCOLUMN& column);
    BOOL getColumn(int index, LVCOLUMN& column) const;
    BOOL deleteColumn(int index);
    int columnWidth(int index) const;
    BOOL columnOrder(int count, int* order) const;
    BOOL setColumnOrder(int count, const int* order);
    int setView(DWORD view);
    BOOL itemPosition(int index, POINT& point) const;
    BOOL setColumnWidth(int index, int width);
    // The header window; null until the list first is in report view or
    // has a column.
    HWND header() const;

    // Items.
    int insertItem(const LVITEM& item);
    BOOL setItem(const LVITEM& item);
    BOOL getItem(LVITEM& item) const;
    BOOL setItemText(int index, const LVITEM& item);
    int getItemText(int index, LVITEM& item) const;
    BOOL deleteItem(int index);
    BOOL deleteAllItems();
    int itemCount() const;
    int nextItem(int start, UINT flags) const;
    int findItem(int start, const LVFINDINFO& find) const;
    BOOL sortItems(PFNLVCOMPARE compare, LPARAM sortParam);

    // States; index -1 changes every item.
    BOOL setItemState(int index, const LVITEM& item);
    UINT itemState(int index, UINT mask) const;
    int selectedCount() const;

    // Images (borrowed lists).
    HIMAGELIST setImageList(int kind, HIMAGELIST list);
    HIMAGELIST imageList(int kind) const;

    // Geometry, in client coordinates.
    BOOL ensureVisible(int index);
    BOOL itemRect(int index, RECT& rect) const;
    // rect.top names the sub-item, rect.left the part; item -1 is the header.
    BOOL subItemRect(int index, RECT& rect) const;
    int hitTest(LVHITTESTINFO& info) const;
    // Icon geometry (ListViewGeometry.cpp). A side of -1 is the default.
    DWORD setIconSpacing(int cx, int cy);
    DWORD itemSpacing(bool small) const;
    BOOL setItemPosition(int index, POINT point);
    BOOL origin(POINT& point) const;
    BOOL viewRect(RECT& rect) const;
    DWORD approximateViewRect(int count, int cx, int cy) const;
    int topIndex() const;
    int countPerPage() const;
    int stringWidth(LPCSTR text) const;
    BOOL redrawItems(int first, int last);
    BOOL arrange(UINT code);
    // In-place label editing: an "Edit" child window over the label, which
    // the parent may subclass (ListViewEdit.cpp). Index -1 cancels.
    HWND editLabel(int index);
    HWND editControl() const;
    void cancelEditLabel();
    // The editor's text changed: it grows with the text.
    void editorChanged(HWND edit);

    // Looks.
    DWORD setExtendedStyle(DWORD mask, DWORD style);
    DWORD extendedStyle() const;
    BOOL setBkColor(COLORREF color);
    COLORREF bkColor() const;
    BOOL setTextColor(COLORREF color);
    COLORREF textColor() const;
    BOOL setTextBkColor(COLORREF color);
    COLORREF textBkColor() const;
    void setFont(HFONT font, BOOL redraw);
    HFONT font() const;
    void styleChanged(const STYLESTRUCT& styles);

    void dump(QJsonObject& out) const;

private:
    struct State;

    LRESULT notify(NMHDR& header, UINT code) const;

    // Custom draw (ListViewDraw.cpp).
    void connectCustomDraw();
    LRESULT sendCustomDraw(QPainter* painter, NMLVCUSTOMDRAW& cd, const QRect& rect);
    void customDrawView(QPainter* painter, bool after);
    bool customDrawCell(QPainter* painter, QStyleOptionViewItem& option, int row, int column);
    void customDrawCellDone(QPainter* painter, const QRect& rect, int row, int column);
    LRESULT notifyItem(UINT code, int index, UINT newState = 0, UINT oldState = 0, UINT changed = 0) const;
    LRESULT notifyActivate(UINT code, POINT point, WPARAM keys);
    bool alive() const;

    void applyStyle(DWORD style);
    // Header window (ListViewGeometry.cpp).
    void created();
    void ensureHeader();
    void followHeader();
    // A notification from a child window: the header's go on to the parent.
    LRESULT childNotify(NMHDR& header);
    int defaultColumnWidth() const;
    void applyColors();
    void applyColumnWidths();
    void connectViews();
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void syncQtFromStore();
    void pushStateToQt(int index, UINT oldState, UINT newState);
    // Changes one item's state with the change notifications; false when
    // the parent vetoed it.
    bool changeState(int index, UINT state, UINT mask, bool fromQt);
    void clearStateElsewhere(int keep, UINT bit);
    int sortedPosition(std::string_view text) const;
    void showFirstScreenful();
    QVariant decoration(int image) const;

    bool beginLabelEdit(int index);
    HWND createEditor(const std::string& text);
    void placeEditor();
    void destroyEditor();
    // Sends LVN_ENDLABELEDIT (a null text when cancelled) and closes the editor.
    void endEditLabelNow(bool cancel);
    static LRESULT editorProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT editorMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT mouseMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT keyDown(WPARAM key, LPARAM lParam);

    std::unique_ptr<State> m;
    ControlLifetime m_lifetime;
};

}  // namespace win
