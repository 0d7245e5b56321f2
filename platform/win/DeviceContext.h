// The device context: drawing state (selected font, brush, pen and bitmap,
// text and background colours and mode, origins, clip) over a QPainter.
// A painter DC draws through the painter of a paint event; a memory DC
// draws into the QImage of the bitmap selected into it; a measuring DC
// draws into a scratch image and serves text measuring; a printer DC draws
// on the pages of a QPrinter. Platform code only.
#pragma once

#include "win/Printer.h"
#include "win/WinGdi.h"

#include <QImage>
#include <QPageLayout>
#include <QPoint>
#include <QRegion>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class QPrinter;

namespace win {

// What SaveDC keeps and RestoreDC brings back.
struct DcState {
    HFONT font = nullptr;          // null: the desktop UI font
    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
    COLORREF textColor = 0;        // black
    COLORREF bkColor = 0xFFFFFF;   // white
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int mapMode = MM_TEXT;
    POINT viewportOrg{0, 0};
    POINT windowOrg{0, 0};
    SIZE viewportExt{1, 1};
    SIZE windowExt{1, 1};
    POINT position{0, 0};          // MoveToEx / LineTo
    bool clipped = false;          // false: no clip beyond the target's own
    QRegion clip;                  // in device coordinates when clipped
};

class DeviceContext {
public:
    enum class Kind { Painter, Memory, Measuring, Printer };

    DeviceContext(Kind kind, QPainter* externalPainter, QPoint clientOrigin);
    // A printer DC over its own printer.
    DeviceContext(std::unique_ptr<QPrinter> printer, PrinterSettings settings);
    // A preview page: a painter DC that answers the device caps of a
    // printer's page at 'dpi' dots per inch.
    DeviceContext(QPainter* externalPainter, QPoint clientOrigin, const QPageLayout& page, int dpi);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    Kind kind() const { return m_kind; }
    // A DC of GetDC outside painting: the window whose pixels GetPixel
    // reads, and where the DC's (0, 0) lies on the window's host widget.
    void setSourceWindow(HWND hwnd, QPoint origin)
    {
        m_source = hwnd;
        m_sourceOrigin = origin;
    }
    HWND sourceWindow() const { return m_source; }
    QPoint sourceOrigin() const { return m_sourceOrigin; }
    HDC handle() const { return m_handle; }
    void setHandle(HDC handle) { m_handle = handle; }
    DcState& state() { return m_state; }
    const DcState& state() const { return m_state; }
    std::vector<DcState>& savedStates() { return m_saved; }

    // The painter every drawing call goes through; null when the DC has no
    // target (a painter DC whose painter is not active).
    QPainter* painter();
    // The image drawn into, when there is one: the selected bitmap, the
    // scratch image, or the painter's device when that is an image.
    QImage* targetImage();
    // Where device point (0, 0) lies on the target image.
    QPoint imageOrigin() const { return m_clientOrigin; }
    // Bounds of the drawing surface in device coordinates.
    QRect deviceBounds();

    // Memory DCs: selects a bitmap and returns the one selected before.
    HBITMAP selectBitmap(HBITMAP bitmap);
    HBITMAP bitmap() const { return m_bitmap; }
    int bitsPerPixel() const;

    QPoint toDevice(QPoint logical) const;
    QPoint toLogical(QPoint device) const;
    // The logical-to-device scale of the mapping mode (1 in MM_TEXT).
    double scaleX() const;
    double scaleY() const;

    // Printer DCs: the printer, the settings it was made from, and the job.
    QPrinter* printer() const { return m_printer.get(); }
    // The page whose device caps the DC answers, and at what resolution:
    // the printer's, or a preview page's; dpi 0 for screen and memory DCs.
    QPageLayout pageLayout() const;
    int pageDpi() const;
    const PrinterSettings& printerSettings() const { return m_printerSettings; }
    bool startJob();        // opens the painter: the first page begins
    bool startPage();       // a later page asks the printer for a new sheet
    bool endPage();
    bool endJob(bool abort);
    bool jobStarted() const { return m_jobStarted; }
    int pagesEnded() const { return m_pagesEnded; }

    // Prepares the painter for one drawing call: the DC's origin as a
    // translation, its clip intersected. endDirect undoes what beginDirect
    // did; DcPainter pairs them.
    QPainter* beginDirect();
    void endDirect();

private:
    QImage& scratchPixel();
    void openOwnPainter(QPaintDevice* device);
    void closeOwnPainter();
    // Gives a PDF job's file its name (keep) or removes it; false when the
    // file could not take its name.
    bool finishPdf(bool keep);

    Kind m_kind;
    HDC m_handle = nullptr;                  // this DC's own handle
    HWND m_source = nullptr;                 // GetDC's window outside painting
    QPoint m_sourceOrigin;
    QPainter* m_external = nullptr;          // the paint event's painter
    std::unique_ptr<QPainter> m_own;         // memory and measuring DCs
    QImage m_scratch;                        // measuring DCs, and memory DCs holding the stock bitmap
    QPoint m_clientOrigin;                   // device (0, 0) on the painter
    HBITMAP m_bitmap = nullptr;              // memory DCs
    bool m_direct = false;                   // painterOf handed the painter out
    DcState m_state;
    std::vector<DcState> m_saved;
    std::unique_ptr<QPrinter> m_printer;     // printer DCs
    QPageLayout m_previewPage;               // preview pages ...
    int m_previewDpi = 0;                    // ... drawn at this resolution
    PrinterSettings m_printerSettings;       // what the printer was made from
    bool m_jobStarted = false;               // between StartDoc and EndDoc
    bool m_inPage = false;                   // between StartPage and EndPage
    int m_pagesEnded = 0;
    QString m_pdfTarget;                     // the PDF file a job writes ...
    QString m_pdfPartial;                    // ... through this one until it ends
};

// Scope of one drawing call on a DC: the painter in logical coordinates
// with the clip applied, restored at the end.
class DcPainter {
public:
    explicit DcPainter(DeviceContext& dc);
    ~DcPainter();
    DcPainter(const DcPainter&) = delete;
    DcPainter& operator=(const DcPainter&) = delete;

    explicit operator bool() const { return m_painter != nullptr; }
    QPainter* operator->() const { return m_painter; }
    QPainter& operator*() const { return *m_painter; }

private:
    DeviceContext& m_dc;
    QPainter* m_painter;
};

DeviceContext* deviceContext(HDC dc);
// GetDeviceCaps of a printer DC: the printable area in device pixels, the
// paper, its offsets and the printer's resolution (Printer.cpp).
int printerDeviceCaps(const QPageLayout& page, int dpi, int index);
// Enters a DC into the table and returns its handle.
HDC addDeviceContext(std::unique_ptr<DeviceContext> dc);

// A DC over a paint event's painter; (0, 0) of the DC is clientOrigin on
// the painter. The painter must outlive the DC.
HDC createPainterDC(QPainter* painter, QPoint clientOrigin);
// A DC over a small scratch image, for measuring and for GetDC outside
// painting: drawing on it goes nowhere.
HDC createMeasuringDC();
void destroyDC(HDC dc);
// The DC's painter, set up in the DC's logical coordinates with its clip,
// for drawing with Qt directly until the next GDI call on the DC; null for
// a bad DC.
QPainter* painterOf(HDC dc);

// Draws part of an image at a logical point of the DC with a composition
// mode; the shared step of blits, icons and image lists.
bool drawImageOn(HDC dc, QPoint at, const QImage& image, const QRect& source, int compositionMode);

}  // namespace win
