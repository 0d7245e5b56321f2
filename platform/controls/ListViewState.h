// The private state of one list-view control, shared by the files that
// implement ListView (messages and notifications in ListView.cpp, items,
// columns and looks in ListViewItems.cpp).
#pragma once

#include "controls/ImageListPixmaps.h"
#include "controls/LabelEditor.h"
#include "controls/ListItemStore.h"
#include "controls/ListView.h"
#include "controls/ListViewModel.h"
#include "controls/ListViewPanel.h"

#include <QElapsedTimer>
#include <QFont>
#include <QPointer>

#include <memory>
#include <optional>

namespace win {

struct ListView::State {
    HWND hwnd = nullptr;
    DWORD style = 0;                         // the window style as last applied
    DWORD extendedStyle = 0;                 // LVS_EX_* bits
    ListItemStore store;                     // items and columns, the one truth
    std::unique_ptr<ListViewModel> model;    // over store; outlives the panel's use of it
    QPointer<ListViewPanel> panel;           // the native widget; the window core deletes it
    HWND header = nullptr;                   // the header window once made (ensureHeader), a child
    bool created = false;                    // WM_CREATE has come, so child windows may be made
    HIMAGELIST images[3] = {};               // normal, small, state; borrowed, never destroyed here
    HFONT font = nullptr;                    // as given by WM_SETFONT; null is the default font
    COLORREF bkColor = CLR_DEFAULT;          // CLR_DEFAULT follows the palette
    COLORREF textColor = CLR_DEFAULT;
    COLORREF textBkColor = CLR_DEFAULT;
    UINT callbackMask = 0;                   // LVM_SETCALLBACKMASK, kept for LVM_GETCALLBACKMASK
    int selectionMark = -1;                  // LVM_SETSELECTIONMARK
    bool syncing = false;                    // store and Qt selection are being aligned: ignore Qt's signals
    int editingRow = -1;                     // the item whose label is being edited, or -1
    LabelEditor editor;                      // its "Edit" child window
    bool endingEdit = false;                 // LVN_ENDLABELEDIT is out: focus changes do not end it again
    bool destroying = false;                 // WM_DESTROY arrived: the editor goes without a word
    bool screenfulShown = false;             // this fill painted its first screenful already
    QElapsedTimer fillClock;                 // started when a fill first held a screenful
    mutable ImageListPixmaps pixmaps;       // pictures of the shown list's image indexes
    // Custom draw: the owner's answer to this paint's pre-paint, to the
    // item being drawn, and the font it chose for it (CDRF_NEWFONT).
    LRESULT drawStages = 0;
    LRESULT itemAnswer = 0;
    COLORREF itemText = CLR_DEFAULT;
    COLORREF itemBack = CLR_DEFAULT;
    std::optional<QFont> drawFont;
};


}  // namespace win
