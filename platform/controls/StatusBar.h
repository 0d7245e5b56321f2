// The status bar control "msctls_statusbar32": a strip of panes along the
// bottom (or top) of its parent, drawn by us. One object per window,
// kept by the window core. The class procedure unpacks each
// SB_* message once and calls the typed member below. Panes are given by
// their right edges (-1 reaches the end); each holds a text, drawn sunken,
// raised (SBT_POPOUT) or without a border (SBT_NOBORDERS), or is drawn by
// the parent (SBT_OWNERDRAW, WM_DRAWITEM). Simple mode shows one pane of
// its own. With SBT_TOOLTIPS a pane whose text is cut or absent shows its
// tip text (SB_SETTIPTEXT) in a tooltip of the bar's own. The bar sizes itself from its font and aligns to its parent on
// WM_SIZE unless CCS_NORESIZE says otherwise.
#pragma once

#include "controls/CommCtrl.h"
#include "controls/ControlLifetime.h"

#include <memory>
#include <string>

class QJsonObject;

namespace win {

struct AccessibleInfo;

class StatusBar {
public:
    // Registers the window class; safe to call more than once.
    static void registerClass();
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The control behind a window of this class; null for any other window.
    static StatusBar* fromHandle(HWND hwnd);
    // Keeps the object while its code runs (see ControlLifetime).
    ControlLifetime& lifetime() { return m_lifetime; }

    StatusBar(HWND hwnd, const CREATESTRUCT& cs);
    ~StatusBar();
    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;

    BOOL setParts(int count, const int* rightEdges);
    int parts(int size, int* rightEdges) const;
    // index may be SB_SIMPLEID for the simple-mode pane; type is SBT_* bits.
    BOOL setText(int index, UINT type, LPARAM text);
    // SB_GETTEXT / SB_GETTEXTLENGTH: MAKELONG(length, type), or an owner-drawn
    // pane's data.
    LRESULT text(int index, LPSTR buffer) const;
    LRESULT textLength(int index) const;
    void setSimple(bool simple);
    bool isSimple() const;
    void setMinHeight(int height);
    BOOL getRect(int part, RECT& rect) const;
    // index may be SB_SIMPLEID.
    BOOL partRect(int index, RECT& rect) const;
    void borders(int* out) const;
    BOOL setIcon(int index, HICON icon);
    HICON icon(int index) const;
    COLORREF setBkColor(COLORREF color);
    void setTipText(int index, LPCSTR text);
    void tipText(int index, LPSTR buffer, int size) const;
    void setFont(HFONT font, BOOL redraw);
    HFONT font() const;

    // The height the bar wants for its font and minimum height.
    int idealHeight() const;
    // Sizes and places the bar in its parent as its CCS_* styles say.
    void align();

    void dump(QJsonObject& out) const;
    // A status bar with a static text per pane (the simple pane alone in
    // simple mode), named by the pane's text.
    void describe(AccessibleInfo& info) const;

private:
    struct State;
    struct Pane;

    bool alive() const;
    Pane* pane(int index);
    const Pane* pane(int index) const;
    int paneCount() const;
    bool hasGrip() const;
    RECT gripRect() const;
    int paneAt(POINT point) const;
    LRESULT hitTest(LPARAM lParam);
    void startGripSizing(LPARAM lParam);
    LRESULT mouseNotify(UINT code, POINT point);
    void invalidatePane(int index);

    void createTooltip();
    void destroyTooltip();
    void syncTipTools();
    bool textIsCut(int index) const;
    LRESULT notify(NMHDR& header);

    void paint(HDC dc);
    // False once the owner destroyed the bar while drawing an owner-drawn pane.
    bool paintPane(HDC dc, int index, const Pane& pane, RECT rect);
    RECT textArea(const Pane& pane, RECT rect) const;
    void paintPaneText(HDC dc, const std::string& text, RECT rect);
    void paintGrip(HDC dc);

    std::unique_ptr<State> m;
    ControlLifetime m_lifetime;
};

}  // namespace win
