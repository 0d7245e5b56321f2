// The print dialogs (print and print setup) behind their own seam: PrintDlg
// goes to the installed PrintDialogSeam, which shows Qt's print dialog by
// default and which tests replace so they never block on a real dialog.
// With PLATFORM_PRINT_TO=<file.pdf> every dialog is answered at once with
// that PDF file and every job without a dialog goes there too; with only
// PLATFORM_DIALOG_LOG set the dialogs are logged and cancelled.
#pragma once

#include "win/Printer.h"

// Flags of PRINTDLG.
constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

// The print dialog's block. lpSettings stands in for the classic
// device-mode and device-names blocks: in, the printer the dialog starts
// from; out, the one chosen.
struct PRINTDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    win::PrinterSettings* lpSettings;
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
};

// Shows the dialog (print, or with PD_PRINTSETUP print setup), or with
// PD_RETURNDEFAULT fills in the default printer without one. With
// PD_RETURNDC hDC receives a printer DC for the choice. FALSE when the
// user cancels or the printer can't be used.
BOOL PrintDlg(PRINTDLG* pd);

namespace win {

// What a print dialog asks for, in plain terms.
struct PrintDialogRequest {
    HWND owner = nullptr;
    bool setup = false;         // the print-setup form: printer, paper, orientation
    PrinterSettings settings;   // in: the printer shown; out: the one chosen
    bool pageNumbers = true;    // a page range can be chosen
    int minPage = 1;
    int maxPage = 0xFFFF;
    bool pageRange = false;     // out: a range was chosen ...
    int fromPage = 1;           // ... from this page
    int toPage = 0xFFFF;        // ... to this one
};

// The seam. Implementations return false when the user cancels.
class PrintDialogSeam {
public:
    virtual ~PrintDialogSeam() = default;
    virtual bool runPrintDialog(PrintDialogRequest& request) = 0;
};

// Installs a seam (not owned) and returns the previous one; null restores the default.
PrintDialogSeam* setPrintDialogSeam(PrintDialogSeam* seam);
PrintDialogSeam& printDialogSeam();

}  // namespace win
