// The tooltip of the tree-view control: a "tooltips_class32" window the
// tree makes at WM_CREATE (unless TVS_NOTOOLTIPS) or is given
// (TVM_SETTOOLTIPS). The tree relays its mouse messages to it and keeps one
// tool, for the item under the mouse when the window cuts its name (or for
// every item with TVS_INFOTIP, whose text the parent may give).
#include "controls/TreeView.h"

#include "controls/TreeViewState.h"
#include "win/Win32.h"

#include <algorithm>
#include <string>

namespace win {
namespace {

constexpr std::size_t kInfoTipLength = 1024;  // room the parent gets for a TVN_GETINFOTIP text

// The tooltip's tool for an item: a rectangle of the tree named by the
// item's handle, so moving to another item is moving to another tool.
TOOLINFO itemTool(HWND tree, HTREEITEM item)
{
    TOOLINFO ti{};
    ti.cbSize = sizeof(TOOLINFO);
    ti.hwnd = tree;
    ti.uId = reinterpret_cast<UINT_PTR>(item);
    ti.lpszText = LPSTR_TEXTCALLBACK;
    return ti;
}

}  // namespace

void TreeView::createTooltip()
{
    if (m->style & TVS_NOTOOLTIPS)
        return;
    HWND tip = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, m->hwnd, nullptr,
                              nullptr, nullptr);
    m->tooltip = m->ownTooltip = tip;
}

HWND TreeView::tooltips() const { return IsWindow(m->tooltip) ? m->tooltip : nullptr; }

HWND TreeView::setTooltips(HWND tooltip)
{
    setTipItem(nullptr);
    return std::exchange(m->tooltip, tooltip);
}

void TreeView::relayToTooltip(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(m->tooltip))
        return;
    if (message == WM_MOUSEMOVE) {
        TVHITTESTINFO hit{};
        hit.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        HTREEITEM item = hitTest(hit);
        setTipItem((hit.flags & TVHT_ONITEM) ? item : nullptr);
    } else if (message == WM_MOUSELEAVE) {
        setTipItem(nullptr);
    }
    MSG msg{m->hwnd, message, wParam, lParam, GetMessageTime(), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}};
    ClientToScreen(m->hwnd, &msg.pt);
    SendMessage(m->tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

// The tooltip has a tool only for the item under the mouse, and only
// when the window cuts that item, or for every item with TVS_INFOTIP.
void TreeView::setTipItem(HTREEITEM item)
{
    TreeNode* node = resolve(item);
    bool infoTips = (m->style & TVS_INFOTIP) != 0;
    if (node && !infoTips && !cutsItem(node))
        item = nullptr;
    if (!IsWindow(m->tooltip))
        return;
    RECT row{};
    if (item && item == m->tipItem) {
        // The same item, perhaps scrolled: its tool follows its row.
        TOOLINFO ti = itemTool(m->hwnd, item);
        if (itemRect(item, false, ti.rect))
            SendMessage(m->tooltip, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&ti));
        return;
    }
    if (item == m->tipItem)
        return;
    if (m->tipItem) {
        TOOLINFO old = itemTool(m->hwnd, m->tipItem);
        SendMessage(m->tooltip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&old));
    }
    m->tipItem = item;
    if (!item || !itemRect(item, false, row))
        return;
    TOOLINFO ti = itemTool(m->hwnd, item);
    ti.rect = row;
    SendMessage(m->tooltip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

// The tip's text is the item's whole name; with TVS_INFOTIP the parent
// may give another (TVN_GETINFOTIP), or none by leaving it empty.
LRESULT TreeView::tooltipNotify(NMHDR& header)
{
    if (header.code != TTN_GETDISPINFO)
        return 0;
    auto& info = reinterpret_cast<NMTTDISPINFO&>(header);
    HTREEITEM item = reinterpret_cast<HTREEITEM>(header.idFrom);
    TreeNode* node = resolve(item);
    if (!node)
        return 0;
    m->tipText = node->textCallback ? callbackText(node) : node->text;
    if ((m->style & TVS_INFOTIP) && alive() && (node = resolve(item))) {
        std::string buffer = m->tipText;
        buffer.resize(std::max<std::size_t>(buffer.size() + 1, kInfoTipLength), '\0');
        NMTVGETINFOTIP tip{};
        tip.pszText = buffer.data();
        tip.cchTextMax = int(buffer.size());
        tip.hItem = item;
        tip.lParam = node->param;
        notify(tip.hdr, TVN_GETINFOTIP);
        if (!alive())
            return 0;
        buffer.back() = '\0';
        m->tipText = buffer.c_str();
    }
    info.lpszText = m->tipText.data();
    return 0;
}

}  // namespace win
