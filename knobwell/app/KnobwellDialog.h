// The main dialog (template 102): three search edits, a list with a flat
// header, a flat combo box and the button group, with an About entry in
// its system menu and its icon painted when minimized.
#pragma once

#include "app/StdAfx.h"
#include "buttongroup/ButtonGroup.h"

#include "framework/CDataExchange.h"
#include "framework/CDialog.h"

// Where a minimized window draws its icon in a client area of the given
// size: centred, with the division truncating toward zero (a 36-pixel
// width and a 32-pixel icon give 2, a width of 0 gives -15).
CPoint IconicIconOrigin(int clientWidth, int clientHeight, int cxIcon, int cyIcon);

class CKnobwellDialog : public CDialog {
public:
    explicit CKnobwellDialog(CWnd* parent = nullptr);
    ~CKnobwellDialog() override;

    BOOL OnInitDialog() override;

    CTarnSearchEdit m_popupEdit;
    CTarnListCtrl m_list;
    CTarnFlatComboBox m_combo;
    CButtonGroup m_buttonGroup;
    CTarnSearchEdit m_directoryEdit;
    CTarnSearchEdit m_fileEdit;
    CString m_popupText;
    HICON m_icon = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void InsertListColumns(int count, const int* widths, const UINT* titleIds);
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();

    DECLARE_MESSAGE_MAP()
};
