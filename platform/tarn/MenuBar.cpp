#include "tarn/MenuBar.h"

#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"
#include "win/Accessible.h"
#include "win/Mnemonic.h"
#include "win/PopupMenu.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CMenuBar, CToolBar)

BEGIN_MESSAGE_MAP(CMenuBar, CToolBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT_EX(TBN_HOTITEMCHANGE, OnHotItemChange)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, OnToolTipText)
    ON_MESSAGE(win::WM_GETACCESSIBLEINFO, OnGetAccessibleInfo)
END_MESSAGE_MAP()

namespace {

// Buttons carry ids of their own, far from any program's commands, so a
// stray WM_COMMAND from the control reaches no handler.
constexpr UINT kFirstButtonId = 0xEF00;
constexpr int kMaxItemText = 256;
// Room around a label: the bar looks like a menu strip, not a toolbar.
constexpr SIZE kButtonSize{8, 8};
constexpr SIZE kNoImage{0, 0};

std::string itemText(HMENU menu, int index)
{
    char buffer[kMaxItemText] = {};
    ::GetMenuString(menu, UINT(index), buffer, int(sizeof buffer), MF_BYPOSITION);
    std::string text = buffer;
    // A top-level item shows no shortcut hint.
    const auto tab = text.find('\t');
    if (tab != std::string::npos)
        text.erase(tab);
    return text;
}

// The character a letter or digit key types, or 0.
char characterOfKey(WPARAM key)
{
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return char(std::tolower(int(key)));
    return 0;
}

bool isKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

}  // namespace

CMenuBar::CMenuBar()
{
    // The bar sits in a rebar band, which gives it its edges: the buttons
    // reach to the window's edges, so a band as tall as a button shows it whole.
    SetBorders(0, 0, 0, 0);
}

CMenuBar::~CMenuBar()
{
    if (m_bOwnsMenu && m_hMenu && ::IsMenu(m_hMenu))
        ::DestroyMenu(m_hMenu);
}

// --- Contents ---

HMENU CMenuBar::LoadMenuA(LPCTSTR resourceName)
{
    if (!m_hWnd || !resourceName)
        return nullptr;
    HMENU menu = ::LoadMenu(AfxFindResourceHandle(resourceName, RT_MENU), resourceName);
    if (!menu)
        return nullptr;
    HMENU previous = LoadMenuA(menu);
    m_bOwnsMenu = true;
    return previous;
}

HMENU CMenuBar::LoadMenuA(HMENU menu)
{
    if (!m_hWnd || !menu || !::IsMenu(menu))
        return nullptr;
    HMENU previous = m_hMenu;
    m_hMenu = menu;
    m_bOwnsMenu = false;
    leaveKeyboardMode();
    rebuildButtons();
    hideFrameMenu();
    return previous;
}

void CMenuBar::rebuildButtons()
{
    // Labels beside (absent) images, each button as wide as its label.
    ModifyStyle(0, TBSTYLE_LIST | TBSTYLE_FLAT);
    SetSizes(kButtonSize, kNoImage);
    while (DefWindowProc(TB_BUTTONCOUNT, 0, 0) > 0)
        if (!DefWindowProc(TB_DELETEBUTTON, 0, 0))
            break;
    const int count = std::max(0, ::GetMenuItemCount(m_hMenu));
    std::vector<TBBUTTON> buttons(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        TBBUTTON& b = buttons[std::size_t(i)];
        b.idCommand = int(kFirstButtonId + UINT(i));
        b.iBitmap = I_IMAGENONE;
        b.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE;
        b.fsState = isItemEnabled(i) ? TBSTATE_ENABLED : 0;
        b.iString = -1;
    }
    if (count > 0)
        DefWindowProc(TB_ADDBUTTONS, WPARAM(count), reinterpret_cast<LPARAM>(buttons.data()));
    m_nCount = count;
    for (int i = 0; i < count; ++i)
        SetButtonText(i, itemText(m_hMenu, i).c_str());
    DefWindowProc(TB_AUTOSIZE, 0, 0);
    Invalidate();
    if (m_pDockSite)
        m_pDockSite->DelayRecalcLayout();
}

bool CMenuBar::isItemEnabled(int index) const
{
    const UINT state = ::GetMenuState(m_hMenu, UINT(index), MF_BYPOSITION);
    return state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

void CMenuBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    // Idle time after the frame's creation is when a deferred hide happens.
    hideFrameMenu();
    if (!m_hMenu)
        return;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        const bool enabled = isItemEnabled(i);
        const UINT style = GetButtonStyle(i);
        if (enabled != !(style & TBBS_DISABLED))
            SetButtonStyle(i, enabled ? (style & ~TBBS_DISABLED) : (style | TBBS_DISABLED));
    }
}

// --- The frame's menu ---

HWND CMenuBar::ownerWindow() const
{
    if (CFrameWnd* frame = GetTopLevelFrame())
        return frame->m_hWnd;
    CWnd* top = GetTopLevelParent();
    return top ? top->m_hWnd : nullptr;
}

void CMenuBar::hideFrameMenu()
{
    if (!m_hWnd || !m_hMenu)
        return;
    HWND owner = ownerWindow();
    if (!owner || owner == m_hWnd)
        return;
    HMENU shown = ::GetMenu(owner);
    if (!shown)
        return;
    // A frame still inside its creation reads its menu back as its default
    // menu once the window stands; taking it now would leave it none. The
    // next idle update or filtered message hides it instead.
    if (CFrameWnd* frame = GetTopLevelFrame())
        if (!frame->m_hMenuDefault && frame->m_hWnd == owner)
            return;
    m_hFrameMenu = shown;
    m_hWndFrame = owner;
    ::SetMenu(owner, nullptr);
}

void CMenuBar::restoreFrameMenu()
{
    // Handing the menu back lets the window system destroy it with the frame.
    if (m_hFrameMenu && ::IsWindow(m_hWndFrame) && ::IsMenu(m_hFrameMenu) && !::GetMenu(m_hWndFrame))
        ::SetMenu(m_hWndFrame, m_hFrameMenu);
    m_hFrameMenu = nullptr;
    m_hWndFrame = nullptr;
}

void CMenuBar::OnDestroy()
{
    leaveKeyboardMode();
    restoreFrameMenu();
    CToolBar::OnDestroy();
}

// --- Prompts ---

// The buttons' ids are not commands (some even share numbers with the
// framework's strings): a menu title shows no prompt in the status bar and
// no tip, as on a classic menu bar.
BOOL CMenuBar::OnHotItemChange(NMHDR*, LRESULT*) { return FALSE; }

BOOL CMenuBar::OnToolTipText(UINT, NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMTTDISPINFO*>(header);
    info->szText[0] = '\0';
    info->lpszText = info->szText;
    if (result)
        *result = 0;
    return TRUE;
}

// --- Items ---

int CMenuBar::GetHotItem() const
{
    return m_hWnd ? int(::SendMessage(m_hWnd, TB_GETHOTITEM, 0, 0)) : -1;
}

int CMenuBar::itemByMnemonic(char ch) const
{
    if (!m_hMenu || !ch)
        return -1;
    ch = char(std::tolower(static_cast<unsigned char>(ch)));
    const int count = ::GetMenuItemCount(m_hMenu);
    for (int i = 0; i < count; ++i)
        if (win::mnemonicOf(itemText(m_hMenu, i)) == ch && isItemEnabled(i))
            return i;
    return -1;
}

int CMenuBar::neighbourItem(int index, int step) const
{
    const int count = GetCount();
    for (int n = 1; n <= count; ++n) {
        const int candidate = ((index + step * n) % count + count) % count;
        if (isItemEnabled(candidate))
            return candidate;
    }
    return index;
}

int CMenuBar::itemAtScreenPoint(POINT screen) const
{
    if (!m_hWnd)
        return -1;
    ::ScreenToClient(m_hWnd, &screen);
    const int hit = int(::SendMessage(m_hWnd, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&screen)));
    return hit >= 0 && hit < GetCount() ? hit : -1;
}

// --- Opening ---

void CMenuBar::OnLButtonDown(UINT flags, CPoint point)
{
    POINT client = point;
    const int hit = int(::SendMessage(m_hWnd, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&client)));
    if (m_hMenu && hit >= 0 && hit < GetCount()) {
        leaveKeyboardMode();
        if (isItemEnabled(hit))
            openItem(hit, false);
        return;
    }
    CToolBar::OnLButtonDown(flags, point);
}

void CMenuBar::openItem(int index, bool fromKeyboard)
{
    if (::GetSubMenu(m_hMenu, index)) {
        TrackPopup(index, fromKeyboard ? TRUE : FALSE);
        return;
    }
    // A top-level command item acts at once, as on a classic menu bar.
    leaveKeyboardMode();
    const UINT id = ::GetMenuItemID(m_hMenu, index);
    if (id != UINT(-1) && id != 0)
        win::postMenuCommand(ownerWindow(), id, false);
}

void CMenuBar::TrackPopup(int index, BOOL fromKeyboard)
{
    if (!m_hWnd || !m_hMenu || m_bTracking || index < 0 || index >= GetCount())
        return;
    HWND owner = ownerWindow();
    m_bTracking = true;
    // One menu loop spans every popup opened until the menu is left.
    ::SendMessage(owner, WM_ENTERMENULOOP, FALSE, 0);
    ::SendMessage(owner, WM_INITMENU, reinterpret_cast<WPARAM>(m_hMenu), 0);
    bool keyboard = fromKeyboard != FALSE;
    bool stayKeyboard = false;
    UINT chosen = 0;
    int current = index;
    for (;;) {
        HMENU popup = ::GetSubMenu(m_hMenu, current);
        if (!popup)
            break;
        const UINT id = kFirstButtonId + UINT(current);
        ::SendMessage(m_hWnd, TB_PRESSBUTTON, id, TRUE);
        win::PopupOptions options;
        options.indexInParent = current;
        options.menuLoop = false;
        options.fromStrip = true;
        options.selectFirst = keyboard;
        POINT corner{0, 0};
        if (::IsWindowVisible(m_hWnd)) {
            RECT button{};
            GetItemRect(current, &button);
            ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(&button), 2);
            corner = POINT{button.left, button.bottom};
            options.exclude = button;
            options.stripHitTest = [this](POINT screen) { return itemAtScreenPoint(screen); };
        } else {
            // With the bar hidden (its rebar switched off) the menus stay
            // reachable: they drop at the top left of the frame's client area.
            ::ClientToScreen(owner, &corner);
        }
        const win::PopupResult result = win::trackPopup(popup, TPM_LEFTALIGN | TPM_TOPALIGN, corner, owner, options);
        if (::IsWindow(m_hWnd))
            ::SendMessage(m_hWnd, TB_PRESSBUTTON, id, FALSE);
        if (!::IsWindow(m_hWnd) || !m_hMenu)
            break;
        if (result.exit == win::PopupExit::Chosen) {
            chosen = result.command;
            break;
        }
        if (result.exit == win::PopupExit::MoveLeft || result.exit == win::PopupExit::MoveRight) {
            current = neighbourItem(current, result.exit == win::PopupExit::MoveLeft ? -1 : 1);
            keyboard = true;
            continue;
        }
        if (result.exit == win::PopupExit::SwitchTo && result.switchTo >= 0 && result.switchTo < GetCount() &&
            isItemEnabled(result.switchTo)) {
            current = result.switchTo;
            continue;
        }
        // Esc closes the popup and leaves its item highlighted, however the
        // popup was opened; a hidden bar has nothing to highlight.
        stayKeyboard = result.byEscape && ::IsWindowVisible(m_hWnd);
        break;
    }
    ::SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    ::SendMessage(owner, WM_EXITMENULOOP, FALSE, 0);
    m_bTracking = false;
    if (!::IsWindow(m_hWnd))
        return;
    if (stayKeyboard) {
        m_bKeyboard = true;
        ::SendMessage(m_hWnd, TB_SETHOTITEM, WPARAM(current), 0);
    } else {
        leaveKeyboardMode();
    }
    if (chosen)
        win::postMenuCommand(owner, chosen, false);
}

// --- Keyboard ---

void CMenuBar::enterKeyboardMode()
{
    if (!m_hMenu || GetCount() == 0)
        return;
    m_bKeyboard = true;
    ::SendMessage(m_hWnd, TB_SETHOTITEM, WPARAM(isItemEnabled(0) ? 0 : neighbourItem(0, 1)), 0);
}

void CMenuBar::leaveKeyboardMode()
{
    const bool was = m_bKeyboard;
    m_bKeyboard = false;
    m_nPendingKey = 0;
    if (was && m_hWnd)
        ::SendMessage(m_hWnd, TB_SETHOTITEM, WPARAM(-1), 0);
}

BOOL CMenuBar::FilterFrameMessage(MSG* msg)
{
    if (!msg || !m_hWnd || !m_hMenu || m_bTracking)
        return FALSE;
    hideFrameMenu();
    if (GetCount() == 0)
        return FALSE;
    // A hidden bar (its rebar switched off) still answers Alt, F10 and the
    // mnemonics, since there is no other way to its menus; it only has no
    // highlighted item to show.
    const bool shown = ::IsWindowVisible(m_hWnd) != FALSE;
    if (m_bKeyboard && !shown)
        leaveKeyboardMode();
    if (m_bKeyboard)
        return filterKeyboardMode(*msg);

    const UINT message = msg->message;
    const WPARAM key = msg->wParam;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool control = ::GetKeyState(VK_CONTROL) < 0;
    switch (message) {
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN:
        if ((key == VK_MENU && message == WM_SYSKEYDOWN) || (key == VK_F10 && !shift && !control)) {
            // Alone until released: a key in between makes it a chord.
            if (!(msg->lParam & (LPARAM(1) << 30)))
                m_nPendingKey = UINT(key);
            return TRUE;
        }
        m_nPendingKey = 0;
        if (message == WM_SYSKEYDOWN) {
            // Taken here, the key makes no WM_SYSCHAR; open at once.
            const int item = itemByMnemonic(characterOfKey(key));
            if (item >= 0) {
                openItem(item, true);
                return TRUE;
            }
        }
        return FALSE;
    case WM_SYSKEYUP:
    case WM_KEYUP:
        if ((key == VK_MENU || key == VK_F10) && m_nPendingKey == UINT(key)) {
            m_nPendingKey = 0;
            if (shown)
                enterKeyboardMode();
            else
                openItem(isItemEnabled(0) ? 0 : neighbourItem(0, 1), true);
            return TRUE;
        }
        return FALSE;
    case WM_SYSCHAR: {
        const int item = itemByMnemonic(char(key));
        if (item < 0)
            return FALSE;
        openItem(item, true);
        return TRUE;
    }
    default:
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_NCLBUTTONDOWN)
            m_nPendingKey = 0;
        return FALSE;
    }
}

BOOL CMenuBar::filterKeyboardMode(const MSG& msg)
{
    if (!isKeyMessage(msg.message)) {
        // A click anywhere leaves the keyboard mode; the click itself goes on.
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN ||
            msg.message == WM_NCLBUTTONDOWN || msg.message == WM_NCRBUTTONDOWN)
            leaveKeyboardMode();
        return FALSE;
    }
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return TRUE;  // releases and characters belong to the bar too
    int hot = GetHotItem();
    if (hot < 0)
        hot = 0;
    switch (msg.wParam) {
    case VK_LEFT:
    case VK_RIGHT:
        ::SendMessage(m_hWnd, TB_SETHOTITEM, WPARAM(neighbourItem(hot, msg.wParam == VK_LEFT ? -1 : 1)), 0);
        return TRUE;
    case VK_RETURN:
    case VK_DOWN:
    case VK_UP:
        if (isItemEnabled(hot))
            openItem(hot, true);
        return TRUE;
    case VK_ESCAPE:
    case VK_MENU:
    case VK_F10:
        leaveKeyboardMode();
        return TRUE;
    default: {
        const int item = itemByMnemonic(characterOfKey(msg.wParam));
        if (item >= 0)
            openItem(item, true);
        return TRUE;
    }
    }
}
