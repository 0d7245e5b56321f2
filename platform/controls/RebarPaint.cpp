// The rebar's painting and its dump: the background in the bar's colour,
// each band's own colour or bitmap, gripper, image and label, and the
// etched lines of RBS_BANDBORDERS between bands and rows. Everything is
// drawn where toClient puts the layout's rectangles; a vertical bar's
// gripper lines run across its bands, and its labels stay upright.
#include "controls/RebarState.h"

#include "win/Win32.h"
#include "win/WinGdi.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstdint>
#include <cstdio>

namespace win {
namespace {

constexpr int kGripperLineWidth = 2;  // each of the gripper's two lines: light, then shadow
constexpr int kGripperLineStep = 3;   // from one line to the next

COLORREF resolve(COLORREF color, int sysColor)
{
    return color == CLR_DEFAULT || color == CLR_NONE ? GetSysColor(sysColor) : color;
}

void fillRect(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

QString handleText(const void* handle)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(handle)));
    return QString::fromLatin1(buffer);
}

QJsonArray rectArray(const RECT& r) { return QJsonArray{int(r.left), int(r.top), int(r.right), int(r.bottom)}; }

}  // namespace

void Rebar::eraseBackground(HDC dc) const
{
    RECT client{};
    GetClientRect(m->hwnd, &client);
    fillRect(dc, client, resolve(m->bk, COLOR_BTNFACE));
}

void Rebar::paint(HDC dc)
{
    HGDIOBJ oldFont = SelectObject(dc, font());
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = GetTextColor(dc);
    for (int i = 0; i < bandCount(); ++i)
        if (m->layout.bands[std::size_t(i)].row >= 0)
            paintBand(dc, i);
    if (style() & RBS_BANDBORDERS)
        paintBorders(dc);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

void Rebar::paintBand(HDC dc, int index)
{
    const Band& band = m->bands[std::size_t(index)];
    const RebarBandPlacement& place = m->layout.bands[std::size_t(index)];
    const RECT whole = toClient(place.band);
    if (band.back != CLR_DEFAULT)
        fillRect(dc, whole, band.back);
    if (band.background) {
        HBRUSH brush = CreatePatternBrush(band.background);
        FillRect(dc, &whole, brush);
        DeleteObject(brush);
    }
    if (!IsRectEmpty(&place.gripper))
        paintGripper(dc, toClient(place.gripper), vertical());
    if (!IsRectEmpty(&place.image) && m->images) {
        const RECT image = toClient(place.image);
        ImageList_Draw(m->images, band.image, dc, image.left, image.top, ILD_TRANSPARENT);
    }
    if (!IsRectEmpty(&place.label)) {
        SetTextColor(dc, band.fore != CLR_DEFAULT ? band.fore : resolve(m->text, COLOR_BTNTEXT));
        RECT label = toClient(place.label);
        DrawText(dc, band.text.c_str(), -1, &label, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    }
}

// Two raised lines, light on the left and shadow on the right; lying
// across the band (light above, shadow below) when across is set.
void Rebar::paintGripper(HDC dc, const RECT& rect, bool across) const
{
    if (across) {
        for (int y = rect.top; y + kGripperLineWidth <= rect.bottom; y += kGripperLineStep) {
            RECT line{rect.left, y, rect.right, y + kGripperLineWidth};
            DrawEdge(dc, &line, BDR_RAISEDINNER, BF_TOP | BF_BOTTOM);
        }
        return;
    }
    for (int x = rect.left; x + kGripperLineWidth <= rect.right; x += kGripperLineStep) {
        RECT line{x, rect.top, x + kGripperLineWidth, rect.bottom};
        DrawEdge(dc, &line, BDR_RAISEDINNER, BF_LEFT | BF_RIGHT);
    }
}

// An etched line in the gap right of each band that has a neighbour, and
// one across the bar in the gap below each row but the last.
void Rebar::paintBorders(HDC dc) const
{
    const std::vector<RebarRow>& rows = m->layout.rows;
    const int length = clientLength();
    const UINT betweenBands = vertical() ? BF_TOP : BF_LEFT;
    const UINT betweenRows = vertical() ? BF_LEFT : BF_TOP;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<int>& bands = rows[r].bands;
        for (std::size_t k = 0; k + 1 < bands.size(); ++k) {
            const RECT& band = m->layout.bands[std::size_t(bands[k])].band;
            RECT line = toClient(RECT{band.right, band.top, band.right + RebarLayout::kBandBorder, band.bottom});
            DrawEdge(dc, &line, EDGE_ETCHED, betweenBands);
        }
        if (r + 1 < rows.size()) {
            const int y = rows[r].top + rows[r].height;
            RECT line = toClient(RECT{0, y, length, y + RebarLayout::kBandBorder});
            DrawEdge(dc, &line, EDGE_ETCHED, betweenRows);
        }
    }
}

void Rebar::paintDivider() const
{
    const int height = dividerHeight();
    if (!height)
        return;
    HDC dc = GetWindowDC(m->hwnd);
    RECT window{};
    GetWindowRect(m->hwnd, &window);
    RECT line{0, 0, window.right - window.left, height};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    ReleaseDC(m->hwnd, dc);
}

// --- Dump ---

// Keys: "barHeight", "rows" (the row count) and "bands", each with "child"
// (the child's handle, "0x0" for none), "id", "row" (-1 when hidden),
// "text" (the label), "rect" (the band in client coordinates, [left, top,
// right, bottom]) and "hidden".
void Rebar::dump(QJsonObject& out) const
{
    out["barHeight"] = barHeight();
    out["rows"] = rowCount();
    QJsonArray bands;
    for (int i = 0; i < bandCount(); ++i) {
        const Band& band = m->bands[std::size_t(i)];
        const RebarBandPlacement& place = m->layout.bands[std::size_t(i)];
        QJsonObject entry;
        entry["child"] = handleText(band.child);
        entry["id"] = int(band.id);
        entry["row"] = place.row;
        entry["text"] = QString::fromUtf8(band.text.c_str());
        entry["rect"] = rectArray(toClient(place.band));
        entry["hidden"] = (band.style & RBBS_HIDDEN) != 0;
        bands.append(entry);
    }
    out["bands"] = bands;
}

}  // namespace win
