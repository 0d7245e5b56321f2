#include "tarn/FlatToolBar.h"

#include "framework/AfxPriv.h"
#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"

IMPLEMENT_DYNAMIC(CFlatToolBar, CToolBar)

BEGIN_MESSAGE_MAP(CFlatToolBar, CToolBar)
    ON_NOTIFY_REFLECT_EX(TBN_DROPDOWN, OnDropDown)
END_MESSAGE_MAP()

namespace {

// The menu drops below the button, left edges lined up, and follows the
// left button as a click on a toolbar would.
constexpr UINT kDropDownTrackFlags = TPM_LEFTALIGN | TPM_LEFTBUTTON;

}  // namespace

CFlatToolBar::CFlatToolBar()
{
    // The bar sits in a rebar band, which gives it its edges: the buttons
    // reach to the window's edges, so a band as tall as a button shows it whole.
    SetBorders(0, 0, 0, 0);
}

CFlatToolBar::~CFlatToolBar() = default;

BOOL CFlatToolBar::LoadToolBar(LPCTSTR resourceName)
{
    if (!CToolBar::LoadToolBar(resourceName))
        return FALSE;
    // Flat buttons let a rebar's background show through; the arrows of
    // drop-down buttons get a part of their own. As a tab stop the bar is
    // reached from the keyboard like the frame's other panes.
    ModifyStyle(0, TBSTYLE_FLAT | WS_TABSTOP);
    const auto extended = DWORD(::SendMessage(m_hWnd, TB_GETEXTENDEDSTYLE, 0, 0));
    ::SendMessage(m_hWnd, TB_SETEXTENDEDSTYLE, 0, LPARAM(extended | TBSTYLE_EX_DRAWDDARROWS));
    // A reload starts with plain buttons again.
    m_dropDownMenus.clear();
    return TRUE;
}

BOOL CFlatToolBar::AddDropDownButton(UINT commandId, UINT menuId, BOOL arrowOnly)
{
    if (!m_hWnd)
        return FALSE;
    const int index = CommandToIndex(commandId);
    if (index < 0)
        return FALSE;
    UINT style = GetButtonStyle(index) & ~(UINT(BTNS_DROPDOWN) | UINT(BTNS_WHOLEDROPDOWN));
    style |= arrowOnly ? UINT(BTNS_DROPDOWN) : UINT(BTNS_WHOLEDROPDOWN);
    SetButtonStyle(index, style);
    m_dropDownMenus[commandId] = menuId;
    // The arrow makes the button wider: the control and the bar's site measure anew.
    ::SendMessage(m_hWnd, TB_AUTOSIZE, 0, 0);
    if (m_pDockSite)
        m_pDockSite->DelayRecalcLayout();
    return TRUE;
}

UINT CFlatToolBar::GetDropDownMenu(UINT commandId) const
{
    const auto found = m_dropDownMenus.find(commandId);
    return found == m_dropDownMenus.end() ? 0 : found->second;
}

CWnd* CFlatToolBar::commandTarget() const
{
    if (CFrameWnd* frame = GetTopLevelFrame())
        return frame;
    // Without a frame, the window the bar reports to.
    CWnd* owner = GetOwner();
    return owner ? owner : GetParent();
}

BOOL CFlatToolBar::OnDropDown(NMHDR* header, LRESULT* result)
{
    const auto* toolbar = reinterpret_cast<const NMTOOLBAR*>(header);
    const UINT commandId = UINT(toolbar->iItem);
    const UINT menuId = GetDropDownMenu(commandId);
    if (menuId == 0)
        return FALSE;  // not ours: the parent may drop something of its own
    *result = TBDDRET_DEFAULT;

    LPCTSTR name = MAKEINTRESOURCE(menuId);
    HMENU menu = ::LoadMenu(AfxFindResourceHandle(name, RT_MENU), name);
    if (!menu)
        return TRUE;
    HMENU popup = ::GetSubMenu(menu, 0);
    CWnd* target = commandTarget();
    CRect button(0, 0, 0, 0);
    if (popup && target &&
        ::SendMessage(m_hWnd, TB_GETRECT, WPARAM(commandId), reinterpret_cast<LPARAM>(&button))) {
        POINT corner{button.left, button.bottom};
        ::ClientToScreen(m_hWnd, &corner);
        // The chosen item reaches the target as WM_COMMAND, and the target
        // enables and checks the items through WM_INITMENUPOPUP first.
        ::TrackPopupMenu(popup, kDropDownTrackFlags, corner.x, corner.y, 0, target->m_hWnd, nullptr);
    }
    ::DestroyMenu(menu);
    return TRUE;
}
