#include "buttongroup/ButtonGroup.h"

BEGIN_MESSAGE_MAP(CButtonGroup, CStatic)
    ON_WM_CREATE()
    ON_BN_CLICKED(IDC_GROUP_BUTTON1, OnGroupButton1)
    ON_BN_CLICKED(IDC_GROUP_BUTTON2, OnGroupButton2)
    ON_BN_CLICKED(IDC_GROUP_BUTTON3, OnGroupButton3)
    ON_BN_CLICKED(IDC_GROUP_BUTTON4, OnGroupButton4)
END_MESSAGE_MAP()

namespace {

constexpr int kButtonWidth = 24;
constexpr int kButtonPitch = 25;   // one pixel between neighbours
constexpr int kImageWidth = 14;
constexpr int kImageHeight = 12;
constexpr COLORREF kImageMask = RGB(255, 0, 255);
constexpr DWORD kButtonStyle = WS_VISIBLE | BS_VCENTER | BS_CENTER | BS_ICON | BS_OWNERDRAW;

}  // namespace

CButtonGroup::CButtonGroup()
{
    m_images.Create(IDB_BUTTON_GROUP, kImageWidth, 1, kImageMask);
}

CButtonGroup::~CButtonGroup() = default;

// The buttons go right to left from the static's right end; the static's
// one-pixel edge and the one-pixel insets cancel, so the rightmost button
// ends at the client area's right edge and fills its height.
void CButtonGroup::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();

    CRect rect;
    GetWindowRect(&rect);
    ScreenToClient(&rect);
    rect.left = rect.right - (kButtonWidth + 1);
    rect.right -= 1;
    rect.top += 1;
    rect.bottom -= 1;

    struct Placement {
        CTarnFlatButton* button;
        UINT id;
        int image;
    };
    const Placement placements[] = {
        {&m_button4, IDC_GROUP_BUTTON4, 3},
        {&m_button3, IDC_GROUP_BUTTON3, 2},
        {&m_button2, IDC_GROUP_BUTTON2, 1},
        {&m_button1, IDC_GROUP_BUTTON1, 0},
    };
    for (const Placement& p : placements) {
        if (!p.button->Create(nullptr, kButtonStyle, rect, this, p.id))
            return;
        p.button->SetIcon(ImageList_GetIcon(m_images.GetSafeHandle(), p.image, ILD_NORMAL),
                          CSize(kImageWidth, kImageHeight));
        rect.OffsetRect(-kButtonPitch, 0);
    }

    m_toolTips.Create(this, 0);
    m_toolTips.SendMessage(TTM_ACTIVATE, TRUE, 0);
    for (UINT i = 0; i < 4; ++i)
        m_toolTips.AddTool(GetDlgItem(int(IDC_GROUP_BUTTON1 + i)), IDS_TIP_NEW + i, nullptr, 0);
    reachFromKeyboard();
}

// The buttons are tab stops, left to right, and the static opens on the
// dialog's tab order (WS_EX_CONTROLPARENT), so Tab reaches them after the
// controls before the static and Space presses them.
void CButtonGroup::reachFromKeyboard()
{
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    for (UINT i = 0; i < 4; ++i) {
        HWND button = ::GetDlgItem(m_hWnd, int(IDC_GROUP_BUTTON1 + i));
        if (!button)
            continue;
        ::SetWindowLong(button, GWL_STYLE, ::GetWindowLong(button, GWL_STYLE) | WS_TABSTOP);
        ::SetWindowPos(button, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// Every message for the static or a button goes by the tooltip control
// first, which picks out the mouse messages.
BOOL CButtonGroup::PreTranslateMessage(MSG* pMsg)
{
    m_toolTips.SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
    return CWnd::PreTranslateMessage(pMsg);
}

int CButtonGroup::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CStatic::OnCreate(lpCreateStruct) == -1)
        return -1;
    return 0;
}

void CButtonGroup::OnGroupButton1() { AfxMessageBox("Button 1 pressed.", MB_OK, 0); }

void CButtonGroup::OnGroupButton2() { AfxMessageBox("Button 2 pressed.", MB_OK, 0); }

void CButtonGroup::OnGroupButton3() { AfxMessageBox("Button 3 pressed.", MB_OK, 0); }

void CButtonGroup::OnGroupButton4() { AfxMessageBox("Button 4 pressed.", MB_OK, 0); }
