// The toolbar's mouse handling and what it tells the notify window: hot
// tracking, pressing and clicking buttons, drop-down arrows, and the
// tooltip control that shows the buttons' tips.
#include "controls/Toolbar.h"

#include "controls/ToolbarState.h"
#include "win/Accessible.h"
#include "win/Win32.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace win {
namespace {

bool isSeparator(BYTE style) { return (style & BTNS_SEP) != 0; }

}  // namespace

LRESULT Toolbar::notify(NMHDR& header, UINT code) const
{
    HWND hwnd = m->hwnd;
    header.hwndFrom = hwnd;
    header.idFrom = UINT_PTR(GetDlgCtrlID(hwnd));
    header.code = code;
    HWND target = m->notifyWindow;
    if (!IsWindow(target))
        return 0;
    return SendMessage(target, WM_NOTIFY, WPARAM(header.idFrom), reinterpret_cast<LPARAM>(&header));
}

// The button under a point: visible, not a separator; -1 for none.
int Toolbar::buttonAt(POINT point) const
{
    int index = hitTest(point);
    return index >= 0 ? index : -1;
}

// Flat toolbars track the hot button, and so does any toolbar that has
// hot images to show.
bool Toolbar::tracksHot() const { return (m->style & TBSTYLE_FLAT) || m->hotImages; }

bool Toolbar::inArrow(int index, POINT point) const
{
    const Button& b = m->buttons[std::size_t(index)];
    ToolbarItem item;
    item.style = b.style;
    RECT rect{};
    if (!itemRect(index, rect))
        return false;
    RECT arrow = ToolbarLayout(m->metrics).arrowRect(item, rect);
    return arrow.right > arrow.left && PtInRect(&arrow, point);
}

// A press drops the menu instead of pressing the button: on the arrow part
// of a drop-down button, anywhere on a whole-drop-down button, and anywhere
// on a drop-down button that has no separate arrow.
bool Toolbar::dropsDown(int index, POINT point) const
{
    BYTE style = m->buttons[std::size_t(index)].style;
    if (style & BTNS_WHOLEDROPDOWN)
        return true;
    if (!(style & BTNS_DROPDOWN))
        return false;
    if (!(m->extendedStyle & TBSTYLE_EX_DRAWDDARROWS))
        return true;
    return inArrow(index, point);
}

bool Toolbar::changeHot(int index, DWORD reason)
{
    if (index == m->hot)
        return true;
    int old = m->hot;
    NMTBHOTITEM nm{};
    nm.idOld = old >= 0 ? m->buttons[std::size_t(old)].id : 0;
    nm.idNew = index >= 0 ? m->buttons[std::size_t(index)].id : 0;
    nm.dwFlags = reason | (old < 0 ? HICF_ENTERING : 0) | (index < 0 ? HICF_LEAVING : 0);
    if (notify(nm.hdr, TBN_HOTITEMCHANGE) != 0 || !alive())
        return false;
    m->hot = index;
    invalidateButton(old);
    invalidateButton(index);
    // Moving the hot button from the keyboard moves what a screen reader reads.
    if (index >= 0 && !(reason & HICF_MOUSE))
        notifyAccessible(m->hwnd, AccessibleChange::Focus, index);
    return true;
}

int Toolbar::hotItem() const { return m->hot; }

// Unlike the mouse, TB_SETHOTITEM may make a disabled button hot.
int Toolbar::setHotItem(int index)
{
    int previous = m->hot;
    if (index < 0 || index >= buttonCount() || isSeparator(m->buttons[std::size_t(index)].style))
        index = -1;
    changeHot(index, HICF_OTHER);
    return previous;
}

LRESULT Toolbar::mouseMove(POINT point, WPARAM)
{
    int index = buttonAt(point);
    if (m->pressed >= 0) {
        bool inside = index == m->pressed;
        if (inside != m->pressedInside) {
            m->pressedInside = inside;
            invalidateButton(m->pressed);
        }
        return 0;
    }
    if (!tracksHot())
        return 0;
    if (index >= 0 && !(m->buttons[std::size_t(index)].state & TBSTATE_ENABLED))
        index = -1;
    changeHot(index, HICF_MOUSE);
    return 0;
}

LRESULT Toolbar::mouseLeave()
{
    if (m->pressed < 0)
        changeHot(-1, HICF_MOUSE);
    return 0;
}

LRESULT Toolbar::leftButtonDown(POINT point)
{
    int index = buttonAt(point);
    if (index < 0 || !(m->buttons[std::size_t(index)].state & TBSTATE_ENABLED))
        return 0;
    if (dropsDown(index, point)) {
        if (dropDown(index) != TBDDRET_TREATPRESSED || !alive())
            return 0;
    }
    m->pressed = index;
    m->pressedInside = true;
    SetCapture(m->hwnd);
    invalidateButton(index);
    return 0;
}

// Tells the notify window that a button's arrow went down; the arrow looks
// pressed while the window answers (typically by tracking a popup menu).
LRESULT Toolbar::dropDown(int index)
{
    const Button& b = m->buttons[std::size_t(index)];
    NMTOOLBAR nm{};
    nm.iItem = b.id;
    nm.tbButton = toTbButton(b);
    itemRect(index, nm.rcButton);
    m->dropped = index;
    invalidateButton(index);
    UpdateWindow(m->hwnd);
    LRESULT result = notify(nm.hdr, TBN_DROPDOWN);
    if (!alive())
        return TBDDRET_NODEFAULT;
    if (m->dropped >= 0)
        invalidateButton(m->dropped);
    m->dropped = -1;
    return result;
}

LRESULT Toolbar::leftButtonUp(POINT point)
{
    if (m->pressed < 0) {
        sendMouseNotify(NM_CLICK, buttonAt(point), point);
        return 0;
    }
    int index = m->pressed;
    bool inside = buttonAt(point) == index;
    m->pressed = -1;
    m->pressedInside = false;
    if (GetCapture() == m->hwnd)
        ReleaseCapture();
    invalidateButton(index);
    if (inside)
        click(index);
    return 0;
}

// A completed click: check buttons toggle (a group's checked button stays
// checked and unchecks the others), then NM_CLICK and, unless the notify
// window answered it, WM_COMMAND with the button's id.
void Toolbar::click(int index)
{
    Button& b = m->buttons[std::size_t(index)];
    int id = b.id;
    if (b.style & BTNS_CHECK) {
        if ((b.style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP) {
            // The rest of the group gives up its check.
            uncheckGroupOf(index);
            m->buttons[std::size_t(index)].state |= TBSTATE_CHECKED;
            invalidateButton(index);
        } else {
            setStateBit(id, TBSTATE_CHECKED, !(b.state & TBSTATE_CHECKED));
        }
    }
    POINT none{0, 0};
    if (sendMouseNotify(NM_CLICK, index, none) != 0 || !alive())
        return;
    HWND target = m->notifyWindow;
    if (IsWindow(target))
        SendMessage(target, WM_COMMAND, MAKEWPARAM(WORD(id), WORD(BN_CLICKED)), reinterpret_cast<LPARAM>(m->hwnd));
}

LRESULT Toolbar::rightButtonUp(POINT point, WPARAM wParam, LPARAM lParam)
{
    if (sendMouseNotify(NM_RCLICK, buttonAt(point), point) != 0 || !alive())
        return 0;
    return DefWindowProc(m->hwnd, WM_RBUTTONUP, wParam, lParam);
}

LRESULT Toolbar::sendMouseNotify(UINT code, int index, POINT point)
{
    NMMOUSE nm{};
    nm.dwItemSpec = index >= 0 ? DWORD_PTR(LONG_PTR(m->buttons[std::size_t(index)].id)) : DWORD_PTR(LONG_PTR(-1));
    nm.dwItemData = index >= 0 ? m->buttons[std::size_t(index)].data : 0;
    nm.pt = point;
    nm.dwHitInfo = index >= 0 ? LPARAM(index) : -1;
    return notify(nm.hdr, code);
}

void Toolbar::captureLost()
{
    if (m->pressed < 0)
        return;
    int index = m->pressed;
    m->pressed = -1;
    m->pressedInside = false;
    invalidateButton(index);
}

// --- Tooltips ---

void Toolbar::createTooltip()
{
    HWND tip = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, m->hwnd, nullptr,
                              nullptr, nullptr);
    if (!tip)
        return;
    m->tooltip = tip;
    m->ownsTooltip = true;
    m->toolIds.clear();
    syncTools();
}

// One tool per visible button, with the command id as the tool id and the
// text asked for when needed; the rectangles follow the layout.
void Toolbar::syncTools()
{
    HWND tip = m->tooltip;
    if (!IsWindow(tip))
        return;
    std::vector<int> wanted;
    for (std::size_t i = 0; i < m->buttons.size(); ++i)
        if (!isSeparator(m->buttons[i].style) && m->arrangement.rowOf.size() > i && m->arrangement.rowOf[i] >= 0)
            wanted.push_back(int(i));
    auto toolFor = [this](int id) {
        TOOLINFO ti{};
        ti.cbSize = sizeof(TOOLINFO);
        ti.hwnd = m->hwnd;
        ti.uId = UINT_PTR(LONG_PTR(id));
        ti.lpszText = LPSTR_TEXTCALLBACK;
        return ti;
    };
    std::vector<int> ids;
    for (int index : wanted)
        ids.push_back(m->buttons[std::size_t(index)].id);
    for (int id : m->toolIds)
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
            TOOLINFO ti = toolFor(id);
            SendMessage(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
        }
    for (int index : wanted) {
        const Button& b = m->buttons[std::size_t(index)];
        TOOLINFO ti = toolFor(b.id);
        ti.rect = m->arrangement.rects[std::size_t(index)];
        bool known = std::find(m->toolIds.begin(), m->toolIds.end(), b.id) != m->toolIds.end();
        SendMessage(tip, known ? TTM_NEWTOOLRECT : TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    }
    m->toolIds = ids;
}

void Toolbar::relayToTooltip(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(m->tooltip))
        return;
    MSG msg{m->hwnd, message, wParam, lParam, GetMessageTime(), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}};
    ClientToScreen(m->hwnd, &msg.pt);
    SendMessage(m->tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

// The tooltip asks the tool's window, the toolbar, for its texts; the
// toolbar passes the question on to its notify window, which knows the
// commands. A text asked for comes first through TBN_GETINFOTIP, as on the
// classic toolbar; only when that leaves it empty does the tooltip's own
// question go on.
LRESULT Toolbar::forwardTooltipNotify(NMHDR& header)
{
    HWND target = m->notifyWindow;
    if (!IsWindow(target))
        return 0;
    if (header.code == TTN_GETDISPINFO && answerInfoTip(reinterpret_cast<NMTTDISPINFO&>(header)))
        return 0;
    if (!alive() || !IsWindow(target))
        return 0;
    return SendMessage(target, WM_NOTIFY, WPARAM(header.idFrom), reinterpret_cast<LPARAM>(&header));
}

bool Toolbar::answerInfoTip(NMTTDISPINFO& request)
{
    const int id = int(LONG_PTR(request.hdr.idFrom));
    const int index = commandToIndex(id);
    if (index < 0)
        return false;
    constexpr int kInfoTipLength = 1024;
    std::string text(kInfoTipLength, '\0');
    NMTBGETINFOTIP nm{};
    nm.pszText = text.data();
    nm.cchTextMax = kInfoTipLength;
    nm.iItem = id;
    nm.lParam = LPARAM(m->buttons[std::size_t(index)].data);
    notify(nm.hdr, TBN_GETINFOTIP);
    if (!alive())
        return true;
    text.resize(std::strlen(text.c_str()));
    if (text.empty())
        return false;
    m->infoTip = text;
    request.lpszText = m->infoTip.data();
    request.hinst = nullptr;
    return true;
}

}  // namespace win
