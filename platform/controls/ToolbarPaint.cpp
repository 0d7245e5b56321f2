// Drawing the toolbar: raised, sunken or (flat style) bare buttons, images
// from the normal, hot or disabled list (or an embossed copy of the normal
// image for a disabled button without a disabled list), labels with their
// mnemonics, and drop-down arrows.
#include "controls/Toolbar.h"

#include "controls/ToolbarState.h"
#include "win/DeviceContext.h"
#include "win/GdiObjects.h"
#include "win/Win32.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace win {
namespace {

constexpr int kArrowWidth = 5;   // the drop-down triangle: 5 pixels across, 3 down

bool isSeparator(BYTE style) { return (style & BTNS_SEP) != 0; }

// The shape of an image for the embossed (disabled) look: its darker
// pixels, as the classic look keeps the outline and drops the light fill.
QImage silhouette(const QImage& image, const QColor& color)
{
    QImage out(image.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QRgb p = image.pixel(x, y);
            if (qAlpha(p) > 127 && qGray(p) < 192)
                out.setPixel(x, y, color.rgba());
        }
    return out;
}

}  // namespace

// The owner may take over the drawing through NM_CUSTOMDRAW: before the
// whole (and after it, if asked), and, when it asks for item draws, before
// and after each button.
void Toolbar::paint(HDC dc)
{
    RECT client{};
    GetClientRect(m->hwnd, &client);
    NMTBCUSTOMDRAW whole = customDraw(dc, CDDS_PREPAINT, client, -1);
    const LRESULT stages = notify(whole.nmcd.hdr, NM_CUSTOMDRAW);
    if (!alive())
        return;
    if (!(stages & CDRF_SKIPDEFAULT)) {
        for (std::size_t i = 0; i < m->buttons.size(); ++i) {
            if (m->arrangement.rowOf[i] < 0)
                continue;
            if (isSeparator(m->buttons[i].style))
                paintSeparator(dc, m->arrangement.rects[i]);
            else if (!paintItem(dc, int(i), stages))
                return;
        }
    }
    paintFocus(dc);
    if (stages & CDRF_NOTIFYPOSTPAINT) {
        NMTBCUSTOMDRAW after = customDraw(dc, CDDS_POSTPAINT, client, -1);
        notify(after.nmcd.hdr, NM_CUSTOMDRAW);
    }
}

// One button with its item stages; false once the toolbar is gone.
bool Toolbar::paintItem(HDC dc, int index, LRESULT stages)
{
    const RECT rect = m->arrangement.rects[std::size_t(index)];
    NMTBCUSTOMDRAW look = customDraw(dc, CDDS_ITEMPREPAINT, rect, index);
    LRESULT answer = CDRF_DODEFAULT;
    if (stages & CDRF_NOTIFYITEMDRAW) {
        const int saved = SaveDC(dc);
        answer = notify(look.nmcd.hdr, NM_CUSTOMDRAW);
        if (!alive() || index >= buttonCount())
            return false;
        if (!(answer & CDRF_SKIPDEFAULT))
            paintButton(dc, index, look, answer);
        RestoreDC(dc, saved);
    } else {
        paintButton(dc, index, look, answer);
    }
    if (answer & CDRF_NOTIFYPOSTPAINT) {
        NMTBCUSTOMDRAW after = customDraw(dc, CDDS_ITEMPOSTPAINT, rect, index);
        notify(after.nmcd.hdr, NM_CUSTOMDRAW);
        return alive();
    }
    return true;
}

// The record of one stage, with the colours the default drawing uses.
NMTBCUSTOMDRAW Toolbar::customDraw(HDC dc, DWORD stage, const RECT& rect, int index) const
{
    NMTBCUSTOMDRAW cd{};
    cd.nmcd.dwDrawStage = stage;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = rect;
    cd.clrText = GetSysColor(COLOR_BTNTEXT);
    cd.clrTextHighlight = GetSysColor(COLOR_HIGHLIGHTTEXT);
    cd.clrBtnFace = GetSysColor(COLOR_BTNFACE);
    cd.clrBtnHighlight = GetSysColor(COLOR_3DHILIGHT);
    cd.clrHighlightHotTrack = GetSysColor(COLOR_HIGHLIGHT);
    cd.nStringBkMode = TRANSPARENT;
    cd.nHLStringBkMode = OPAQUE;
    if (index < 0)
        return cd;
    const Button& b = m->buttons[std::size_t(index)];
    cd.nmcd.dwItemSpec = DWORD_PTR(LONG_PTR(b.id));
    cd.nmcd.lItemlParam = LPARAM(b.data);
    UINT state = 0;
    if (!(b.state & TBSTATE_ENABLED))
        state |= CDIS_DISABLED | CDIS_GRAYED;
    if (b.state & TBSTATE_CHECKED)
        state |= CDIS_CHECKED;
    if ((b.state & TBSTATE_PRESSED) || (m->pressed == index && m->pressedInside))
        state |= CDIS_SELECTED;
    if (b.state & TBSTATE_INDETERMINATE)
        state |= CDIS_INDETERMINATE;
    if (b.state & TBSTATE_MARKED)
        state |= CDIS_MARKED;
    if (m->hot == index)
        state |= CDIS_HOT;
    cd.nmcd.uItemState = state;
    cd.rcText = rect;
    return cd;
}

// A flat toolbar shows its separators as etched lines; a raised one leaves
// a gap.
void Toolbar::paintSeparator(HDC dc, const RECT& rect) const
{
    if (!(m->style & TBSTYLE_FLAT) || rect.right - rect.left < 2)
        return;
    int middle = (rect.left + rect.right) / 2;
    RECT line{middle - 1, rect.top + 2, middle + 1, rect.bottom - 2};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
}

// answer is the owner's item pre-paint answer: TBCDRF_NOEDGES drops the
// frame, TBCDRF_NOOFFSET the one-pixel shift of a pressed button.
void Toolbar::paintButton(HDC dc, int index, const NMTBCUSTOMDRAW& look, LRESULT answer) const
{
    const Button& b = m->buttons[std::size_t(index)];
    RECT rect = m->arrangement.rects[std::size_t(index)];
    const bool enabled = (b.state & TBSTATE_ENABLED) != 0;
    const bool checked = (b.state & TBSTATE_CHECKED) != 0;
    const bool pressed = (b.state & TBSTATE_PRESSED) || (m->pressed == index && m->pressedInside);
    const bool dropped = m->dropped == index;
    const bool hot = m->hot == index && enabled;
    const bool flat = (m->style & TBSTYLE_FLAT) != 0;
    const ToolbarMetrics& metrics = m->metrics;

    ToolbarItem item;
    item.style = b.style;
    ToolbarLayout layout(metrics);
    RECT arrow = layout.arrowRect(item, rect);
    const bool separateArrow = arrow.right > arrow.left;
    RECT body = rect;
    if (separateArrow)
        body.right = arrow.left;

    // The frame: sunken while pressed or checked (or, for a whole-drop-down
    // button, while its menu is up), raised when hot or not flat.
    const bool sunken = pressed || checked || (dropped && !separateArrow);
    const bool edges = !(answer & TBCDRF_NOEDGES);
    if (checked && !pressed && !hot && !(answer & TBCDRF_NOBACKGROUND)) {
        RECT inside = body;
        InflateRect(&inside, -1, -1);
        FillRect(dc, &inside, GetSysColorBrush(COLOR_3DLIGHT));
    }
    if (edges && sunken)
        DrawEdge(dc, &body, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
    else if (edges && (!flat || hot))
        DrawEdge(dc, &body, flat ? BDR_RAISEDINNER : EDGE_RAISED, BF_RECT);
    if (separateArrow) {
        if (dropped)
            DrawEdge(dc, &arrow, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
        else if (!flat || hot || pressed)
            DrawEdge(dc, &arrow, flat ? BDR_RAISEDINNER : EDGE_RAISED, BF_RECT);
        RECT mark = arrow;
        if (dropped)
            OffsetRect(&mark, 1, 1);
        paintArrow(dc, mark, enabled);
    }

    const int shift = sunken && !(answer & TBCDRF_NOOFFSET) ? 1 : 0;
    RECT content = body;
    if (b.style & BTNS_WHOLEDROPDOWN) {
        content.right -= ToolbarLayout::kWholeDropDownArrowWidth;
        RECT mark{content.right, body.top, body.right, body.bottom};
        OffsetRect(&mark, shift - 2, shift);
        paintArrow(dc, mark, enabled);
    }
    OffsetRect(&content, shift, shift);
    const bool hasImage = b.image >= 0;
    if (metrics.list) {
        int x = content.left + metrics.padding.cx / 2;
        int y = content.top + (content.bottom - content.top - metrics.bitmap.cy) / 2;
        if (hasImage)
            paintImage(dc, b, x, y, hot, enabled);
        int textLeft = hasImage ? x + metrics.bitmap.cx + ToolbarLayout::kListLabelGap : x;
        paintLabel(dc, b, RECT{textLeft, content.top, content.right - metrics.padding.cx / 2, content.bottom}, enabled,
                   look, answer);
    } else {
        int x = content.left + (content.right - content.left - metrics.bitmap.cx) / 2;
        int y = content.top + metrics.padding.cy / 2;
        if (hasImage)
            paintImage(dc, b, x, y, hot, enabled);
        int textTop = y + metrics.bitmap.cy + ToolbarLayout::kLabelGap;
        paintLabel(dc, b, RECT{content.left + 1, textTop, content.right - 1, content.bottom}, enabled, look, answer);
    }
}

void Toolbar::paintImage(HDC dc, const Button& button, int x, int y, bool hot, bool enabled) const
{
    HIMAGELIST normal = imageList(0);
    if (enabled) {
        // Plain images are made for a light face; on a dark one (a dark or
        // high-contrast palette) the hot images are the legible ones.
        const bool darkFace = qColor(GetSysColor(COLOR_BTNFACE)).lightness() < 128;
        HIMAGELIST list = (hot || darkFace) && m->hotImages ? m->hotImages : normal;
        ImageList_Draw(list, button.image, dc, x, y, ILD_TRANSPARENT);
        return;
    }
    if (m->disabledImages) {
        ImageList_Draw(m->disabledImages, button.image, dc, x, y, ILD_TRANSPARENT);
        return;
    }
    // No disabled images: the normal image embossed, a highlight copy one
    // pixel down and right under a shadow copy.
    QPixmap pixmap = imageListPixmap(normal, button.image);
    QPainter* painter = painterOf(dc);
    if (pixmap.isNull() || !painter)
        return;
    QImage image = pixmap.toImage();
    painter->drawImage(x + 1, y + 1, silhouette(image, qColor(GetSysColor(COLOR_3DHILIGHT))));
    painter->drawImage(x, y, silhouette(image, qColor(GetSysColor(COLOR_3DSHADOW))));
}

// The label in the owner's clrText, and in the font it selected into dc
// when it answered CDRF_NEWFONT.
void Toolbar::paintLabel(HDC dc, const Button& button, RECT rect, bool enabled, const NMTBCUSTOMDRAW& look,
                         LRESULT answer) const
{
    if (m->metrics.textRows <= 0 || button.labelWidth <= 0)
        return;
    std::string text = textOf(button);
    UINT format = DT_SINGLELINE | DT_END_ELLIPSIS;
    format |= m->metrics.list ? (DT_LEFT | DT_VCENTER) : (DT_CENTER | DT_TOP);
    if (button.style & BTNS_NOPREFIX)
        format |= DT_NOPREFIX;
    HGDIOBJ oldFont = m->font && !(answer & CDRF_NEWFONT) ? SelectObject(dc, m->font) : nullptr;
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor;
    if (enabled) {
        oldColor = SetTextColor(dc, look.clrText);
        DrawText(dc, text.c_str(), -1, &rect, format);
    } else {
        oldColor = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
        RECT shifted = rect;
        OffsetRect(&shifted, 1, 1);
        DrawText(dc, text.c_str(), -1, &shifted, format);
        SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
        DrawText(dc, text.c_str(), -1, &rect, format);
    }
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    if (oldFont)
        SelectObject(dc, oldFont);
}

// A small downward triangle centred in rect.
void Toolbar::paintArrow(HDC dc, const RECT& rect, bool enabled) const
{
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    HGDIOBJ old = SelectObject(dc, pen);
    int x = (rect.left + rect.right - kArrowWidth) / 2;
    int y = (rect.top + rect.bottom) / 2 - 1;
    for (int row = 0; row < (kArrowWidth + 1) / 2; ++row) {
        MoveToEx(dc, x + row, y + row, nullptr);
        LineTo(dc, x + kArrowWidth - row, y + row);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace win
