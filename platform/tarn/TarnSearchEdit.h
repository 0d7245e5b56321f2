// An edit field with a small search button at its right end, inside the
// border. The button's kind says what it does: SEARCH_DIRECTORY picks a
// folder, SEARCH_FILE picks a file, SEARCH_POPUP drops the first popup of
// a menu resource under the button. The result goes into the edit; a
// cancelled pick changes nothing. F4 or Alt+Down in the edit press the
// button; the edit stays editable by hand.
//
// SetSearchType may come before the control has a window: the setting is
// kept and the button made when the window is attached (DDX_Control,
// SubclassWindow) or created.
#pragma once

#include "framework/CButton.h"
#include "framework/CEdit.h"

enum SEARCH_TYPE { SEARCH_DIRECTORY = 0, SEARCH_FILE = 1, SEARCH_POPUP = 2 };

class CTarnSearchEdit : public CEdit {
    DECLARE_DYNAMIC(CTarnSearchEdit)
public:
    CTarnSearchEdit();
    ~CTarnSearchEdit() override;

    // 'menuId' names the menu of SEARCH_POPUP; 0xFFFFFFFF (no menu) for the
    // other kinds.
    void SetSearchType(SEARCH_TYPE type, UINT menuId);
    SEARCH_TYPE GetSearchType() const { return m_searchType; }
    UINT GetMenuId() const { return m_menuId; }

    // The search button's window; null before the edit has one.
    CWnd* GetSearchButton() { return m_button.m_hWnd ? &m_button : nullptr; }
    // Does what the button does, as a click on it.
    void Search();

    // The id of the search button among the edit's children.
    static constexpr UINT kButtonId = 1;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnSysKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnDrawItem(int idCtl, LPDRAWITEMSTRUCT drawItem);
    void OnEnable(BOOL enable);
    void OnSearchButton();

    DECLARE_MESSAGE_MAP()

private:
    static LPCTSTR buttonName(SEARCH_TYPE type);
    void createButton();
    void placeButton();
    void pickFolder();
    void pickFile();
    void dropMenu();
    void takeResult(const CString& text);
    void drawButton(const DRAWITEMSTRUCT& drawItem) const;

    SEARCH_TYPE m_searchType = SEARCH_DIRECTORY;
    UINT m_menuId = 0xFFFFFFFF;
    bool m_creating = false;  // between PreCreateWindow and WM_CREATE: the button comes with OnCreate
    bool m_searching = false; // a pick is open: a second press does nothing
    CButton m_button;
};
