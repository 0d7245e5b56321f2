// The frame's toolbar over the "ToolbarWindow32" control: buttons made
// from a toolbar resource (button size and command ids) and the bitmap of
// the same id. Clicks reach the frame as commands; the command route
// enables and checks the buttons at idle; tooltips and fly-by prompts come
// from the strings of the commands.
#pragma once

#include "controls/CommCtrl.h"
#include "framework/CControlBar.h"
#include "framework/res/afxres.h"

// Button styles and states as one UINT: the control's style in the low
// word, its state in the high word, with "enabled" turned into "disabled".
constexpr UINT TBBS_BUTTON = 0x00;
constexpr UINT TBBS_SEPARATOR = 0x01;
constexpr UINT TBBS_CHECKBOX = 0x02;
constexpr UINT TBBS_GROUP = 0x04;
constexpr UINT TBBS_CHECKGROUP = TBBS_GROUP | TBBS_CHECKBOX;
constexpr UINT TBBS_DROPDOWN = 0x08;
constexpr UINT TBBS_AUTOSIZE = 0x10;
constexpr UINT TBBS_NOPREFIX = 0x20;
constexpr UINT TBBS_CHECKED = 0x01u << 16;
constexpr UINT TBBS_PRESSED = 0x02u << 16;
constexpr UINT TBBS_DISABLED = 0x04u << 16;
constexpr UINT TBBS_HIDDEN = 0x08u << 16;
constexpr UINT TBBS_INDETERMINATE = 0x10u << 16;
constexpr UINT TBBS_WRAPPED = 0x20u << 16;

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    // ctrlStyle is the control's TBSTYLE_* part; borders the bar's margins.
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect borders = CRect(0, 0, 0, 0),
                  UINT id = AFX_IDW_TOOLBAR);

    // --- Contents ---
    // The buttons of a toolbar resource and the bitmap of the same name.
    // FALSE when either is missing.
    BOOL LoadToolBar(LPCTSTR resourceName);
    BOOL LoadToolBar(UINT resourceId) { return LoadToolBar(MAKEINTRESOURCE(resourceId)); }
    BOOL LoadBitmap(LPCTSTR resourceName);
    BOOL LoadBitmap(UINT resourceId) { return LoadBitmap(MAKEINTRESOURCE(resourceId)); }
    // One button per id, images in order; ID_SEPARATOR makes a separator.
    // Without ids, count separators to be filled with SetButtonInfo.
    BOOL SetButtons(const UINT* ids, int count);
    void SetSizes(SIZE button, SIZE image);
    // Spreads the height beyond the buttons' over the top and bottom borders.
    void SetHeight(int height);

    // --- Buttons ---
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    virtual void GetItemRect(int index, LPRECT rect) const;
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    // image is a separator's width.
    void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    void SetButtonInfo(int index, UINT id, UINT style, int image);
    CString GetButtonText(int index) const;
    void GetButtonText(int index, CString& text) const { text = GetButtonText(index); }
    BOOL SetButtonText(int index, LPCTSTR text);
    int GetCount() const override;

    // The control itself, for the messages the bar has no member for.
    HWND GetToolBarCtrl() const { return m_hWnd; }

    // --- Layout ---
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // With -1 and LM_HORZ: all buttons in one row, plus the borders.
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};

protected:
    BOOL getButton(int index, TBBUTTON& button) const;
    // The size of the buttons laid out in one row, without borders.
    CSize oneRowSize() const;
    // The fly-by prompt: the hot button's prompt in the frame's status bar.
    BOOL OnHotItemChange(NMHDR* header, LRESULT* result);
    BOOL OnEraseBkgnd(CDC* dc);

    HINSTANCE m_hInstImageWell = nullptr;  // where the bitmap came from
    UINT_PTR m_nImageWellId = 0;           // and its name
    bool m_bHasImageWell = false;

    DECLARE_MESSAGE_MAP()
};
