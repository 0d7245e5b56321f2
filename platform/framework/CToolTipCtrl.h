// The tooltip control seen through the classic wrapper. A tooltip made by
// Create is a popup owned by the parent window; it learns of the mouse
// from RelayEvent (TTM_RELAYEVENT), which the owner calls from its
// PreTranslateMessage.
#pragma once

#include "controls/CommCtrl.h"
#include "framework/CWnd.h"

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() = default;

    // WS_POPUP plus 'style' (TTS_* bits), owned by 'parent'.
    BOOL Create(CWnd* parent, DWORD style = 0);

    // A tool with no rectangle and id 0 is the whole window (TTF_IDISHWND,
    // known by its parent); otherwise a rectangle (client coordinates) of
    // the window with that id. The text is a string resource or a string.
    BOOL AddTool(CWnd* wnd, UINT textId, LPCRECT toolRect = nullptr, UINT_PTR toolId = 0);
    BOOL AddTool(CWnd* wnd, LPCTSTR text = LPSTR_TEXTCALLBACK, LPCRECT toolRect = nullptr, UINT_PTR toolId = 0);
    void DelTool(CWnd* wnd, UINT_PTR toolId = 0);
    void UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR toolId = 0);
    int GetToolCount() const { return int(SendMessage(TTM_GETTOOLCOUNT)); }

    void Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, WPARAM(activate)); }
    void RelayEvent(LPMSG msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
    void SetDelayTime(UINT milliseconds) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, LPARAM(milliseconds)); }
    void Pop() { SendMessage(TTM_POP); }

private:
    static TOOLINFO toolInfo(CWnd* wnd, LPCRECT toolRect, UINT_PTR toolId);
};
