// The window object behind an HWND, and the table that owns every window.
// Our layer owns the geometry: rect is the truth, the host widget follows.
#pragma once

#include "win/HandleTable.h"
#include "win/WinTypes.h"

#include <map>
#include <string_view>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace win {

class HostWidget;
class MenuStrip;
class WindowClass;

struct Window {
    HWND handle = nullptr;
    WindowClass* windowClass = nullptr;
    WNDPROC proc = nullptr;             // head of the procedure chain (class procedure or subclass)
    DWORD style = 0;                    // WS_VISIBLE and WS_DISABLED are the truth for those states
    DWORD exStyle = 0;
    UINT_PTR id = 0;                    // control id of a child window
    HWND parent = nullptr;              // parent of a child window
    HWND owner = nullptr;               // owner of a top-level window
    std::vector<HWND> children;         // in z-order, top first (creation order)
    std::string text;                   // the window text, bytes as given
    RECT rect{};                        // window rectangle: parent-client coordinates for a child, screen for a top-level
    RECT client{};                      // client area in window coordinates (0,0 = the window's top left)
    HMENU menu = nullptr;               // a top-level window's menu
    std::unique_ptr<MenuStrip> menuStrip;  // shows menu above the client area
    HostWidget* host = nullptr;         // covers rect; deleted by the core
    QWidget* native = nullptr;          // native widget of a Qt-backed class, over the client area
    WNDPROC controlKind = nullptr;      // class procedure of the built-in control behind control
    void* control = nullptr;            // that control's object (setControlInstance)
    std::vector<LONG_PTR> extra;        // cbWndExtra bytes, one slot per pointer-sized offset
    LONG_PTR userData = 0;              // GWLP_USERDATA
    std::map<std::string, HANDLE, std::less<>> props;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    bool destroying = false;            // WM_DESTROY has been sent
    bool created = false;               // WM_CREATE has returned successfully
    bool showStateSet = false;          // ShowWindow was called at least once (SW_SHOWDEFAULT handling)
};

// The table of windows; null for null or stale handles.
Window* windowObject(HWND hwnd);
HandleTable<Window, HWND>& windowTable();

// Top-level windows in creation order.
std::vector<HWND> topLevelWindows();

// Reads back a top-level window's position when the window manager moved it.
void syncTopLevelPosition(const Window& window);

// The client area's origin in screen coordinates.
POINT clientOriginOnScreen(const Window& window);

// Recomputes the client area (WM_NCCALCSIZE) and places the host widget,
// menu strip, native widget and child widgets to match window.rect.
void applyGeometry(Window& window);

// Places the host widget of a window at its rect (and the menu strip and native widget inside it).
void placeWidgets(Window& window);

// Runs the procedure chain for a message, with stale-handle protection.
LRESULT callProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// True while the current input event should go on to the native widget:
// set when a Qt-backed window's chain reaches DefWindowProc with input.
bool takeNativeDefault();
void markNativeDefault();

}  // namespace win
