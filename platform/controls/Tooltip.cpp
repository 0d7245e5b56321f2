#include "controls/Tooltip.h"
#include "controls/ControlClass.h"

#include "win/LeaveWatcher.h"
#include "win/Accessible.h"
#include "win/ResourceModule.h"
#include "win/Win32.h"
#include "win/WinGdi.h"
#include "win/WindowDump.h"
#include "win/WindowHost.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace win {
namespace {

constexpr UINT_PTR kShowTimer = 1;          // the initial or reshow delay ran out
constexpr UINT_PTR kAutoPopTimer = 2;       // the tip has been up long enough
constexpr int kDefaultInitialDelay = 500;   // the classic double-click time
constexpr int kBorder = 1;                  // the tip's frame, drawn by the core or by the tip
constexpr int kPaddingX = 3;                // between frame and text
constexpr int kPaddingY = 1;
constexpr int kCursorOffset = 20;           // the tip sits this far below the mouse
constexpr int kCenterTipGap = 2;            // a TTF_CENTERTIP tip sits this far below its tool
constexpr char kSubclassProp[] = "win.TooltipSubclass";
constexpr LRESULT kNoActivate = 3;         // MA_NOACTIVATE: a click on the tip activates nothing

void dumpTooltip(HWND hwnd, QJsonObject& out)
{
    if (Tooltip* tip = Tooltip::fromHandle(hwnd))
        tip->dump(out);
}

bool isMouseButton(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN: return true;
    default: return false;
    }
}

bool isRelayed(UINT message) { return message == WM_MOUSEMOVE || message == WM_MOUSELEAVE || isMouseButton(message); }

// A tool window subclassed for TTF_SUBCLASS: the procedure it had, and the
// tooltips that want its mouse messages. Kept in a window property; freed
// when the window goes.
struct SubclassRecord {
    WNDPROC previous = nullptr;
    std::vector<HWND> tooltips;
};

SubclassRecord* subclassRecord(HWND window) { return static_cast<SubclassRecord*>(GetProp(window, kSubclassProp)); }

}  // namespace

struct Tooltip::Tool {
    UINT flags = 0;                 // TTF_* bits
    HWND hwnd = nullptr;            // the window that owns the tool and answers its questions
    UINT_PTR id = 0;                // the tool's id; its window for TTF_IDISHWND
    RECT rect{};                    // in hwnd's client coordinates (rectangle tools)
    HINSTANCE instance = nullptr;   // module of a string resource text
    UINT resource = 0;              // string resource id; 0 when the text is not a resource
    bool callback = false;          // LPSTR_TEXTCALLBACK: asked each time
    std::string text;
    LPARAM lParam = 0;
};

struct Tooltip::State {
    HWND hwnd = nullptr;
    DWORD style = 0;
    std::vector<Tool> tools;
    bool active = true;                       // TTM_ACTIVATE
    HWND currentWindow = nullptr;             // the tool under the mouse, by window and id
    UINT_PTR currentId = 0;
    bool hasCurrent = false;
    bool showing = false;
    bool pending = false;                     // the show timer runs
    bool quiet = false;                       // a click or the auto-pop silenced the current tool
    POINT cursor{0, 0};                       // last mouse position, screen coordinates
    std::string shown;                        // the text on show
    int initialDelay = kDefaultInitialDelay;
    int autoPopDelay = kDefaultInitialDelay * 10;
    int reshowDelay = kDefaultInitialDelay / 5;
    int maxWidth = -1;                        // TTM_SETMAXTIPWIDTH; -1: one line
    COLORREF bkColor = CLR_DEFAULT;           // CLR_DEFAULT follows COLOR_INFOBK / COLOR_INFOTEXT
    COLORREF textColor = CLR_DEFAULT;
    RECT margin{0, 0, 0, 0};
    HFONT font = nullptr;                     // null is the desktop UI font
    std::vector<HWND> subclassed;             // tool windows whose procedure we watch
    std::map<HWND, std::unique_ptr<LeaveWatcher>> watchers;  // tool windows whose leave ends the tip
};

// --- Class and lifetime ---

// A tooltip is always a clipped popup with a one-pixel border, never a
// child, maximized or captioned window: a style asking for a caption gets
// neither caption nor border.
DWORD Tooltip::normalisedStyle(DWORD style)
{
    const bool caption = (style & WS_CAPTION) == WS_CAPTION;
    style &= ~(WS_CHILD | WS_MAXIMIZE | WS_CAPTION);
    return style | WS_POPUP | WS_CLIPSIBLINGS | (caption ? 0 : WS_BORDER);
}

void Tooltip::registerClass()
{
    registerControlClass(TOOLTIPS_CLASS, &Tooltip::procedure, CS_GLOBALCLASS, &dumpTooltip, LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW_ID)));
}

Tooltip* Tooltip::fromHandle(HWND hwnd)
{
    return attachedControl<Tooltip>(hwnd, &Tooltip::procedure);
}

Tooltip::Tooltip(HWND hwnd, const CREATESTRUCT& cs) : m(std::make_unique<State>())
{
    m->hwnd = hwnd;
    m->style = DWORD(cs.style);
    // The tip never takes activation or the mouse from the window under it.
    if (QWidget* host = hostWidget(hwnd)) {
        host->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        host->setAttribute(Qt::WA_ShowWithoutActivating);
        host->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

Tooltip::~Tooltip() = default;

LRESULT Tooltip::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        attachControl<Tooltip>(hwnd, &Tooltip::procedure, lParam);
        SetWindowLong(hwnd, GWL_STYLE, LONG(normalisedStyle(DWORD(GetWindowLong(hwnd, GWL_STYLE)))));
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    Tooltip* tip = fromHandle(hwnd);
    if (!tip)
        return DefWindowProc(hwnd, message, wParam, lParam);
    ControlCall<Tooltip> call(tip);
    auto* info = reinterpret_cast<TOOLINFO*>(lParam);
    switch (message) {
    case WM_DESTROY:
        tip->stopTimers();
        tip->releaseToolWindows();
        return 0;
    case WM_NCDESTROY:
        detachControl(hwnd, &Tooltip::procedure, tip);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_TIMER: tip->timer(UINT_PTR(wParam)); return 0;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return kNoActivate;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        tip->paint(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_GETACCESSIBLEINFO: tip->describe(*reinterpret_cast<AccessibleInfo*>(lParam)); return 0;
    case WM_GETACCESSIBLETIP:
        return tip->tipFor(reinterpret_cast<HWND>(wParam), *reinterpret_cast<std::string*>(lParam));
    case WM_SETFONT: tip->setFont(reinterpret_cast<HFONT>(wParam), BOOL(LOWORD(lParam))); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(tip->font());

    case TTM_ADDTOOL: return info ? tip->addTool(*info) : FALSE;
    case TTM_DELTOOL:
        if (info)
            tip->deleteTool(*info);
        return 0;
    case TTM_NEWTOOLRECT:
        if (info)
            tip->newToolRect(*info);
        return 0;
    case TTM_UPDATETIPTEXT:
        if (info)
            tip->updateTipText(*info);
        return 0;
    case TTM_GETTOOLINFO: return info ? tip->getToolInfo(*info) : FALSE;
    case TTM_SETTOOLINFO:
        if (info)
            tip->setToolInfo(*info);
        return 0;
    case TTM_ENUMTOOLS: return tip->enumTools(int(wParam), info);
    case TTM_GETCURRENTTOOL: return tip->currentTool(info);
    case TTM_HITTEST: return lParam ? tip->hitTest(*reinterpret_cast<TTHITTESTINFO*>(lParam)) : FALSE;
    case TTM_GETTEXT:
        if (info)
            tip->getText(*info);
        return 0;
    case TTM_GETTOOLCOUNT: return tip->toolCount();
    case TTM_RELAYEVENT:
        if (lParam)
            tip->relayEvent(*reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_ACTIVATE: tip->activate(wParam != 0); return 0;
    case TTM_POP: tip->pop(); return 0;
    case TTM_UPDATE: tip->update(); return 0;
    case TTM_SETDELAYTIME: tip->setDelayTime(wParam, SHORT(LOWORD(DWORD_PTR(lParam)))); return 0;
    case TTM_GETDELAYTIME: return tip->delayTime(wParam);
    case TTM_SETMAXTIPWIDTH: return tip->setMaxTipWidth(int(lParam));
    case TTM_GETMAXTIPWIDTH: return tip->maxTipWidth();
    case TTM_SETTIPBKCOLOR: tip->setColor(true, COLORREF(wParam)); return 0;
    case TTM_SETTIPTEXTCOLOR: tip->setColor(false, COLORREF(wParam)); return 0;
    case TTM_GETTIPBKCOLOR: return LRESULT(tip->color(true));
    case TTM_GETTIPTEXTCOLOR: return LRESULT(tip->color(false));
    case TTM_SETMARGIN:
        if (lParam)
            tip->setMargin(*reinterpret_cast<const RECT*>(lParam));
        return 0;
    case TTM_GETMARGIN:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = tip->margin();
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// --- Tools ---

Tooltip::Tool* Tooltip::find(HWND hwnd, UINT_PTR id)
{
    for (Tool& t : m->tools)
        if (t.hwnd == hwnd && t.id == id)
            return &t;
    return nullptr;
}

const Tooltip::Tool* Tooltip::find(HWND hwnd, UINT_PTR id) const
{
    for (const Tool& t : m->tools)
        if (t.hwnd == hwnd && t.id == id)
            return &t;
    return nullptr;
}

HWND Tooltip::toolWindow(const Tool& tool) const
{
    return (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
}

// The tool a mouse message for hwnd at a client point falls on: a window
// tool when hwnd is its window, a rectangle tool of hwnd holding the point.
const Tooltip::Tool* Tooltip::toolAt(HWND hwnd, POINT point) const
{
    for (const Tool& t : m->tools) {
        if (t.flags & TTF_IDISHWND) {
            if (reinterpret_cast<HWND>(t.id) == hwnd)
                return &t;
        } else if (t.hwnd == hwnd && PtInRect(&t.rect, point)) {
            return &t;
        }
    }
    return nullptr;
}

void Tooltip::readText(Tool& tool, const TOOLINFO& info)
{
    tool.callback = info.lpszText == LPSTR_TEXTCALLBACK;
    tool.resource = 0;
    tool.text.clear();
    tool.instance = info.hinst;
    if (tool.callback)
        return;
    if (info.lpszText && IS_INTRESOURCE(info.lpszText))
        tool.resource = UINT(reinterpret_cast<UINT_PTR>(info.lpszText));
    else if (info.lpszText)
        tool.text = info.lpszText;
}

BOOL Tooltip::addTool(const TOOLINFO& info)
{
    if (info.cbSize < TTTOOLINFO_V1_SIZE)
        return FALSE;
    Tool tool;
    tool.flags = info.uFlags;
    tool.hwnd = info.hwnd;
    tool.id = info.uId;
    tool.rect = info.rect;
    if (info.cbSize >= TTTOOLINFO_V2_SIZE)
        tool.lParam = info.lParam;
    readText(tool, info);
    if (Tool* existing = find(info.hwnd, info.uId))
        *existing = tool;
    else
        m->tools.push_back(tool);
    HWND window = toolWindow(tool);
    if (IsWindow(window)) {
        if (tool.flags & TTF_SUBCLASS)
            subclassToolWindow(window);
        watchToolWindow(window);
    }
    return TRUE;
}

void Tooltip::deleteTool(const TOOLINFO& info)
{
    Tool* tool = find(info.hwnd, info.uId);
    if (!tool)
        return;
    if (m->hasCurrent && m->currentWindow == info.hwnd && m->currentId == info.uId) {
        hide();
        stopTimers();
        m->hasCurrent = false;
    }
    HWND window = toolWindow(*tool);
    m->tools.erase(m->tools.begin() + (tool - m->tools.data()));
    bool stillUsed = std::any_of(m->tools.begin(), m->tools.end(), [&](const Tool& t) { return toolWindow(t) == window; });
    if (!stillUsed)
        m->watchers.erase(window);
}

void Tooltip::newToolRect(const TOOLINFO& info)
{
    if (Tool* tool = find(info.hwnd, info.uId))
        tool->rect = info.rect;
}

void Tooltip::updateTipText(const TOOLINFO& info)
{
    Tool* tool = find(info.hwnd, info.uId);
    if (!tool)
        return;
    readText(*tool, info);
    if (m->showing && m->currentWindow == info.hwnd && m->currentId == info.uId)
        update();
}

void Tooltip::fillInfo(const Tool& tool, TOOLINFO& info) const
{
    info.uFlags = tool.flags;
    info.hwnd = tool.hwnd;
    info.uId = tool.id;
    info.rect = tool.rect;
    info.hinst = tool.instance;
    if (info.cbSize >= TTTOOLINFO_V2_SIZE)
        info.lParam = tool.lParam;
    if (tool.callback)
        info.lpszText = LPSTR_TEXTCALLBACK;
    else if (tool.resource)
        info.lpszText = const_cast<LPSTR>(MAKEINTRESOURCE(tool.resource));
    else if (info.lpszText && !IS_INTRESOURCE(info.lpszText) && info.lpszText != LPSTR_TEXTCALLBACK)
        std::strcpy(info.lpszText, tool.text.c_str());
}

BOOL Tooltip::getToolInfo(TOOLINFO& info) const
{
    const Tool* tool = find(info.hwnd, info.uId);
    if (!tool)
        return FALSE;
    fillInfo(*tool, info);
    return TRUE;
}

void Tooltip::setToolInfo(const TOOLINFO& info)
{
    Tool* tool = find(info.hwnd, info.uId);
    if (!tool)
        return;
    tool->flags = info.uFlags;
    tool->rect = info.rect;
    if (info.cbSize >= TTTOOLINFO_V2_SIZE)
        tool->lParam = info.lParam;
    readText(*tool, info);
}

BOOL Tooltip::enumTools(int index, TOOLINFO* info) const
{
    if (index < 0 || index >= toolCount())
        return FALSE;
    if (info)
        fillInfo(m->tools[std::size_t(index)], *info);
    return TRUE;
}

BOOL Tooltip::currentTool(TOOLINFO* info) const
{
    if (!m->showing)
        return FALSE;
    const Tool* tool = find(m->currentWindow, m->currentId);
    if (!tool)
        return FALSE;
    if (info)
        fillInfo(*tool, *info);
    return TRUE;
}

BOOL Tooltip::hitTest(TTHITTESTINFO& info) const
{
    const Tool* tool = toolAt(info.hwnd, info.pt);
    if (!tool)
        return FALSE;
    if (info.ti.cbSize >= TTTOOLINFO_V1_SIZE)
        fillInfo(*tool, info.ti);
    return TRUE;
}

void Tooltip::getText(TOOLINFO& info)
{
    Tool* tool = find(info.hwnd, info.uId);
    if (!tool || !info.lpszText || IS_INTRESOURCE(info.lpszText) || info.lpszText == LPSTR_TEXTCALLBACK)
        return;
    std::strcpy(info.lpszText, textOf(*tool).c_str());
}

int Tooltip::toolCount() const { return int(m->tools.size()); }

// A tool's text: its own string, its string resource, or, for a callback
// tool, what its window answers to TTN_GETDISPINFO (a pointer, a copy in
// szText, or a string resource of the returned module).
std::string Tooltip::textOf(Tool& tool)
{
    if (tool.resource)
        return loadString(tool.instance, tool.resource);
    if (!tool.callback)
        return tool.text;
    NMTTDISPINFO nm{};
    nm.hdr.hwndFrom = m->hwnd;
    nm.hdr.idFrom = tool.id;
    nm.hdr.code = TTN_GETDISPINFO;
    nm.lpszText = nm.szText;
    nm.uFlags = tool.flags;
    nm.lParam = tool.lParam;
    HWND target = tool.hwnd;
    UINT_PTR id = tool.id;
    if (!IsWindow(target))
        return {};
    SendMessage(target, WM_NOTIFY, WPARAM(id), reinterpret_cast<LPARAM>(&nm));
    std::string text;
    if (nm.lpszText && IS_INTRESOURCE(nm.lpszText))
        text = loadString(nm.hinst, UINT(reinterpret_cast<UINT_PTR>(nm.lpszText)));
    else if (nm.lpszText && nm.lpszText != LPSTR_TEXTCALLBACK)
        text = nm.lpszText;
    // The answer may have deleted the tool; keep it only if it still stands.
    if ((nm.uFlags & TTF_DI_SETITEM) && alive()) {
        if (Tool* still = find(target, id)) {
            still->callback = false;
            still->text = text;
        }
    }
    return text;
}

bool Tooltip::alive() const { return fromHandle(m->hwnd) == this; }

// --- Showing ---

void Tooltip::relayEvent(const MSG& msg)
{
    if (!isRelayed(msg.message) || !IsWindow(msg.hwnd))
        return;
    if (msg.message == WM_MOUSELEAVE) {
        mouseLeft(msg.hwnd);
        return;
    }
    POINT client{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    POINT screen = client;
    if (msg.message == WM_NCLBUTTONDOWN || msg.message == WM_NCRBUTTONDOWN)
        ScreenToClient(msg.hwnd, &client);
    else
        ClientToScreen(msg.hwnd, &screen);
    const Tool* tool = toolAt(msg.hwnd, client);
    if (isMouseButton(msg.message))
        mouseButton(tool);
    else
        track(tool, screen);
}

// The mouse moved onto tool (or off every tool when null).
void Tooltip::track(const Tool* tool, POINT screen)
{
    m->cursor = screen;
    if (!tool) {
        hide();
        stopTimers();
        m->hasCurrent = false;
        m->quiet = false;
        return;
    }
    bool same = m->hasCurrent && m->currentWindow == tool->hwnd && m->currentId == tool->id;
    if (same) {
        if (!m->showing && !m->pending && !m->quiet && m->active)
            startTimer(kShowTimer, m->initialDelay);
        return;
    }
    // Moving from one tip to the next shows the next one after the short
    // reshow delay.
    bool wasShowing = m->showing;
    hide();
    stopTimers();
    m->hasCurrent = true;
    m->currentWindow = tool->hwnd;
    m->currentId = tool->id;
    m->quiet = false;
    if (m->active)
        startTimer(kShowTimer, wasShowing ? m->reshowDelay : m->initialDelay);
}

// A click hides the tip; it stays away until the mouse leaves the tool.
void Tooltip::mouseButton(const Tool* tool)
{
    hide();
    stopTimers();
    m->hasCurrent = tool != nullptr;
    if (tool) {
        m->currentWindow = tool->hwnd;
        m->currentId = tool->id;
    }
    m->quiet = true;
}

void Tooltip::mouseLeft(HWND window)
{
    if (!m->hasCurrent)
        return;
    const Tool* tool = find(m->currentWindow, m->currentId);
    if (tool && toolWindow(*tool) != window && tool->hwnd != window)
        return;
    hide();
    stopTimers();
    m->hasCurrent = false;
    m->quiet = false;
}

void Tooltip::timer(UINT_PTR id)
{
    KillTimer(m->hwnd, id);
    if (id == kShowTimer) {
        m->pending = false;
        show();
    } else if (id == kAutoPopTimer) {
        hide();
        m->quiet = true;
    }
}

void Tooltip::startTimer(UINT_PTR id, int milliseconds)
{
    SetTimer(m->hwnd, id, UINT(std::max(1, milliseconds)), nullptr);
    if (id == kShowTimer)
        m->pending = true;
}

void Tooltip::stopTimers()
{
    KillTimer(m->hwnd, kShowTimer);
    KillTimer(m->hwnd, kAutoPopTimer);
    m->pending = false;
}

void Tooltip::show()
{
    if (!m->active || !m->hasCurrent)
        return;
    Tool* tool = find(m->currentWindow, m->currentId);
    if (!tool)
        return;
    HWND window = m->currentWindow;
    UINT_PTR id = m->currentId;
    std::string text = textOf(*tool);
    // Asking for the text may have changed everything.
    if (!alive() || !(tool = find(window, id)) || !m->hasCurrent || m->currentWindow != window || m->currentId != id)
        return;
    if (text.empty())
        return;
    m->shown = text;
    SIZE size = tipSize(text);
    POINT at = tipPosition(*tool, size);
    UINT flags = SWP_NOACTIVATE | SWP_SHOWWINDOW;
    if (notifyTool(*tool, TTN_SHOW) != 0)
        flags |= SWP_NOMOVE;
    if (!alive())
        return;
    m->showing = true;
    SetWindowPos(m->hwnd, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, flags);
    InvalidateRect(m->hwnd, nullptr, TRUE);
    startTimer(kAutoPopTimer, m->autoPopDelay);
}

void Tooltip::hide()
{
    if (!m->showing)
        return;
    m->showing = false;
    m->shown.clear();
    KillTimer(m->hwnd, kAutoPopTimer);
    ShowWindow(m->hwnd, SW_HIDE);
    if (const Tool* tool = find(m->currentWindow, m->currentId))
        notifyTool(*tool, TTN_POP);
}

// To the current tool's window, as the tip's other notifications.
LRESULT Tooltip::notifyCustomDraw(NMTTCUSTOMDRAW& cd)
{
    const Tool* tool = find(m->currentWindow, m->currentId);
    if (!tool || !IsWindow(tool->hwnd))
        return CDRF_DODEFAULT;
    cd.nmcd.hdr = NMHDR{m->hwnd, tool->id, UINT(NM_CUSTOMDRAW)};
    cd.nmcd.dwItemSpec = DWORD_PTR(tool->id);
    cd.nmcd.lItemlParam = tool->lParam;
    return SendMessage(tool->hwnd, WM_NOTIFY, WPARAM(tool->id), reinterpret_cast<LPARAM>(&cd));
}

LRESULT Tooltip::notifyTool(const Tool& tool, UINT code)
{
    NMHDR nm{m->hwnd, tool.id, code};
    if (!IsWindow(tool.hwnd))
        return 0;
    return SendMessage(tool.hwnd, WM_NOTIFY, WPARAM(tool.id), reinterpret_cast<LPARAM>(&nm));
}

SIZE Tooltip::tipSize(const std::string& text) const
{
    HDC dc = GetDC(m->hwnd);
    HGDIOBJ old = m->font ? SelectObject(dc, m->font) : nullptr;
    RECT r{0, 0, m->maxWidth > 0 ? m->maxWidth : 0, 0};
    UINT format = DT_CALCRECT | ((m->style & TTS_NOPREFIX) ? DT_NOPREFIX : DT_HIDEPREFIX);
    format |= m->maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE;
    DrawText(dc, text.c_str(), -1, &r, format);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(m->hwnd, dc);
    int cx = (r.right - r.left) + 2 * (kBorder + kPaddingX) + m->margin.left + m->margin.right;
    int cy = (r.bottom - r.top) + 2 * (kBorder + kPaddingY) + m->margin.top + m->margin.bottom;
    return SIZE{cx, cy};
}

// Below the mouse, or centred below the tool for TTF_CENTERTIP; moved back
// onto the work area when it would leave it.
POINT Tooltip::tipPosition(const Tool& tool, SIZE size) const
{
    POINT at{m->cursor.x, m->cursor.y + kCursorOffset};
    if (tool.flags & TTF_CENTERTIP) {
        RECT r = tool.rect;
        HWND window = toolWindow(tool);
        if (tool.flags & TTF_IDISHWND)
            GetClientRect(window, &r);
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
        at = POINT{(r.left + r.right - size.cx) / 2, r.bottom + kCenterTipGap};
    }
    RECT work{};
    if (SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0) && work.right > work.left) {
        at.x = std::max<LONG>(work.left, std::min<LONG>(at.x, work.right - size.cx));
        if (at.y + size.cy > work.bottom)
            at.y = m->cursor.y - size.cy - 2;
        at.y = std::max<LONG>(work.top, at.y);
    }
    return at;
}

void Tooltip::activate(bool active)
{
    m->active = active;
    if (!active) {
        hide();
        stopTimers();
    }
}

void Tooltip::pop()
{
    hide();
    stopTimers();
    m->quiet = m->hasCurrent;
}

void Tooltip::update()
{
    if (!m->showing)
        return;
    m->showing = false;
    ShowWindow(m->hwnd, SW_HIDE);
    show();
}

void Tooltip::setDelayTime(WPARAM which, int milliseconds)
{
    bool reset = milliseconds < 0;
    int value = reset ? kDefaultInitialDelay : milliseconds;
    switch (which) {
    case TTDT_AUTOMATIC:
        m->initialDelay = value;
        m->autoPopDelay = value * 10;
        m->reshowDelay = value / 5;
        break;
    case TTDT_INITIAL: m->initialDelay = value; break;
    case TTDT_AUTOPOP: m->autoPopDelay = reset ? kDefaultInitialDelay * 10 : value; break;
    case TTDT_RESHOW: m->reshowDelay = reset ? kDefaultInitialDelay / 5 : value; break;
    default: break;
    }
}

int Tooltip::delayTime(WPARAM which) const
{
    switch (which) {
    case TTDT_AUTOPOP: return m->autoPopDelay;
    case TTDT_RESHOW: return m->reshowDelay;
    default: return m->initialDelay;
    }
}

int Tooltip::setMaxTipWidth(int width) { return std::exchange(m->maxWidth, width); }

int Tooltip::maxTipWidth() const { return m->maxWidth; }

COLORREF Tooltip::setColor(bool background, COLORREF color)
{
    COLORREF& slot = background ? m->bkColor : m->textColor;
    COLORREF previous = std::exchange(slot, color);
    InvalidateRect(m->hwnd, nullptr, TRUE);
    return previous;
}

COLORREF Tooltip::color(bool background) const
{
    COLORREF value = background ? m->bkColor : m->textColor;
    if (value != CLR_DEFAULT)
        return value;
    return GetSysColor(background ? COLOR_INFOBK : COLOR_INFOTEXT);
}

void Tooltip::setMargin(const RECT& margin) { m->margin = margin; }

RECT Tooltip::margin() const { return m->margin; }

void Tooltip::setFont(HFONT font, BOOL redraw)
{
    m->font = font;
    if (redraw)
        InvalidateRect(m->hwnd, nullptr, TRUE);
}

HFONT Tooltip::font() const
{
    return m->font ? m->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

const std::string& Tooltip::shownText() const { return m->shown; }

// --- Tool windows ---

// TTF_SUBCLASS: the tool window's procedure is wrapped so its mouse
// messages reach every tooltip that asked, then go on as before.
void Tooltip::subclassToolWindow(HWND window)
{
    SubclassRecord* record = subclassRecord(window);
    if (!record) {
        record = new SubclassRecord;
        record->previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC));
        SetProp(window, kSubclassProp, record);
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Tooltip::subclassProcedure));
    }
    if (std::find(record->tooltips.begin(), record->tooltips.end(), m->hwnd) == record->tooltips.end())
        record->tooltips.push_back(m->hwnd);
    if (std::find(m->subclassed.begin(), m->subclassed.end(), window) == m->subclassed.end())
        m->subclassed.push_back(window);
}

LRESULT Tooltip::subclassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    SubclassRecord* record = subclassRecord(hwnd);
    if (!record)
        return DefWindowProc(hwnd, message, wParam, lParam);
    WNDPROC previous = record->previous;
    if (isRelayed(message)) {
        POINT cursor{};
        GetCursorPos(&cursor);
        MSG msg{hwnd, message, wParam, lParam, GetMessageTime(), cursor};
        std::vector<HWND> tooltips = record->tooltips;
        for (HWND tip : tooltips)
            if (IsWindow(tip))
                SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    }
    if (message == WM_NCDESTROY) {
        // The window goes: the record with it. The procedure chain is the
        // window's own business from here on.
        if (GetWindowLongPtr(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Tooltip::subclassProcedure))
            SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemoveProp(hwnd, kSubclassProp);
        delete record;
    }
    return CallWindowProc(previous, hwnd, message, wParam, lParam);
}

// The tooltip is going: tool windows stop relaying to it. A subclass stays
// in place (another procedure may have been chained after it) and passes
// messages on until its window is destroyed.
void Tooltip::releaseToolWindows()
{
    for (HWND window : m->subclassed) {
        if (SubclassRecord* record = IsWindow(window) ? subclassRecord(window) : nullptr) {
            auto& list = record->tooltips;
            list.erase(std::remove(list.begin(), list.end(), m->hwnd), list.end());
        }
    }
    m->subclassed.clear();
    m->watchers.clear();
}

void Tooltip::watchToolWindow(HWND window)
{
    if (m->watchers.count(window))
        return;
    HWND self = m->hwnd;
    m->watchers[window] = std::make_unique<LeaveWatcher>(window, [self, window] {
        Tooltip* tip = fromHandle(self);
        if (!tip)
            return;
        // TTN_POP may lead the owner to destroy the tooltip.
        ControlCall<Tooltip> call(tip);
        tip->mouseLeft(window);
    });
}

// --- Painting and dump ---

// The frame the tip draws inside its client area: none when the window's
// own border (WS_BORDER) frames it.
int Tooltip::ownFrame() const
{
    return (GetWindowLong(m->hwnd, GWL_STYLE) & WS_BORDER) ? 0 : kBorder;
}

void Tooltip::paint(HDC dc)
{
    RECT client;
    GetClientRect(m->hwnd, &client);
    HBRUSH background = CreateSolidBrush(color(true));
    FillRect(dc, &client, background);
    DeleteObject(background);
    const int frame = ownFrame();
    if (frame) {
        HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_INFOTEXT));
        FrameRect(dc, &client, brush);
        DeleteObject(brush);
    }
    if (m->shown.empty())
        return;
    HGDIOBJ oldFont = m->font ? SelectObject(dc, m->font) : nullptr;
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = SetTextColor(dc, color(false));
    RECT text = client;
    text.left += frame + kPaddingX + m->margin.left;
    text.right -= frame + kPaddingX + m->margin.right;
    text.top += frame + kPaddingY + m->margin.top;
    text.bottom -= frame + kPaddingY + m->margin.bottom;
    UINT format = ((m->style & TTS_NOPREFIX) ? DT_NOPREFIX : DT_HIDEPREFIX);
    format |= m->maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE;
    // The tool's window may draw the text itself, or change its colour
    // and font, through NM_CUSTOMDRAW.
    const std::string shown = m->shown;
    NMTTCUSTOMDRAW cd{};
    cd.nmcd.dwDrawStage = CDDS_PREPAINT;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = text;
    cd.uDrawFlags = format;
    const LRESULT answer = notifyCustomDraw(cd);
    if (!alive())
        return;
    if (!(answer & CDRF_SKIPDEFAULT))
        DrawText(dc, shown.c_str(), -1, &text, cd.uDrawFlags);
    if (answer & CDRF_NOTIFYPOSTPAINT) {
        cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
        notifyCustomDraw(cd);
        if (!alive())
            return;
    }
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    if (oldFont)
        SelectObject(dc, oldFont);
}

// Keys: "active"; "showing" and "text" (the tip on show, empty when
// hidden); "tools", each with "id", "window" (the tool window's control id)
// and "text" (its own text; "<callback>" for a tool that asks).
void Tooltip::dump(QJsonObject& out) const
{
    out["active"] = m->active;
    out["showing"] = m->showing;
    out["text"] = QString::fromUtf8(m->shown.c_str());
    QJsonArray tools;
    for (const Tool& t : m->tools) {
        QJsonObject entry;
        entry["id"] = (t.flags & TTF_IDISHWND) ? qint64(GetDlgCtrlID(reinterpret_cast<HWND>(t.id))) : qint64(t.id);
        entry["window"] = qint64(GetDlgCtrlID(toolWindow(t)));
        entry["text"] = t.callback ? QStringLiteral("<callback>")
                        : t.resource ? QString::fromUtf8(loadString(t.instance, t.resource).c_str())
                                     : QString::fromUtf8(t.text.c_str());
        tools.append(entry);
    }
    out["tools"] = tools;
}

BOOL Tooltip::tipFor(HWND window, std::string& text)
{
    for (Tool& tool : m->tools)
        if ((tool.flags & TTF_IDISHWND) && reinterpret_cast<HWND>(tool.id) == window) {
            text = textOf(tool);
            return !text.empty();
        }
    return FALSE;
}

void Tooltip::describe(AccessibleInfo& info) const
{
    info.self.role = AccessibleRole::ToolTip;
    info.self.name = m->showing ? m->shown : std::string();
}

}  // namespace win
