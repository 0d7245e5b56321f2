// The toolbar's geometry: sizes and padding, the layout of the buttons
// (measured labels handed to ToolbarLayout), the divider above them, and
// the toolbar's own size and place in its parent.
#include "controls/Toolbar.h"

#include "controls/BarAlignment.h"
#include "controls/ToolbarState.h"
#include "win/Win32.h"
#include "win/WinGdi.h"

#include <algorithm>

namespace win {
namespace {

constexpr int kDividerHeight = 2;  // the etched line above the buttons unless CCS_NODIVIDER
constexpr int kButtonMargin = 2;   // above and below the rows of a toolbar that is not flat

bool isSeparator(BYTE style) { return (style & BTNS_SEP) != 0; }

}  // namespace

// A negative row marks a button the layout did not place, so it has no rectangle to give. The
// index is checked first because rowOf is indexed with it. On FALSE rect is left untouched.
BOOL Toolbar::itemRect(int index, RECT& rect) const
{
    if (index < 0 || index >= buttonCount() || m->arrangement.rowOf[std::size_t(index)] < 0)
        return FALSE;
    rect = m->arrangement.rects[std::size_t(index)];
    return TRUE;
}

SIZE Toolbar::buttonSize() const { return m->standardButton; }

BOOL Toolbar::setButtonSize(SIZE size)
{
    if (size.cx <= 0 || size.cy <= 0)
        return FALSE;
    // The comparison is with the size last asked for, not with standardButton, which the layout
    // works out from it; repeating a request costs no relayout.
    if (size.cx == m->metrics.button.cx && size.cy == m->metrics.button.cy)
        return TRUE;
    m->metrics.button = size;
    relayout();
    return TRUE;
}

BOOL Toolbar::setBitmapSize(SIZE size)
{
    if (size.cx < 0 || size.cy < 0)
        return FALSE;
    if (size.cx == m->metrics.bitmap.cx && size.cy == m->metrics.bitmap.cy)
        return TRUE;
    m->metrics.bitmap = size;
    // ImageList_SetIconSize drops the images a list holds, so it is used only on an empty list; a
    // list with images goes through recutBitmaps instead.
    if (ImageList_GetImageCount(m->bitmapImages) > 0)
        recutBitmaps();
    else if (m->bitmapImages)
        ImageList_SetIconSize(m->bitmapImages, size.cx, size.cy);
    relayout();
    return TRUE;
}

// Negative limits become 0. Unlike the other setters this one lays out again even when nothing
// changed.
BOOL Toolbar::setButtonWidth(int minWidth, int maxWidth)
{
    m->metrics.minButtonWidth = std::max(0, minWidth);
    m->metrics.maxButtonWidth = std::max(0, maxWidth);
    relayout();
    return TRUE;
}

BOOL Toolbar::setIndent(int indent)
{
    indent = std::max(0, indent);
    if (indent == m->metrics.indent)
        return TRUE;
    m->metrics.indent = indent;
    relayout();
    return TRUE;
}

DWORD Toolbar::setPadding(SIZE padding)
{
    // Read before the new padding overwrites it, since the caller gets the old value: cx in the
    // low word, cy in the high word, so 7 by 6 returns 0x00060007.
    DWORD previous = this->padding();
    m->metrics.padding = SIZE{std::max<LONG>(0, padding.cx), std::max<LONG>(0, padding.cy)};
    relayout();
    return previous;
}

DWORD Toolbar::padding() const { return MAKELONG(WORD(m->metrics.padding.cx), WORD(m->metrics.padding.cy)); }

BOOL Toolbar::setMaxTextRows(int rows)
{
    rows = std::max(0, rows);
    if (rows == m->metrics.textRows)
        return TRUE;
    m->metrics.textRows = rows;
    relayout();
    return TRUE;
}

int Toolbar::textRows() const { return m->metrics.textRows; }

// An empty arrangement still counts as one row.
int Toolbar::rows() const { return std::max(1, m->arrangement.rows); }

SIZE Toolbar::maxSize() const { return m->arrangement.size; }

// Returns the index of a button, or a negative number for anything else. With five buttons, a
// separator at index 2 gives -3 and a point on nothing gives -6; the extra 1 keeps a separator at
// index 0 negative.
int Toolbar::hitTest(POINT point) const
{
    for (std::size_t i = 0; i < m->buttons.size(); ++i) {
        if (m->arrangement.rowOf[i] < 0 || !PtInRect(&m->arrangement.rects[i], point))
            continue;
        return isSeparator(m->buttons[i].style) ? -1 - int(i) : int(i);
    }
    return -1 - buttonCount();
}

// --- Layout ---

int Toolbar::lineHeight() const
{
    HDC dc = GetDC(m->hwnd);
    HGDIOBJ old = m->font ? SelectObject(dc, m->font) : nullptr;
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The DC must get its own font back before it is released.
    if (old)
        SelectObject(dc, old);
    ReleaseDC(m->hwnd, dc);
    return tm.tmHeight;
}

int Toolbar::textWidth(const std::string& text) const
{
    if (text.empty())
        return 0;
    HDC dc = GetDC(m->hwnd);
    HGDIOBJ old = m->font ? SelectObject(dc, m->font) : nullptr;
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT only measures. Without DT_NOPREFIX a single '&' marks the next letter and adds
    // nothing to the width.
    DrawText(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(m->hwnd, dc);
    return r.right - r.left;
}

// 0 stands both for a toolbar that may not wrap and for one whose client area has no width yet.
int Toolbar::wrapWidth() const
{
    if (!(m->style & TBSTYLE_WRAPABLE))
        return 0;
    RECT client;
    GetClientRect(m->hwnd, &client);
    return client.right > 0 ? int(client.right) : 0;
}

// What the layout needs of each button; the labels as last measured.
std::vector<ToolbarItem> Toolbar::layoutItems() const
{
    std::vector<ToolbarItem> items;
    items.reserve(m->buttons.size());
    for (const Button& b : m->buttons) {
        ToolbarItem item;
        item.style = b.style;
        item.state = b.state;
        item.separatorWidth = isSeparator(b.style) ? b.image : 0;
        item.hasImage = b.image != I_IMAGENONE;
        item.textWidth = b.labelWidth;
        item.fixedWidth = b.width;
        items.push_back(item);
    }
    return items;
}

// Measures the labels and places every button again; the tooltip's tools
// follow the new rectangles.
void Toolbar::relayout()
{
    ToolbarMetrics& metrics = m->metrics;
    // The metrics are brought up to date first, because the layout below is built from them.
    metrics.textHeight = lineHeight();
    metrics.list = (m->style & TBSTYLE_LIST) != 0;
    metrics.flat = (m->style & TBSTYLE_FLAT) != 0;
    metrics.topMargin = metrics.flat ? 0 : kButtonMargin;
    metrics.dropDownArrows = (m->extendedStyle & TBSTYLE_EX_DRAWDDARROWS) != 0;
    // Must run before layoutItems, which copies labelWidth instead of measuring.
    for (Button& b : m->buttons)
        b.labelWidth = isSeparator(b.style) ? 0 : textWidth(textOf(b));
    std::vector<ToolbarItem> items = layoutItems();
    ToolbarLayout layout(metrics);
    m->standardButton = layout.buttonSize(items);
    // The wrap width is the client width at this moment, so a caller that also resizes the window
    // has to do that first.
    m->arrangement = layout.arrange(items, wrapWidth());
    InvalidateRect(m->hwnd, nullptr, TRUE);
    syncTools();
}

// Both calcNonClient and autoSize take the divider's height from here, so the space reserved
// matches the space added to the window.
int Toolbar::nonClientHeight() const { return (m->style & CCS_NODIVIDER) ? 0 : kDividerHeight; }

LRESULT Toolbar::calcNonClient(NCCALCSIZE_PARAMS& params)
{
    LRESULT result = DefWindowProc(m->hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    RECT& r = params.rgrc[0];
    // The minimum keeps the client area from turning inside out: with top 10 and bottom 11 the top
    // stops at 11 instead of 12.
    r.top = std::min(r.bottom, r.top + nonClientHeight());
    return result;
}

// The etched line along the top that separates the toolbar from a menu.
void Toolbar::paintDivider()
{
    if (m->style & CCS_NODIVIDER)
        return;
    // The divider lies outside the client area, so it needs the window DC, whose origin is the
    // window's top left corner.
    HDC dc = GetWindowDC(m->hwnd);
    RECT window;
    GetWindowRect(m->hwnd, &window);
    RECT line{0, 0, window.right - window.left, kDividerHeight};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    ReleaseDC(m->hwnd, dc);
}

void Toolbar::invalidateButton(int index)
{
    RECT r{};
    if (itemRect(index, r))
        InvalidateRect(m->hwnd, &r, TRUE);
}

void Toolbar::autoSize()
{
    DWORD style = DWORD(GetWindowLong(m->hwnd, GWL_STYLE));
    if (style & CCS_NORESIZE)
        return;
    // A wrapable toolbar takes its rows from the width it gets, so the
    // width is settled first and the height from the layout at that width.
    RECT window;
    GetWindowRect(m->hwnd, &window);
    alignBar(m->hwnd, style, window.bottom - window.top, false, m->aligning);
    relayout();
    const int margin = m->metrics.topMargin;
    // The arrangement's height includes the top margin, which is taken off here and added back
    // below. One standard button is the least height, so an empty toolbar keeps a row. Not flat,
    // with size.cy 24 and buttons 22 high: 2 + 22 + 2, plus 2 for the divider, is 28.
    const int rows = int(std::max<LONG>(m->arrangement.size.cy - margin, m->standardButton.cy));
    int height = margin + rows + margin + nonClientHeight();
    alignBar(m->hwnd, style, height, false, m->aligning);
}

// Finds a width that yields the wanted rows, arranges a trial copy at it, and records the breaks
// as TBSTATE_WRAP on the real buttons. Labels count as last measured.
void Toolbar::setRows(int rows, bool larger, RECT* bounds)
{
    std::vector<ToolbarItem> items = layoutItems();
    // Breaks left from an earlier call would distort the trial, so the copies lose them.
    for (ToolbarItem& item : items)
        item.state = BYTE(item.state & ~TBSTATE_WRAP);
    ToolbarLayout layout(m->metrics);
    int width = layout.wrapWidthForRows(items, std::max(1, rows));
    ToolbarArrangement arranged = layout.arrange(items, width);
    // More rows than asked for can only come from a width too narrow for
    // one button; with larger set the caller accepts that.
    (void)larger;
    for (std::size_t i = 0; i < m->buttons.size(); ++i) {
        Button& b = m->buttons[i];
        // Cleared before the checks below can skip the button, so no old break survives.
        b.state = BYTE(b.state & ~TBSTATE_WRAP);
        int row = arranged.rowOf[i];
        if (row < 0 || row + 1 >= arranged.rows)
            continue;
        bool lastOfRow = true;
        // The next placed button decides, passing over unplaced ones. With rows 0, 0, -1, 1,
        // button 1 looks past button 2, finds row 1 and gets the break; button 3 is in the last
        // row and gets none.
        for (std::size_t j = i + 1; j < m->buttons.size(); ++j)
            if (arranged.rowOf[j] >= 0) {
                lastOfRow = arranged.rowOf[j] != row;
                break;
            }
        if (lastOfRow)
            b.state |= TBSTATE_WRAP;
    }
    // Turns the new breaks into rectangles; bounds is read from the arrangement only after this.
    relayout();
    if (bounds)
        *bounds = RECT{0, 0, m->arrangement.size.cx, m->arrangement.size.cy};
}

}  // namespace win
