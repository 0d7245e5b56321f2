// The printing course: the print dialog (through the seam and for real),
// the view's steps in order, the pages in a PDF file, Print Setup's choice
// used by later prints, printing direct, and the "Printing" box's Cancel.
#include "FrameworkTestSupport.h"
#include "support/PdfInfo.h"

#include "framework/CPrintDialog.h"
#include "win/PrintDialogs.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using framework_test::IDR_TESTFRAME;

class CPrintDoc : public CDocument {
    DECLARE_DYNCREATE(CPrintDoc)
};
IMPLEMENT_DYNCREATE(CPrintDoc, CDocument)

// Records the printing steps the framework calls, and what the DC was.
class CRecordingView : public CView {
    DECLARE_DYNCREATE(CRecordingView)
public:
    void OnDraw(CDC* dc) override
    {
        if (dc->IsPrinting())
            calls.push_back("OnDraw");
    }
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        calls.push_back("OnPreparePrinting");
        if (pages)
            info->SetMaxPage(pages);
        return DoPreparePrinting(info);
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { calls.push_back("OnBeginPrinting"); }
    void OnPrepareDC(CDC* dc, CPrintInfo* info) override
    {
        CView::OnPrepareDC(dc, info);
        if (info)
            calls.push_back("OnPrepareDC " + std::to_string(info->m_nCurPage));
    }
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        calls.push_back("OnPrint " + std::to_string(info->m_nCurPage));
        printing = dc->IsPrinting();
        drawRect = info->m_rectDraw;
        pageSize = CSize(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
        if (onPrint)
            onPrint(info);
        CView::OnPrint(dc, info);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { calls.push_back("OnEndPrinting"); }

    static inline std::vector<std::string> calls;
    static inline UINT pages = 0;  // 0: the view does not say
    static inline std::function<void(CPrintInfo*)> onPrint;
    static inline BOOL printing = FALSE;
    static inline CRect drawRect;
    static inline CSize pageSize;

    DECLARE_MESSAGE_MAP()
};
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
    bool runPrintDialog(win::PrintDialogRequest& request) override
    {
        requests.push_back(request);
        if (!answer)
            return false;
        request.settings = *answer;
        request.pageRange = range.has_value();
        if (range) {
            request.fromPage = range->first;
            request.toPage = range->second;
        }
        return true;
    }

    std::vector<win::PrintDialogRequest> requests;
    std::optional<win::PrinterSettings> answer;
    std::optional<std::pair<int, int>> range;
};

constexpr int kA4Points[] = {595, 842};
constexpr int kLetterPoints[] = {612, 792};

class Printing : public ::testing::Test {
protected:
    void SetUp() override
    {
        CRecordingView::calls.clear();
        CRecordingView::pages = 0;
        CRecordingView::onPrint = nullptr;
        previousSeam = win::setPrintDialogSeam(&dialogs);
        app.AddDocTemplate(new CSingleDocTemplate(IDR_TESTFRAME, RUNTIME_CLASS(CPrintDoc), RUNTIME_CLASS(CFrameWnd),
                                                  RUNTIME_CLASS(CRecordingView)));
        app.OnFileNew();
        ASSERT_NE(frame(), nullptr);
        frame()->ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        win::setPrintDialogSeam(previousSeam);
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        MSG msg;
        ::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }

    CFrameWnd* frame() const { return static_cast<CFrameWnd*>(app.m_pMainWnd); }
    void command(UINT id) { frame()->SendMessage(WM_COMMAND, id); }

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
        dialogs.answer = settings;
        command(ID_FILE_PRINT_SETUP);
        dialogs.requests.clear();
        CRecordingView::calls.clear();
    }

    framework_test::ScratchSettings scratch;
    framework_test::RecordingSeam seam;
    ScriptedPrintDialogs dialogs;
    win::PrintDialogSeam* previousSeam = nullptr;
    CPrintApp app;
};

TEST_F(Printing, PrintingThroughTheDialogRunsTheCourseAndWritesOnePage)
{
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
    EXPECT_EQ(CRecordingView::drawRect, CRect(CPoint(0, 0), CRecordingView::pageSize));
    // Letter at the printer's resolution, less the margins.
    EXPECT_GT(CRecordingView::pageSize.cx, 8 * 300);
    EXPECT_LT(CRecordingView::pageSize.cx, int(8.5 * 600) + 1);

    const test_support::PdfInfo pdf = test_support::pdfInfo(pdfPath("out.pdf"));
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_EQ(pdf.widthPoints, kLetterPoints[0]);
    EXPECT_EQ(pdf.heightPoints, kLetterPoints[1]);
    EXPECT_TRUE(frame()->IsWindowEnabled());
    EXPECT_EQ(::FindWindow(nullptr, "Printing"), nullptr);
}

TEST_F(Printing, CancelInThePrintDialogPrintsNothing)
{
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
    EXPECT_EQ(dialogs.requests.size(), 1u);
    test_support::PdfInfo pdf = test_support::pdfInfo(pdfPath("setup.pdf"));
    EXPECT_EQ(pdf.pages, 1);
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
    ASSERT_EQ(dialogs.requests.size(), 4u);
    EXPECT_EQ(dialogs.requests[3].settings.outputFile, pdfPath("setup.pdf"));
}

TEST_F(Printing, APageRangeChosenInTheDialogPrintsThosePages)
{
    CRecordingView::pages = 4;
    dialogs.answer = pdfTo("range.pdf");
    dialogs.range = {{2, 3}};
    command(ID_FILE_PRINT);

    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].maxPage, 4);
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
    EXPECT_EQ(CRecordingView::calls, std::vector<std::string>{"OnPreparePrinting"});
    EXPECT_EQ(seam.messages, std::vector<std::string>{"Could not start print job."});
}

// Sends a key press and release to the widget behind a window of ours.
void pressKey(HWND hwnd, Qt::Key key)
{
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
        if (info->m_nCurPage != 2)
            return;
        seen.box = ::FindWindow(nullptr, "Printing");
        seen.mainEnabled = frame()->IsWindowEnabled();
        seen.docName = textOf(::GetDlgItem(seen.box, AFX_IDC_PRINT_DOCNAME));
        seen.destination = textOf(::GetDlgItem(seen.box, AFX_IDC_PRINT_PRINTERNAME));
        seen.page = textOf(::GetDlgItem(seen.box, AFX_IDC_PRINT_PAGENUM));
        pressKey(::GetFocus(), Qt::Key_Escape);
    };
    command(ID_FILE_PRINT_DIRECT);

    ASSERT_NE(seen.box, nullptr);
    EXPECT_FALSE(seen.mainEnabled);
    EXPECT_EQ(seen.docName, frame()->GetActiveDocument()->GetTitle().str());
    EXPECT_EQ(seen.destination, "to the PDF file cancelled.pdf");
    EXPECT_EQ(seen.page, "Page 2");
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
    bool boxVisible = true;
    CRecordingView::onPrint = [&](CPrintInfo*) {
        box = ::FindWindow(nullptr, "Printing");
        boxVisible = box && ::IsWindowVisible(box);
    };
    command(ID_FILE_PRINT_DIRECT);
    EXPECT_FALSE(boxVisible);
    EXPECT_EQ(test_support::pdfInfo(pdfPath("hidden.pdf")).pages, 1);
}

// The real dialogs, answered by a key: a dialog left open must not hang
// the suite, so a late timer closes whatever is still there.
void answerModalDialog(Qt::Key key, QString* title)
{
    QTimer::singleShot(200, [key, title] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        *title = dialog->windowTitle();
        QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(focus, &release);
    });
    QTimer::singleShot(5000, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
}

TEST_F(Printing, TheRealPrintDialogAnswersEscAndEnter)
{
    setUpPrinter(pdfTo("real.pdf"));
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
