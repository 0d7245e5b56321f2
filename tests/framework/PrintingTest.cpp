// The printing course: the print dialog (through the seam and for real),
// the view's steps in order, the pages in a PDF file, Print Setup's choice
// used by later prints, printing direct, and the "Printing" box's Cancel.
#include "FrameworkTestSupport.h"
#include "support/PdfInfo.h"

#include "framework/CPreviewView.h"
#include "framework/CPrintDialog.h"
#include "framework/CPrintPreviewState.h"
#include "win/PrintDialogs.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

using framework_test::IDR_TESTFRAME;

// The document holds no data of its own. The template creates it through its runtime class, and
// the tests read nothing from it but the title.
class CPrintDoc : public CDocument {
    DECLARE_DYNCREATE(CPrintDoc)
};
IMPLEMENT_DYNCREATE(CPrintDoc, CDocument)

// Records the printing steps the framework calls, and what the DC was.
class CRecordingView : public CView {
    DECLARE_DYNCREATE(CRecordingView)
public:
    // Painting on the screen comes here too, at times no test controls. Only drawing on a printing
    // DC is recorded, so the exact lists of steps that the tests compare hold no stray entries.
    void OnDraw(CDC* dc) override
    {
        if (dc->IsPrinting())
            calls.push_back("OnDraw");
    }
    // The page count has to be set before DoPreparePrinting, because that call brings up the print
    // dialog: with pages at 4, the dialog's request carries a maxPage of 4.
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        calls.push_back("OnPreparePrinting");
        if (pages)
            info->SetMaxPage(pages);
        return DoPreparePrinting(info);
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { calls.push_back("OnBeginPrinting"); }
    // The info is null when the DC is prepared for the screen, so only printing is recorded. A
    // page can be prepared and then not printed: without a page count, "OnPrepareDC 2" is the last
    // step before the end, with no "OnPrint 2" after it.
    void OnPrepareDC(CDC* dc, CPrintInfo* info) override
    {
        CView::OnPrepareDC(dc, info);
        if (info)
            calls.push_back("OnPrepareDC " + std::to_string(info->m_nCurPage));
    }
    // The base class's OnPrint is what calls OnDraw, so each "OnPrint n" in the log is followed by
    // "OnDraw". The members set here are overwritten by each page and end up describing the last
    // page printed.
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        calls.push_back("OnPrint " + std::to_string(info->m_nCurPage));
        printing = dc->IsPrinting();
        drawRect = info->m_rectDraw;
        pageSize = CSize(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
        if (onPrint)
            onPrint(info);
        if (drawPage)
            drawPage(dc, info);
        CView::OnPrint(dc, info);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { calls.push_back("OnEndPrinting"); }

    // The framework creates the view through its runtime class, so a test has no object to
    // configure beforehand. Static members let it set up the view before the command runs and read
    // the results after it. They outlive a test, which is why SetUp clears the log, the page count
    // and both hooks.
    static inline std::vector<std::string> calls;
    static inline UINT pages = 0;  // 0: the view does not say
    // Called with the page's info before anything is drawn, so that a test can look at windows or
    // send keys in the middle of a job.
    static inline std::function<void(CPrintInfo*)> onPrint;
    static inline std::function<void(CDC*, CPrintInfo*)> drawPage;
    static inline BOOL printing = FALSE;
    static inline CRect drawRect;
    static inline CSize pageSize;

    DECLARE_MESSAGE_MAP()
};
// Both print commands share one handler in the map below, yet the tests expect a dialog for
// ID_FILE_PRINT and none for ID_FILE_PRINT_DIRECT.
IMPLEMENT_DYNCREATE(CRecordingView, CView)
BEGIN_MESSAGE_MAP(CRecordingView, CView)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

// As a program's application maps Print Setup to the framework's handler.
// Its loop's hooks are on, so keys reach the dialog manager as in a run.
class CPrintApp : public CWinApp {
public:
    CPrintApp() : CWinApp("Printapp") { installLoopHooks(); }
    // The hooks are set outside this object, so they have to be taken off again when it goes. Each
    // test builds its own application, which installs them anew.
    ~CPrintApp() override
    {
        win::setPreTranslateHook(nullptr);
        win::setIdleHook(nullptr);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPrintApp, CWinApp)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
END_MESSAGE_MAP()

// Answers print dialogs with a prepared choice, or cancels them.
class ScriptedPrintDialogs : public win::PrintDialogSeam {
public:
    // The request is stored before it is changed, so tests see what the framework asked for and
    // not the answer. That holds for a cancelled dialog too, which returns false and leaves the
    // request untouched.
    bool runPrintDialog(win::PrintDialogRequest& request) override
    {
        requests.push_back(request);
        if (!answer)
            return false;
        request.settings = *answer;
        // Without a range the flag is cleared and the page numbers are left alone; with one, both
        // ends are filled in, and the tests expect the last page to be printed as well.
        request.pageRange = range.has_value();
        if (range) {
            request.fromPage = range->first;
            request.toPage = range->second;
        }
        return true;
    }

    std::vector<win::PrintDialogRequest> requests;
    // Empty at the start of each test, which means that a dialog is cancelled until the test sets
    // an answer. Once set, the same answer serves each later dialog until it is reset.
    std::optional<win::PrinterSettings> answer;
    std::optional<std::pair<int, int>> range;
};

// Width and height in points, 72 to the inch. Letter is 8.5 by 11 inches, so 8.5 * 72 = 612 and 11
// * 72 = 792; A4 is 210 by 297 mm, which rounds to 595 by 842.
constexpr int kA4Points[] = {595, 842};
constexpr int kLetterPoints[] = {612, 792};

class Printing : public ::testing::Test {
protected:
    void SetUp() override
    {
        CRecordingView::calls.clear();
        CRecordingView::pages = 0;
        CRecordingView::onPrint = nullptr;
        CRecordingView::drawPage = nullptr;
        // The seam is shared by the whole program. The one in place before is kept so that
        // TearDown can put it back, even when a test has switched to the real dialogs.
        previousSeam = win::setPrintDialogSeam(&dialogs);
        // The template has to be registered before OnFileNew, which uses it to make the document,
        // the frame and the recording view.
        app.AddDocTemplate(new CSingleDocTemplate(IDR_TESTFRAME, RUNTIME_CLASS(CPrintDoc), RUNTIME_CLASS(CFrameWnd),
                                                  RUNTIME_CLASS(CRecordingView)));
        app.OnFileNew();
        // A fatal failure in SetUp makes the test framework skip the test's body, so the tests can
        // use frame() without checking it for null.
        ASSERT_NE(frame(), nullptr);
        frame()->ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        win::setPrintDialogSeam(previousSeam);
        // The main window is null if SetUp failed to create one, and TearDown runs in that case as
        // well.
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        // Destroying the main window can leave a WM_QUIT in the thread's queue, where it would end
        // a later test's message loop. The filter takes out that message alone.
        MSG msg;
        ::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }

    CFrameWnd* frame() const { return static_cast<CFrameWnd*>(app.m_pMainWnd); }
    // SendMessage returns only when the command has been handled, so a print job is over, and its
    // file can be examined, by the next line of a test.
    void command(UINT id) { frame()->SendMessage(WM_COMMAND, id); }
    // Delivers what is waiting, as the loop would.
    static void pump()
    {
        MSG msg;
        // A WM_QUIT stops the loop and is itself removed from the queue without being dispatched.
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    // Gives null when an ordinary view is active; the tests use that to tell that no preview is
    // open.
    CPreviewView* preview() const { return dynamic_cast<CPreviewView*>(frame()->GetActiveView()); }

    std::string pdfPath(const char* name) const { return scratch.path().toStdString() + "/" + name; }
    win::PrinterSettings pdfTo(const char* name, int paper = DMPAPER_A4,
                               int orientation = DMORIENT_PORTRAIT) const
    {
        win::PrinterSettings settings;
        settings.outputFile = pdfPath(name);
        settings.paperSize = paper;
        settings.orientation = orientation;
        return settings;
    }
    // Makes a PDF file the run's printer, as Print Setup would.
    void setUpPrinter(const win::PrinterSettings& settings)
    {
        // The answer stays set afterwards, so a later print dialog would be accepted with the same
        // settings. The requests and the log are cleared so that a test counts only what it does
        // itself.
        dialogs.answer = settings;
        command(ID_FILE_PRINT_SETUP);
        dialogs.requests.clear();
        CRecordingView::calls.clear();
    }

    // Members are destroyed in reverse order, so the application goes first, while the dialogs,
    // the recording seam and the scratch folder it may still use exist.
    framework_test::ScratchSettings scratch;
    framework_test::RecordingSeam seam;
    ScriptedPrintDialogs dialogs;
    win::PrintDialogSeam* previousSeam = nullptr;
    CPrintApp app;
};

TEST_F(Printing, PrintingThroughTheDialogRunsTheCourseAndWritesOnePage)
{
    // Letter is not pdfTo's default, so the paper size checked in the file shows that the dialog's
    // choice reached the printer.
    dialogs.answer = pdfTo("out.pdf", DMPAPER_LETTER);
    command(ID_FILE_PRINT);

    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_FALSE(dialogs.requests[0].setup);
    EXPECT_EQ(dialogs.requests[0].owner, frame()->m_hWnd);
    // A view that sets no page count prints one page: the second page's
    // preparation ends the job.
    const std::vector<std::string> expected = {"OnPreparePrinting", "OnBeginPrinting", "OnPrepareDC 1", "OnPrint 1",
                                               "OnDraw", "OnPrepareDC 2", "OnEndPrinting"};
    EXPECT_EQ(CRecordingView::calls, expected);
    EXPECT_TRUE(CRecordingView::printing);
    // The drawing rectangle starts at the corner of the printable area, not of the sheet, and is
    // as large as the DC reports in HORZRES and VERTRES.
    EXPECT_EQ(CRecordingView::drawRect, CRect(CPoint(0, 0), CRecordingView::pageSize));
    // Letter at the printer's resolution, less the margins.
    EXPECT_GT(CRecordingView::pageSize.cx, 8 * 300);
    // The bounds allow for resolutions from 300 to 600 dots an inch: 8 * 300 = 2400 leaves up to
    // half an inch for margins, and 8.5 * 600 = 5100 is the full width of the sheet.
    EXPECT_LT(CRecordingView::pageSize.cx, int(8.5 * 600) + 1);

    const test_support::PdfInfo pdf = test_support::pdfInfo(pdfPath("out.pdf"));
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_EQ(pdf.widthPoints, kLetterPoints[0]);
    EXPECT_EQ(pdf.heightPoints, kLetterPoints[1]);
    EXPECT_TRUE(frame()->IsWindowEnabled());
    EXPECT_EQ(::FindWindow(nullptr, "Printing"), nullptr);
}

// A view drawing in inches on paper: the square from one to two inches
// past the printable area's corner lands there on the page.
TEST_F(Printing, MappingModesDrawInPhysicalUnitsOnThePage)
{
    CSize offset;
    CRecordingView::drawPage = [&offset](CDC* dc, CPrintInfo*) {
        // The unprintable margin in hundredths of an inch, the unit the square is drawn in. A
        // margin of 150 dots at 600 dots an inch, for instance, gives 150 * 100 / 600 = 25.
        offset = CSize(dc->GetDeviceCaps(PHYSICALOFFSETX) * 100 / dc->GetDeviceCaps(LOGPIXELSX),
                       dc->GetDeviceCaps(PHYSICALOFFSETY) * 100 / dc->GetDeviceCaps(LOGPIXELSY));
        // In this mode a unit is a hundredth of an inch and y grows upwards, so going down the
        // page takes negative values: -100 to -200 is one to two inches below the origin.
        dc->SetMapMode(MM_LOENGLISH);
        const CRect square(100, -100, 200, -200);
        dc->FillSolidRect(&square, RGB(0, 0, 0));
    };
    dialogs.answer = pdfTo("inches.pdf");
    command(ID_FILE_PRINT);

    constexpr int kDpi = 50;
    const QImage page = test_support::pdfFirstPage(pdfPath("inches.pdf"), kDpi);
    ASSERT_FALSE(page.isNull());
    // Turns hundredths of an inch from the printable corner into a pixel of the page. At 50 pixels
    // an inch, 150 becomes 75 pixels past the margin, the middle of a square that covers 50 to
    // 100.
    auto at = [&](int hundredthsX, int hundredthsY) {
        return qGray(page.pixel((offset.cx + hundredthsX) * kDpi / 100, (offset.cy + hundredthsY) * kDpi / 100));
    };
    EXPECT_LT(at(150, 150), 64) << "inside the square";
    // Each point lies half an inch outside one side of the square. The limits of 64 and 192 leave
    // room for smoothing when the page is turned into an image.
    for (auto [x, y] : {std::pair{50, 150}, {250, 150}, {150, 50}, {150, 250}})
        EXPECT_GT(at(x, y), 192) << "outside, at " << x << ", " << y;
}

// As on a fresh machine: jobs go to PDF files in the home folder, named
// after the document, and never over an earlier one.
TEST_F(Printing, WithNoPrinterInstalledJobsGoToFreshPdfFiles)
{
    if (!win::printerNames().empty())
        GTEST_SKIP() << "this machine has a printer";
    // HOME points to a temporary folder for the two jobs, so the files land there and are removed
    // with it. It is put back before the checks, so a failing check can't leave it changed.
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    command(ID_FILE_PRINT_DIRECT);
    command(ID_FILE_PRINT_DIRECT);
    qputenv("HOME", savedHome);
    for (const char* name : {"/Untitled.pdf", "/Untitled (2).pdf"})
        EXPECT_EQ(test_support::pdfInfo(home.path().toStdString() + name).pages, 1) << name;
}

TEST_F(Printing, CancelInThePrintDialogPrintsNothing)
{
    // No answer has been set, so the dialog is cancelled. The view's OnPreparePrinting is still
    // logged, because the dialog is run from inside it.
    command(ID_FILE_PRINT);
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(CRecordingView::calls, std::vector<std::string>{"OnPreparePrinting"});
    EXPECT_TRUE(frame()->IsWindowEnabled());
}

TEST_F(Printing, PrintSetupsChoiceIsUsedByTheNextPrints)
{
    dialogs.answer = pdfTo("setup.pdf", DMPAPER_LETTER, DMORIENT_LANDSCAPE);
    command(ID_FILE_PRINT_SETUP);
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_TRUE(dialogs.requests[0].setup);
    // Setting up prints nothing.
    EXPECT_TRUE(CRecordingView::calls.empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdfPath("setup.pdf"))));

    // Printing direct shows no dialog and goes to the printer set up.
    command(ID_FILE_PRINT_DIRECT);
    // The count is still the one from Print Setup, so the direct print asked nothing.
    EXPECT_EQ(dialogs.requests.size(), 1u);
    test_support::PdfInfo pdf = test_support::pdfInfo(pdfPath("setup.pdf"));
    EXPECT_EQ(pdf.pages, 1);
    // Landscape swaps the sides of the sheet: the page is 792 points wide and 612 high.
    EXPECT_EQ(pdf.widthPoints, kLetterPoints[1]);
    EXPECT_EQ(pdf.heightPoints, kLetterPoints[0]);

    // The print dialog starts from it.
    dialogs.answer.reset();
    command(ID_FILE_PRINT);
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_EQ(dialogs.requests[1].settings, pdfTo("setup.pdf", DMPAPER_LETTER, DMORIENT_LANDSCAPE));

    // A cancelled setup keeps the printer.
    command(ID_FILE_PRINT_SETUP);
    command(ID_FILE_PRINT);
    // The four are the accepted setup, the cancelled print, the cancelled setup and the last
    // print, whose request shows which printer was kept.
    ASSERT_EQ(dialogs.requests.size(), 4u);
    EXPECT_EQ(dialogs.requests[3].settings.outputFile, pdfPath("setup.pdf"));
}

TEST_F(Printing, APageRangeChosenInTheDialogPrintsThosePages)
{
    CRecordingView::pages = 4;
    dialogs.answer = pdfTo("range.pdf");
    // The outer braces make the optional and the inner ones the pair of first and last page.
    dialogs.range = {{2, 3}};
    command(ID_FILE_PRINT);

    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].maxPage, 4);
    // The job ends with the last page chosen: there is no "OnPrepareDC 4", although the view has
    // four pages.
    const std::vector<std::string> expected = {"OnPreparePrinting", "OnBeginPrinting", "OnPrepareDC 2", "OnPrint 2",
                                               "OnDraw", "OnPrepareDC 3", "OnPrint 3", "OnDraw", "OnEndPrinting"};
    EXPECT_EQ(CRecordingView::calls, expected);
    const test_support::PdfInfo pdf = test_support::pdfInfo(pdfPath("range.pdf"));
    EXPECT_EQ(pdf.pages, 2);
    EXPECT_EQ(pdf.widthPoints, kA4Points[0]);
}

TEST_F(Printing, APrinterThatIsNotInstalledFailsWithTheFrameworksMessage)
{
    win::PrinterSettings missing;
    missing.printerName = "No Such Printer Here";
    dialogs.answer = missing;
    command(ID_FILE_PRINT);
    // The dialog was accepted, but the job could not start, so neither OnBeginPrinting nor
    // OnEndPrinting is called.
    EXPECT_EQ(CRecordingView::calls, std::vector<std::string>{"OnPreparePrinting"});
    EXPECT_EQ(seam.messages, std::vector<std::string>{"Could not start print job."});
}

// Sends a key press and release to the widget behind a window of ours.
void pressKey(HWND hwnd, Qt::Key key)
{
    // A native widget behind the window takes the key if there is one, otherwise the hosting
    // widget does. sendEvent delivers at once, so the key has been handled when this function
    // returns.
    QWidget* target = win::nativeWidget(hwnd) ? win::nativeWidget(hwnd) : win::hostWidget(hwnd);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

TEST_F(Printing, EscInThePrintingBoxStopsTheJobAfterThePageBeingDrawn)
{
    setUpPrinter(pdfTo("cancelled.pdf"));
    CRecordingView::pages = 5;
    // The box exists only while the job runs, so its state is copied here from inside OnPrint and
    // checked afterwards. The starting values are ones the checks reject, so a hook that never ran
    // would fail the test.
    struct Seen {
        HWND box = nullptr;
        bool mainEnabled = true;
        std::string docName, destination, page;
    } seen;
    auto textOf = [](HWND hwnd) {
        char text[256] = {};
        ::GetWindowText(hwnd, text, int(sizeof text));
        return std::string(text);
    };
    CRecordingView::onPrint = [&](CPrintInfo* info) {
        // Stopping at the second of five pages shows both that the earlier page was printed whole
        // and that the later ones are dropped.
        if (info->m_nCurPage != 2)
            return;
        seen.box = ::FindWindow(nullptr, "Printing");
        seen.mainEnabled = frame()->IsWindowEnabled();
        seen.docName = textOf(::GetDlgItem(seen.box, AFX_IDC_PRINT_DOCNAME));
        seen.destination = textOf(::GetDlgItem(seen.box, AFX_IDC_PRINT_PRINTERNAME));
        seen.page = textOf(::GetDlgItem(seen.box, AFX_IDC_PRINT_PAGENUM));
        // The key goes to the window that has the focus, as a user's would, and not to the box by
        // its handle.
        pressKey(::GetFocus(), Qt::Key_Escape);
    };
    command(ID_FILE_PRINT_DIRECT);

    ASSERT_NE(seen.box, nullptr);
    EXPECT_FALSE(seen.mainEnabled);
    EXPECT_EQ(seen.docName, frame()->GetActiveDocument()->GetTitle().str());
    EXPECT_EQ(seen.destination, "to the PDF file cancelled.pdf");
    EXPECT_EQ(seen.page, "Page 2");
    // Page 2 is still drawn after the key, page 3 is not even prepared, and OnEndPrinting is
    // called as in a finished job.
    const std::vector<std::string> expected = {"OnPreparePrinting", "OnBeginPrinting", "OnPrepareDC 1", "OnPrint 1",
                                               "OnDraw", "OnPrepareDC 2", "OnPrint 2", "OnDraw", "OnEndPrinting"};
    EXPECT_EQ(CRecordingView::calls, expected);
    EXPECT_FALSE(::IsWindow(seen.box));
    EXPECT_TRUE(frame()->IsWindowEnabled());
    // A stopped job leaves no half-written file.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdfPath("cancelled.pdf"))));
}

TEST_F(Printing, WithTheMainWindowHiddenNoBoxShows)
{
    setUpPrinter(pdfTo("hidden.pdf"));
    frame()->ShowWindow(SW_HIDE);
    HWND box = nullptr;
    // Starts as true so that the test fails if no page is printed. A box that was never created
    // and one that exists but is hidden both count as not visible.
    bool boxVisible = true;
    CRecordingView::onPrint = [&](CPrintInfo*) {
        box = ::FindWindow(nullptr, "Printing");
        boxVisible = box && ::IsWindowVisible(box);
    };
    command(ID_FILE_PRINT_DIRECT);
    EXPECT_FALSE(boxVisible);
    EXPECT_EQ(test_support::pdfInfo(pdfPath("hidden.pdf")).pages, 1);
}

// --- Print preview ---

// The preview's picture as the window shows it, from its client area's corner.
QImage pictureOf(CWnd* wnd)
{
    // Both positions are in screen coordinates, so their difference is where the client area
    // starts inside the grabbed picture. With the window's left edge at 10 and the client area's
    // at 12, the copy starts at column 2.
    POINT client{0, 0};
    ::ClientToScreen(wnd->m_hWnd, &client);
    RECT window;
    ::GetWindowRect(wnd->m_hWnd, &window);
    const QImage whole = win::hostWidget(wnd->m_hWnd)->grab().toImage();
    // The copy may reach past the right and bottom edges, where QImage fills in blank pixels.
    // Client coordinates, such as those of the page rectangles, can then be used on the result
    // directly.
    return whole.copy(client.x - window.left, client.y - window.top, whole.width(), whole.height());
}

TEST_F(Printing, PreviewDrawsThePagesThroughOnPrintAtScreenScale)
{
    setUpPrinter(pdfTo("unused.pdf"));
    CRecordingView::pages = 3;
    // The left half of each page's printable area black.
    CRecordingView::drawPage = [](CDC* dc, CPrintInfo* info) {
        CRect half = info->m_rectDraw;
        half.right = half.left + half.Width() / 2;
        dc->FillSolidRect(&half, RGB(0, 0, 0));
    };
    // The preview hides this view and does not destroy it, so the pointer can be compared again
    // after the preview has closed.
    CView* list = frame()->GetActiveView();
    command(ID_FILE_PRINT_PREVIEW);

    CPreviewView* view = preview();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_FALSE(list->IsWindowVisible());
    EXPECT_EQ(::GetMenu(frame()->m_hWnd), nullptr);
    EXPECT_EQ(frame()->m_pPreviewState->strIdleMessage.str(), "Page 1");
    // Grabbing the window paints it, so the page has been drawn through the view's OnPrint before
    // the log is searched for it below.
    const QImage picture = pictureOf(view);
    const std::vector<CRect> sheets = view->GetPageRects();
    ASSERT_EQ(sheets.size(), 1u);
    const CRect sheet = sheets[0];
    EXPECT_GT(sheet.Height(), sheet.Width()) << "A4 stands upright";
    const int y = sheet.CenterPoint().y;
    // A quarter in from either edge is well away from the black half's border in the middle. On a
    // sheet 400 pixels wide the points are 100, which is black, and 300, which is white.
    EXPECT_EQ(picture.pixelColor(sheet.left + sheet.Width() / 4, y), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(sheet.right - sheet.Width() / 4, y), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(sheet.CenterPoint().x, sheet.top + 1), QColor(Qt::white)) << "the margin stays white";
    EXPECT_NE(picture.pixelColor(sheet.right + 20, y), QColor(Qt::white)) << "around the sheet";
    EXPECT_NE(std::find(CRecordingView::calls.begin(), CRecordingView::calls.end(), "OnPrint 1"),
              CRecordingView::calls.end());

    // Paging, two pages, zooming: the picture changes with each.
    command(AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(view->GetCurrentPage(), 2u);
    // Two pages are shown from the current one on, so page 2 is joined by page 3, and both are
    // drawn smaller to fit side by side.
    command(AFX_ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(frame()->m_pPreviewState->strIdleMessage.str(), "Pages 2-3");
    const std::vector<CRect> two = view->GetPageRects();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_LT(two[0].Height(), sheet.Height());
    EXPECT_EQ(two[0].Size(), two[1].Size());
    // The last page is showing: Next is disabled and does nothing.
    command(AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(view->GetCurrentPage(), 2u);
    // Zooming in from two pages shows a single page larger than the whole sheet was, and a second
    // step enlarges it again. The two steps out below lead back to two pages.
    command(AFX_ID_PREVIEW_ZOOMIN);
    ASSERT_EQ(view->GetPageRects().size(), 1u);
    const CRect middle = view->GetPageRects()[0];
    EXPECT_GT(middle.Height(), sheet.Height());
    command(AFX_ID_PREVIEW_ZOOMIN);
    EXPECT_GT(view->GetPageRects()[0].Height(), middle.Height());
    command(AFX_ID_PREVIEW_ZOOMOUT);
    command(AFX_ID_PREVIEW_ZOOMOUT);
    EXPECT_EQ(view->GetPageRects().size(), 2u);
    command(AFX_ID_PREVIEW_PREV);
    EXPECT_EQ(view->GetCurrentPage(), 1u);

    // Cleared so that the log holds only what closing does: it ends the printing begun for the
    // preview, once, and draws no page.
    CRecordingView::calls.clear();
    command(AFX_ID_PREVIEW_CLOSE);
    pump();
    EXPECT_EQ(frame()->GetActiveView(), list);
    EXPECT_TRUE(list->IsWindowVisible());
    // The view must have its pane id back, because the frame finds its main pane by that id when
    // it lays out its windows.
    EXPECT_EQ(list->GetDlgCtrlID(), int(AFX_IDW_PANE_FIRST));
    EXPECT_NE(::GetMenu(frame()->m_hWnd), nullptr);
    EXPECT_EQ(frame()->GetControlBar(AFX_IDW_PREVIEW_BAR), nullptr);
    EXPECT_EQ(CRecordingView::calls, std::vector<std::string>{"OnEndPrinting"});
    EXPECT_FALSE(frame()->IsInPreview());
}

TEST_F(Printing, PrintInThePreviewClosesItAndPrints)
{
    command(ID_FILE_PRINT_PREVIEW);
    ASSERT_NE(preview(), nullptr);
    CRecordingView::calls.clear();
    // Set only after the preview has opened, so the one request counted below comes from the print
    // command.
    dialogs.answer = pdfTo("from-preview.pdf");
    command(ID_FILE_PRINT);
    pump();
    EXPECT_EQ(preview(), nullptr);
    ASSERT_EQ(dialogs.requests.size(), 1u);
    ASSERT_GE(CRecordingView::calls.size(), 2u);
    EXPECT_EQ(CRecordingView::calls[0], "OnEndPrinting") << "the preview's printing ends first";
    EXPECT_EQ(CRecordingView::calls[1], "OnPreparePrinting");
    EXPECT_EQ(test_support::pdfInfo(pdfPath("from-preview.pdf")).pages, 1);
}

TEST_F(Printing, EscOrClosingTheFrameEndsThePreviewAndNotTheProgram)
{
    // Both ways run on the same frame, so the second round also shows that a preview can be opened
    // again after one has ended.
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Esc" : "close");
        command(ID_FILE_PRINT_PREVIEW);
        ASSERT_NE(preview(), nullptr);
        if (byKey)
            pressKey(::GetFocus(), Qt::Key_Escape);
        else
            frame()->SendMessage(WM_CLOSE);
        pump();
        // WM_CLOSE normally destroys a frame. While a preview is open it ends only the preview,
        // and the window has to survive for the checks that follow.
        ASSERT_TRUE(::IsWindow(frame()->m_hWnd));
        EXPECT_EQ(preview(), nullptr);
        EXPECT_EQ(::GetFocus(), frame()->GetActiveView()->m_hWnd);
    }
}

TEST_F(Printing, APreviewThatCannotPrepareLeavesTheFrameAsItWas)
{
    win::PrinterSettings missing;
    missing.printerName = "No Such Printer Here";
    dialogs.answer = missing;
    // Print Setup accepts the name of a missing printer without a message; the failure comes when
    // the preview prepares to print.
    command(ID_FILE_PRINT_SETUP);
    CView* list = frame()->GetActiveView();
    CRecordingView::calls.clear();
    command(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(frame()->GetActiveView(), list);
    EXPECT_TRUE(list->IsWindowVisible());
    EXPECT_FALSE(frame()->IsInPreview());
    EXPECT_EQ(CRecordingView::calls, std::vector<std::string>{"OnPreparePrinting"});
    EXPECT_EQ(seam.messages, std::vector<std::string>{"Could not start print job."});
}

// The real dialogs, answered by a key. The dialog is looked for every
// 50 ms, so a slow machine is answered too; one the key leaves open is
// cancelled after five seconds so that it can't hang the suite.
void answerModalDialog(Qt::Key key, QString* title)
{
    // Must be called before the command that opens the dialog, since that command doesn't return
    // until the dialog closes. The timer fires inside the dialog's own event loop, and the title
    // must still exist then.
    auto* poll = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, waited, key, title] {
        QWidget* dialog = QApplication::activeModalWidget();
        // Time is counted only while no dialog is found: 50 ms a tick, so the hundredth tick
        // reaches 5000 and the timer gives up.
        if (!dialog && (*waited += 50) < 5000)
            return;
        poll->stop();
        // The timer can't be deleted outright here, because the function now running belongs to
        // its connection.
        poll->deleteLater();
        if (!dialog)
            return;
        *title = dialog->windowTitle();
        QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(focus, &release);
        // Becomes null if the dialog is destroyed before the five seconds are over, so the late
        // check never touches a dead widget.
        QPointer<QWidget> answered(dialog);
        QTimer::singleShot(5000, [answered] {
            if (auto* left = qobject_cast<QDialog*>(answered.data()); left && left->isVisible())
                left->reject();
        });
    });
    poll->start(50);
}

TEST_F(Printing, TheRealPrintDialogAnswersEscAndEnter)
{
    setUpPrinter(pdfTo("real.pdf"));
    // The printer was chosen through the scripted dialogs; with no seam set, the next command
    // opens the real one.
    win::setPrintDialogSeam(nullptr);

    QString title;
    answerModalDialog(Qt::Key_Escape, &title);
    command(ID_FILE_PRINT);
    EXPECT_EQ(title, QStringLiteral("Print"));
    EXPECT_EQ(CRecordingView::calls, std::vector<std::string>{"OnPreparePrinting"});
    EXPECT_TRUE(frame()->IsWindowEnabled());

    // Enter prints to the PDF file the dialog starts from.
    CRecordingView::calls.clear();
    answerModalDialog(Qt::Key_Return, &title);
    command(ID_FILE_PRINT);
    EXPECT_EQ(CRecordingView::calls.back(), "OnEndPrinting");
    EXPECT_EQ(test_support::pdfInfo(pdfPath("real.pdf")).pages, 1);
    EXPECT_TRUE(frame()->IsWindowEnabled());
}

TEST_F(Printing, TheRealPrintSetupDialogAnswersEnter)
{
    setUpPrinter(pdfTo("kept.pdf", DMPAPER_LETTER));
    win::setPrintDialogSeam(nullptr);

    QString title;
    answerModalDialog(Qt::Key_Return, &title);
    command(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(title, QStringLiteral("Print Setup"));
    EXPECT_TRUE(frame()->IsWindowEnabled());

    // OK kept what the dialog showed: the next direct print goes there.
    win::setPrintDialogSeam(&dialogs);
    command(ID_FILE_PRINT_DIRECT);
    const test_support::PdfInfo pdf = test_support::pdfInfo(pdfPath("kept.pdf"));
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_EQ(pdf.widthPoints, kLetterPoints[0]);
    EXPECT_TRUE(dialogs.requests.empty());
}

}  // namespace
