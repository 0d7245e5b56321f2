// Printers on Qt Print Support: the installed CUPS queues, PDF files, the
// printer DCs over QPrinter, their device caps and the job calls.
#include "win/Printer.h"

#include "win/DeviceContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <cstdlib>

namespace win {
namespace {

// PDF files have no resolution of their own; this is a printer's.
constexpr int kPdfResolution = 600;

// The environment is read once, on the first call, and the pointer is kept, so setting the
// variable later has no effect. A variable that is set but empty counts as not set.
const char* printToOverride()
{
    static const char* path = std::getenv("PLATFORM_PRINT_TO");
    return path && *path ? path : nullptr;
}

QString qt(const std::string& s) { return QString::fromUtf8(s.c_str()); }

// Takes a DMPAPER number. One that Qt has no page size for becomes A4, so the caller gets a usable
// size whatever the settings hold.
QPageSize pageSizeOf(int paperSize)
{
    QPageSize size(QPageSize::id(paperSize));
    return size.isValid() ? size : QPageSize(QPageSize::A4);
}

}  // namespace

// Tries the plain name first, then counts up from 2 until a name is free: with Report.pdf and
// Report (2).pdf present, the answer is Report (3).pdf. The file is not created here.
std::string freshPdfPath(const std::string& documentName)
{
    QString base = documentName.empty() ? QStringLiteral("Untitled") : qt(documentName);
    // A slash in a document name would otherwise be taken as a folder separator, so "a/b" becomes
    // "a_b".
    base.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QDir home = QDir::home();
    QString candidate = home.filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = home.filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    return candidate.toUtf8().toStdString();
}


std::vector<std::string> printerNames()
{
    std::vector<std::string> names;
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    if (!defaultName.isEmpty())
        names.push_back(defaultName.toUtf8().toStdString());
    // The default printer already stands at the front, so it is skipped here to keep it from
    // appearing twice.
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        if (name != defaultName)
            names.push_back(name.toUtf8().toStdString());
    return names;
}

int defaultPaperSize(const std::string& printerName)
{
    if (!printerName.empty()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(qt(printerName));
        // A page size without a Windows number has the id 0 and can't be expressed as a DMPAPER
        // value, so it falls through to the locale's paper.
        if (!info.isNull() && info.defaultPageSize().isValid() && info.defaultPageSize().windowsId() > 0)
            return info.defaultPageSize().windowsId();
    }
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? DMPAPER_LETTER : DMPAPER_A4;
}

PrinterSettings defaultPrinterSettings()
{
    PrinterSettings settings;
    // The override leaves printerName empty, which is what makes toPdf() true. With no override
    // and no printers both names stay empty, and configurePrinter refuses such settings until
    // outputFile is filled in.
    if (const char* path = printToOverride())
        settings.outputFile = path;
    else if (std::vector<std::string> names = printerNames(); !names.empty())
        settings.printerName = names.front();
    // Must come after the printer is chosen, because the paper is looked up by its name.
    settings.paperSize = defaultPaperSize(settings.printerName);
    return settings;
}

// Also returns false for a PDF job that has no file name. After a false the QPrinter may already
// be partly changed, so it should be dropped, as createPrinterDC does.
bool configurePrinter(QPrinter& printer, const PrinterSettings& settings)
{
    if (settings.toPdf()) {
        if (settings.outputFile.empty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(qt(settings.outputFile));
        printer.setResolution(kPdfResolution);
    } else {
        if (QPrinterInfo::printerInfo(qt(settings.printerName)).isNull())
            return false;
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(qt(settings.printerName));
        if (!printer.isValid())
            return false;
    }
    printer.setPageSize(pageSizeOf(settings.paperSize));
    printer.setPageOrientation(settings.orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
    // A count of zero or less prints one copy.
    printer.setCopyCount(std::max(1, settings.copies));
    return true;
}

PrinterSettings settingsOfPrinter(const QPrinter& printer)
{
    PrinterSettings settings;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        settings.outputFile = printer.outputFileName().toUtf8().toStdString();
    else
        settings.printerName = printer.printerName().toUtf8().toStdString();
    // A custom size has no Windows number and is reported as A4, so it does not survive the trip
    // back through configurePrinter.
    const int paper = printer.pageLayout().pageSize().windowsId();
    settings.paperSize = paper > 0 ? paper : DMPAPER_A4;
    settings.orientation =
        printer.pageLayout().orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    settings.copies = printer.copyCount();
    return settings;
}

HDC createPrinterDC(const PrinterSettings& settings)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!configurePrinter(*printer, settings))
        return nullptr;
    return addDeviceContext(std::make_unique<DeviceContext>(std::move(printer), settings));
}

// Hands out an address, not a copy. An output file given to StartDoc is set on the QPrinter only
// and does not show up in these settings.
const PrinterSettings* printerSettingsOf(HDC dc)
{
    DeviceContext* d = deviceContext(dc);
    return d && d->printer() ? &d->printerSettings() : nullptr;
}

int pagesPrinted(HDC dc)
{
    DeviceContext* d = deviceContext(dc);
    return d && d->printer() ? d->pagesEnded() : 0;
}

HDC createPreviewPageDC(HDC screen, HDC printer, int dpi, POINT paperOrigin)
{
    DeviceContext* target = deviceContext(screen);
    DeviceContext* source = deviceContext(printer);
    if (!target || !source || !source->printer() || dpi <= 0)
        return nullptr;
    // Has to happen before the painter is asked for, since the preview page draws through that
    // same painter.
    target->endDirect();
    QPainter* painter = target->painter();
    if (!painter)
        return nullptr;
    const QPageLayout page = source->pageLayout();
    const QRect printable = page.paintRectPixels(dpi);
    // Adds up three offsets: with an image origin of (0, 0), paper at (10, 20) and a printable
    // area starting at (15, 15), the page's (0, 0) lands on (25, 35). The clip below therefore
    // starts at zero.
    const QPoint origin = target->imageOrigin() + QPoint(paperOrigin.x, paperOrigin.y) + printable.topLeft();
    auto dc = std::make_unique<DeviceContext>(painter, origin, page, dpi);
    // Nothing drawn on the page leaves its printable area.
    dc->state().clip = QRegion(0, 0, printable.width(), printable.height());
    dc->state().clipped = true;
    return addDeviceContext(std::move(dc));
}

// Handlers run inside this call, so program state may have changed by the time it returns.
void processWaitingInput() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

// The resolution and size answers describe the printable area, the PHYSICAL ones the whole sheet
// and the area's offset on it. dpi must be above zero, as the millimetre sizes divide by it.
int printerDeviceCaps(const QPageLayout& layout, int dpi, int index)
{
    const QRect paper = layout.fullRectPixels(dpi);
    const QRect printable = layout.paintRectPixels(dpi);
    switch (index) {
    case HORZRES: return printable.width();
    case VERTRES: return printable.height();
    // Pixels to millimetres: 4800 pixels at 600 dpi are 203.2 mm, answered as 203.
    case HORZSIZE: return int(std::lround(printable.width() * 25.4 / dpi));
    case VERTSIZE: return int(std::lround(printable.height() * 25.4 / dpi));
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    case PHYSICALWIDTH: return paper.width();
    case PHYSICALHEIGHT: return paper.height();
    case PHYSICALOFFSETX: return printable.left();
    case PHYSICALOFFSETY: return printable.top();
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case SIZEPALETTE: return 0;
    case TECHNOLOGY: return DT_RASPRINTER;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case ASPECTX:
    case ASPECTY: return 100;
    // The diagonal of a 100 by 100 square, 141.4, cut to a whole number.
    case ASPECTXY: return 141;
    default: return 0;
    }
}

}  // namespace win

namespace {

// The gate for the job calls below: any DC without a printer gives null, which they turn into
// SP_ERROR.
win::DeviceContext* printerDC(HDC dc)
{
    win::DeviceContext* d = win::deviceContext(dc);
    return d && d->printer() ? d : nullptr;
}

}  // namespace

// Name and output file are set before startJob, because a QPrinter's output can't be switched once
// painting on it has begun. A DC whose job has already started is refused. Success is a plain 1,
// not a job number.
int StartDoc(HDC dc, const DOCINFO* info)
{
    win::DeviceContext* d = printerDC(dc);
    if (!d || d->jobStarted())
        return SP_ERROR;
    if (info && info->lpszDocName)
        d->printer()->setDocName(QString::fromUtf8(info->lpszDocName));
    // Printing to a file makes a PDF of that name, whatever the printer.
    if (info && info->lpszOutput && *info->lpszOutput) {
        d->printer()->setOutputFormat(QPrinter::PdfFormat);
        d->printer()->setOutputFileName(QString::fromUtf8(info->lpszOutput));
    }
    return d->startJob() ? 1 : SP_ERROR;
}

int StartPage(HDC dc)
{
    win::DeviceContext* d = printerDC(dc);
    return d && d->startPage() ? 1 : SP_ERROR;
}

int EndPage(HDC dc)
{
    win::DeviceContext* d = printerDC(dc);
    return d && d->endPage() ? 1 : SP_ERROR;
}

int EndDoc(HDC dc)
{
    win::DeviceContext* d = printerDC(dc);
    return d && d->endJob(false) ? 1 : SP_ERROR;
}

// Differs from EndDoc only in the flag passed to endJob, which marks the job as aborted.
int AbortDoc(HDC dc)
{
    win::DeviceContext* d = printerDC(dc);
    return d && d->endJob(true) ? 1 : SP_ERROR;
}
