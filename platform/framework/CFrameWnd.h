// A frame window: a top-level window with a menu, accelerators and icon
// loaded by resource id, a client area holding the active view (and, later,
// control bars around it), the document title in its caption, and the
// command route view -> document -> template -> frame -> application.
#pragma once

#include "framework/CWnd.h"
#include "framework/res/afxres.h"

#include <vector>

class CControlBar;
class CDocument;
class CView;
struct CPrintPreviewState;

// Frame styles in the low word of the window style.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;   // the caption shows the document's title
constexpr DWORD FWS_PREFIXTITLE = 0x00004000;  // ... before the program's title
constexpr DWORD FWS_SNAPTOBARS = 0x00002000;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    static const CRect rectDefault;

    CFrameWnd() = default;

    BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* parent = nullptr, LPCTSTR menuName = nullptr,
                DWORD exStyle = 0, CCreateContext* context = nullptr);
    // Creates the frame from resource 'resourceId': caption from the first
    // field of that string, menu, accelerators and icon of that id.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    BOOL IsFrameWnd() const override { return TRUE; }

    // --- Views and documents ---
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame() { return this; }
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    virtual void ActivateFrame(int cmdShow = -1);

    // --- Layout ---
    virtual void RecalcLayout(BOOL notify = TRUE);
    void DelayRecalcLayout(BOOL notify = TRUE) { m_nIdleFlags |= idleLayout | (notify ? idleNotify : 0); }

    // --- Title ---
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    void UpdateFrameTitleForDocument(LPCTSTR docName);
    void DelayUpdateFrameTitle() { m_nIdleFlags |= idleTitle; }
    void SetTitle(LPCTSTR title) { m_strTitle = title; }
    CString GetTitle() const { return m_strTitle; }

    // --- Prompts ---
    // The prompt for a command: its string up to the first '\n'.
    virtual void GetMessageString(UINT id, CString& message) const;
    void SetMessageText(LPCTSTR text);
    void SetMessageText(UINT id);
    // The window that shows prompts: the status bar.
    virtual CWnd* GetMessageBar();

    // --- Control bars ---
    // Bars register themselves on creation and leave on destruction.
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);
    // The registered bar whose window id is 'id'; null when there is none.
    CControlBar* GetControlBar(UINT id);
    // Shows or hides the bar, then lays out now or (delay) at idle.
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    // Toggles the bar whose id is the command id; FALSE when there is none.
    BOOL OnBarCheck(UINT id);
    // Checks the item while its bar is visible; disables it when there is no such bar.
    void OnUpdateControlBarMenu(CCmdUI* cmdUI);

    // --- Print preview ---
    // Entering, hides the bars but the status bar, the main pane, the menu
    // and the accelerators (the preview's own take their place), keeping
    // them in the state; leaving, gives them back as they were.
    virtual void OnSetPreviewMode(BOOL preview, CPrintPreviewState* state);
    BOOL IsInPreview() const { return m_pPreviewState != nullptr; }

    virtual HACCEL GetDefaultAccelerator() { return m_hAccelTable; }
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    enum IdleFlags { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };

    BOOL m_bAutoMenuEnable = TRUE;
    HACCEL m_hAccelTable = nullptr;
    HMENU m_hMenuDefault = nullptr;
    UINT m_nIDHelp = 0;
    UINT m_nIDTracking = 0;     // the prompt to show (menu highlight)
    UINT m_nIDLastMessage = 0;  // the prompt shown
    CView* m_pViewActive = nullptr;
    CString m_strTitle;
    int m_nIdleFlags = 0;
    int m_nWindow = -1;  // window number in the title, when a document has several frames
    CRect m_rectBorder;
    BOOL m_bInRecalcLayout = FALSE;
    std::vector<CControlBar*> m_listControlBars;  // in creation order
    CPrintPreviewState* m_pPreviewState = nullptr;  // while print preview runs

protected:
    void PostNcDestroy() override { delete this; }
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    int OnCreateHelper(LPCREATESTRUCT cs, CCreateContext* context);

    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnClose();
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSetFocus(CWnd* oldWnd);
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    void OnMenuSelect(UINT itemId, UINT flags, HMENU menu);
    void OnExitMenuLoop(BOOL trackPopup);
    void OnEnterIdle(UINT why, CWnd* who);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
    void OnIdleUpdateCmdUI();
    // The lock-key panes show their text while the key's toggle is on.
    void OnUpdateKeyIndicator(CCmdUI* cmdUI);
    // A toolbar button's tooltip: the part of its command's string after '\n'.
    BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()
};
