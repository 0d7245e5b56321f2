// The view's printing course: the print dialog or the run's printer, the
// job on a printer DC page by page through OnPrint, and the progress box.
#include "framework/CView.h"

#include "framework/CCommandLineInfo.h"
#include "framework/CCreateContext.h"
#include "framework/CFrameWnd.h"
#include "framework/CPreviewView.h"
#include "framework/CPrintPreviewState.h"
#include "framework/CToolBar.h"
#include "framework/CDC.h"
#include "framework/CDocument.h"
#include "framework/CPrintDialog.h"
#include "framework/CPrintInfo.h"
#include "framework/CPrintingDialog.h"
#include "framework/CWinApp.h"
#include "framework/res/afxres.h"

namespace {

// Where the progress box says the job goes.
CString destinationText(const CPrintDialog& dialog)
{
    CString text;
    if (dialog.PrintToPdf()) {
        const CString path = dialog.GetDeviceName();
        // "/tmp/a.pdf" has its last slash at 4, so Mid(5) gives "a.pdf". Without a slash
        // ReverseFind gives -1, and Mid(0) keeps the whole name.
        AfxFormatString1(text, AFX_IDS_PRINTTOFILE, path.Mid(path.ReverseFind('/') + 1));
    } else {
        AfxFormatString1(text, AFX_IDS_PRINTONPORT, dialog.GetDeviceName());
    }
    return text;
}

CString documentTitle(const CView& view)
{
    CDocument* doc = view.GetDocument();
    return doc ? doc->GetTitle() : CString(AfxGetAppName());
}

// While the box is up the main window takes no input; it gets it back
// however the job ends.
class MainWindowDisabled {
public:
    MainWindowDisabled() : m_main(AfxGetMainWnd())
    {
        // Remembers whether this object did the disabling: a main window that was already
        // disabled, or is missing, is left alone by the destructor too.
        m_wasEnabled = m_main && m_main->GetSafeHwnd() && m_main->IsWindowEnabled();
        if (m_wasEnabled)
            m_main->EnableWindow(FALSE);
    }
    ~MainWindowDisabled()
    {
        if (m_wasEnabled && ::IsWindow(m_main->GetSafeHwnd()))
            m_main->EnableWindow(TRUE);
    }
    MainWindowDisabled(const MainWindowDisabled&) = delete;
    MainWindowDisabled& operator=(const MainWindowDisabled&) = delete;

private:
    CWnd* m_main;
    bool m_wasEnabled = false;
};

}  // namespace

// OnPaint passes no info, so for the screen this does nothing. With the maximum still at 0xFFFF,
// page 1 sets the flag to TRUE and page 2 to FALSE, which ends the loop in OnFilePrint. With a
// maximum of 3, pages 1 to 3 all get TRUE.
void CView::OnPrepareDC(CDC*, CPrintInfo* info)
{
    if (info)
        info->m_bContinuePrinting = info->GetMaxPage() != 0xFFFF || info->m_nCurPage == 1;
}

BOOL CView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
// Paper and screen share OnDraw unless a derived view overrides this for headers, footers or its
// own page breaks.
void CView::OnPrint(CDC* dc, CPrintInfo*) { OnDraw(dc); }
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

// Fills the info's dialog with printer settings and makes the printer DC. On FALSE, after a cancel
// or a failed DC, OnFilePrint returns before OnBeginPrinting, so there is nothing to undo.
BOOL CView::DoPreparePrinting(CPrintInfo* info)
{
    CWinApp* app = AfxGetApp();
    CPrintDialog* dialog = info->m_pPD;
    CCommandLineInfo* commandLine = app ? app->m_pCmdInfo : nullptr;
    if (info->m_bPreview || info->m_bDirect || commandLine) {
        // No dialog: the run's printer, or the one the command line names.
        dialog->GetDefaults();
        if (commandLine && commandLine->m_nShellCommand == CCommandLineInfo::FilePrintTo) {
            dialog->m_settings.printerName = commandLine->m_strPrinterName.str();
            // The paper size from GetDefaults belongs to the default printer, so it is looked up
            // again for the named one.
            dialog->m_settings.paperSize = win::defaultPaperSize(dialog->m_settings.printerName);
        }
    } else {
        // Offers the whole document as the page range. OnPreparePrinting overrides must therefore
        // set the page limits before they call this method.
        dialog->m_pd.nFromPage = WORD(info->GetMinPage());
        dialog->m_pd.nToPage = WORD(info->GetMaxPage());
        // The application's version starts from the run's printer and remembers the choice on OK;
        // a plain DoModal does neither.
        const INT_PTR answer = app ? app->DoPrintDialog(dialog) : dialog->DoModal();
        if (answer != IDOK)
            return FALSE;
    }
    if (!dialog->CreatePrinterDC()) {
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
        return FALSE;
    }
    // Zero means that no page count was stored, and the info keeps its own.
    if (app && app->m_nNumPreviewPages != 0)
        info->m_nNumPreviewPages = app->m_nNumPreviewPages;
    info->m_strPageDesc.LoadString(AFX_IDS_PREVIEWPAGEDESC);
    return TRUE;
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    // The direct command differs from the ordinary one only in its ID, carried in the low word of
    // wParam. ProcessShellCommand sends the same ID when printing from the command line.
    const MSG* message = GetCurrentMessage();
    if (message && message->message == WM_COMMAND && LOWORD(message->wParam) == ID_FILE_PRINT_DIRECT)
        info.m_bDirect = TRUE;
    if (!OnPreparePrinting(&info))
        return;

    CDC dcPrint;
    dcPrint.Attach(info.m_pPD->GetPrinterDC());
    dcPrint.m_bPrinting = TRUE;
    // Runs before the page range is read below, so an override can measure with the printer DC and
    // still set the last page.
    OnBeginPrinting(&dcPrint, &info);

    const CString title = documentTitle(*this);
    CPrintingDialog progress(this);
    bool stopped = false;
    {
        progress.Create();
        progress.SetDocumentName(title);
        progress.SetDestination(destinationText(*info.m_pPD));
        // A print from the command line runs with the main window hidden;
        // it shows no box either.
        if (CWnd* main = AfxGetMainWnd(); main && main->IsWindowVisible()) {
            progress.ShowWindow(SW_SHOW);
            progress.UpdateWindow();
        }
        // Lives until the end of this block. After a normal run the main window is thus enabled
        // again before the progress box is destroyed, and can take the activation back.
        MainWindowDisabled disabled;

        if (dcPrint.StartDoc(title) == SP_ERROR) {
            // OnBeginPrinting has already run, so its counterpart must run on this path too, while
            // the DC is still attached.
            OnEndPrinting(&dcPrint, &info);
            progress.DestroyWindow();
            dcPrint.Detach();
            AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
            return;
        }
        const UINT first = info.GetFromPage();
        const UINT last = info.GetToPage();
        // The counter lives in info so that OnPrepareDC and OnPrint can see which page is due. A
        // range of 2 to 4 makes three passes; a first page beyond the last makes none.
        for (info.m_nCurPage = first; info.m_nCurPage <= last; ++info.m_nCurPage) {
            // Must come before StartPage: when it clears the flag, the loop ends without an empty
            // page having been started. 'stopped' stays false, so the pages already printed are
            // kept by EndDoc.
            OnPrepareDC(&dcPrint, &info);
            if (!info.m_bContinuePrinting)
                break;
            progress.SetPageNumber(info.m_nCurPage);
            // The rectangle starts as the printable area in device pixels and is then converted to
            // logical units. This has to follow OnPrepareDC, which may change the mapping, and is
            // redone for each page.
            info.m_rectDraw.SetRect(0, 0, dcPrint.GetDeviceCaps(HORZRES), dcPrint.GetDeviceCaps(VERTRES));
            dcPrint.DPtoLP(&info.m_rectDraw);
            if (dcPrint.StartPage() < 0) {
                stopped = true;
                break;
            }
            OnPrint(&dcPrint, &info);
            // Cancel is looked at only here, once a page is finished, so it takes effect between
            // pages.
            if (dcPrint.EndPage() < 0 || !progress.ContinuePrinting()) {
                stopped = true;
                break;
            }
            // Stops at the highest page number before the increment can go past it.
            if (info.m_nCurPage == 0xFFFF)
                break;
        }
        // A cancel or a failed page discards the job.
        if (stopped)
            dcPrint.AbortDoc();
        else
            dcPrint.EndDoc();
    }
    OnEndPrinting(&dcPrint, &info);
    progress.DestroyWindow();
    // The DC is the job's dialog's to delete.
    dcPrint.Detach();
}

// --- Print preview ---

namespace {

void closePreviewOfFrame(CFrameWnd* frame)
{
    // Does nothing when the frame's active view is not a preview.
    if (auto* view = dynamic_cast<CPreviewView*>(frame->GetActiveView()))
        view->ClosePreview();
}

}  // namespace

void CView::OnFilePrintPreview()
{
    // Not deleted here: DoPrintPreview takes it over, even when it fails.
    auto* state = new CPrintPreviewState;
    state->lpfnCloseProc = closePreviewOfFrame;
    DoPrintPreview(this, RUNTIME_CLASS(CPreviewView), state);
}

BOOL CView::DoPrintPreview(CView* printView, CRuntimeClass* previewViewClass, CPrintPreviewState* state)
{
    // Takes ownership first, so that each early return below frees the state. The raw pointer
    // stays usable after the later move, since the object itself does not move.
    std::unique_ptr<CPrintPreviewState> owned(state);
    CFrameWnd* frame = GetParentFrame();
    if (!frame || frame->IsInPreview() || !previewViewClass || !previewViewClass->IsDerivedFrom(RUNTIME_CLASS(CPreviewView)))
        return FALSE;
    auto* view = static_cast<CPreviewView*>(previewViewClass->CreateObject());
    if (!view)
        return FALSE;
    // Preview mode is entered before the view exists, so a failed Create has to switch it off
    // again by hand.
    frame->OnSetPreviewMode(TRUE, state);
    CCreateContext context;
    context.m_pCurrentFrame = frame;
    context.m_pCurrentDoc = GetDocument();
    context.m_pLastView = this;
    // A view that fails to create deletes itself.
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), frame, AFX_IDW_PANE_FIRST, &context)) {
        frame->OnSetPreviewMode(FALSE, state);
        frame->RecalcLayout();
        return FALSE;
    }
    // Recorded before SetActiveView below replaces it, as the view to go back to.
    state->pViewActiveOld = frame->GetActiveView();
    view->m_pPreviewState = std::move(owned);
    // The view owns the state by now, so failures from here on are undone through RestoreFrame
    // instead of by the steps used above.
    if (!view->CreateToolBar(frame) || !view->SetPrintView(printView)) {
        view->RestoreFrame();
        return FALSE;
    }
    frame->SetActiveView(view);
    // Gives the toolbar buttons their proper states at once instead of at the next idle time.
    view->m_pToolBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    frame->RecalcLayout();
    frame->UpdateWindow();
    return TRUE;
}

void CView::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT, CPreviewView* view)
{
    // The printing hooks finish first, while the preview is still in place; only then does the
    // frame get its former content back.
    OnEndPrinting(dc, info);
    view->RestoreFrame();
}
