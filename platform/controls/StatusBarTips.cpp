// The status bar's tips (SBT_TOOLTIPS): the bar owns a tooltip with one
// callback tool per pane over the pane's rectangle. Asked for a text, the
// bar answers the pane's tip text when the pane shows no text or its text
// does not fit, and nothing otherwise, so a fully shown pane stays quiet.
#include "controls/StatusBar.h"
#include "controls/StatusBarState.h"

#include "win/Win32.h"

#include <algorithm>
#include <cstring>

namespace win {

void StatusBar::createTooltip()
{
    m->tooltip = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, m->hwnd, nullptr, nullptr, nullptr);
    syncTipTools();
}

void StatusBar::destroyTooltip()
{
    if (m->tooltip && IsWindow(m->tooltip))
        DestroyWindow(m->tooltip);
    m->tooltip = nullptr;
}

// One tool per pane shown (the simple pane alone in simple mode), each
// over its pane.
void StatusBar::syncTipTools()
{
    if (!m->tooltip)
        return;
    TOOLINFO tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = m->hwnd;
    while (SendMessage(m->tooltip, TTM_ENUMTOOLS, 0, reinterpret_cast<LPARAM>(&tool)))
        SendMessage(m->tooltip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool));
    const int first = m->simple ? int(SB_SIMPLEID) : 0;
    const int end = m->simple ? int(SB_SIMPLEID) + 1 : paneCount();
    for (int index = first; index < end; ++index) {
        TOOLINFO add{};
        add.cbSize = sizeof add;
        add.uFlags = TTF_SUBCLASS;
        add.hwnd = m->hwnd;
        add.uId = UINT_PTR(index);
        add.lpszText = LPSTR_TEXTCALLBACK;
        partRect(index, add.rect);
        SendMessage(m->tooltip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&add));
    }
}

void StatusBar::setTipText(int index, LPCSTR text)
{
    if (Pane* p = pane(index))
        p->tip = text ? text : "";
}

void StatusBar::tipText(int index, LPSTR buffer, int size) const
{
    if (!buffer || size <= 0)
        return;
    const Pane* p = pane(index);
    const std::string tip = p ? p->tip : std::string();
    std::size_t n = std::min<std::size_t>(tip.size(), std::size_t(size - 1));
    std::memcpy(buffer, tip.data(), n);
    buffer[n] = '\0';
}

LRESULT StatusBar::notify(NMHDR& header)
{
    if (header.hwndFrom == m->tooltip && header.code == TTN_GETDISPINFO) {
        auto& request = reinterpret_cast<NMTTDISPINFO&>(header);
        const int index = int(header.idFrom);
        Pane* p = pane(index);
        request.szText[0] = '\0';
        request.lpszText = request.szText;
        if (p && !p->tip.empty() && ((p->text.empty() && !(p->type & SBT_OWNERDRAW)) || textIsCut(index)))
            request.lpszText = p->tip.data();
    }
    return 0;
}

}  // namespace win
