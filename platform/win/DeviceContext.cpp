// Device contexts: the table of DCs, their drawing state and the classic
// calls that read and change it (selection, colours, modes, origins, clip,
// saved states).
#include "win/DeviceContext.h"

#include "win/Bitmap.h"
#include "win/GdiObjects.h"
#include "win/HandleTable.h"
#include "win/Win32.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryFile>

#include <cmath>
#include <cstdio>

namespace win {
namespace {

// The table is built on the first call, so a DC can be made at any point of start-up. It takes
// ownership of each DC it is given, and DCs still in it at exit die with it.
HandleTable<DeviceContext, HDC>& contexts()
{
    static HandleTable<DeviceContext, HDC> table;
    return table;
}

// A new DC starts with real stock handles, so the first SelectObject of a font, brush or pen
// returns something the caller can select back.
DcState initialState()
{
    DcState s;
    s.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    s.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    s.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    return s;
}


// An empty region is tested first because it has no rectangles and would otherwise count as
// complex. Cutting the middle out of a square leaves several rectangles, hence COMPLEXREGION.
int regionKind(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Takes the corners in either order and leaves out the right and bottom edges. QRect built from
// two points includes both, hence the - 1: (10, 0, 4, 5) runs from (4, 0) to (9, 4), 6 wide and 5
// high. Equal edges give an empty rectangle.
QRect logicalRect(int left, int top, int right, int bottom)
{
    return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                 QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
}

// A logical rectangle of the DC in device coordinates.
QRect deviceRect(const DeviceContext& d, int left, int top, int right, int bottom)
{
    // The corners are mapped first and sorted afterwards, since a negative scale, as on the y axis
    // of the fixed modes, swaps top and bottom.
    QPoint a = d.toDevice(QPoint(left, top));
    QPoint b = d.toDevice(QPoint(right, bottom));
    return logicalRect(a.x(), a.y(), b.x(), b.y());
}

// Logical units per inch of the fixed mapping modes; 0 for the others.
int unitsPerInch(int mode)
{
    // SetMapMode takes the 0 to mean that the mode has no fixed scale, so a new fixed mode needs
    // its own case here.
    switch (mode) {
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
    default: return 0;
    }
}

}  // namespace

HDC addDeviceContext(std::unique_ptr<DeviceContext> dc)
{
    // The pointer is taken before the move empties dc. The DC must learn its handle because
    // selectBitmap marks bitmaps with it and compares against it.
    DeviceContext* raw = dc.get();
    HDC handle = contexts().add(std::move(dc));
    raw->setHandle(handle);
    return handle;
}

// A memory DC selects the stock bitmap while its handle is still null. That works because a stock
// bitmap never records which DC holds it.
DeviceContext::DeviceContext(Kind kind, QPainter* externalPainter, QPoint clientOrigin)
    : m_kind(kind), m_external(externalPainter), m_clientOrigin(clientOrigin), m_state(initialState())
{
    if (kind == Kind::Measuring) {
        openOwnPainter(&scratchPixel());
    } else if (kind == Kind::Memory) {
        selectBitmap(stockBitmap());
    }
}

// No painter is opened here, so painter() stays null and drawing fails until startJob; state and
// device caps already work.
DeviceContext::DeviceContext(std::unique_ptr<QPrinter> printer, PrinterSettings settings)
    : m_kind(Kind::Printer), m_clientOrigin(0, 0), m_state(initialState()), m_printer(std::move(printer)),
      m_printerSettings(std::move(settings))
{
}

DeviceContext::~DeviceContext()
{
    // A painter DC's painter may be gone when a leaked DC dies at exit, so
    // only destroyDC ends its direct use; own painters are safe to touch.
    if (m_kind != Kind::Painter)
        endDirect();
    // Deselecting clears the bitmap's selectedInto mark and ends the painter on its image. The
    // bitmap itself is not deleted.
    if (m_kind == Kind::Memory)
        selectBitmap(nullptr);
    // A job nobody ended leaves no half-written file behind.
    if (m_jobStarted)
        endJob(true);
    // Members are destroyed in reverse order of declaration, so m_printer and m_scratch would go
    // before m_own. Ending the painter here keeps it from outliving the device it draws on.
    closeOwnPainter();
}

// Drawing goes to the external painter as for any painter DC, while a nonzero dpi makes
// GetDeviceCaps answer for the page instead of the screen.
DeviceContext::DeviceContext(QPainter* externalPainter, QPoint clientOrigin, const QPageLayout& page, int dpi)
    : m_kind(Kind::Painter), m_external(externalPainter), m_clientOrigin(clientOrigin), m_state(initialState()),
      m_previewPage(page), m_previewDpi(dpi)
{
}

QPageLayout DeviceContext::pageLayout() const { return m_printer ? m_printer->pageLayout() : m_previewPage; }

int DeviceContext::pageDpi() const { return m_printer ? m_printer->resolution() : m_previewDpi; }

// Fails without a printer or while a job is running. On success the painter is open and stays so
// until endJob, across all pages.
bool DeviceContext::startJob()
{
    if (!m_printer || m_jobStarted)
        return false;
    // A PDF is written beside its target and takes its name only when the
    // job ends well, so a stopped job leaves the old file (or none) behind.
    m_pdfTarget.clear();
    m_pdfPartial.clear();
    if (m_printer->outputFormat() == QPrinter::PdfFormat) {
        const QString target = m_printer->outputFileName();
        const QFileInfo info(target);
        // The partial file lies in the target's own directory so that the final rename stays
        // within one file system. QTemporaryFile replaces the XXXXXX with a unique suffix.
        QTemporaryFile partial(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
        // The QTemporaryFile object dies at the end of this block, but the file it reserved must
        // remain for the printer to write to.
        partial.setAutoRemove(false);
        if (!partial.open())
            return false;
        // Both names are set only once the file exists; an empty m_pdfPartial tells finishPdf that
        // there is nothing to rename or remove.
        m_pdfTarget = target;
        m_pdfPartial = partial.fileName();
        m_printer->setOutputFileName(m_pdfPartial);
    }
    openOwnPainter(m_printer.get());
    // painter() also checks that the painter is active, so a printer that refused to begin shows
    // up here as null.
    m_jobStarted = painter() != nullptr;
    // Removes the reserved file and gives the printer its real output name back.
    if (!m_jobStarted)
        finishPdf(false);
    m_pagesEnded = 0;
    m_inPage = false;
    return m_jobStarted;
}

bool DeviceContext::startPage()
{
    if (!m_jobStarted || m_inPage)
        return false;
    // A painter still handed out for the previous page is restored first, so its clip and
    // transform do not carry over to the new sheet.
    endDirect();
    // Opening the painter already began the first sheet, so newPage is asked for from the second
    // on: a job of three pages calls it twice.
    if (m_pagesEnded > 0 && !m_printer->newPage())
        return false;
    m_inPage = true;
    return true;
}

// Ends the page in the books only. The next sheet is requested by the following startPage, so the
// last page is not followed by a blank one.
bool DeviceContext::endPage()
{
    if (!m_inPage)
        return false;
    endDirect();
    m_inPage = false;
    ++m_pagesEnded;
    return true;
}

bool DeviceContext::endJob(bool abort)
{
    if (!m_jobStarted)
        return false;
    endDirect();
    m_jobStarted = false;
    m_inPage = false;
    // The abort comes while the painter is still active, because ending the painter is what
    // completes the print run.
    if (abort)
        m_printer->abort();
    // The painter must end before finishPdf, since ending it writes out the rest of the PDF;
    // renaming earlier could put an incomplete file under the target's name.
    closeOwnPainter();
    // An aborted job reports success whatever became of its file. A completed one fails when its
    // PDF could not take its name.
    return finishPdf(!abort) || abort;
}

bool DeviceContext::finishPdf(bool keep)
{
    if (m_pdfPartial.isEmpty())
        return true;
    const QByteArray partial = QFile::encodeName(m_pdfPartial);
    const QByteArray target = QFile::encodeName(m_pdfTarget);
    // std::rename is used because QFile::rename refuses to replace an existing file, and the
    // target may be there from an earlier job.
    bool kept = keep && std::rename(partial.constData(), target.constData()) == 0;
    if (!kept)
        QFile::remove(m_pdfPartial);
    // startJob reads its target from the printer, so without this the next job would take the
    // partial name for the real one.
    m_printer->setOutputFileName(m_pdfTarget);
    m_pdfPartial.clear();
    return kept;
}

// Made on first use and then kept, because an open painter or a caller of targetImage may hold its
// address.
QImage& DeviceContext::scratchPixel()
{
    if (m_scratch.isNull()) {
        m_scratch = QImage(1, 1, QImage::Format_RGB32);
        m_scratch.fill(Qt::white);
    }
    return m_scratch;
}

void DeviceContext::openOwnPainter(QPaintDevice* device)
{
    // An image accepts one painter at a time, so the old one goes first; the same device can then
    // be opened again.
    closeOwnPainter();
    if (!device)
        return;
    // A bitmap without pixels leaves the DC with no painter, which drawing calls see as a null
    // painter().
    if (device->devType() == QInternal::Image && static_cast<QImage*>(device)->isNull())
        return;
    m_own = std::make_unique<QPainter>(device);
}

void DeviceContext::closeOwnPainter()
{
    if (m_own) {
        m_own->end();
        m_own.reset();
    }
}

QPainter* DeviceContext::painter()
{
    QPainter* p = m_external ? m_external : m_own.get();
    // An external painter that has already ended counts as none, so a painter DC kept after its
    // paint event draws nothing.
    return p && p->isActive() ? p : nullptr;
}

QImage* DeviceContext::targetImage()
{
    switch (m_kind) {
    case Kind::Memory:
        // The stock bitmap is shared by memory DCs, so its own image is never handed out for
        // drawing.
        if (GdiObject* o = gdiObject(m_bitmap, GdiKind::Bitmap); o && o->stock)
            return &scratchPixel();
        return mutableBitmapImage(m_bitmap);
    case Kind::Measuring: return &scratchPixel();
    case Kind::Printer: return nullptr;
    case Kind::Painter:
        if (m_external && m_external->isActive() && m_external->device()
            && m_external->device()->devType() == QInternal::Image)
            return static_cast<QImage*>(m_external->device());
        return nullptr;
    }
    return nullptr;
}

// Device (0, 0) lies at m_clientOrigin on the surface, so the surface begins at its negative: an
// origin of (20, 30) on a 200 by 100 image gives a rectangle at (-20, -30) of that size. Without
// image or painter the result is empty.
QRect DeviceContext::deviceBounds()
{
    if (QImage* image = targetImage())
        return QRect(-m_clientOrigin, image->size());
    if (QPainter* p = painter(); p && p->device())
        return QRect(-m_clientOrigin, QSize(p->device()->width(), p->device()->height()));
    return QRect();
}

// Null deselects. A bad handle, or a bitmap held by another live DC, returns null and leaves the
// selection as it was; a mark left by a DC that no longer exists does not block.
HBITMAP DeviceContext::selectBitmap(HBITMAP bitmap)
{
    GdiObject* incoming = bitmap ? gdiObject(bitmap, GdiKind::Bitmap) : nullptr;
    if (bitmap && !incoming)
        return nullptr;
    HDC self = m_handle;
    // A bitmap can be selected into one memory DC at a time.
    if (incoming && !incoming->stock && incoming->selectedInto && incoming->selectedInto != self
        && deviceContext(incoming->selectedInto))
        return nullptr;
    // The painter is restored and closed before the bitmap changes, while the image it draws on is
    // still the selected one.
    endDirect();
    closeOwnPainter();
    HBITMAP previous = m_bitmap;
    if (GdiObject* old = gdiObject(previous, GdiKind::Bitmap); old && old->selectedInto == self)
        old->selectedInto = nullptr;
    m_bitmap = bitmap;
    if (incoming) {
        if (!incoming->stock)
            incoming->selectedInto = self;
        // Every new memory DC holds the one stock bitmap; each draws on a
        // scratch pixel of its own so their painters never meet.
        openOwnPainter(incoming->stock ? &scratchPixel() : &incoming->image);
    }
    return previous;
}

int DeviceContext::bitsPerPixel() const
{
    if (m_kind == Kind::Memory)
        if (GdiObject* o = gdiObject(m_bitmap, GdiKind::Bitmap))
            return o->bitsPerPixel;
    return 32;
}

// The divisor cannot be zero: setExtent refuses zero extents and SetMapMode sets nonzero ones.
// MM_LOENGLISH at 96 dpi gives 96 / 100 = 0.96.
double DeviceContext::scaleX() const
{
    return m_state.mapMode == MM_TEXT ? 1.0 : double(m_state.viewportExt.cx) / m_state.windowExt.cx;
}

double DeviceContext::scaleY() const
{
    return m_state.mapMode == MM_TEXT ? 1.0 : double(m_state.viewportExt.cy) / m_state.windowExt.cy;
}

// MM_TEXT stays in whole numbers; other modes scale the distance from the window origin and round.
// In MM_LOENGLISH at 96 dpi with zero origins, (50, -100) becomes (48, 96), the negative y scale
// turning upward units into downward pixels.
QPoint DeviceContext::toDevice(QPoint logical) const
{
    const DcState& s = m_state;
    if (s.mapMode == MM_TEXT)
        return logical - QPoint(s.windowOrg.x, s.windowOrg.y) + QPoint(s.viewportOrg.x, s.viewportOrg.y);
    return QPoint(int(std::lround((logical.x() - s.windowOrg.x) * scaleX())) + s.viewportOrg.x,
                  int(std::lround((logical.y() - s.windowOrg.y) * scaleY())) + s.viewportOrg.y);
}

// The inverse of toDevice, except for what rounding lost: in MM_HIMETRIC at 96 dpi, logical 10 is
// 0.38 pixels, becomes device 0 and comes back as 0.
QPoint DeviceContext::toLogical(QPoint device) const
{
    const DcState& s = m_state;
    if (s.mapMode == MM_TEXT)
        return device - QPoint(s.viewportOrg.x, s.viewportOrg.y) + QPoint(s.windowOrg.x, s.windowOrg.y);
    return QPoint(int(std::lround((device.x() - s.viewportOrg.x) / scaleX())) + s.windowOrg.x,
                  int(std::lround((device.y() - s.viewportOrg.y) / scaleY())) + s.windowOrg.y);
}

QPainter* DeviceContext::beginDirect()
{
    // Undoing an earlier call first keeps at most one save() open on the painter, however often
    // this is called.
    endDirect();
    QPainter* p = painter();
    if (!p)
        return nullptr;
    p->save();
    p->translate(m_clientOrigin);
    // The clip is set after the client origin but before the mapping, because it is kept in device
    // coordinates. A painter that already has a clip, such as that of a paint event, keeps it as
    // the outer limit.
    if (m_state.clipped)
        p->setClipRegion(m_state.clip, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    if (m_state.mapMode == MM_TEXT) {
        p->translate(toDevice(QPoint(0, 0)));
    } else {
        // A point passes through these steps from last to first: window origin off, scale,
        // viewport origin on. That is toDevice's formula without its rounding.
        p->translate(m_state.viewportOrg.x, m_state.viewportOrg.y);
        p->scale(scaleX(), scaleY());
        p->translate(-m_state.windowOrg.x, -m_state.windowOrg.y);
    }
    m_direct = true;
    return p;
}

// May be called at any time; without an open beginDirect it does nothing. If the painter has ended
// meanwhile, there is nothing left to restore and just the flag is cleared.
void DeviceContext::endDirect()
{
    if (!m_direct)
        return;
    m_direct = false;
    if (QPainter* p = painter())
        p->restore();
}

// Test the object before use, as the painter may be null. While it lives, avoid calls on the same
// DC that run endDirect, such as SetTextColor: they undo the clip and transform in mid-drawing.
DcPainter::DcPainter(DeviceContext& dc) : m_dc(dc), m_painter(dc.beginDirect()) {}

DcPainter::~DcPainter() { m_dc.endDirect(); }

DeviceContext* deviceContext(HDC dc) { return contexts().get(dc); }

HDC createPainterDC(QPainter* painter, QPoint clientOrigin)
{
    return addDeviceContext(std::make_unique<DeviceContext>(DeviceContext::Kind::Painter, painter, clientOrigin));
}

HDC createMeasuringDC()
{
    return addDeviceContext(std::make_unique<DeviceContext>(DeviceContext::Kind::Measuring, nullptr, QPoint()));
}

void destroyDC(HDC dc)
{
    // The destructor skips this step for painter DCs, so it has to happen here, while the caller's
    // painter is still alive, to give it back in its former state.
    if (DeviceContext* d = deviceContext(dc))
        d->endDirect();
    contexts().remove(dc);
}

// The save stays open on return. Calls that run endDirect close it, and that includes getters
// built on withState, such as GetTextColor; GetViewportOrgEx and its like leave it open.
QPainter* painterOf(HDC dc)
{
    DeviceContext* d = deviceContext(dc);
    return d ? d->beginDirect() : nullptr;
}

bool drawImageOn(HDC dc, QPoint at, const QImage& image, const QRect& source, int compositionMode)
{
    DeviceContext* d = deviceContext(dc);
    if (!d)
        return false;
    DcPainter p(*d);
    if (!p)
        return false;
    // The number is a QPainter::CompositionMode value. The mode lasts for this call only, since
    // DcPainter restores the painter.
    p->setCompositionMode(QPainter::CompositionMode(compositionMode));
    p->drawImage(at, image, source);
    return true;
}

}  // namespace win

using win::DcState;
using win::DeviceContext;

namespace {

// Runs fn on the DC's state; fails for a bad DC.
template <typename Fn>
auto withState(HDC dc, Fn fn, decltype(fn(std::declval<DcState&>())) failure)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d) {
        SetLastError(ERROR_INVALID_HANDLE);
        return failure;
    }
    // A painter handed out earlier was set up from the old state, so it is restored before fn can
    // change anything.
    d->endDirect();
    return fn(d->state());
}

// The cast is unchecked, so the caller must have matched the object's kind to the slot, as the
// switch in SelectObject does.
template <typename Handle>
HGDIOBJ swapHandle(Handle& slot, HGDIOBJ object)
{
    HGDIOBJ previous = slot;
    slot = static_cast<Handle>(object);
    return previous;
}

}  // namespace

// The reference DC is ignored. Until a bitmap is selected, drawing lands on the DC's own scratch
// pixel.
HDC CreateCompatibleDC(HDC)
{
    return win::addDeviceContext(std::make_unique<DeviceContext>(DeviceContext::Kind::Memory, nullptr, QPoint()));
}

BOOL DeleteDC(HDC dc)
{
    if (!win::deviceContext(dc))
        return FALSE;
    win::destroyDC(dc);
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    DeviceContext* d = win::deviceContext(dc);
    win::GdiObject* o = win::gdiObject(object);
    if (!d || !o)
        return nullptr;
    d->endDirect();
    DcState& s = d->state();
    switch (o->kind) {
    case win::GdiKind::Font: return swapHandle(s.font, object);
    case win::GdiKind::Brush: return swapHandle(s.brush, object);
    case win::GdiKind::Pen: return swapHandle(s.pen, object);
    case win::GdiKind::Bitmap:
        // Other DCs have no bitmap to replace; they draw on a painter, a page or the scratch
        // pixel.
        if (d->kind() != DeviceContext::Kind::Memory)
            return nullptr;
        return d->selectBitmap(static_cast<HBITMAP>(object));
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d)
        return nullptr;
    switch (type) {
    case OBJ_FONT: return d->state().font;
    case OBJ_BRUSH: return d->state().brush;
    case OBJ_PEN: return d->state().pen;
    case OBJ_BITMAP: return d->bitmap();
    default: return nullptr;
    }
}

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    // The mask keeps the three colour bytes, so a stored colour can never equal CLR_INVALID and be
    // mistaken for a failure.
    return withState(dc, [&](DcState& s) { return std::exchange(s.textColor, color & 0xFFFFFF); }, CLR_INVALID);
}

COLORREF GetTextColor(HDC dc)
{
    return withState(dc, [](DcState& s) { return s.textColor; }, CLR_INVALID);
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    return withState(dc, [&](DcState& s) { return std::exchange(s.bkColor, color & 0xFFFFFF); }, CLR_INVALID);
}

COLORREF GetBkColor(HDC dc)
{
    return withState(dc, [](DcState& s) { return s.bkColor; }, CLR_INVALID);
}

int SetBkMode(HDC dc, int mode)
{
    // Other modes are refused before the state is touched; both valid values are nonzero, so 0
    // clearly means failure.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return withState(dc, [&](DcState& s) { return std::exchange(s.bkMode, mode); }, 0);
}

int GetBkMode(HDC dc)
{
    return withState(dc, [](DcState& s) { return s.bkMode; }, 0);
}

UINT SetTextAlign(HDC dc, UINT align)
{
    return withState(dc, [&](DcState& s) { return std::exchange(s.textAlign, align); }, UINT(0xFFFFFFFF));
}

UINT GetTextAlign(HDC dc)
{
    return withState(dc, [](DcState& s) { return s.textAlign; }, UINT(0xFFFFFFFF));
}

int GetDeviceCaps(HDC dc, int index)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d)
        return 0;
    // A nonzero page resolution marks a printer or preview DC, which answers for its page; the
    // rest answer for the primary screen.
    if (const int dpi = d->pageDpi())
        return win::printerDeviceCaps(d->pageLayout(), dpi, index);
    QScreen* screen = QGuiApplication::primaryScreen();
    QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return win::logicalDpi();
    case BITSPIXEL: return d->bitsPerPixel();
    case PLANES: return 1;
    case HORZRES: return screenSize.width();
    case VERTRES: return screenSize.height();
    // Pixels times 25.4 over dpi, with both sides multiplied by ten to stay in whole numbers: 1920
    // pixels at 96 dpi are 1920 * 254 / 960 = 508 mm.
    case HORZSIZE: return MulDiv(screenSize.width(), 254, win::logicalDpi() * 10);
    case VERTSIZE: return MulDiv(screenSize.height(), 254, win::logicalDpi() * 10);
    // A depth of 8 gives 256 colours; deeper surfaces report -1.
    case NUMCOLORS: return d->bitsPerPixel() <= 8 ? (1 << d->bitsPerPixel()) : -1;
    case SIZEPALETTE: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    default: return 0;
    }
}

int SaveDC(HDC dc)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d)
        return 0;
    // The selected bitmap is not part of DcState, so a later RestoreDC leaves it selected. The
    // returned level counts from 1.
    d->savedStates().push_back(d->state());
    return int(d->savedStates().size());
}

BOOL RestoreDC(HDC dc, int savedDC)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d)
        return FALSE;
    auto& saved = d->savedStates();
    // Negative values count back from the newest state: with three saved, -1 is level 3 and -3 is
    // level 1, while -4 gives 0 and is refused.
    int level = savedDC < 0 ? int(saved.size()) + 1 + savedDC : savedDC;
    if (level < 1 || level > int(saved.size()))
        return FALSE;
    d->endDirect();
    d->state() = saved[std::size_t(level - 1)];
    // Drops the restored level and those saved after it, so a level can be restored once.
    saved.resize(std::size_t(level - 1));
    return TRUE;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d)
        return RGN_ERROR;
    d->endDirect();
    DcState& s = d->state();
    QRect r = win::deviceRect(*d, left, top, right, bottom);
    // The clip is stored in device coordinates, so later changes of origin or mapping mode do not
    // move it. The first clip is also cut to the surface.
    s.clip = s.clipped ? s.clip.intersected(r) : QRegion(r).intersected(d->deviceBounds());
    s.clipped = true;
    return win::regionKind(s.clip);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d)
        return RGN_ERROR;
    d->endDirect();
    DcState& s = d->state();
    QRect r = win::deviceRect(*d, left, top, right, bottom);
    // Without a clip the whole surface is the starting point, so that there is something to
    // subtract from.
    QRegion base = s.clipped ? s.clip : QRegion(d->deviceBounds());
    s.clip = base.subtracted(r);
    s.clipped = true;
    return win::regionKind(s.clip);
}

int GetClipBox(HDC dc, LPRECT rect)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d || !rect)
        return RGN_ERROR;
    const DcState& s = d->state();
    QRegion region = s.clipped ? s.clip : QRegion(d->deviceBounds());
    QRect box = region.boundingRect();
    QPoint a = d->toLogical(box.topLeft());
    // Qt's bottomRight is the last point inside, whereas a RECT ends one past it: a box covering 0
    // to 99 reports 100. Mapping can swap the corners, so they are sorted afterwards.
    QPoint b = d->toLogical(box.bottomRight() + QPoint(1, 1));
    *rect = RECT{std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y())};
    return win::regionKind(region);
}

namespace {

BOOL setOrigin(HDC dc, POINT DcState::*member, int x, int y, bool relative, LPPOINT previous)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d)
        return FALSE;
    d->endDirect();
    POINT& origin = d->state().*member;
    // The old value is copied out before it is overwritten; callers may pass null when they do not
    // need it.
    if (previous)
        *previous = origin;
    origin = relative ? POINT{origin.x + x, origin.y + y} : POINT{x, y};
    return TRUE;
}

// Reads one of the state's points or sizes.
template <class Value>
BOOL getState(HDC dc, Value DcState::*member, Value* out)
{
    // Reading does not call endDirect, so a painter obtained from painterOf stays usable.
    DeviceContext* d = win::deviceContext(dc);
    if (!d || !out)
        return FALSE;
    *out = d->state().*member;
    return TRUE;
}

}  // namespace

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous)
{
    return setOrigin(dc, &DcState::viewportOrg, x, y, false, previous);
}

BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous)
{
    return setOrigin(dc, &DcState::viewportOrg, dx, dy, true, previous);
}

BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) { return getState(dc, &DcState::viewportOrg, origin); }

BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous)
{
    return setOrigin(dc, &DcState::windowOrg, x, y, false, previous);
}

BOOL GetWindowOrgEx(HDC dc, LPPOINT origin) { return getState(dc, &DcState::windowOrg, origin); }

// The current position is a logical point and not an origin, but it is stored and reported in the
// same way.
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous)
{
    return setOrigin(dc, &DcState::position, x, y, false, previous);
}

BOOL GetCurrentPositionEx(HDC dc, LPPOINT position) { return getState(dc, &DcState::position, position); }

BOOL LPtoDP(HDC dc, LPPOINT points, int count)
{
    DeviceContext* d = win::deviceContext(dc);
    // A null array is accepted when there is nothing to convert; a zero or negative count then
    // succeeds without doing anything.
    if (!d || (!points && count > 0))
        return FALSE;
    for (int i = 0; i < count; ++i) {
        QPoint p = d->toDevice(QPoint(points[i].x, points[i].y));
        points[i] = POINT{p.x(), p.y()};
    }
    return TRUE;
}

BOOL DPtoLP(HDC dc, LPPOINT points, int count)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d || (!points && count > 0))
        return FALSE;
    for (int i = 0; i < count; ++i) {
        QPoint p = d->toLogical(QPoint(points[i].x, points[i].y));
        points[i] = POINT{p.x(), p.y()};
    }
    return TRUE;
}

namespace {

// The device's resolution, for the fixed mapping modes.
SIZE pixelsPerInch(HDC dc) { return SIZE{GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY)}; }

BOOL setExtent(HDC dc, SIZE DcState::*member, int cx, int cy, LPSIZE previous)
{
    DeviceContext* d = win::deviceContext(dc);
    // Zero extents are refused because the scales divide by the window extent.
    if (!d || cx == 0 || cy == 0)
        return FALSE;
    DcState& s = d->state();
    if (previous)
        *previous = s.*member;
    // In MM_TEXT and the fixed modes the call succeeds and reports the old extent, but the new one
    // is dropped.
    if (s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC)
        return TRUE;
    d->endDirect();
    s.*member = SIZE{cx, cy};
    if (s.mapMode == MM_ISOTROPIC) {
        // Both axes get the smaller of the two scales; the viewport gives way.
        const double sx = double(s.viewportExt.cx) / s.windowExt.cx;
        const double sy = double(s.viewportExt.cy) / s.windowExt.cy;
        // With a window of 100 by 100 and a viewport of 200 by 300 the scales are 2 and 3, so the
        // viewport becomes 200 by 200. The sign is kept, so a flipped axis stays flipped. The fit
        // runs on each call, so order counts: starting from extents of 1, a viewport of 200 by 100
        // set before the window shrinks to 100 by 100 at once.
        if (std::abs(sx) > std::abs(sy))
            s.viewportExt.cx = LONG(std::lround(s.windowExt.cx * std::abs(sy) * (sx < 0 ? -1 : 1)));
        else if (std::abs(sy) > std::abs(sx))
            s.viewportExt.cy = LONG(std::lround(s.windowExt.cy * std::abs(sx) * (sy < 0 ? -1 : 1)));
    }
    return TRUE;
}

}  // namespace

int SetMapMode(HDC dc, int mode)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    d->endDirect();
    DcState& s = d->state();
    const int previous = s.mapMode;
    s.mapMode = mode;
    if (const int units = win::unitsPerInch(mode)) {
        const SIZE dpi = pixelsPerInch(dc);
        // One inch of logical units is set against one inch of pixels, so in MM_TWIPS at 96 dpi
        // 1440 units cover 96 pixels. The negative height makes y grow upwards.
        s.windowExt = SIZE{units, units};
        s.viewportExt = SIZE{dpi.cx, -dpi.cy};
    } else if (mode == MM_TEXT || previous == MM_TEXT) {
        // The free modes start from one unit per pixel; switching between
        // them keeps the extents.
        s.windowExt = SIZE{1, 1};
        s.viewportExt = SIZE{1, 1};
    }
    return previous;
}

int GetMapMode(HDC dc)
{
    DeviceContext* d = win::deviceContext(dc);
    return d ? d->state().mapMode : 0;
}

BOOL SetWindowExtEx(HDC dc, int cx, int cy, LPSIZE previous)
{
    return setExtent(dc, &DcState::windowExt, cx, cy, previous);
}

BOOL GetWindowExtEx(HDC dc, LPSIZE extent) { return getState(dc, &DcState::windowExt, extent); }

BOOL SetViewportExtEx(HDC dc, int cx, int cy, LPSIZE previous)
{
    return setExtent(dc, &DcState::viewportExt, cx, cy, previous);
}

BOOL GetViewportExtEx(HDC dc, LPSIZE extent) { return getState(dc, &DcState::viewportExt, extent); }
