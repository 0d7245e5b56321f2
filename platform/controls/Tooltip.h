// The tooltip control "tooltips_class32": a small top-level popup that
// shows a tool's text near the mouse after a delay. One object per window,
// kept by the window core. The class procedure unpacks each
// TTM_* message once and calls the typed member below. Tools are windows
// (TTF_IDISHWND) or rectangles of a window; their texts are strings,
// string resources, or asked of the tool's window (TTN_GETDISPINFO). The
// tooltip learns of the mouse from TTM_RELAYEVENT, or by subclassing the
// tool's window (TTF_SUBCLASS); delays run on window timers.
#pragma once

#include "controls/CommCtrl.h"
#include "controls/ControlLifetime.h"

#include <memory>
#include <string>

class QJsonObject;

namespace win {

struct AccessibleInfo;

class Tooltip {
public:
    // Registers the window class; safe to call more than once.
    static void registerClass();
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The control behind a window of this class; null for any other window.
    static Tooltip* fromHandle(HWND hwnd);
    // Keeps the object while its code runs (see ControlLifetime).
    ControlLifetime& lifetime() { return m_lifetime; }
    // The style a tooltip window gets at creation, whatever it asked for.
    static DWORD normalisedStyle(DWORD style);

    Tooltip(HWND hwnd, const CREATESTRUCT& cs);
    ~Tooltip();
    Tooltip(const Tooltip&) = delete;
    Tooltip& operator=(const Tooltip&) = delete;

    // Tools, found by their window and id.
    BOOL addTool(const TOOLINFO& info);
    void deleteTool(const TOOLINFO& info);
    void newToolRect(const TOOLINFO& info);
    void updateTipText(const TOOLINFO& info);
    BOOL getToolInfo(TOOLINFO& info) const;
    void setToolInfo(const TOOLINFO& info);
    BOOL enumTools(int index, TOOLINFO* info) const;
    BOOL currentTool(TOOLINFO* info) const;
    BOOL hitTest(TTHITTESTINFO& info) const;
    void getText(TOOLINFO& info);
    int toolCount() const;

    // Showing.
    void relayEvent(const MSG& msg);
    void activate(bool active);
    void pop();
    void update();
    // TTDT_AUTOMATIC sets all three delays from one value; -1 restores the
    // defaults.
    void setDelayTime(WPARAM which, int milliseconds);
    int delayTime(WPARAM which) const;
    int setMaxTipWidth(int width);
    int maxTipWidth() const;
    COLORREF setColor(bool background, COLORREF color);
    COLORREF color(bool background) const;
    void setMargin(const RECT& margin);
    RECT margin() const;
    void setFont(HFONT font, BOOL redraw);
    HFONT font() const;

    // The text shown now; empty while hidden.
    const std::string& shownText() const;

    void dump(QJsonObject& out) const;
    // A tooltip named by the text it shows.
    void describe(AccessibleInfo& info) const;
    // The text of the tool that is the window (TTF_IDISHWND); FALSE without one.
    BOOL tipFor(HWND window, std::string& text);

private:
    struct State;
    struct Tool;

    bool alive() const;
    Tool* find(HWND hwnd, UINT_PTR id);
    const Tool* find(HWND hwnd, UINT_PTR id) const;
    const Tool* toolAt(HWND hwnd, POINT point) const;
    void fillInfo(const Tool& tool, TOOLINFO& info) const;
    static void readText(Tool& tool, const TOOLINFO& info);
    std::string textOf(Tool& tool);
    HWND toolWindow(const Tool& tool) const;

    void track(const Tool* tool, POINT screen);
    void mouseButton(const Tool* tool);
    void mouseLeft(HWND window);
    void timer(UINT_PTR id);
    void startTimer(UINT_PTR id, int milliseconds);
    void stopTimers();
    void show();
    void hide();
    SIZE tipSize(const std::string& text) const;
    POINT tipPosition(const Tool& tool, SIZE size) const;
    LRESULT notifyTool(const Tool& tool, UINT code);

    void subclassToolWindow(HWND window);
    void releaseToolWindows();
    void watchToolWindow(HWND window);
    static LRESULT subclassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    int ownFrame() const;
    void paint(HDC dc);
    LRESULT notifyCustomDraw(NMTTCUSTOMDRAW& cd);

    std::unique_ptr<State> m;
    ControlLifetime m_lifetime;
};

}  // namespace win
