// The private state of one tree-view control, shared by the files that
// implement TreeView (messages, notifications and input in TreeView.cpp;
// items, expansion, geometry and looks in TreeViewItems.cpp).
#pragma once

#include "controls/ImageListPixmaps.h"
#include "controls/LabelEditor.h"
#include "controls/TreeView.h"
#include "controls/TreeViewModel.h"

#include <QFont>
#include <QPointer>
#include <QTreeView>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace win {

struct TreeView::State {
    HWND hwnd = nullptr;
    DWORD style = 0;                        // the window style as last applied
    std::unique_ptr<TreeViewModel> model;   // the items; outlives the view's use of it
    QPointer<QTreeView> view;               // the native widget; the window core deletes it
    HIMAGELIST images[3] = {};              // normal and state lists; borrowed, never destroyed here
    TreeNode* caret = nullptr;              // the selected item, or null
    LRESULT drawStages = 0;                 // the owner's answer to this paint's pre-paint
    LRESULT itemAnswer = 0;                 // ... and to the item being drawn
    std::optional<QFont> drawFont;          // the font it chose for the item (CDRF_NEWFONT)
    HFONT font = nullptr;                   // as given by WM_SETFONT; null is the default font
    COLORREF bkColor = CLR_DEFAULT;         // CLR_DEFAULT follows the palette
    COLORREF textColor = CLR_DEFAULT;
    COLORREF lineColor = CLR_DEFAULT;       // TVM_SETLINECOLOR; CLR_DEFAULT is the palette's mid colour
    int itemHeight = -1;                    // TVM_SETITEMHEIGHT; -1 follows the font
    UINT scrollTime = 300;                  // TVM_SETSCROLLTIME; kept for the caller only
    UINT inputAction = TVC_UNKNOWN;         // what the latest input was, for changes the view makes
    bool inKeyDown = false;                 // a key the tree passed on is the view's, until the loop turns
    bool syncing = false;                   // the view is being aligned with the tree: ignore its signals
    bool destroying = false;                // WM_DESTROY arrived: no more selection notifications
    TreeNode* editing = nullptr;            // the item whose label is being edited
    LabelEditor editor;                      // its "Edit" child window
    bool endingEdit = false;                // TVN_ENDLABELEDIT is out: focus changes do not end it again
    mutable ImageListPixmaps pixmaps;       // pictures of the shown list's image indexes
    mutable ImageListPixmaps statePixmaps;  // ... and of the state list's
    HIMAGELIST checkBoxes = nullptr;        // the state list made for TVS_CHECKBOXES; the caller destroys it
    HTREEITEM checkPress = nullptr;         // the item whose state image a left press went down on
    TreeNode* dropTarget = nullptr;         // the drop-highlighted item (TVGN_DROPHILITE), or null
    bool rightTracking = false;             // the right button is down and the mouse captured
    POINT rightPress{};                     // where it went down, in client coordinates
    HTREEITEM rightItem = nullptr;          // the item it went down on, or null
    HTREEITEM dropBeforeTrack = nullptr;    // the drop target to put back when the track ends
    HTREEITEM clickItem = nullptr;          // the item a left press went down on, until the view selects it
    HTREEITEM leftItem = nullptr;           // ... and until the button goes up, for TVN_BEGINDRAG
    POINT leftPress{};                      // where that press was, in client coordinates
    bool leftDragged = false;               // TVN_BEGINDRAG went out for it
    HTREEITEM clickFrom = nullptr;          // the item selected before that press
    bool clickControl = false;              // Ctrl was held at the press
    HWND tooltip = nullptr;                 // TVM_GETTOOLTIPS; null with TVS_NOTOOLTIPS
    HWND ownTooltip = nullptr;              // the one the tree made, destroyed with it
    HTREEITEM tipItem = nullptr;            // the item the tooltip has a tool for, or null
    std::string tipText;                    // the text last given to the tooltip
};


}  // namespace win
