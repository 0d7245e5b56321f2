// The private state of one toolbar control, shared by the files that
// implement Toolbar (procedure, buttons and states in Toolbar.cpp, images
// and strings in ToolbarImages.cpp, sizes and layout in ToolbarSizes.cpp,
// mouse and notifications in ToolbarInput.cpp, drawing in ToolbarPaint.cpp).
#pragma once

#include "win/LeaveWatcher.h"
#include "controls/Toolbar.h"
#include "controls/ToolbarLayout.h"

#include <memory>
#include <string>
#include <vector>

namespace win {

struct Toolbar::Button {
    int image = 0;                 // iBitmap: image index, or a separator's width
    int id = 0;                    // idCommand
    BYTE state = TBSTATE_ENABLED;  // TBSTATE_* bits
    BYTE style = 0;                // BTNS_* bits
    DWORD_PTR data = 0;            // dwData
    INT_PTR string = -1;           // iString as given: a pool index, or -1
    std::string text;              // the button's own text (TB_SETBUTTONINFO or a pointer iString)
    bool ownText = false;          // text above wins over the pool
    int width = 0;                 // TBBUTTONINFO::cx; 0 takes the layout's width
    int labelWidth = 0;            // measured label width, '&' removed (kept by relayout)
};

// Where the images of one TB_ADDBITMAP came from, for TB_REPLACEBITMAP.
struct ToolbarBitmapSource {
    HINSTANCE instance = nullptr;
    UINT_PTR id = 0;               // resource id, or the HBITMAP when instance is null
    int first = 0;                 // first image index in the own list
    int count = 0;
};

struct Toolbar::State {
    HWND hwnd = nullptr;
    HWND notifyWindow = nullptr;   // where commands and notifications go
    DWORD style = 0;               // window style as last applied
    DWORD extendedStyle = 0;       // TBSTYLE_EX_* bits
    UINT buttonStructSize = sizeof(TBBUTTON);
    std::vector<Button> buttons;
    std::vector<std::string> strings;   // the string pool of TB_ADDSTRING
    HIMAGELIST images = nullptr;        // borrowed lists, never destroyed here
    HIMAGELIST hotImages = nullptr;
    HIMAGELIST disabledImages = nullptr;
    HIMAGELIST bitmapImages = nullptr;  // TB_ADDBITMAP's images; owned
    std::vector<ToolbarBitmapSource> bitmapSources;
    HFONT font = nullptr;               // WM_SETFONT; null is the desktop UI font
    ToolbarMetrics metrics;             // sizes, padding, indent, text rows; styles copied in at relayout
    ToolbarArrangement arrangement;     // button rectangles of the current layout
    SIZE standardButton{0, 0};          // the layout's standard button size
    int hot = -1;                       // hot button index
    int pressed = -1;                   // button being clicked (mouse captured)
    bool pressedInside = false;         // the mouse is over the pressed button
    int dropped = -1;                   // button whose arrow is down during TBN_DROPDOWN
    HWND focusReturn = nullptr;         // where Esc sends the focus back to
    HWND tooltip = nullptr;             // TB_SETTOOLTIPS or our own
    bool ownsTooltip = false;           // created for TBSTYLE_TOOLTIPS; destroyed with us
    std::vector<int> toolIds;           // command ids registered as tools
    std::unique_ptr<LeaveWatcher> leaveWatcher;  // hot tracking ends when the mouse leaves
    bool aligning = false;              // autoSize is moving the window
    std::string infoTip;                // the last TBN_GETINFOTIP answer, shown by the tooltip
    BOOL unicode = FALSE;               // CCM_SETUNICODEFORMAT; kept for the caller only
};

}  // namespace win
