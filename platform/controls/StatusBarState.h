// The per-window state of a status bar, shared by its source files.
#pragma once

#include "controls/StatusBar.h"

#include <string>
#include <vector>

namespace win {

struct StatusBar::Pane {
    int right = -1;          // right edge in client coordinates; -1 reaches the end
    std::string text;
    UINT type = 0;           // SBT_* drawing type
    LPARAM data = 0;         // an owner-drawn pane's value
    HICON icon = nullptr;    // SB_SETICON; not owned
    std::string tip;         // SB_SETTIPTEXT: shown when the text is cut or absent
};

struct StatusBar::State {
    HWND hwnd = nullptr;
    std::vector<Pane> panes = std::vector<Pane>(1);
    Pane simplePane;                 // shown instead of the panes in simple mode
    bool simple = false;
    HFONT font = nullptr;            // WM_SETFONT; null is the desktop UI font
    int minHeight = 0;               // SB_SETMINHEIGHT: least height of the drawing area
    COLORREF bkColor = CLR_DEFAULT;  // SB_SETBKCOLOR; CLR_DEFAULT is the button face
    bool aligning = false;           // align() is moving the window
    HWND tooltip = nullptr;          // SBT_TOOLTIPS: one tool per pane; owned
    BOOL unicode = FALSE;            // CCM_SETUNICODEFORMAT; texts stay narrow either way
};

}  // namespace win
