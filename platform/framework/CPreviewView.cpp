/*
 * Shows a document's printed pages on screen by running another view's printing callbacks on a
 * device context that measures like the printer's. Setup prepares and begins the job; from then on
 * the handlers share the print info, the current page, the zoom state and the scroll offset.
 * Paging and zooming change that state, renew the status text and invalidate the window, and
 * painting works out the sheet positions afresh before drawing each page. Closing is posted, then
 * ends the job through the printing view if one was begun, or else just restores the frame.
 */
#include "framework/CPreviewView.h"

#include "framework/AfxPriv.h"
#include "framework/CCmdUI.h"
#include "framework/CDC.h"
#include "framework/CFrameWnd.h"
#include "framework/CPrintDialog.h"
#include "framework/CPrintInfo.h"
#include "framework/CPrintPreviewState.h"
#include "framework/CToolBar.h"
#include "framework/CWinApp.h"
#include "win/WinGdi.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CPreviewView, CView)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
    ON_COMMAND(ID_FILE_PRINT, OnPreviewPrint)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
    ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, OnUpdateNextPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, OnUpdatePrevPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateNumPageChange)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, OnUpdateZoomOut)
    ON_MESSAGE(WM_ENDPREVIEW, OnEndPreview)
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr int kMargin = 8;       // around and between the sheets
constexpr int kShadow = 3;       // the shadow's offset below and right
constexpr int kScrollStep = 32;  // an arrow key's scroll, in pixels
constexpr UINT kUnknownLastPage = 0xFFFF;
constexpr int kWheelDelta = 120;  // one notch of the wheel
constexpr int kButtonGap = 4;     // between the preview bar's buttons
constexpr SIZE kButtonPadding{16, 8};

// The preview bar's buttons: text only, in the classic order.
struct PreviewButton {
    UINT id;
    // Null for the one button whose text comes from the string table, because it changes with the
    // number of sheets.
    const char* text;
};
constexpr PreviewButton kButtons[] = {
    {ID_FILE_PRINT, "&Print..."},      {AFX_ID_PREVIEW_NEXT, "&Next Page"},  {AFX_ID_PREVIEW_PREV, "Pre&v Page"},
    {AFX_ID_PREVIEW_NUMPAGE, nullptr}, {AFX_ID_PREVIEW_ZOOMIN, "Zoom &In"}, {AFX_ID_PREVIEW_ZOOMOUT, "Zoom &Out"},
    {AFX_ID_PREVIEW_CLOSE, "&Close"},
};

CString loaded(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// A printer DC lent to the printing view for one call.
class LentPrinterDC {
public:
    // The DC is only borrowed. The destructor detaches it, since CDC would otherwise delete the
    // printer DC that later calls still need.
    explicit LentPrinterDC(HDC dc)
    {
        m_dc.Attach(dc);
        m_dc.m_bPrinting = TRUE;
    }
    ~LentPrinterDC() { m_dc.Detach(); }
    LentPrinterDC(const LentPrinterDC&) = delete;
    LentPrinterDC& operator=(const LentPrinterDC&) = delete;
    CDC* get() { return &m_dc; }

private:
    CDC m_dc;
};

}  // namespace

// Sheet rectangles are in client coordinates with centring or scrolling already applied. No papers
// means the printer gave no usable measurements.
struct CPreviewView::Layout {
    int dpi = 1;
    std::vector<CRect> papers;
    CSize total;  // the sheets with their margins and shadows
};

CPreviewView::CPreviewView() = default;

CPreviewView::~CPreviewView() = default;

// --- Setting up and ending ---

BOOL CPreviewView::SetPrintView(CView* printView)
{
    if (!printView)
        return FALSE;
    m_pPrintView = printView;
    m_pPreviewInfo = std::make_unique<CPrintInfo>();
    // Set before OnPreparePrinting, so that the view can tell a preview from real printing.
    m_pPreviewInfo->m_bPreview = TRUE;
    // Failing here does not set m_bBegun, so ending the preview will not call the printing view's
    // end callback for a job that never began.
    if (!printView->OnPreparePrinting(m_pPreviewInfo.get()) || !m_pPreviewInfo->m_pPD->GetPrinterDC())
        return FALSE;
    m_hPrinterDC = m_pPreviewInfo->m_pPD->GetPrinterDC();
    {
        LentPrinterDC dc(m_hPrinterDC);
        printView->OnBeginPrinting(dc.get(), m_pPreviewInfo.get());
    }
    m_bBegun = TRUE;
    // Zero requested pages becomes one sheet, and anything above two becomes two.
    m_nPages = std::clamp(m_pPreviewInfo->m_nNumPreviewPages, 1u, 2u);
    // Read only now, because OnPreparePrinting and OnBeginPrinting may both set the page range.
    m_nCurrentPage = std::max(m_pPreviewInfo->m_nCurPage, m_pPreviewInfo->GetMinPage());
    CClientDC screen(this);
    m_nScreenDpi = std::max(1, screen.GetDeviceCaps(LOGPIXELSX));
    pagesChanged();
    return TRUE;
}

BOOL CPreviewView::CreateToolBar(CFrameWnd* frame)
{
    auto* bar = new CToolBar;
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY;
    if (!bar->CreateEx(frame, TBSTYLE_FLAT | TBSTYLE_LIST, style, CRect(4, 2, 4, 2), AFX_IDW_PREVIEW_BAR)) {
        if (!bar->m_hWnd)
            delete bar;
        return FALSE;
    }
    // From here the bar deletes itself with its window, so RestoreFrame destroys the window and
    // merely drops the pointer.
    bar->m_bAutoDelete = TRUE;
    bar->SetOwner(frame);
    // Must outlive the TB_ADDBUTTONS call, as one button's iString points into this string's
    // buffer.
    const CString twoPage = loaded(AFX_IDS_TWOPAGE);
    std::vector<TBBUTTON> buttons;
    for (const PreviewButton& b : kButtons) {
        // Gaps go between buttons only, so seven buttons make thirteen entries, and a button's
        // index is not its place in kButtons. For a separator, iBitmap is the width.
        if (!buttons.empty()) {
            TBBUTTON gap{};
            gap.iBitmap = kButtonGap;
            gap.fsStyle = BTNS_SEP;
            buttons.push_back(gap);
        }
        TBBUTTON button{};
        button.iBitmap = I_IMAGENONE;
        button.idCommand = int(b.id);
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE;
        button.iString = reinterpret_cast<INT_PTR>(b.text ? b.text : LPCTSTR(twoPage));
        buttons.push_back(button);
    }
    ::SendMessage(bar->m_hWnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
    ::SendMessage(bar->m_hWnd, TB_SETPADDING, 0, MAKELPARAM(kButtonPadding.cx, kButtonPadding.cy));
    ::SendMessage(bar->m_hWnd, TB_ADDBUTTONS, WPARAM(buttons.size()), reinterpret_cast<LPARAM>(buttons.data()));
    m_pToolBar = bar;
    return TRUE;
}

void CPreviewView::ClosePreview(UINT commandAfter)
{
    // Only the first request is posted; a second one, with its follow-up command, is dropped while
    // the first is pending.
    if (m_bClosing)
        return;
    m_bClosing = TRUE;
    // The command that closes may come from the preview bar itself, which
    // must outlive its own click.
    PostMessage(WM_ENDPREVIEW, commandAfter);
}

LRESULT CPreviewView::OnEndPreview(WPARAM commandAfter, LPARAM)
{
    endPreview(UINT(commandAfter));
    return 0;
}

void CPreviewView::endPreview(UINT commandAfter)
{
    CWnd* main = AfxGetMainWnd();
    // Kept as a plain handle, so that IsWindow can check it after the preview has been torn down.
    const HWND mainWindow = main ? main->m_hWnd : nullptr;
    if (m_bBegun) {
        LentPrinterDC dc(m_hPrinterDC);
        m_pPrintView->OnEndPrintPreview(dc.get(), m_pPreviewInfo.get(), CPoint(0, 0), this);
    } else {
        RestoreFrame();
    }
    // This view is gone now.
    if (commandAfter && ::IsWindow(mainWindow))
        ::SendMessage(mainWindow, WM_COMMAND, commandAfter, 0);
}

void CPreviewView::RestoreFrame()
{
    CFrameWnd* frame = GetParentFrame();
    // Moving the state out empties the member, so OnDestroy leaves the frame alone, while the
    // local keeps the state alive until the frame has been restored.
    std::unique_ptr<CPrintPreviewState> state = std::move(m_pPreviewState);
    if (m_pToolBar) {
        m_pToolBar->DestroyWindow();
        m_pToolBar = nullptr;
    }
    ShowWindow(SW_HIDE);
    ::SetWindowLong(m_hWnd, GWLP_ID, 0);
    if (frame && state) {
        frame->OnSetPreviewMode(FALSE, state.get());
        // The former view becomes active before this one is destroyed, so the frame does not keep
        // a dead view as its active one.
        frame->SetActiveView(state->pViewActiveOld);
    }
    // Destroying the window may delete this object, so only the local frame pointer is used
    // afterwards.
    DestroyWindow();
    if (frame) {
        frame->RecalcLayout();
        frame->UpdateWindow();
    }
}

void CPreviewView::OnDestroy()
{
    // A frame torn down while previewing forgets the preview.
    if (CFrameWnd* frame = GetParentFrame(); frame && m_pPreviewState && frame->m_pPreviewState == m_pPreviewState.get())
        frame->m_pPreviewState = nullptr;
    CView::OnDestroy();
}

// --- Commands ---

void CPreviewView::OnPreviewClose() { ClosePreview(); }

// Printing from the preview closes it first, then prints as File > Print does.
void CPreviewView::OnPreviewPrint() { ClosePreview(ID_FILE_PRINT); }

void CPreviewView::OnNextPage()
{
    if (!pageExists(m_nCurrentPage + 1))
        return;
    // Moves by one page even with two sheets shown, so pages 1 and 2 become 2 and 3.
    ++m_nCurrentPage;
    pagesChanged();
}

void CPreviewView::OnPrevPage()
{
    if (m_nCurrentPage <= m_pPreviewInfo->GetMinPage())
        return;
    --m_nCurrentPage;
    pagesChanged();
}

void CPreviewView::OnNumPageChange()
{
    // Two sheets are shown only when zoomed out, so the switch has no meaning at the larger zooms.
    if (m_nZoomState != ZOOM_OUT)
        return;
    m_nPages = m_nPages == 1 ? 2 : 1;
    // The button names the mode a click would bring: with one sheet shown it offers two.
    if (m_pToolBar)
        m_pToolBar->SetButtonText(m_pToolBar->CommandToIndex(AFX_ID_PREVIEW_NUMPAGE),
                                  loaded(m_nPages == 1 ? AFX_IDS_TWOPAGE : AFX_IDS_ONEPAGE));
    if (CFrameWnd* frame = GetParentFrame())
        frame->RecalcLayout();
    pagesChanged();
}

// Steps from the whole sheet to the middle size, then to the largest, where setZoom finds nothing
// to change.
void CPreviewView::OnZoomIn() { setZoom(m_nZoomState == ZOOM_OUT ? ZOOM_MIDDLE : ZOOM_IN); }

// Alt+O is both "&One Page" and "Zoom &Out"; the two are never enabled
// together, so the key does whichever is.
void CPreviewView::OnZoomOut()
{
    if (m_nZoomState == ZOOM_OUT) {
        if (m_nPages == 2)
            OnNumPageChange();
        return;
    }
    setZoom(m_nZoomState == ZOOM_IN ? ZOOM_MIDDLE : ZOOM_OUT);
}

void CPreviewView::OnUpdateNextPage(CCmdUI* cmdUI)
{
    // Looks past the last sheet shown: with two sheets from page 3, page 5 must exist.
    const UINT shown = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
    cmdUI->Enable(m_pPreviewInfo && pageExists(m_nCurrentPage + shown));
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_pPreviewInfo && m_nCurrentPage > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateNumPageChange(CCmdUI* cmdUI)
{
    // A document known to have one page cannot fill a second sheet; an unknown last page counts as
    // 0xFFFF and leaves the button enabled.
    cmdUI->Enable(m_pPreviewInfo && m_nZoomState == ZOOM_OUT
                  && m_pPreviewInfo->GetMaxPage() > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateZoomIn(CCmdUI* cmdUI) { cmdUI->Enable(m_nZoomState != ZOOM_IN); }

void CPreviewView::OnUpdateZoomOut(CCmdUI* cmdUI) { cmdUI->Enable(m_nZoomState != ZOOM_OUT); }

// --- Input ---

void CPreviewView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    switch (key) {
    case VK_LEFT: scrollBy(-kScrollStep, 0); break;
    case VK_RIGHT: scrollBy(kScrollStep, 0); break;
    case VK_UP: scrollBy(0, -kScrollStep); break;
    case VK_DOWN: scrollBy(0, kScrollStep); break;
    default: (void)repeat, (void)flags; Default(); break;
    }
}

BOOL CPreviewView::OnMouseWheel(UINT, short delta, CPoint)
{
    // Whole notches only: a delta of 120 scrolls up 96 pixels, 240 scrolls 192, and a lone delta
    // below 120 scrolls nothing.
    scrollBy(0, -delta / kWheelDelta * 3 * kScrollStep);
    return TRUE;
}

// A click zooms in a step; on the largest page it zooms back out.
void CPreviewView::OnLButtonDown(UINT, CPoint)
{
    // Adding one relies on the zoom values being consecutive, from smallest to largest.
    setZoom(m_nZoomState == ZOOM_IN ? ZOOM_OUT : ZoomState(m_nZoomState + 1));
}

void CPreviewView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    // A zero scroll pulls the offset back into the range that the new window size allows.
    scrollBy(0, 0);
    Invalidate();
}

// OnDraw fills the whole client area itself, so erasing first would only add flicker.
BOOL CPreviewView::OnEraseBkgnd(CDC*) { return TRUE; }

void CPreviewView::setZoom(ZoomState zoom)
{
    if (zoom == m_nZoomState)
        return;
    m_nZoomState = zoom;
    // An offset in pixels does not carry over to another scale, so each zoom starts at the top
    // left.
    m_scroll = CPoint(0, 0);
    pagesChanged();
}

void CPreviewView::scrollBy(int dx, int dy)
{
    const Layout now = layout();
    CRect client;
    GetClientRect(&client);
    const CPoint previous = m_scroll;
    // The offset runs from 0 to the part that does not fit: 900 pixels of sheets in a 700 pixel
    // window allow 0 to 200. When everything fits, it returns to 0.
    m_scroll.x = std::clamp(int(m_scroll.x) + dx, 0, std::max(0, int(now.total.cx - client.Width())));
    m_scroll.y = std::clamp(int(m_scroll.y) + dy, 0, std::max(0, int(now.total.cy - client.Height())));
    if (m_scroll != previous)
        Invalidate();
}

// The status bar names the sheets shown; the picture is drawn anew.
void CPreviewView::pagesChanged()
{
    if (m_pPreviewInfo && m_pPreviewState) {
        const UINT shown = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
        // On the last page the second sheet has no page, so the text names just one.
        const bool two = shown == 2 && pageExists(m_nCurrentPage + 1);
        CString format;
        // The description holds two formats separated by a newline: the first for one page, the
        // second for a pair.
        AfxExtractSubString(format, m_pPreviewInfo->m_strPageDesc, two ? 1 : 0);
        CString text;
        if (two)
            text.Format(format, m_nCurrentPage, m_nCurrentPage + 1);
        else
            text.Format(format, m_nCurrentPage);
        m_pPreviewState->strIdleMessage = text;
        if (CFrameWnd* frame = GetParentFrame())
            frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    }
    if (m_hWnd)
        Invalidate();
}

// --- Pages ---

int CPreviewView::printerCaps(int index) const { return m_hPrinterDC ? ::GetDeviceCaps(m_hPrinterDC, index) : 0; }

// Whether the document has the page: within the view's page range, and,
// when the view set no last page, as long as its OnPrepareDC goes on.
bool CPreviewView::pageExists(UINT page)
{
    CPrintInfo& info = *m_pPreviewInfo;
    if (!m_hPrinterDC || page < info.GetMinPage() || page > info.GetMaxPage())
        return false;
    if (info.GetMaxPage() != kUnknownLastPage)
        return true;
    // OnPrepareDC reads the page number from the print info, so the page asked about is put in for
    // the call and the former one is put back.
    const UINT current = info.m_nCurPage;
    info.m_nCurPage = page;
    {
        LentPrinterDC dc(m_hPrinterDC);
        // The view may change the mapping mode or origin; restoring keeps that from leaking into
        // later uses of the same printer DC.
        const int saved = dc.get()->SaveDC();
        m_pPrintView->OnPrepareDC(dc.get(), &info);
        dc.get()->RestoreDC(saved);
    }
    info.m_nCurPage = current;
    return info.m_bContinuePrinting != FALSE;
}

std::vector<CRect> CPreviewView::GetPageRects() const { return layout().papers; }

// Zoomed out, the sheets fit the window side by side; the larger zooms show
// one sheet at least at the screen's own size, centred while it fits and
// scrolled when it does not.
CPreviewView::Layout CPreviewView::layout() const
{
    Layout out;
    const int printerDpi = printerCaps(LOGPIXELSX);
    const int paperWidth = printerCaps(PHYSICALWIDTH);
    const int paperHeight = printerCaps(PHYSICALHEIGHT);
    // Also covers a missing printer DC, for which printerCaps gives 0, and keeps the divisions
    // below from dividing by zero.
    if (printerDpi <= 0 || paperWidth <= 0 || paperHeight <= 0)
        return out;
    CRect client;
    GetClientRect(&client);
    // The largest scale at which the sheets fit. Two sheets of 5100 by 6600 at 600 dpi in a 1000
    // by 700 window leave 970 by 681 pixels, giving 57 by width and 61 by height, so 57.
    auto fitDpi = [&](int sheets) {
        const int width = client.Width() - kMargin * (sheets + 1) - kShadow * sheets;
        const int height = client.Height() - 2 * kMargin - kShadow;
        const long long byWidth = static_cast<long long>(width) * printerDpi / (static_cast<long long>(paperWidth) * sheets);
        const long long byHeight = static_cast<long long>(height) * printerDpi / paperHeight;
        // A tiny window can make the room negative; the scale still stays at least 1.
        return std::max(1, int(std::min(byWidth, byHeight)));
    };
    const int sheets = m_nZoomState == ZOOM_OUT ? int(m_nPages) : 1;
    // Twice the fitting scale takes over when the window is large: a 96 dpi screen with a fit of
    // 61 gives 122, and the middle zoom is then 91.
    const int largest = std::max(m_nScreenDpi, 2 * fitDpi(1));
    switch (m_nZoomState) {
    case ZOOM_OUT: out.dpi = fitDpi(sheets); break;
    case ZOOM_MIDDLE: out.dpi = (fitDpi(1) + largest) / 2; break;
    case ZOOM_IN: out.dpi = largest; break;
    }
    const CSize sheet(int(static_cast<long long>(paperWidth) * out.dpi / printerDpi),
                      int(static_cast<long long>(paperHeight) * out.dpi / printerDpi));
    // At 57 dpi those two sheets are 484 by 627 each, so the total is 2 * 487 + 24 = 998 wide and
    // 646 high.
    out.total = CSize(sheets * (sheet.cx + kShadow) + (sheets + 1) * kMargin, sheet.cy + kShadow + 2 * kMargin);
    const int left = out.total.cx < client.Width() ? (client.Width() - out.total.cx) / 2 : -m_scroll.x;
    const int top = out.total.cy < client.Height() ? (client.Height() - out.total.cy) / 2 : -m_scroll.y;
    for (int i = 0; i < sheets; ++i) {
        // With 998 of 1000 pixels used, left is 1, so the sheets start at 9 and 504.
        const int x = left + kMargin + i * (sheet.cx + kShadow + kMargin);
        out.papers.emplace_back(x, top + kMargin, x + sheet.cx, top + kMargin + sheet.cy);
    }
    return out;
}

void CPreviewView::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, ::GetSysColor(COLOR_APPWORKSPACE));
    if (!m_pPreviewInfo)
        return;
    const Layout now = layout();
    for (std::size_t i = 0; i < now.papers.size(); ++i) {
        const UINT page = m_nCurrentPage + UINT(i);
        // The layout reserves two places even when the second page is missing; its place then
        // stays background.
        if (!pageExists(page))
            break;
        const CRect& paper = now.papers[i];
        // Drawn before the paper, which covers all of it but a strip at the right and bottom.
        dc->FillSolidRect(paper.left + kShadow, paper.top + kShadow, paper.Width(), paper.Height(), RGB(0, 0, 0));
        dc->FillSolidRect(&paper, RGB(255, 255, 255));
        ::FrameRect(dc->m_hDC, &paper, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        drawPage(dc, page, paper, now.dpi);
    }
}

// One page through the printing view's own course, on a DC that answers
// as the printer's page at the sheet's scale.
void CPreviewView::drawPage(CDC* dc, UINT page, const CRect& paper, int dpi)
{
    CDC pageDC;
    // Without a page DC the sheet stays blank. Unlike the lent printer DC, this one is not
    // detached, so pageDC disposes of it on every return.
    if (!pageDC.Attach(win::createPreviewPageDC(dc->m_hDC, m_hPrinterDC, dpi, paper.TopLeft())))
        return;
    pageDC.m_bPrinting = TRUE;
    CPrintInfo& info = *m_pPreviewInfo;
    // Set before OnPrepareDC, which may choose the origin by page number.
    info.m_nCurPage = page;
    m_pPrintView->OnPrepareDC(&pageDC, &info);
    if (!info.m_bContinuePrinting)
        return;
    // The page's whole printable area in device units. Converting it must follow OnPrepareDC,
    // since the view sets its mapping mode there.
    info.m_rectDraw.SetRect(0, 0, pageDC.GetDeviceCaps(HORZRES), pageDC.GetDeviceCaps(VERTRES));
    pageDC.DPtoLP(&info.m_rectDraw);
    m_pPrintView->OnPrint(&pageDC, &info);
}
