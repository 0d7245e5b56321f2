// The main frame: the program's one top-level window. It owns the rebar,
// the "All Folders" bar, the cool menus and the status bar, and switches
// the list view between its four display modes.
#pragma once

#include "app/StdAfx.h"
#include "browse/FileViewBar.h"
#include "rebar/MainRebar.h"

class CMainFrame : public CTarnFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CMainRebar m_wndRebar;
    CFileViewBar m_wndFileViewBar;
    CCoolMenuManager m_menuManager;
    CStatusBar m_wndStatusBar;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnUpdateViewMode(CCmdUI* pCmdUI);
    void OnViewMode(UINT nID);
    void OnViewCycle();
    void OnUpdateViewCycle(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
