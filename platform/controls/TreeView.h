// The tree-view control "SysTreeView32": one object per window, kept
// by the window core. The class procedure unpacks each TVM_*
// message once and calls the typed member below; the items are the nodes
// of one TreeViewModel shown by a QTreeView. The item's state bits are the
// truth for selection and expansion, and every change the user makes in
// the view passes through the same members as the messages, so the parent
// hears TVN_SELCHANGING/ED and TVN_ITEMEXPANDING/ED either way. Image lists
// are borrowed: destroying the control never destroys one.
#pragma once

#include "controls/CommCtrl.h"
#include "controls/ControlLifetime.h"

#include <memory>
#include <optional>
#include <string>

class QJsonObject;
class QModelIndex;
class QVariant;
class QPainter;
class QPixmap;
class QRect;
class QSize;
class QStyleOptionViewItem;

namespace win {

struct TreeNode;

class TreeView {
public:
    // Registers the window class; safe to call more than once.
    static void registerClass();
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The control behind a window of this class; null for any other window.
    static TreeView* fromHandle(HWND hwnd);
    // Keeps the object while its code runs (see ControlLifetime).
    ControlLifetime& lifetime() { return m_lifetime; }

    TreeView(HWND hwnd, const CREATESTRUCT& cs);
    ~TreeView();
    TreeView(const TreeView&) = delete;
    TreeView& operator=(const TreeView&) = delete;

    // Items.
    HTREEITEM insertItem(const TVINSERTSTRUCT& insert);
    BOOL deleteItem(HTREEITEM item);
    BOOL getItem(TVITEM& item) const;
    BOOL setItem(const TVITEM& item);
    UINT itemState(HTREEITEM item, UINT mask) const;
    int count() const;
    HTREEITEM nextItem(HTREEITEM item, UINT code) const;
    BOOL sortChildren(HTREEITEM parent, bool recurse);
    BOOL sortChildrenCB(const TVSORTCB& sort, bool recurse);

    // Expansion and selection, each with the parent's notifications.
    BOOL expand(HTREEITEM item, UINT action);
    BOOL selectItem(UINT code, HTREEITEM item);
    BOOL ensureVisible(HTREEITEM item);

    // Images (borrowed lists).
    HIMAGELIST setImageList(int kind, HIMAGELIST list);
    HIMAGELIST imageList(int kind) const;
    HIMAGELIST createDragImage(HTREEITEM item);

    // Geometry, in client coordinates.
    BOOL itemRect(HTREEITEM item, bool textOnly, RECT& rect) const;
    HTREEITEM hitTest(TVHITTESTINFO& info) const;
    int visibleCount() const;
    int searchString(LPSTR buffer) const;
    int indent() const;
    void setIndent(int pixels);
    int itemHeight() const;
    int setItemHeight(int height);

    // In-place label editing: an "Edit" child window over the label, which
    // the parent may subclass (TreeViewEdit.cpp).
    HWND editLabel(HTREEITEM item);
    BOOL endEditLabelNow(bool cancel);
    HWND editControl() const;
    // The editor's text changed: it grows with the text.
    void editorChanged(HWND edit);

    // The tooltip that shows the whole name of an item the window cuts.
    HWND tooltips() const;
    HWND setTooltips(HWND tooltip);

    // Looks.
    COLORREF setBkColor(COLORREF color);
    COLORREF bkColor() const;
    COLORREF setTextColor(COLORREF color);
    COLORREF textColor() const;
    COLORREF setLineColor(COLORREF color);
    COLORREF lineColor() const;
    void setFont(HFONT font, BOOL redraw);
    HFONT font() const;
    void styleChanged(const STYLESTRUCT& styles);

    void dump(QJsonObject& out) const;

    // Sends TVN_DELETEITEM for every item, as the window goes away.
    void deleteAllOnDestroy();

private:
    struct State;

    LRESULT notify(NMHDR& header, UINT code) const;
    // Custom draw (TreeViewDraw.cpp).
    LRESULT sendCustomDraw(QPainter* painter, NMTVCUSTOMDRAW& cd, const QRect& rect);
    void customDrawView(QPainter* painter, bool after);
    bool customDrawItem(QPainter* painter, QStyleOptionViewItem& option, const QModelIndex& index);
    void customDrawItemDone(QPainter* painter, const QRect& rect, const QModelIndex& index);
    LRESULT notifyTree(UINT code, UINT action, const TreeNode* oldNode, const TreeNode* newNode) const;
    bool alive() const;
    TreeNode* resolve(HTREEITEM item) const;

    void applyStyle(DWORD style);
    void applyBranchParts();
    void applyRowHeight();
    void applyColors();
    void connectView();
    void syncViewFromTree();
    void showExpanded(TreeNode* node, bool expanded);
    void showSelection();
    void onCurrentChanged(const QModelIndex& current);
    // The common path of every selection change; false when vetoed.
    bool changeSelection(TreeNode* node, UINT action);
    bool expandNode(TreeNode* node, UINT action);
    // The viewport top of an item's row, or nothing when it is not shown.
    std::optional<int> rowTop(const TreeNode* node) const;
    // After an expansion: the item back at 'top', scrolled on only as far
    // as its children need and never past the item itself.
    void keepInPlace(const TreeNode* node, std::optional<int> top);
    void deleteSubtree(TreeNode* node, bool moveSelection);
    void moveSelectionAwayFrom(TreeNode* node);
    int sortedPosition(const TreeNode* parent, const std::string& text) const;
    bool nodeHasChildren(const TreeNode* node) const;
    TVITEM askParent(const TreeNode* node, UINT mask, char* text) const;
    std::string callbackText(const TreeNode* node) const;
    // The image an item shows (selected: its selected image), asking the
    // parent for I_IMAGECALLBACK.
    int shownImage(const TreeNode* node, bool selected) const;
    // cChildren as TVM_GETITEM answers it, asking for I_CHILDRENCALLBACK.
    int childCount(const TreeNode* node) const;
    // Pictures (TreeViewImages.cpp).
    QVariant decoration(const TreeNode* node) const;
    QPixmap composedDecoration(const TreeNode* node, int image, int overlay) const;
    void fitIconSize();
    // The room before the label: state and normal image; empty without lists.
    QSize decorationSize() const;
    int stateImageWidth() const;
    void makeCheckBoxes();
    void toggleCheckBox(TreeNode* node);
    bool isShown(const TreeNode* node) const;

    bool beginLabelEdit(TreeNode* node);
    HWND createEditor(const std::string& text);
    void placeEditor();
    void destroyEditor();
    static LRESULT editorProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT editorMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT mouseMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT keyDown(WPARAM key, LPARAM lParam);
    void beginRightTrack(HTREEITEM item, POINT point);
    void endRightTrack(bool clicked);
    void rightTrackMoved(POINT point);
    void leftDragMoved(POINT point);
    void beginDrag(UINT code, HTREEITEM item, POINT press);
    void clickSelected();
    void selectByKey(TreeNode* node);
    void keyToView();
    void singleExpand(HTREEITEM oldItem, TreeNode* node, bool keepOld);
    // Drop highlight (TVGN_DROPHILITE): drawn as the selection, without
    // moving the caret.
    void setDropTarget(TreeNode* node);

    // The tooltip (TreeViewTips.cpp).
    bool cutsItem(const TreeNode* node) const;
    void createTooltip();
    void relayToTooltip(UINT message, WPARAM wParam, LPARAM lParam);
    void setTipItem(HTREEITEM item);
    LRESULT tooltipNotify(NMHDR& header);

    std::unique_ptr<State> m;
    ControlLifetime m_lifetime;
};

}  // namespace win
