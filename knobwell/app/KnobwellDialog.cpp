/*
 * Runs the program's main dialog. The constructor sets up the search edits and loads the icon, the
 * base OnInitDialog triggers DoDataExchange to attach the control objects to their windows, and
 * only then does OnInitDialog fill the combo box and the list. After that the dialog works through
 * its message map: the About command, painting while minimized and the drag icon, the last two
 * sharing m_icon with the title bar.
 */
#include "app/KnobwellDialog.h"

#include "app/AboutDialog.h"

BEGIN_MESSAGE_MAP(CKnobwellDialog, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

namespace {

// The list's columns, by column number.
constexpr UINT kColumnTitles[] = {IDS_COLUMN_NAME, IDS_COLUMN_VALUE};
constexpr int kColumnWidths[] = {165, 80};
// InsertListColumns reads this many entries from both arrays above, so neither may be shorter.
constexpr int kColumnCount = 2;

constexpr UINT kNoMenu = 0xFFFFFFFF;

}  // namespace

CPoint IconicIconOrigin(int clientWidth, int clientHeight, int cxIcon, int cyIcon)
{
    // The added 1 puts an odd spare pixel on the left or top: width 37 and icon 32 give 6 / 2 = 3,
    // leaving 2 on the right.
    return CPoint((clientWidth - cxIcon + 1) / 2, (clientHeight - cyIcon + 1) / 2);
}

CKnobwellDialog::CKnobwellDialog(CWnd* parent) : CDialog(IDD_KNOBWELL_DIALOG, parent)
{
    m_popupText = "";
    m_icon = ::LoadIcon(AfxFindResourceHandle(MAKEINTRESOURCE(IDR_MAINFRAME), RT_GROUP_ICON),
                        MAKEINTRESOURCE(IDR_MAINFRAME));
    // The library keeps these until DDX_Control attaches the windows.
    m_popupEdit.SetSearchType(SEARCH_POPUP, IDR_POPUP_MENU);
    m_directoryEdit.SetSearchType(SEARCH_DIRECTORY, kNoMenu);
    m_fileEdit.SetSearchType(SEARCH_FILE, kNoMenu);
}

CKnobwellDialog::~CKnobwellDialog() = default;

void CKnobwellDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_POPUP_EDIT, m_popupEdit);
    DDX_Control(pDX, IDC_FLAT_LIST, m_list);
    DDX_Control(pDX, IDC_FLAT_COMBO, m_combo);
    DDX_Control(pDX, IDC_BUTTON_GROUP, m_buttonGroup);
    DDX_Control(pDX, IDC_DIRECTORY_EDIT, m_directoryEdit);
    DDX_Control(pDX, IDC_FILE_EDIT, m_fileEdit);
    DDX_Text(pDX, IDC_POPUP_EDIT, m_popupText);
}

BOOL CKnobwellDialog::OnInitDialog()
{
    CDialog::OnInitDialog();

    if (CMenu* sysMenu = GetSystemMenu(FALSE)) {
        CString aboutMenu;
        aboutMenu.LoadString(IDS_ABOUTBOX);
        // Without its text the entry is left out together with its separator.
        if (!aboutMenu.IsEmpty()) {
            sysMenu->AppendMenu(MF_SEPARATOR);
            sysMenu->AppendMenu(MF_STRING, IDM_SYSTEM_ABOUT, aboutMenu);
        }
    }

    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon));

    for (int i = 0; i < 3; ++i)
        m_combo.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("combo box string"));
    m_combo.SendMessage(CB_SETCURSEL, 0);

    InsertListColumns(kColumnCount, kColumnWidths, kColumnTitles);

    m_list.InsertItem(LVIF_TEXT, 0, "List control string.", 0, 0, 0, 0);
    // Needs row 0 from the line above. The mask names the text alone, so the state arguments 1 and
    // 1 have no effect.
    m_list.SetItem(0, 1, LVIF_TEXT, "More text.", 0, 1, 1, 0);

    return TRUE;
}

void CKnobwellDialog::InsertListColumns(int count, const int* widths, const UINT* titleIds)
{
    CString title;
    for (int i = 0; i < count; ++i) {
        title.LoadString(titleIds[i]);
        LVCOLUMN column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = widths[i];
        // pszText takes a writable pointer, so the string lends its own buffer until
        // ReleaseBuffer, after the message has returned.
        column.pszText = title.GetBuffer(0);
        column.iSubItem = i;
        m_list.SendMessage(LVM_INSERTCOLUMN, WPARAM(i), reinterpret_cast<LPARAM>(&column));
        title.ReleaseBuffer();
    }
}

// The four low bits of a system command are the system's own: every id
// from 16 to 31 is the About entry.
void CKnobwellDialog::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & 0xFFF0) == IDM_SYSTEM_ABOUT) {
        CAboutDialog dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

void CKnobwellDialog::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    // Constructed only when minimized: it validates the update region, which would leave the base
    // class above nothing to paint.
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    const CPoint origin = IconicIconOrigin(rect.Width(), rect.Height(), cxIcon, cyIcon);
    dc.DrawIcon(origin.x, origin.y, m_icon);
}

HCURSOR CKnobwellDialog::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(m_icon); }
