/*
 * Adds, changes and removes the tools of a tooltip control. The control knows a tool by its window
 * and id together, so each operation builds that key in toolInfo, and later calls must pass the
 * same window and id as AddTool did.
 */
#include "framework/CToolTipCtrl.h"

#include "framework/CWinApp.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    InitCommonControls();
    return CreateEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, parent->GetSafeHwnd(), nullptr);
}

TOOLINFO CToolTipCtrl::toolInfo(CWnd* wnd, LPCRECT toolRect, UINT_PTR toolId)
{
    TOOLINFO info{};
    info.cbSize = sizeof info;
    // The whole-window form names the parent as owner and puts the window's own handle in uId. Any
    // other tool belongs to the window itself under the caller's id.
    if (!toolRect && toolId == 0) {
        info.uFlags = TTF_IDISHWND;
        info.hwnd = ::GetParent(wnd->GetSafeHwnd());
        info.uId = reinterpret_cast<UINT_PTR>(wnd->GetSafeHwnd());
    } else {
        info.hwnd = wnd->GetSafeHwnd();
        info.uId = toolId;
        if (toolRect)
            info.rect = *toolRect;
    }
    return info;
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, UINT textId, LPCRECT toolRect, UINT_PTR toolId)
{
    if (!wnd || !textId)
        return FALSE;
    TOOLINFO info = toolInfo(wnd, toolRect, toolId);
    // Strings live in blocks of 16: block (id / 16) + 1 holds the text.
    info.hinst = AfxFindResourceHandle(MAKEINTRESOURCE((textId >> 4) + 1), RT_STRING);
    // The id travels in the pointer itself and the control loads the string from hinst. Text id
    // 100 lies in block (100 >> 4) + 1 = 7.
    info.lpszText = const_cast<LPSTR>(MAKEINTRESOURCE(textId));
    return BOOL(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, LPCRECT toolRect, UINT_PTR toolId)
{
    if (!wnd)
        return FALSE;
    TOOLINFO info = toolInfo(wnd, toolRect, toolId);
    // With the default LPSTR_TEXTCALLBACK the control asks the owner for the text when it is
    // needed.
    info.lpszText = const_cast<LPSTR>(text);
    return BOOL(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR toolId)
{
    if (!wnd)
        return;
    TOOLINFO info = toolInfo(wnd, nullptr, toolId);
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR toolId)
{
    if (!wnd)
        return;
    TOOLINFO info = toolInfo(wnd, nullptr, toolId);
    info.lpszText = const_cast<LPSTR>(text);
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
}
