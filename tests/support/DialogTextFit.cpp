/*
 * Turns every dialog template of a module into a real window and judges its static texts twice, by
 * computed layout and by painted pixels. checkDialogTexts picks the dialog entries out of the
 * module's resources and hands each to checkDialog, which creates, shows and destroys one dialog.
 * In between, checkFit and checkNeighbours add their lines to the one result passed along.
 * Overlaps are judged in the dialog's client coordinates, which both rectInDialog and inkOf
 * deliver.
 */
#include "support/DialogTextFit.h"

#include "controls/CommCtrl.h"
#include "controls/Static.h"
#include "win/ResourceModule.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QWidget>

namespace testing_support {
namespace {

INT_PTR quietDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

std::string textOf(HWND hwnd)
{
    // The length leaves out the terminator, so one more char is reserved for it; the resize to the
    // copied count drops it again.
    std::string text(std::size_t(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(std::size_t(GetWindowText(hwnd, text.data(), int(text.size()))));
    return text;
}

std::string classOf(HWND hwnd)
{
    char name[64] = {};
    GetClassName(hwnd, name, sizeof name);
    return name;
}

DWORD styleOf(HWND hwnd) { return DWORD(GetWindowLongPtr(hwnd, GWL_STYLE)); }

// The static's text layout, as the control draws it.
bool isTextStatic(HWND hwnd)
{
    if (classOf(hwnd) != "Static" || textOf(hwnd).empty())
        return false;
    // The type is a number inside the mask, not a set of flags, so it is compared whole; icons,
    // frames and owner-drawn statics fall to the default.
    switch (styleOf(hwnd) & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: return true;
    default: return false;
    }
}

// The child's rectangle in the dialog's client coordinates.
RECT rectInDialog(HWND dialog, HWND child)
{
    RECT r{};
    GetWindowRect(child, &r);
    // The RECT is mapped as two points, and the null source window stands for the screen.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool encloses(const RECT& outer, const RECT& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// Right and bottom lie outside, so controls that merely touch share no pixel.
bool contains(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

std::string describe(HWND hwnd) { return "\"" + textOf(hwnd) + "\" (id " + std::to_string(GetDlgCtrlID(hwnd)) + ")"; }

// Wrapped as the control wraps it, the text must fit the rectangle.
void checkFit(HWND text, std::vector<std::string>& faults)
{
    RECT client{};
    GetClientRect(text, &client);
    HDC dc = GetDC(text);
    // Without the control's own font the DC would measure with another one.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(text, WM_GETFONT, 0, 0)));
    const std::string s = textOf(text);
    // DT_CALCRECT draws nothing and grows this rectangle from the client width. A text wrapped to
    // 100x26 in a 100x13 client is reported as "needs 100x26 in 100x13".
    RECT needed{0, 0, client.right, 0};
    DrawText(dc, s.c_str(), int(s.size()), &needed, win::Static::textFormat(styleOf(text)) | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(text, dc);
    if (needed.right - needed.left > client.right || needed.bottom - needed.top > client.bottom)
        faults.push_back(describe(text) + " needs " + std::to_string(needed.right - needed.left) + "x" +
                         std::to_string(needed.bottom - needed.top) + " in " + std::to_string(client.right) + "x" +
                         std::to_string(client.bottom));
}

// The pixels the control paints that differ from its background (the
// colour it shows most), in the dialog's coordinates.
std::vector<POINT> inkOf(HWND dialog, HWND text)
{
    QWidget* widget = win::hostWidget(text);
    if (!widget)
        return {};
    QImage image = widget->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    QMap<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    // Among equally frequent colours the first in the map's key order stays, as only a higher
    // count replaces it.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    const RECT origin = rectInDialog(dialog, text);
    std::vector<POINT> ink;
    // Image pixels are device pixels, so they are divided by the scale: at ratio 2, pixel 31 in a
    // control whose left is 10 becomes 25.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                ink.push_back(POINT{origin.left + LONG(x / scale), origin.top + LONG(y / scale)});
    return ink;
}

void checkNeighbours(HWND dialog, HWND text, std::vector<std::string>& faults)
{
    const RECT own = rectInDialog(dialog, text);
    const std::vector<POINT> ink = inkOf(dialog, text);
    for (HWND other = GetWindow(dialog, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
        if (other == text || !IsWindowVisible(other))
            continue;
        const RECT r = rectInDialog(dialog, other);
        if (encloses(r, own))
            continue;
        // One pixel is enough: each neighbour gives at most one line, naming the first hit from
        // the top.
        for (const POINT& p : ink)
            if (contains(r, p.x, p.y)) {
                faults.push_back(describe(text) + " paints over " + describe(other) + " at " + std::to_string(p.x) +
                                 "," + std::to_string(p.y));
                break;
            }
    }
}

void checkDialog(HINSTANCE module, LPCSTR id, DialogTextFaults& result)
{
    HWND dialog = CreateDialogParam(module, id, nullptr, quietDialogProc, 0);
    if (!dialog) {
        result.faults.push_back("a dialog template could not be created");
        return;
    }
    // The dialog must be shown, since IsWindowVisible in checkNeighbours is false for children of
    // a hidden parent.
    ShowWindow(dialog, SW_SHOW);
    QApplication::processEvents();
    ++result.dialogs;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!isTextStatic(child))
            continue;
        ++result.texts;
        checkFit(child, result.faults);
        checkNeighbours(dialog, child, result.faults);
    }
    DestroyWindow(dialog);
    // Widgets of destroyed windows wait for deferred deletion; sending it here keeps them from
    // piling up from dialog to dialog.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

DialogTextFaults checkDialogTexts(HINSTANCE module)
{
    // Templates may use common control classes, which must be registered before such a dialog can
    // be created.
    InitCommonControls();
    DialogTextFaults result;
    win::ResourceModule* resources = win::moduleObject(module);
    // Without a module object both counts stay 0 and there are no faults, so callers should look
    // at the counts too.
    if (!resources)
        return result;
    for (const win::ResourceEntry& entry : resources->entries()) {
        if (!entry.type.isOrdinal || entry.type.ordinal != WORD(reinterpret_cast<UINT_PTR>(RT_DIALOG)))
            continue;
        // A numbered template travels as an ordinal packed into the pointer, a named one as its
        // string.
        if (entry.name.isOrdinal)
            checkDialog(module, MAKEINTRESOURCE(entry.name.ordinal), result);
        else
            checkDialog(module, entry.name.text.c_str(), result);
    }
    return result;
}

}  // namespace testing_support
