// The print dialogs on Qt: QPrintDialog in its print and print-setup forms,
// the logged and the PDF answers for runs nobody watches, and PrintDlg.
#include "win/PrintDialogs.h"

#include "win/Win32.h"
#include "win/WindowHost.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace win {
namespace {

const char* environment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

void writeDialogLog(const std::string& line)
{
    static const char* path = environment("PLATFORM_DIALOG_LOG");
    if (!path)
        return;
    FILE* out = std::string(path) == "-" ? stderr : std::fopen(path, "a");
    if (!out)
        return;
    std::fprintf(out, "%s\n", line.c_str());
    if (out != stderr)
        std::fclose(out);
}

std::string dialogTitle(const PrintDialogRequest& request) { return request.setup ? "Print Setup" : "Print"; }

// The top-level window of ours the dialog stands over.
HWND ownerRoot(HWND owner)
{
    while (owner && (DWORD(GetWindowLong(owner, GWL_STYLE)) & WS_CHILD))
        owner = GetParent(owner);
    return owner;
}

// Runs a Qt dialog modally over a window of ours. The dialog is not a Qt
// child of the owner (disabling the owner would disable it too); it is
// kept above the owner as a transient window and blocks the application.
int execOverOwner(QDialog& dialog, HWND owner)
{
    owner = ownerRoot(owner);
    if (QWidget* host = owner ? hostWidget(owner) : nullptr; host && host->windowHandle()) {
        dialog.winId();
        if (QWindow* window = dialog.windowHandle())
            window->setTransientParent(host->windowHandle());
    }
    dialog.setWindowModality(Qt::ApplicationModal);
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    const int result = dialog.exec();
    if (ownerWasEnabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    return result;
}

class QtPrintDialogs : public PrintDialogSeam {
public:
    bool runPrintDialog(PrintDialogRequest& request) override
    {
        QPrinter printer(QPrinter::HighResolution);
        configurePrinter(printer, request.settings);
        QPrintDialog dialog(&printer);
        dialog.setWindowTitle(QString::fromStdString(dialogTitle(request)));
        // Both forms offer the paper and orientation (under Properties).
        QAbstractPrintDialog::PrintDialogOptions options =
            QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize;
        if (!request.setup) {
            if (request.pageNumbers)
                options |= QAbstractPrintDialog::PrintPageRange;
            dialog.setMinMax(request.minPage, request.maxPage);
        }
        dialog.setOptions(options);
        // Setting up only chooses; nothing prints when it closes.
        if (request.setup)
            if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
                if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                    ok->setText(QStringLiteral("OK"));
        if (execOverOwner(dialog, request.owner) != QDialog::Accepted)
            return false;
        request.settings = settingsOfPrinter(printer);
        request.pageRange = !request.setup && dialog.printRange() == QAbstractPrintDialog::PageRange;
        if (request.pageRange) {
            request.fromPage = dialog.fromPage();
            request.toPage = dialog.toPage();
        }
        return true;
    }
};

// PLATFORM_DIALOG_LOG without PLATFORM_PRINT_TO: nobody is there to answer.
class LoggedPrintDialogs : public PrintDialogSeam {
public:
    bool runPrintDialog(PrintDialogRequest& request) override
    {
        writeDialogLog("print-dialog: " + dialogTitle(request));
        return false;
    }
};

// PLATFORM_PRINT_TO: every dialog chooses that PDF file, paper as it was.
class PdfPrintDialogs : public PrintDialogSeam {
public:
    explicit PdfPrintDialogs(std::string path) : m_path(std::move(path)) {}

    bool runPrintDialog(PrintDialogRequest& request) override
    {
        writeDialogLog("print-dialog: " + dialogTitle(request) + ": " + m_path);
        request.settings.printerName.clear();
        request.settings.outputFile = m_path;
        return true;
    }

private:
    std::string m_path;
};

PrintDialogSeam* g_seam = nullptr;

PrintDialogRequest requestOf(const PRINTDLG& pd)
{
    PrintDialogRequest request;
    request.owner = pd.hwndOwner;
    request.setup = (pd.Flags & PD_PRINTSETUP) != 0;
    request.settings = *pd.lpSettings;
    // A PDF file not named yet gets a fresh name.
    if (request.settings.toPdf() && request.settings.outputFile.empty())
        request.settings.outputFile = freshPdfPath(std::string());
    if (pd.nCopies > 0)
        request.settings.copies = pd.nCopies;
    request.pageNumbers = (pd.Flags & PD_NOPAGENUMS) == 0;
    request.minPage = pd.nMinPage;
    request.maxPage = pd.nMaxPage;
    request.pageRange = (pd.Flags & PD_PAGENUMS) != 0;
    request.fromPage = pd.nFromPage;
    request.toPage = pd.nToPage;
    return request;
}

void takeAnswer(PRINTDLG& pd, const PrintDialogRequest& request)
{
    *pd.lpSettings = request.settings;
    pd.nCopies = WORD(request.settings.copies);
    if (request.setup)
        return;
    pd.Flags &= ~(PD_PAGENUMS | PD_SELECTION);
    if (request.pageRange) {
        pd.Flags |= PD_PAGENUMS;
        pd.nFromPage = WORD(request.fromPage);
        pd.nToPage = WORD(request.toPage);
    }
}

}  // namespace

PrintDialogSeam* setPrintDialogSeam(PrintDialogSeam* seam) { return std::exchange(g_seam, seam); }

PrintDialogSeam& printDialogSeam()
{
    static QtPrintDialogs qtDialogs;
    static LoggedPrintDialogs logged;
    static const char* printTo = environment("PLATFORM_PRINT_TO");
    static PdfPrintDialogs pdf(printTo ? printTo : "");
    if (g_seam)
        return *g_seam;
    if (printTo)
        return pdf;
    return environment("PLATFORM_DIALOG_LOG") ? static_cast<PrintDialogSeam&>(logged) : qtDialogs;
}

}  // namespace win

BOOL PrintDlg(PRINTDLG* pd)
{
    if (!pd || !pd->lpSettings)
        return FALSE;
    pd->hDC = nullptr;
    if (pd->Flags & PD_RETURNDEFAULT) {
        *pd->lpSettings = win::defaultPrinterSettings();
    } else {
        win::PrintDialogRequest request = win::requestOf(*pd);
        if (!win::printDialogSeam().runPrintDialog(request))
            return FALSE;
        win::takeAnswer(*pd, request);
    }
    if (pd->Flags & PD_RETURNDC) {
        pd->hDC = win::createPrinterDC(*pd->lpSettings);
        if (!pd->hDC)
            return FALSE;
    }
    return TRUE;
}
