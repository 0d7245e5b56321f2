/*
 * Implements the rebar window class: one procedure turns window messages and RB_* requests into
 * calls on the Rebar object attached to the window. m->bands holds what callers asked for, and
 * relayout() turns it into m->layout, the placements that hit tests and rectangle queries read. A
 * change that can move bands therefore ends in relayout(), which also places the children and fits
 * the window to the rows. Notifications are sent synchronously, and their handlers may change the
 * bands or destroy the window, which is what the repeated alive() and validIndex() tests are for.
 */
#include "controls/Rebar.h"
#include "controls/ControlClass.h"

#include "controls/BarAlignment.h"
#include "controls/RebarLayout.h"
#include "controls/RebarState.h"
#include "win/Accessible.h"
#include "win/GdiObjects.h"
#include "win/Win32.h"
#include "win/WinGdi.h"
#include "win/WindowDump.h"
#include "win/WindowHost.h"

#include <QApplication>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace win {
namespace {

constexpr int kDividerHeight = 2;       // CCS_TOP's etched line above the bands
constexpr int kMaximizedWidth = 32767;  // a requested width that takes all the room a row has
constexpr int kMaxLayoutPasses = 4;     // a layout that resizes the rebar lays out again, a few times at most
constexpr int kNoHeightLimit = 0x7fffffff;  // cyMaxChild of a band that sets none

void dumpRebar(HWND hwnd, QJsonObject& out)
{
    if (Rebar* rebar = Rebar::fromHandle(hwnd))
        rebar->dump(out);
}

// Whether a caller's structure is large enough to hold the field that ends
// at offset end (older, shorter layouts leave out the later fields).
bool covers(const REBARBANDINFO& info, std::size_t end) { return info.cbSize >= end; }

// RBBIM_CHILDSIZE names both early fields, which the smallest accepted structure has, and three
// later ones. Testing for the end of cyIntegral, the last of them, covers cyChild and cyMaxChild
// as well.
constexpr std::size_t endOfChildSize = offsetof(REBARBANDINFO, cyIntegral) + sizeof(UINT);
constexpr std::size_t endOfIdealSize = offsetof(REBARBANDINFO, cxIdeal) + sizeof(UINT);
constexpr std::size_t endOfLParam = offsetof(REBARBANDINFO, lParam) + sizeof(LPARAM);
constexpr std::size_t endOfHeaderSize = offsetof(REBARBANDINFO, cxHeader) + sizeof(UINT);

// The size test lets callers with the version 3 layout in. Fields beyond that layout must still be
// tested with covers() before they are read or written, or the access would run past the caller's
// structure.
bool validBandInfo(const REBARBANDINFO* info) { return info && info->cbSize >= REBARBANDINFO_V3_SIZE; }

// Reports whether the value really changed, so setters can skip a layout or repaint when a caller
// sets what is already there.
template <typename T>
bool assign(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

}  // namespace

// --- Class and lifetime ---

void Rebar::registerClass()
{
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive; without it a second quick click would
    // come as another WM_LBUTTONDOWN.
    registerControlClass(REBARCLASSNAME, &Rebar::procedure, CS_DBLCLKS | CS_GLOBALCLASS, &dumpRebar, LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW_ID)));
}

Rebar* Rebar::fromHandle(HWND hwnd)
{
    return attachedControl<Rebar>(hwnd, &Rebar::procedure);
}

Rebar::Rebar(HWND hwnd, const CREATESTRUCT&) : m(std::make_unique<State>()) { m->hwnd = hwnd; }

Rebar::~Rebar() = default;

// Looks the object up again through its window handle, so it turns false once WM_NCDESTROY has
// detached the control. Ask it after a call that can run other windows' code, before going on with
// the window.
bool Rebar::alive() const { return fromHandle(m->hwnd) == this; }

bool Rebar::validIndex(int index) const { return index >= 0 && index < bandCount(); }

DWORD Rebar::style() const { return DWORD(GetWindowLong(m->hwnd, GWL_STYLE)); }

bool Rebar::vertical() const { return (style() & CCS_VERT) != 0; }

// The layout works as if the bar were horizontal, with x along the bands and y across them. A
// vertical bar swaps the axes: the layout rectangle left 10, top 0, right 60, bottom 24 becomes
// left 0, top 10, right 24, bottom 60 in client coordinates.
RECT Rebar::toClient(const RECT& layoutRect) const
{
    if (!vertical())
        return layoutRect;
    return RECT{layoutRect.top, layoutRect.left, layoutRect.bottom, layoutRect.right};
}

// The inverse of toClient() for a point. Swapping x and y undoes itself, so the same exchange
// serves both ways.
POINT Rebar::toLayout(POINT clientPoint) const
{
    return vertical() ? POINT{clientPoint.y, clientPoint.x} : clientPoint;
}

// --- The class procedure ---

LRESULT Rebar::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The object is attached at WM_NCCREATE. A message that arrives while no object is attached
    // gets the default handling below.
    if (message == WM_NCCREATE) {
        attachControl<Rebar>(hwnd, &Rebar::procedure, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    Rebar* rb = fromHandle(hwnd);
    if (!rb)
        return DefWindowProc(hwnd, message, wParam, lParam);
    ControlCall<Rebar> call(rb);
    // These are views of the same two parameters, and each is meaningful just for the messages
    // that use it. An index of 0xFFFFFFFF becomes -1 here, which insertBand() takes as "append"
    // and validIndex() refuses.
    const int index = int(LONG_PTR(wParam));
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    auto* info = reinterpret_cast<REBARBANDINFO*>(lParam);
    auto* rect = reinterpret_cast<RECT*>(lParam);
    switch (message) {
    case WM_NCDESTROY:
        detachControl(hwnd, &Rebar::procedure, rb);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SIZE: {
        // Both are read before relayout() replaces the layout, so that fChanged can compare the
        // old rows and height with the new ones.
        const int rows = rb->rowCount();
        const int height = rb->barHeight();
        rb->relayout();
        if (rb->alive() && (rb->style() & RBS_AUTOSIZE)) {
            NMRBAUTOSIZE nm{};
            nm.fChanged = rows != rb->rowCount() || height != rb->barHeight();
            GetClientRect(hwnd, &nm.rcTarget);
            nm.rcActual = rb->toClient(RECT{0, 0, rb->clientLength(), rb->barHeight()});
            rb->notify(nm.hdr, RBN_AUTOSIZE);
        }
        return 0;
    }
    case WM_STYLECHANGED: rb->relayout(); return 0;
    case WM_ERASEBKGND: rb->eraseBackground(reinterpret_cast<HDC>(wParam)); return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        rb->paint(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFONT: rb->setFont(reinterpret_cast<HFONT>(wParam), BOOL(LOWORD(lParam))); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(rb->font());
    case WM_NCCALCSIZE: return rb->calcNonClient(*reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
    case WM_NCPAINT:
        DefWindowProc(hwnd, message, wParam, lParam);
        rb->paintDivider();
        return 0;
    case WM_GETACCESSIBLEINFO: rb->describe(*reinterpret_cast<AccessibleInfo*>(lParam)); return 0;
    // A band's child has the rebar as its parent, so its commands, notifications and owner-draw
    // requests arrive here. They are passed on unchanged to the notify window, whose answer goes
    // back to the child.
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_MEASUREITEM:
    case WM_DRAWITEM: {
        HWND target = rb->notifyWindow();
        return target ? SendMessage(target, message, wParam, lParam) : 0;
    }
    case WM_SETCURSOR:
        // Children pass WM_SETCURSOR up to their parent with their own handle in wParam. Comparing
        // it with hwnd keeps the rebar from changing the cursor over a child.
        if (reinterpret_cast<HWND>(wParam) == hwnd && LOWORD(lParam) == HTCLIENT) {
            POINT cursor{};
            GetCursorPos(&cursor);
            ScreenToClient(hwnd, &cursor);
            if (rb->setCursorFor(cursor))
                return TRUE;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN: return rb->leftButtonDown(point);
    case WM_LBUTTONDBLCLK: return rb->leftButtonDoubleClick(point);
    case WM_MOUSEMOVE: return rb->mouseMove(point);
    case WM_LBUTTONUP: return rb->leftButtonUp(point);
    // lParam is the window gaining the capture. When that is another window the button release
    // will not arrive here, so the press is dropped now.
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd)
            rb->cancelPress();
        return 0;

    case RB_INSERTBAND: return rb->insertBand(index, info);
    case RB_DELETEBAND: return rb->deleteBand(index);
    case RB_SETBANDINFO: return rb->setBandInfo(index, info);
    case RB_GETBANDINFO: return rb->bandInfo(index, info);
    case RB_MOVEBAND: return rb->moveBand(index, int(lParam));
    case RB_SHOWBAND: return rb->showBand(index, lParam != 0);
    case RB_GETBANDCOUNT: return rb->bandCount();
    case RB_IDTOINDEX: return rb->idToIndex(UINT(wParam));
    case RB_MAXIMIZEBAND: rb->maximizeBand(index, lParam != 0); return 0;
    case RB_MINIMIZEBAND: rb->minimizeBand(index); return 0;
    case RB_GETRECT: return rect ? rb->bandRect(index, *rect) : FALSE;
    case RB_GETBANDBORDERS:
        if (rect)
            rb->bandBorders(index, *rect);
        return 0;
    case RB_GETROWCOUNT: return rb->rowCount();
    case RB_GETROWHEIGHT: return rb->rowHeight(index);
    case RB_GETBARHEIGHT: return rb->barHeight();
    case RB_HITTEST: return lParam ? rb->hitTest(*reinterpret_cast<RBHITTESTINFO*>(lParam)) : -1;
    case RB_SIZETORECT: return rect ? rb->sizeToRect(*rect) : FALSE;
    case RB_BEGINDRAG: rb->beginDrag(index, DWORD(lParam)); return 0;
    case RB_DRAGMOVE: rb->dragMove(DWORD(lParam)); return 0;
    case RB_ENDDRAG: rb->endDrag(); return 0;
    case RB_SETBARINFO: return rb->setBarInfo(reinterpret_cast<const REBARINFO*>(lParam));
    case RB_GETBARINFO: return rb->barInfo(reinterpret_cast<REBARINFO*>(lParam));
    case RB_SETBKCOLOR: return LRESULT(rb->setBkColor(COLORREF(lParam)));
    case RB_GETBKCOLOR: return LRESULT(rb->bkColor());
    case RB_SETTEXTCOLOR: return LRESULT(rb->setTextColor(COLORREF(lParam)));
    case RB_GETTEXTCOLOR: return LRESULT(rb->textColor());
    case RB_SETPARENT: return reinterpret_cast<LRESULT>(rb->setNotifyWindow(reinterpret_cast<HWND>(wParam)));
    case RB_GETTOOLTIPS: return reinterpret_cast<LRESULT>(rb->tooltips());
    case RB_SETTOOLTIPS: rb->setTooltips(reinterpret_cast<HWND>(wParam)); return 0;
    case RB_SETPALETTE: return reinterpret_cast<LRESULT>(rb->setPalette(reinterpret_cast<HPALETTE>(lParam)));
    case RB_GETPALETTE: return reinterpret_cast<LRESULT>(rb->palette());
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// --- Notifications ---

HWND Rebar::notifyWindow() const { return m->notify ? m->notify : GetParent(m->hwnd); }

// Fills in the common header and sends it. The receiver casts lParam to the larger structure its
// code implies, so header must be the first member of that structure. Changes the receiver makes
// are visible to the caller on return; without a target the result is 0.
LRESULT Rebar::notify(NMHDR& header, UINT code) const
{
    header.hwndFrom = m->hwnd;
    header.idFrom = UINT_PTR(GetDlgCtrlID(m->hwnd));
    header.code = code;
    HWND target = notifyWindow();
    if (!target)
        return 0;
    return SendMessage(target, WM_NOTIFY, WPARAM(header.idFrom), reinterpret_cast<LPARAM>(&header));
}

// Adds the band's style, id and lParam, so a handler need not ask for them. For an index out of
// range those fields stay zero and uBand still carries the index.
LRESULT Rebar::notifyBand(UINT code, int index) const
{
    NMREBAR nm{};
    nm.dwMask = RBNM_ID | RBNM_STYLE | RBNM_LPARAM;
    nm.uBand = UINT(index);
    if (validIndex(index)) {
        const Band& band = m->bands[std::size_t(index)];
        nm.fStyle = band.style;
        nm.wID = band.id;
        nm.lParam = band.lParam;
    }
    return notify(nm.hdr, code);
}

// --- Bands ---

int Rebar::bandCount() const { return int(m->bands.size()); }

// Copies the fields info names into band; true when anything changed.
bool Rebar::applyBandInfo(Band& band, const REBARBANDINFO& info)
{
    // The results are gathered with |= and not with ||, because || would skip the remaining
    // assignments after the first change.
    bool changed = false;
    // The style has to be stored before the child sizes below, which look at band.style: a call
    // that sets RBBS_VARIABLEHEIGHT together with RBBIM_CHILDSIZE then has its cyChild, cyMaxChild
    // and cyIntegral taken.
    if (info.fMask & RBBIM_STYLE)
        changed |= assign(band.style, info.fStyle);
    if (info.fMask & RBBIM_COLORS) {
        changed |= assign(band.fore, info.clrFore);
        changed |= assign(band.back, info.clrBack);
    }
    // The text is copied into the band, so the caller's buffer need not outlive the call. A null
    // pointer clears the label.
    if (info.fMask & RBBIM_TEXT)
        changed |= assign(band.text, std::string(info.lpText ? info.lpText : ""));
    if (info.fMask & RBBIM_IMAGE)
        changed |= assign(band.image, info.iImage);
    if (info.fMask & RBBIM_CHILD)
        changed |= assign(band.child, info.hwndChild);
    if (info.fMask & RBBIM_CHILDSIZE) {
        changed |= assign(band.minChildWidth, int(info.cxMinChild));
        changed |= assign(band.minChildHeight, int(info.cyMinChild));
        // The variable-height sizes are taken only by a band that has
        // RBBS_VARIABLEHEIGHT; any other band is exactly its minimum tall.
        if (!(band.style & RBBS_VARIABLEHEIGHT)) {
            changed |= assign(band.childHeight, band.minChildHeight);
            changed |= assign(band.maxChildHeight, kNoHeightLimit);
            changed |= assign(band.integral, 0);
        } else if (covers(info, endOfChildSize)) {
            changed |= assign(band.childHeight, int(info.cyChild));
            changed |= assign(band.maxChildHeight, int(info.cyMaxChild));
            changed |= assign(band.integral, int(info.cyIntegral));
        }
    }
    if (info.fMask & RBBIM_SIZE)
        changed |= assign(band.width, int(info.cx));
    if (info.fMask & RBBIM_BACKGROUND)
        changed |= assign(band.background, info.hbmBack);
    if (info.fMask & RBBIM_ID)
        changed |= assign(band.id, info.wID);
    if ((info.fMask & RBBIM_IDEALSIZE) && covers(info, endOfIdealSize))
        changed |= assign(band.idealWidth, int(info.cxIdeal));
    if ((info.fMask & RBBIM_LPARAM) && covers(info, endOfLParam))
        changed |= assign(band.lParam, info.lParam);
    if ((info.fMask & RBBIM_HEADERSIZE) && covers(info, endOfHeaderSize))
        changed |= assign(band.headerWidth, int(info.cxHeader));
    return changed;
}

// The band's child becomes the rebar's child, so it moves and hides with it.
void Rebar::adoptChild(HWND child)
{
    if (child && GetParent(child) != m->hwnd)
        SetParent(child, m->hwnd);
}

// The structure and the child handle are checked before anything is stored, so a refused call
// leaves the bands as they were. An index below zero or past the end appends; an index equal to
// the count does the same.
BOOL Rebar::insertBand(int index, const REBARBANDINFO* info)
{
    if (!validBandInfo(info))
        return FALSE;
    if ((info->fMask & RBBIM_CHILD) && info->hwndChild && !IsWindow(info->hwndChild))
        return FALSE;
    Band band;
    applyBandInfo(band, *info);
    adoptChild(band.child);
    if (index < 0 || index > bandCount())
        index = bandCount();
    m->bands.insert(m->bands.begin() + index, band);
    relayout();
    return TRUE;
}

// The child stays alive and where it is; it is no longer laid out.
BOOL Rebar::deleteBand(int index)
{
    if (!validIndex(index))
        return FALSE;
    // The owner hears of the deletion while the band still exists, so its id and lParam can be
    // reported. The handler may itself delete bands or destroy the window, so the index is tested
    // again.
    notifyBand(RBN_DELETINGBAND, index);
    if (!alive() || !validIndex(index))
        return FALSE;
    // A press or drag names bands by index, which this shifts.
    cancelPress();
    if (!alive() || !validIndex(index))
        return FALSE;
    m->bands.erase(m->bands.begin() + index);
    relayout();
    notifyBand(RBN_DELETEDBAND, index);
    return TRUE;
}

BOOL Rebar::setBandInfo(int index, const REBARBANDINFO* info)
{
    if (!validIndex(index) || !validBandInfo(info))
        return FALSE;
    if ((info->fMask & RBBIM_CHILD) && info->hwndChild && !IsWindow(info->hwndChild))
        return FALSE;
    Band& band = m->bands[std::size_t(index)];
    const HWND oldChild = band.child;
    // Setting the values a band already has succeeds without a layout, which spares the flicker
    // and the RBN_CHILDSIZE notifications.
    if (!applyBandInfo(band, *info))
        return TRUE;
    if (band.child != oldChild) {
        // A replaced child would otherwise stay on top of the new one.
        if (oldChild && IsWindow(oldChild))
            ShowWindow(oldChild, SW_HIDE);
        adoptChild(band.child);
        // Forgetting the placement makes placeChild() position the new child even if the band's
        // rectangle is the same as before.
        band.placed = false;
    }
    relayout();
    return TRUE;
}

BOOL Rebar::bandInfo(int index, REBARBANDINFO* info) const
{
    if (!validIndex(index) || !validBandInfo(info))
        return FALSE;
    const Band& band = m->bands[std::size_t(index)];
    const UINT mask = info->fMask;
    // RBBS_FIXEDHEADERSIZE is derived from the header width: zero or more means a caller fixed it,
    // a negative value means the layout works it out.
    if (mask & RBBIM_STYLE)
        info->fStyle = band.style | (band.headerWidth >= 0 ? RBBS_FIXEDHEADERSIZE : 0);
    if (mask & RBBIM_COLORS) {
        // Colours never set read back as the classic defaults.
        info->clrFore = band.fore == CLR_DEFAULT ? RGB(0, 0, 0) : band.fore;
        info->clrBack = band.back == CLR_DEFAULT ? GetSysColor(COLOR_3DFACE) : band.back;
    }
    if ((mask & RBBIM_TEXT) && info->lpText && info->cch > 0) {
        // One byte of cch is kept for the terminator and longer text is cut: with cch 5, "Address"
        // reads back as "Addr". A cch of 0 is excluded above, since subtracting 1 from it would
        // wrap to a huge size.
        std::size_t n = std::min<std::size_t>(band.text.size(), std::size_t(info->cch) - 1);
        std::memcpy(info->lpText, band.text.data(), n);
        info->lpText[n] = '\0';
    }
    if (mask & RBBIM_IMAGE)
        info->iImage = band.image;
    if (mask & RBBIM_CHILD)
        info->hwndChild = band.child;
    if (mask & RBBIM_CHILDSIZE) {
        info->cxMinChild = UINT(band.minChildWidth);
        info->cyMinChild = UINT(band.minChildHeight);
        if (covers(*info, endOfChildSize) && (band.style & RBBS_VARIABLEHEIGHT)) {
            info->cyChild = UINT(band.childHeight);
            info->cyMaxChild = UINT(band.maxChildHeight);
            info->cyIntegral = UINT(band.integral);
        }
    }
    if (mask & RBBIM_SIZE)
        info->cx = UINT(band.width);
    if (mask & RBBIM_BACKGROUND)
        info->hbmBack = band.background;
    if (mask & RBBIM_ID)
        info->wID = band.id;
    if ((mask & RBBIM_IDEALSIZE) && covers(*info, endOfIdealSize))
        info->cxIdeal = UINT(band.idealWidth);
    if ((mask & RBBIM_LPARAM) && covers(*info, endOfLParam))
        info->lParam = band.lParam;
    if ((mask & RBBIM_HEADERSIZE) && covers(*info, endOfHeaderSize)) {
        const RebarBandPlacement& place = m->layout.bands[std::size_t(index)];
        // A band with no child, text or image reports a header of 0. Otherwise the header is
        // measured from the last layout, as the distance from the band's left edge to its child's.
        const bool empty = !band.child && band.text.empty() && band.image < 0;
        if (band.headerWidth >= 0)
            info->cxHeader = UINT(band.headerWidth);
        else
            info->cxHeader = empty ? 0 : UINT(place.child.left - place.band.left);
    }
    return TRUE;
}

// The target is the index the band has afterwards. Moving 0 to 2 in A B C D first leaves B C D,
// then inserts at 2, giving B C A D.
BOOL Rebar::moveBand(int from, int to)
{
    if (!validIndex(from) || !validIndex(to))
        return FALSE;
    if (from == to)
        return TRUE;
    // A press or drag in progress holds band indexes that the move would make point at other
    // bands. Ending it can run other code, hence the second test of both indexes.
    cancelPress();
    if (!alive() || !validIndex(from) || !validIndex(to))
        return FALSE;
    Band band = m->bands[std::size_t(from)];
    m->bands.erase(m->bands.begin() + from);
    m->bands.insert(m->bands.begin() + to, band);
    relayout();
    return TRUE;
}

// Hiding is a style bit: the band keeps its index and its settings, and the next layout hides its
// child. Showing a visible band or hiding a hidden one costs no layout.
BOOL Rebar::showBand(int index, bool show)
{
    if (!validIndex(index))
        return FALSE;
    Band& band = m->bands[std::size_t(index)];
    UINT style = show ? band.style & ~RBBS_HIDDEN : band.style | RBBS_HIDDEN;
    if (assign(band.style, style))
        relayout();
    return TRUE;
}

int Rebar::idToIndex(UINT id) const
{
    for (int i = 0; i < bandCount(); ++i)
        if (m->bands[std::size_t(i)].id == id)
            return i;
    return -1;
}

// The band takes all the room of its row (or its ideal width); the other
// bands of the row keep their minimums.
void Rebar::maximizeBand(int index, bool ideal)
{
    // A row below zero marks a band the layout gave no place, such as a hidden one; it has no row
    // to take room from.
    if (!validIndex(index) || m->layout.bands[std::size_t(index)].row < 0)
        return;
    const RebarBandPlacement& place = m->layout.bands[std::size_t(index)];
    for (int i : m->layout.rows[std::size_t(place.row)].bands)
        m->bands[std::size_t(i)].width = m->layout.bands[std::size_t(i)].minWidth;
    Band& band = m->bands[std::size_t(index)];
    // The header width is read before relayout() replaces the placement it comes from. An ideal
    // width counts the child alone, so the header and the edge are added to get the width of the
    // band.
    const int header = place.child.left - place.band.left;
    band.width = ideal && band.idealWidth > 0 ? header + band.idealWidth + RebarLayout::kEdge : kMaximizedWidth;
    relayout();
    keepLaidOutWidths(index);
}

// A band asked to take all the room of its row then asks for the width it
// got, so RBBIM_SIZE reads back a real width.
void Rebar::keepLaidOutWidths(int index)
{
    // A band given its ideal width does not hold kMaximizedWidth and is left alone. The window may
    // also have gone during the layout, and the index may be -1 when minimizeBand() found no
    // neighbour.
    if (!alive() || !validIndex(index) || m->bands[std::size_t(index)].width != kMaximizedWidth)
        return;
    const RECT& r = m->layout.bands[std::size_t(index)].band;
    m->bands[std::size_t(index)].width = r.right - r.left;
}

// The band shrinks to its minimum; its neighbour (the one before it, or
// after it for the first band of a row) takes the room.
void Rebar::minimizeBand(int index)
{
    if (!validIndex(index) || m->layout.bands[std::size_t(index)].row < 0)
        return;
    const RebarBandPlacement& place = m->layout.bands[std::size_t(index)];
    const std::vector<int>& row = m->layout.rows[std::size_t(place.row)].bands;
    // The widths the bands have now become their requests, so those not involved keep their size.
    // With widths 100, 200 and 300, minimizing the last at a minimum of 50 asks for 100,
    // kMaximizedWidth and 50, and the middle band takes up the freed room.
    for (int i : row) {
        const RECT& r = m->layout.bands[std::size_t(i)].band;
        m->bands[std::size_t(i)].width = r.right - r.left;
    }
    m->bands[std::size_t(index)].width = place.minWidth;
    auto at = std::find(row.begin(), row.end(), index);
    int neighbour = -1;
    if (at != row.begin())
        neighbour = *(at - 1);
    else if (at + 1 != row.end())
        neighbour = *(at + 1);
    if (neighbour >= 0)
        m->bands[std::size_t(neighbour)].width = kMaximizedWidth;
    relayout();
    keepLaidOutWidths(neighbour);
}

// --- Geometry ---

BOOL Rebar::bandRect(int index, RECT& rect) const
{
    if (!validIndex(index))
        return FALSE;
    rect = toClient(m->layout.bands[std::size_t(index)].band);
    return TRUE;
}

// How far the child lies inside its band on each side.
BOOL Rebar::bandBorders(int index, RECT& borders) const
{
    // Both rectangles are converted to client coordinates before subtracting, so the borders of a
    // vertical bar come out for the sides as seen on screen.
    if (!validIndex(index))
        return FALSE;
    const RebarBandPlacement& place = m->layout.bands[std::size_t(index)];
    const RECT band = toClient(place.band);
    const RECT child = toClient(place.child);
    borders = RECT{child.left - band.left, child.top - band.top, band.right - child.right, band.bottom - child.bottom};
    return TRUE;
}

int Rebar::rowCount() const { return int(m->layout.rows.size()); }

int Rebar::rowHeight(int index) const
{
    if (!validIndex(index) || m->layout.bands[std::size_t(index)].row < 0)
        return 0;
    return m->layout.rows[std::size_t(m->layout.bands[std::size_t(index)].row)].height;
}

int Rebar::barHeight() const { return m->layout.height; }

// Works in layout coordinates, so the same left-to-right tests serve a vertical bar. Along a band
// come the gripper, the caption and then the child's area. The point outside all bands gives -1
// and RBHT_NOWHERE.
int Rebar::hitTest(RBHITTESTINFO& info) const
{
    info.flags = RBHT_NOWHERE;
    info.iBand = -1;
    const POINT at = toLayout(info.pt);
    for (int i = 0; i < bandCount(); ++i) {
        const RebarBandPlacement& place = m->layout.bands[std::size_t(i)];
        if (place.row < 0 || !PtInRect(&place.band, at))
            continue;
        info.iBand = i;
        // The gap after the gripper counts as gripper, which makes it easier to grab. An empty
        // gripper rectangle means the band has none, so its header is all caption.
        const bool onGripper = !IsRectEmpty(&place.gripper) && at.x < place.gripper.right + RebarLayout::kGripperGap;
        if (onGripper)
            info.flags = RBHT_GRABBER;
        else if (at.x < place.child.left)
            info.flags = RBHT_CAPTION;
        else
            info.flags = RBHT_CLIENT;
        return i;
    }
    return -1;
}

// Takes the rectangle's width (a vertical bar its height) and lays the
// bands out for it; TRUE when the rows changed.
BOOL Rebar::sizeToRect(const RECT& rect)
{
    const int rows = rowCount();
    const int height = barHeight();
    RECT window{};
    GetWindowRect(m->hwnd, &window);
    RECT client{};
    GetClientRect(m->hwnd, &client);
    // The rectangle gives a client size, so the window's border is added back: a width of 400 for
    // a window 304 wide with a 300 wide client area asks for 404. The rectangle's position is not
    // used, and the size across the bands stays as it is.
    SIZE size{window.right - window.left, window.bottom - window.top};
    if (vertical())
        size.cy = rect.bottom - rect.top + (size.cy - client.bottom);
    else
        size.cx = rect.right - rect.left + (size.cx - client.right);
    SetWindowPos(m->hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Windows sends no WM_SIZE when the size is unchanged, so the layout is asked for here as
    // well.
    relayout();
    return rows != rowCount() || height != barHeight();
}

int Rebar::clientLength() const
{
    RECT client{};
    GetClientRect(m->hwnd, &client);
    return vertical() ? client.bottom : client.right;
}

// --- Layout ---

// Lays out again until nothing asks for another pass: a layout that
// resizes the rebar gets a WM_SIZE, which asks for one.
void Rebar::relayout()
{
    // A call from inside a layout, such as the WM_SIZE from resizing the window, just leaves a
    // request for the outer loop. Running it at once would replace m->layout while placeChildren()
    // is reading it.
    if (m->inLayout) {
        m->layoutAgain = true;
        return;
    }
    m->inLayout = true;
    // The limit on passes ends the loop even when a handler or the resizing asks for another
    // layout each time.
    for (int pass = 0; pass < kMaxLayoutPasses && alive(); ++pass) {
        m->layoutAgain = false;
        layoutOnce();
        if (!m->layoutAgain)
            break;
    }
    if (!alive())
        return;
    // Cleared before the notification, so a handler that changes a band gets its layout at once.
    m->inLayout = false;
    // The notify window hears of a new height once the window has it.
    if (m->layout.height != m->reportedHeight) {
        // Stored before sending: a handler that causes another layout of the same height then does
        // not set off a second RBN_HEIGHTCHANGE.
        m->reportedHeight = m->layout.height;
        NMHDR nm{};
        notify(nm, RBN_HEIGHTCHANGE);
        if (!alive())
            return;
    }
    InvalidateRect(m->hwnd, nullptr, TRUE);
}

void Rebar::layoutOnce()
{
    std::vector<RebarBand> input;
    input.reserve(m->bands.size());
    HDC dc = GetDC(m->hwnd);
    HGDIOBJ oldFont = SelectObject(dc, font());
    // A vertical bar's layout runs down the client area: its header parts,
    // drawn upright, take their height along the band and their width across.
    const bool turned = vertical();
    // A label 60 wide and 13 high in a vertical bar takes 13 along the band and 60 across it.
    // Images are turned the same way.
    auto alongTheBand = [turned](SIZE size) { return turned ? SIZE{size.cy, size.cx} : size; };
    SIZE imageSize{0, 0};
    if (m->images) {
        int cx = 0;
        int cy = 0;
        ImageList_GetIconSize(m->images, &cx, &cy);
        imageSize = alongTheBand(SIZE{cx, cy});
    }
    // Hidden bands are passed in too, marked as hidden, so that a placement has the same index in
    // m->layout.bands as its band in m->bands.
    for (const Band& band : m->bands) {
        RebarBand in;
        in.hidden = (band.style & RBBS_HIDDEN) != 0;
        in.breakBefore = (band.style & RBBS_BREAK) != 0;
        in.fixedSize = (band.style & RBBS_FIXEDSIZE) != 0;
        in.noGripper = (band.style & RBBS_NOGRIPPER) != 0;
        in.gripperAlways = (band.style & RBBS_GRIPPERALWAYS) != 0;
        in.childEdge = (band.style & RBBS_CHILDEDGE) != 0;
        in.variableHeight = (band.style & RBBS_VARIABLEHEIGHT) != 0;
        in.headerWidth = band.headerWidth;
        if (band.image >= 0 && m->images)
            in.image = imageSize;
        if (!band.text.empty() && !(band.style & RBBS_HIDETITLE)) {
            RECT extent{0, 0, 0, 0};
            // DT_CALCRECT measures without drawing. The rectangle starts at 0, 0, so its right and
            // bottom are the label's width and height.
            DrawText(dc, band.text.c_str(), -1, &extent, DT_CALCRECT | DT_SINGLELINE);
            in.label = alongTheBand(SIZE{extent.right, extent.bottom});
        }
        in.minChildWidth = band.minChildWidth;
        in.minChildHeight = band.minChildHeight;
        in.hasChild = band.child != nullptr;
        in.width = band.width;
        in.childHeight = band.childHeight;
        in.maxChildHeight = band.maxChildHeight;
        in.integral = band.integral;
        input.push_back(in);
    }
    // The old font goes back before the release, because a device context must not be given back
    // with the control's font still selected.
    SelectObject(dc, oldFont);
    ReleaseDC(m->hwnd, dc);

    const DWORD s = style();
    m->layout = RebarLayout((s & RBS_VARHEIGHT) != 0, (s & RBS_BANDBORDERS) != 0).arrange(input, clientLength());
    placeChildren();
    // The children are placed first and the window is fitted last; if that changes its size, the
    // WM_SIZE asks relayout() for another pass.
    if (alive())
        resizeToBands();
}

void Rebar::placeChildren()
{
    for (int i = 0; i < bandCount() && alive(); ++i)
        placeChild(i);
}

// A child moves only when its place changed, so a child that sized itself
// (a combo box dropping its list) keeps that size until the band moves.
void Rebar::placeChild(int index)
{
    Band& band = m->bands[std::size_t(index)];
    if (!band.child || !IsWindow(band.child))
        return;
    const RebarBandPlacement& place = m->layout.bands[std::size_t(index)];
    if (place.row < 0) {
        ShowWindow(band.child, SW_HIDE);
        return;
    }
    const RECT childRect = toClient(place.child);
    if (!band.placed || !EqualRect(&band.placedRect, &childRect)) {
        // The owner may alter rcChild in its handler, and the child is then put where the altered
        // rectangle says.
        NMREBARCHILDSIZE nm{};
        nm.uBand = UINT(index);
        nm.wID = band.id;
        nm.rcChild = childRect;
        nm.rcBand = toClient(place.band);
        notify(nm.hdr, RBN_CHILDSIZE);
        if (!alive() || !validIndex(index) || !IsWindow(m->bands[std::size_t(index)].child))
            return;
        // The handler may have inserted or removed bands, which can move the vector's storage, so
        // the band is looked up again and the earlier reference is not used.
        Band& current = m->bands[std::size_t(index)];
        current.placed = true;
        // The layout's rectangle is remembered, not the one the owner may have altered. The next
        // layout compares like with like and does not move the child again for the owner's change.
        current.placedRect = childRect;
        SetWindowPos(current.child, nullptr, nm.rcChild.left, nm.rcChild.top, nm.rcChild.right - nm.rcChild.left,
                     nm.rcChild.bottom - nm.rcChild.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    HWND child = m->bands[std::size_t(index)].child;
    // The style bit is the child's own state. IsWindowVisible would also be false while the rebar
    // or its parent is hidden. SW_SHOWNA shows the child without activating it.
    if (!(GetWindowLong(child, GWL_STYLE) & WS_VISIBLE))
        ShowWindow(child, SW_SHOWNA);
}

// The window takes the bands' height (a vertical bar's width) plus its own
// border, aligned in its parent as its CCS_* styles say; CCS_NORESIZE
// leaves it alone.
void Rebar::resizeToBands()
{
    const DWORD s = style();
    if (s & CCS_NORESIZE)
        return;
    // The layout covers the client area, so the border is added to get the window's size: bands 26
    // high in a window with a 4 pixel border need 30.
    const int thickness = m->layout.height + nonClientThickness();
    if (s & CCS_VERT)
        alignVerticalBar(m->hwnd, s, thickness, m->aligning);
    else
        alignBar(m->hwnd, s, thickness, false, m->aligning);
}

// CCS_TOP without CCS_NODIVIDER: an etched line above the bands, outside
// the client area.
int Rebar::dividerHeight() const
{
    // CCS_BOTTOM is 3 and includes the bit of CCS_TOP, which is 1, so testing for CCS_TOP alone
    // would match bottom bars too. Masking with both and comparing for equality tells them apart.
    return (style() & (CCS_BOTTOM | CCS_NODIVIDER)) == CCS_TOP ? kDividerHeight : 0;
}

// The default handling first shrinks the rectangle to the client area, then the divider is cut
// from its top. The limit at r.bottom keeps a very low window from getting a negative height.
LRESULT Rebar::calcNonClient(NCCALCSIZE_PARAMS& params) const
{
    LRESULT result = DefWindowProc(m->hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    RECT& r = params.rgrc[0];
    r.top = std::min(r.bottom, r.top + dividerHeight());
    return result;
}

// The window's own border across the bands: measured while the window is
// larger than its border, else as the styles give it.
int Rebar::nonClientThickness() const
{
    RECT window{};
    GetWindowRect(m->hwnd, &window);
    RECT client{};
    GetClientRect(m->hwnd, &client);
    // In a horizontal bar the measured difference already includes the divider, since
    // calcNonClient() keeps it out of the client area. The fallback below knows the frame alone
    // and adds the divider itself.
    if (vertical() && client.right > 0)
        return (window.right - window.left) - client.right;
    if (!vertical() && client.bottom > 0)
        return (window.bottom - window.top) - client.bottom;
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style(), FALSE, DWORD(GetWindowLong(m->hwnd, GWL_EXSTYLE)));
    return vertical() ? frame.right - frame.left : frame.bottom - frame.top + dividerHeight();
}

// --- The bar ---

BOOL Rebar::setBarInfo(const REBARINFO* info)
{
    if (!info || info->cbSize < sizeof(REBARINFO))
        return FALSE;
    // Icon size is part of a band's header, so a new image list needs a layout and not just a
    // repaint.
    if ((info->fMask & RBIM_IMAGELIST) && assign(m->images, info->himl))
        relayout();
    return TRUE;
}

BOOL Rebar::barInfo(REBARINFO* info) const
{
    if (!info || info->cbSize < sizeof(REBARINFO))
        return FALSE;
    if (info->fMask & RBIM_IMAGELIST)
        info->himl = m->images;
    return TRUE;
}

// Returns the colour set before, so a caller can restore it. A colour changes no sizes, so a
// repaint is enough.
COLORREF Rebar::setBkColor(COLORREF color)
{
    COLORREF previous = m->bk;
    if (assign(m->bk, color))
        InvalidateRect(m->hwnd, nullptr, TRUE);
    return previous;
}

COLORREF Rebar::bkColor() const { return m->bk; }

COLORREF Rebar::setTextColor(COLORREF color)
{
    COLORREF previous = m->text;
    if (assign(m->text, color))
        InvalidateRect(m->hwnd, nullptr, TRUE);
    return previous;
}

COLORREF Rebar::textColor() const { return m->text; }

// Returns the window that was really receiving notifications, which is the parent if none was set.
// Passing null goes back to the parent.
HWND Rebar::setNotifyWindow(HWND window)
{
    HWND previous = notifyWindow();
    m->notify = window;
    return previous;
}

HWND Rebar::tooltips() const { return m->tooltips; }

void Rebar::setTooltips(HWND tooltips) { m->tooltips = tooltips; }

HPALETTE Rebar::setPalette(HPALETTE palette)
{
    HPALETTE previous = m->palette;
    m->palette = palette;
    return previous;
}

HPALETTE Rebar::palette() const { return m->palette; }

// The labels measure again with the new font, so the bands may change.
void Rebar::setFont(HFONT font, BOOL redraw)
{
    if (!assign(m->font, font))
        return;
    relayout();
    if (redraw && alive())
        InvalidateRect(m->hwnd, nullptr, TRUE);
}

// With no font set this is a handle for the application's font, so measuring labels and WM_GETFONT
// both work with the font in use.
HFONT Rebar::font() const { return m->font ? m->font : fontHandleFor(QApplication::font()); }

}  // namespace win
