// A menu shown as a toolbar: one text button per top-level item of an
// HMENU, so the menu can sit in a rebar band like any other bar. A click on
// a button drops its popup under it with the frame as owner, so the frame
// gets WM_INITMENUPOPUP and WM_COMMAND as from its own menu. The frame
// offers its messages to FilterFrameMessage before translating them; that
// is where the bar takes Alt, F10 and Alt+letter, and every key while it is
// keyboard-active.
//
// The bar takes the place of the frame's own menu strip: when it gets a
// menu and its top-level frame has one, it detaches the frame's menu
// (SetMenu(frame, nullptr)) and keeps the handle, and gives it back when
// the bar's window goes, so the window system destroys it with the frame.
#pragma once

#include "framework/CToolBar.h"

class CMenuBar : public CToolBar {
    DECLARE_DYNAMIC(CMenuBar)
public:
    CMenuBar();
    ~CMenuBar() override;

    // Shows the top-level items of the menu resource as buttons. Returns
    // the menu the bar held before (null the first time), which then
    // belongs to the caller; the bar destroys the menu it loaded with
    // itself. Null, and nothing changed, when the resource is missing.
    HMENU LoadMenuA(UINT resourceId) { return LoadMenuA(MAKEINTRESOURCE(resourceId)); }
    HMENU LoadMenuA(LPCTSTR resourceName);
    // The same for a menu the caller keeps owning.
    HMENU LoadMenuA(HMENU menu);
    HMENU GetMenu() const { return m_hMenu; }
    // The frame menu the bar detached, or null.
    HMENU GetFrameMenu() const { return m_hFrameMenu; }

    // Offered every message the frame pre-translates; nonzero = consumed.
    virtual BOOL FilterFrameMessage(MSG* msg);

    BOOL IsKeyboardActive() const { return m_bKeyboard; }
    // The highlighted button, or -1.
    int GetHotItem() const;
    // Drops the popup of top-level item index and runs the menu loop until
    // a command is chosen or the menu is left.
    void TrackPopup(int index, BOOL fromKeyboard = FALSE);

    // Buttons are menu items, not commands: the route does not update them.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnDestroy();
    // Menu titles: no flyby prompt, no tooltip.
    BOOL OnHotItemChange(NMHDR* header, LRESULT* result);
    BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    // The toolbar's description as a menu bar: its buttons are menu items.
    LRESULT OnGetAccessibleInfo(WPARAM wParam, LPARAM lParam);

    // Replaces the buttons by the menu's top-level items.
    void rebuildButtons();
    // Takes the frame's own menu away so the menu is not shown twice.
    void hideFrameMenu();
    void restoreFrameMenu();
    HWND ownerWindow() const;
    // The enabled item whose mnemonic is ch, or -1.
    int itemByMnemonic(char ch) const;
    bool isItemEnabled(int index) const;
    // The next enabled item from index in direction step, wrapping.
    int neighbourItem(int index, int step) const;
    void enterKeyboardMode();
    void leaveKeyboardMode();
    // Opens item index: its popup, or its command for a plain item.
    void openItem(int index, bool fromKeyboard);
    BOOL filterKeyboardMode(const MSG& msg);
    int itemAtScreenPoint(POINT screen) const;

    HMENU m_hMenu = nullptr;
    bool m_bOwnsMenu = false;
    HMENU m_hFrameMenu = nullptr;  // the frame's menu while the bar stands in for it
    HWND m_hWndFrame = nullptr;
    bool m_bKeyboard = false;
    bool m_bTracking = false;
    UINT m_nPendingKey = 0;  // VK_MENU or VK_F10 pressed alone, awaiting its release

    DECLARE_MESSAGE_MAP()
};
