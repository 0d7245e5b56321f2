// Printers: what a print job goes to (a CUPS printer, or a PDF file, which
// is always there), the printer DCs that draw on them through QPrinter, and
// the classic job calls (StartDoc, StartPage, EndPage, EndDoc, AbortDoc).
#pragma once

#include "win/WinTypes.h"

#include <string>
#include <vector>

class QPrinter;

// Paper sizes (the classic DMPAPER_* numbers) and orientations.
constexpr int DMPAPER_LETTER = 1;
constexpr int DMPAPER_LEGAL = 5;
constexpr int DMPAPER_A3 = 8;
constexpr int DMPAPER_A4 = 9;
constexpr int DMPAPER_A5 = 11;
constexpr int DMORIENT_PORTRAIT = 1;
constexpr int DMORIENT_LANDSCAPE = 2;

// A print job's description for StartDoc.
struct DOCINFO {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;  // a file to print to instead of the printer; may be null
    LPCSTR lpszDatatype;
    DWORD fwType;
};

// Answers of the job calls below zero are errors.
constexpr int SP_ERROR = -1;

int StartDoc(HDC dc, const DOCINFO* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);

namespace win {

// The printer and the page a job goes to. It stands in for the classic
// device-mode and device-names blocks.
struct PrinterSettings {
    std::string printerName;  // an installed printer; empty: a PDF file
    std::string outputFile;   // the PDF file when printerName is empty
    int paperSize = DMPAPER_A4;
    int orientation = DMORIENT_PORTRAIT;
    int copies = 1;

    bool toPdf() const { return printerName.empty(); }
    bool operator==(const PrinterSettings&) const = default;
};

// The installed printers (CUPS queues), the default one first; empty when
// there are none.
std::vector<std::string> printerNames();
// The settings a job gets when nobody chose: the default printer, or, with
// none installed, a PDF file not named yet. With PLATFORM_PRINT_TO set,
// always a PDF file of that name.
PrinterSettings defaultPrinterSettings();
// A PDF file in the home folder named after the document that does not
// exist yet, so printing never replaces a file.
std::string freshPdfPath(const std::string& documentName);
// The paper a printer takes by default (the locale's for PDF files).
int defaultPaperSize(const std::string& printerName);

// Sets a QPrinter up for the settings (printer or PDF file, paper,
// orientation, copies); false when the printer is not installed.
bool configurePrinter(QPrinter& printer, const PrinterSettings& settings);
// The settings a QPrinter stands for (after a print dialog changed it).
PrinterSettings settingsOfPrinter(const QPrinter& printer);

// A printer DC for the settings; null when the printer is not installed.
// The job starts with StartDoc; DeleteDC frees the DC.
HDC createPrinterDC(const PrinterSettings& settings);
// The settings a printer DC was made from; null for any other DC.
const PrinterSettings* printerSettingsOf(HDC dc);
// A DC that draws one page of a print preview on a screen DC's painter. It
// answers GetDeviceCaps as the printer DC's page would at 'dpi' dots per
// inch; its (0, 0) is the printable area's corner of a sheet whose paper
// corner lies at paperOrigin on the screen DC, and it clips to that area.
// DeleteDC frees it; it must go before the screen DC's painter ends.
HDC createPreviewPageDC(HDC screen, HDC printer, int dpi, POINT paperOrigin);
// How many pages the DC's job has ended.
int pagesPrinted(HDC dc);
// Handles the input and the messages waiting now, without blocking, so the
// progress box of a job can be answered between its pages.
void processWaitingInput();

}  // namespace win
