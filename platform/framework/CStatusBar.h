// The frame's status bar over the "msctls_statusbar32" control: a row of
// panes given by command ids. The pane of ID_SEPARATOR is the message pane
// the frame writes its prompts to; the other panes (indicators) show their
// id's string while their update handler keeps them enabled.
#pragma once

#include "framework/CControlBar.h"
#include "framework/res/afxres.h"

#include <vector>

// Pane styles.
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_OWNERDRAW = 0x1000;
constexpr UINT SBPS_DISABLED = 0x4000;  // the text is not shown
constexpr UINT SBPS_STRETCH = 0x8000;   // takes the width the others leave

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = 0, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                  UINT id = AFX_IDW_STATUS_BAR);

    // One pane per id; an indicator's text is its string, its width that
    // text's. FALSE when an indicator has no string.
    BOOL SetIndicators(const UINT* ids, int count);

    // --- Panes ---
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void GetItemRect(int index, LPRECT rect) const;
    CString GetPaneText(int index) const;
    void GetPaneText(int index, CString& text) const { text = GetPaneText(index); }
    BOOL SetPaneText(int index, LPCTSTR text, BOOL update = TRUE);
    // width is the text width, without the pane's border.
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);
    int GetCount() const override { return int(m_panes.size()); }

    // The text extent the bar's font gives a string.
    int MeasureText(LPCTSTR text) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    // Room the control keeps around a pane's text: on either side its
    // edge (1) and its margin (3).
    static constexpr int paneBorder = 8;

protected:
    struct Pane {
        UINT id = 0;
        UINT style = SBPS_NORMAL;
        int width = 0;  // of the text
        CString text;
    };

    const Pane* pane(int index) const;
    // Gives the control the panes' right edges (the stretchy pane takes the spare width).
    void updatePaneEdges();
    // The width the size grip keeps free at the right end.
    int gripRoom() const;
    // Gives the control one pane's text and drawing type.
    void updatePaneText(int index);

    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);

    std::vector<Pane> m_panes;

    DECLARE_MESSAGE_MAP()
};
