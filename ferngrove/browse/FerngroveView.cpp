#include "browse/FerngroveView.h"

IMPLEMENT_DYNCREATE(CFerngroveView, CListView)

BEGIN_MESSAGE_MAP(CFerngroveView, CListView)
    ON_WM_CONTEXTMENU()
    ON_WM_CREATE()
    ON_COMMAND(ID_BROWSE_BACK, OnBrowseBack)
    ON_COMMAND(ID_BROWSE_FORWARD, OnBrowseForward)
    ON_COMMAND(ID_BROWSE_UP, OnBrowseUp)
    ON_COMMAND(ID_ITEM_CUT, OnItemCut)
    ON_COMMAND(ID_ITEM_COPY, OnItemCopy)
    ON_COMMAND(ID_ITEM_PASTE, OnItemPaste)
    ON_COMMAND(ID_ITEM_UNDO, OnItemUndo)
    ON_COMMAND(ID_ITEM_DELETE, OnItemDelete)
    ON_COMMAND(ID_ITEM_PROPERTIES, OnItemProperties)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

CFerngroveView::CFerngroveView() = default;

// The image lists are the system's shared ones: give them up so that the
// objects' destruction leaves them alone.
CFerngroveView::~CFerngroveView()
{
    m_smallImages.Detach();
    m_largeImages.Detach();
}

BOOL CFerngroveView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= LVS_REPORT | LVS_EDITLABELS;
    return CListView::PreCreateWindow(cs);
}

// Borrows the system's file-icon lists and hands them to the list.
int CFerngroveView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    CSHFileInfo info(nullptr);
    info.GetSystemImageList(&m_smallImages, &m_largeImages);
    SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_smallImages.GetSafeHandle()));
    SendMessage(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(m_largeImages.GetSafeHandle()));
    return 0;
}

// The framework runs the initial update again at each File New and File
// Open in the same window; the font and the columns are made only once.
void CFerngroveView::OnInitialUpdate()
{
    CListView::OnInitialUpdate();
    m_pListCtrl = &GetListCtrl();
    if (m_font.GetSafeHandle())
        return;

    NONCLIENTMETRICS metrics{};
    metrics.cbSize = 340;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 340, &metrics, 0);
    m_font.Attach(CreateFontIndirect(&metrics.lfMessageFont));
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE);

    static const int widths[] = {150, 80, 125, 150};
    static const char* const titles[] = {"Name", "Size", "Type", "Modified"};
    BuildColumns(4, widths, titles);
}

void CFerngroveView::BuildColumns(int nCols, const int* pWidths, const char* const* pTitles)
{
    for (int i = 0; i < nCols; ++i) {
        LVCOLUMN column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = pWidths[i];
        column.pszText = const_cast<char*>(pTitles[i]);
        column.iSubItem = i;
        m_pListCtrl->InsertColumn(i, &column);
    }
}

// Rebuilds the list from the folder's entries. "." and ".." are left out;
// nothing is sorted, so each group keeps the search's order.
void CFerngroveView::FillFileList(CString strPath)
{
    m_strPath = strPath;
    if (strPath.Right(1) == "/")
        strPath += "*.*";
    else
        strPath += "/*.*";

    m_pListCtrl->DeleteAllItems();
    int nFolders = 0;
    CFileFind finder;
    if (finder.FindFile(strPath, 0) == TRUE) {
        BOOL bMore;
        do {
            bMore = finder.FindNextFile();
            InsertEntry(finder, nFolders);
        } while (bMore == TRUE);
    }
    finder.Close();
}

// Folders go in after the folders so far, files at the end.
void CFerngroveView::InsertEntry(CFileFind& finder, int& nFolders)
{
    CSHFileInfo info(finder);
    int nIcon = info.GetIconIndex();
    int nCount = m_pListCtrl->GetItemCount();
    bool bFolder = finder.IsDirectory();
    if (bFolder && finder.IsDots())
        return;
    int nItem = bFolder ? nFolders++ : nCount;

    m_pListCtrl->InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, info.GetDisplayName(), 0, 0, nIcon, 0);
    constexpr UINT mask = LVIF_TEXT | LVIF_STATE;
    constexpr UINT state = INDEXTOSTATEIMAGEMASK(1);
    if (!bFolder)
        m_pListCtrl->SetItem(nItem, 1, mask, info.GetFileSize(), 0, state, LVIS_STATEIMAGEMASK, 0);
    m_pListCtrl->SetItem(nItem, 2, mask, info.GetDescription(), 0, state, LVIS_STATEIMAGEMASK, 0);
    m_pListCtrl->SetItem(nItem, 3, mask, info.GetLastWriteTime(), 0, state, LVIS_STATEIMAGEMASK, 0);
}

void CFerngroveView::OnDraw(CDC*) {}

// Printing runs the framework's standard course; the page stays blank.
BOOL CFerngroveView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
void CFerngroveView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CFerngroveView::OnEndPrinting(CDC*, CPrintInfo*) {}

// The menu of view modes, from the mouse or from the keyboard (-1, -1).
void CFerngroveView::OnContextMenu(CWnd*, CPoint point)
{
    if (point.x == -1 && point.y == -1) {
        CRect rect;
        GetClientRect(&rect);
        ClientToScreen(&rect);
        point = CPoint(rect.left + 5, rect.top + 5);
    }
    CMenu menu;
    if (!menu.LoadMenu(IDR_VIEW_MENU))
        return;
    CMenu* popup = menu.GetSubMenu(1);
    CWnd* owner = this;
    while (owner->GetStyle() & WS_CHILD)
        owner = owner->GetParent();
    if (popup)
        popup->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_LEFTALIGN, point.x, point.y, owner);
    menu.DestroyMenu();
}

// The toolbar's browsing and editing commands have handlers that do
// nothing, so their buttons show enabled.
void CFerngroveView::OnBrowseBack() {}
void CFerngroveView::OnBrowseForward() {}
void CFerngroveView::OnBrowseUp() {}
void CFerngroveView::OnItemCut() {}
void CFerngroveView::OnItemCopy() {}
void CFerngroveView::OnItemPaste() {}
void CFerngroveView::OnItemUndo() {}
void CFerngroveView::OnItemDelete() {}
void CFerngroveView::OnItemProperties() {}
