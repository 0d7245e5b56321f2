// Text output and measuring with the DC's font and colours: DrawText with
// its layout flags and '&' mnemonics, TextOut, ExtTextOut, metrics and
// extents. Texts are UTF-8 bytes.
#include "win/DeviceContext.h"
#include "win/GdiObjects.h"
#include "win/Win32.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <cstring>
#include <vector>

namespace win {
namespace {

// A negative length means the text is zero-terminated. Null text gives an empty string whatever
// the length.
QString decode(LPCSTR text, int length)
{
    if (!text)
        return QString();
    if (length < 0)
        length = int(std::strlen(text));
    return QString::fromUtf8(text, length);
}

// One line of laid-out text; mnemonic is the index of the underlined
// character in text, or -1.
struct TextLine {
    QString text;
    int mnemonic = -1;
};

// Removes the '&' prefixes of a paragraph: "&&" is a literal '&', "&x"
// marks x as the mnemonic (the first one counts).
TextLine stripPrefixes(const QString& raw)
{
    TextLine line;
    for (int i = 0; i < raw.size(); ++i) {
        if (raw[i] == QLatin1Char('&')) {
            if (i + 1 < raw.size() && raw[i + 1] == QLatin1Char('&')) {
                line.text += QLatin1Char('&');
                ++i;
                continue;
            }
            // "Save &As" gives "Save As" with mnemonic 5, an index into the stripped text, not the
            // raw one. A lone '&' at the very end marks nothing and is dropped.
            if (i + 1 < raw.size() && line.mnemonic < 0)
                line.mnemonic = int(line.text.size());
            continue;
        }
        line.text += raw[i];
    }
    return line;
}

// Measures and draws lines with optional tab expansion.
class TextMeasure {
public:
    TextMeasure(const QFont& font, UINT format) : m_fm(font), m_format(format)
    {
        // A tab stop every eight average characters. The lower bound of 1 matters because advance
        // divides by this width.
        m_tabWidth = 8 * std::max(1, m_fm.averageCharWidth());
    }

    const QFontMetrics& metrics() const { return m_fm; }
    bool expandsTabs() const { return m_format & DT_EXPANDTABS; }

    // The x reached after the first count characters of text.
    int advance(const QString& text, int count) const
    {
        if (!expandsTabs())
            return m_fm.horizontalAdvance(text.left(count));
        int x = 0;
        int start = 0;
        for (int i = 0; i < count; ++i) {
            if (text[i] == QLatin1Char('\t')) {
                x += m_fm.horizontalAdvance(text.mid(start, i - start));
                // Moves to the next stop strictly beyond x, so a tab always takes some room: with
                // stops every 56 pixels, 60 goes to 112, and so does 56.
                x = (x / m_tabWidth + 1) * m_tabWidth;
                start = i + 1;
            }
        }
        return x + m_fm.horizontalAdvance(text.mid(start, count - start));
    }

    int width(const QString& text) const { return advance(text, int(text.size())); }

    // Places each piece between tabs at the x that advance gives for its start, so drawn text
    // lines up with what width measured and with the mnemonic's underline.
    void draw(QPainter& p, int x, int baseline, const QString& text) const
    {
        if (!expandsTabs()) {
            p.drawText(QPoint(x, baseline), text);
            return;
        }
        int start = 0;
        // Runs one step past the last character so the piece after the final tab is drawn too; the
        // size test must come first to keep text[i] in range.
        for (int i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == QLatin1Char('\t')) {
                p.drawText(QPoint(x + advance(text, start), baseline), text.mid(start, i - start));
                start = i + 1;
            }
        }
    }

private:
    QFontMetrics m_fm;
    UINT m_format;
    int m_tabWidth;
};

// Greedy word wrap: breaks at spaces so each line fits the width; a word
// wider than the width stands alone on its line. Spaces at a break vanish.
void wrapParagraph(const TextLine& paragraph, int width, const TextMeasure& measure, std::vector<TextLine>& out)
{
    const QString& s = paragraph.text;
    // Cuts out one line and rebases the mnemonic to it: index 9 in a piece starting at 8 becomes
    // 1. In the other pieces, or when it falls in the dropped spaces, it is -1.
    auto piece = [&](int from, int to) {
        int m = paragraph.mnemonic;
        return TextLine{s.mid(from, to - from), (m >= from && m < to) ? m - from : -1};
    };
    int start = 0;
    // The body runs at least once, so an empty paragraph still yields one empty line and blank
    // lines keep their height.
    do {
        if (measure.width(s.mid(start)) <= width) {
            out.push_back(piece(start, int(s.size())));
            return;
        }
        int breakAt = -1;
        // Remembers the last space up to which the text fits. With room for seven equal
        // characters, "aaa bbb ccc" breaks at index 7, giving "aaa bbb" and "ccc". Starting at
        // start + 1 keeps a leading space from producing an empty piece and stalling the loop.
        for (int i = start + 1; i < s.size(); ++i) {
            if (s[i] != QLatin1Char(' '))
                continue;
            if (measure.width(s.mid(start, i - start)) > width) {
                // Even the first word is too wide, so the break goes right after it.
                if (breakAt < 0)
                    breakAt = i;
                break;
            }
            breakAt = i;
        }
        if (breakAt < 0) {
            out.push_back(piece(start, int(s.size())));
            return;
        }
        out.push_back(piece(start, breakAt));
        start = breakAt;
        while (start < s.size() && s[start] == QLatin1Char(' '))
            ++start;
    } while (start < s.size());
}

void elide(TextLine& line, int width, const TextMeasure& measure, UINT format)
{
    if (measure.width(line.text) <= width)
        return;
    const QString dots = QStringLiteral("...");
    if (format & DT_PATH_ELLIPSIS) {
        // The middle of the text is cut, so the mnemonic's old index no longer points at its
        // character and is given up.
        line.text = measure.metrics().elidedText(line.text, Qt::ElideMiddle, width);
        line.mnemonic = -1;
        return;
    }
    QString text = line.text;
    // Chops from the end until the text fits together with the dots. When not even the dots fit
    // they remain alone, and the clip in drawTextLaidOut deals with the excess.
    while (!text.isEmpty() && measure.width(text + dots) > width)
        text.chop(1);
    // A mnemonic among the chopped characters would otherwise underline one of the dots.
    if (line.mnemonic >= text.size())
        line.mnemonic = -1;
    line.text = text + dots;
}

// Splits the text into paragraphs, strips the prefixes, wraps, then shortens, in that order:
// widths must be measured without the '&' marks, and the ellipsis applies to finished lines.
std::vector<TextLine> layoutLines(const QString& all, UINT format, int width, const TextMeasure& measure)
{
    std::vector<QString> paragraphs;
    if (format & DT_SINGLELINE) {
        QString s = all;
        // Line breaks are removed, not turned into spaces: "a\r\nb" becomes "ab".
        s.remove(QLatin1Char('\r'));
        s.remove(QLatin1Char('\n'));
        paragraphs.push_back(s);
    } else {
        QString s = all;
        // The pair goes first, or "\r\n" would count as two breaks. "a\r\nb\rc" gives three
        // paragraphs, and a trailing break gives an empty last line.
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        for (const QString& p : s.split(QLatin1Char('\n')))
            paragraphs.push_back(p);
    }
    std::vector<TextLine> lines;
    for (const QString& raw : paragraphs) {
        TextLine paragraph = (format & DT_NOPREFIX) ? TextLine{raw, -1} : stripPrefixes(raw);
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
            wrapParagraph(paragraph, width, measure, lines);
        else
            lines.push_back(paragraph);
    }
    if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
        for (TextLine& line : lines)
            elide(line, width, measure, format);
    return lines;
}

void fillBackground(QPainter& p, const DcState& s, const QRect& r)
{
    if (s.bkMode == OPAQUE)
        p.fillRect(r, qColor(s.bkColor));
}

// Where a mapping mode turns an axis round (y up on paper), text is still
// drawn upright and reading to the right: the painter is flipped back
// about the text's reference point.
void uprightText(QPainter& p, const DeviceContext& d, QPoint about)
{
    const qreal sx = d.scaleX() < 0 ? -1 : 1;
    const qreal sy = d.scaleY() < 0 ? -1 : 1;
    if (sx > 0 && sy > 0)
        return;
    // Painter transforms apply to points in reverse order of these calls, so the reference point
    // maps to itself. With it at y = 100 and sy = -1, a y of 110 lands on 90.
    p.translate(about);
    p.scale(sx, sy);
    p.translate(-about);
}

}  // namespace
}  // namespace win

using win::DcPainter;
using win::DeviceContext;

namespace {
int drawTextLaidOut(DeviceContext& dc, const QString& all, LPRECT rect, UINT format, bool yUp);
}

int DrawText(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d || !rect)
        return 0;
    QString all = win::decode(text, length);
    if (all.isEmpty()) {
        if (format & DT_CALCRECT) {
            rect->right = rect->left;
            rect->bottom = rect->top;
        }
        return 0;
    }
    // With the y axis pointing up the text still runs down the page from
    // the rectangle's top: it is laid out in a frame flipped about that top.
    const bool yUp = d->scaleY() < 0;
    const RECT given = *rect;
    RECT laid = given;
    // A rectangle with top 100 and bottom 40 is laid out as 100 to 160, the same height running
    // downwards.
    if (yUp)
        laid.bottom = given.top + (given.top - given.bottom);
    const int drawn = drawTextLaidOut(*d, all, &laid, format, yUp);
    if (format & DT_CALCRECT) {
        rect->right = laid.right;
        // Mirrors the computed bottom back: a laid bottom of 130 under a top of 100 becomes 70.
        rect->bottom = yUp ? given.top - (laid.bottom - given.top) : laid.bottom;
    }
    return drawn;
}

namespace {

int drawTextLaidOut(DeviceContext& dc, const QString& all, LPRECT rect, UINT format, bool yUp)
{
    DeviceContext* d = &dc;
    const QFont font = win::qFont(d->state().font);
    win::TextMeasure measure(font, format);
    const QFontMetrics& fm = measure.metrics();
    const int width = rect->right - rect->left;
    std::vector<win::TextLine> lines = win::layoutLines(all, format, width, measure);
    const int lineHeight = fm.ascent() + fm.descent() + ((format & DT_EXTERNALLEADING) ? std::max(0, fm.leading()) : 0);
    const int textHeight = lineHeight * int(lines.size());

    // Measuring ends here, before any painter is made. Lines were wrapped to the rectangle's
    // original width, which is overwritten with that of the widest line.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const win::TextLine& line : lines)
            widest = std::max(widest, measure.width(line.text));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + textHeight;
        return textHeight;
    }

    int top = rect->top;
    if (format & DT_SINGLELINE) {
        // Vertical alignment applies to single lines only. A 16 pixel line in a rectangle from 0
        // to 40 starts at 12, and the returned height then runs from the rectangle's top to the
        // text's bottom: 28.
        if (format & DT_VCENTER)
            top = (rect->top + rect->bottom - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    DcPainter p(*d);
    if (!p)
        return top - rect->top + textHeight;
    // The flip must come before the clip, as the laid-out rectangle is expressed in the flipped
    // frame.
    if (yUp)
        win::uprightText(*p, *d, QPoint(rect->left, rect->top));
    // The corners passed to QRect are inclusive, hence the -1 on the exclusive right and bottom
    // edges. Intersecting keeps a clip the painter already has.
    if (!(format & DT_NOCLIP))
        p->setClipRect(QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)), Qt::IntersectClip);
    p->setFont(font);
    const QColor textColor = win::qColor(d->state().textColor);
    p->setPen(textColor);
    int y = top;
    for (const win::TextLine& line : lines) {
        int w = measure.width(line.text);
        int x = rect->left;
        if (format & DT_CENTER)
            x = (rect->left + rect->right - w) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - w;
        // DT_PREFIXONLY skips the text and its background but still draws the underline below.
        if (!(format & DT_PREFIXONLY)) {
            win::fillBackground(*p, d->state(), QRect(x, y, w, lineHeight));
            measure.draw(*p, x, y + fm.ascent(), line.text);
        }
        if (line.mnemonic >= 0 && line.mnemonic < line.text.size() && !(format & DT_HIDEPREFIX)) {
            int ux = x + measure.advance(line.text, line.mnemonic);
            int uw = fm.horizontalAdvance(line.text.mid(line.mnemonic, 1));
            // The underline is measured from the baseline and kept at least one pixel below it and
            // one pixel thick, whatever the font reports.
            int uy = y + fm.ascent() + std::max(1, fm.underlinePos());
            p->fillRect(QRect(ux, uy, std::max(1, uw), std::max(1, fm.lineWidth())), textColor);
        }
        y += lineHeight;
    }
    return top - rect->top + textHeight;
}


// Draws a run of text at (x, y) by the DC's text alignment; advances are
// per character when dx is given.
BOOL outputText(HDC dc, int x, int y, UINT options, LPCRECT rect, const QString& text, const INT* dx)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d)
        return FALSE;
    win::DcState& s = d->state();
    const QFont font = win::qFont(s.font);
    QFontMetrics fm(font);
    int width = 0;
    if (dx)
        for (int i = 0; i < text.size(); ++i)
            width += dx[i];
    else
        width = fm.horizontalAdvance(text);
    // With TA_UPDATECP the DC's current position replaces the caller's point.
    if (s.textAlign & TA_UPDATECP) {
        x = s.position.x;
        y = s.position.y;
    }
    int left = x;
    // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so each serves as
    // a mask and the masked value is compared whole.
    UINT horizontal = s.textAlign & TA_CENTER;
    if (horizontal == TA_CENTER)
        left = x - width / 2;
    else if (horizontal == TA_RIGHT)
        left = x - width;
    int top = y;
    UINT vertical = s.textAlign & TA_BASELINE;
    if (vertical == TA_BASELINE)
        top = y - fm.ascent();
    else if (vertical == TA_BOTTOM)
        top = y - (fm.ascent() + fm.descent());
    // From position 100, a run 30 wide moves it to 130 when left-aligned and to 70 when
    // right-aligned. This happens before the painter is made, so the position advances even if
    // nothing can be drawn.
    if (s.textAlign & TA_UPDATECP)
        s.position.x = horizontal == TA_RIGHT ? left : left + width;

    DcPainter p(*d);
    if (!p)
        return TRUE;
    QRect clip;
    if (rect)
        clip = QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
    // Comes before the empty-text return, so an opaque call without text still fills its
    // rectangle.
    if ((options & ETO_OPAQUE) && rect)
        p->fillRect(clip, win::qColor(s.bkColor));
    if ((options & ETO_CLIPPED) && rect)
        p->setClipRect(clip, Qt::IntersectClip);
    if (text.isEmpty())
        return TRUE;
    // Only now is the painter flipped: the rectangle and clip above are in the DC's own
    // coordinates, while the text offsets assume y running down from the reference point.
    win::uprightText(*p, *d, QPoint(x, y));
    win::fillBackground(*p, s, QRect(left, top, width, fm.ascent() + fm.descent()));
    p->setFont(font);
    p->setPen(win::qColor(s.textColor));
    if (!dx) {
        p->drawText(QPoint(left, top + fm.ascent()), text);
        return TRUE;
    }
    int cx = left;
    for (int i = 0; i < text.size(); ++i) {
        p->drawText(QPoint(cx, top + fm.ascent()), QString(text[i]));
        cx += dx[i];
    }
    return TRUE;
}

}  // namespace

// Unlike DrawText, a negative length is refused here and not taken as zero-terminated text.
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length)
{
    if (!text || length < 0)
        return FALSE;
    return outputText(dc, x, y, 0, nullptr, win::decode(text, length), nullptr);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT length, const INT* dx)
{
    QString s = text ? win::decode(text, int(length)) : QString();
    // Per-character advances count bytes; they only apply to single-byte text.
    if (dx && s.size() != int(length))
        dx = nullptr;
    return outputText(dc, x, y, options, rect, s, dx);
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d || !metrics)
        return FALSE;
    QFont font = win::qFont(d->state().font);
    QFontMetrics fm(font);
    QFontInfo info(font);
    TEXTMETRIC tm{};
    tm.tmAscent = fm.ascent();
    tm.tmDescent = fm.descent();
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    // The part of the height beyond the font's pixel size: a height of 19 for a 16 pixel font
    // leaves 3.
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - info.pixelSize());
    tm.tmExternalLeading = std::max(0, fm.leading());
    tm.tmAveCharWidth = win::dialogBaseUnits(d->state().font).cx;
    tm.tmMaxCharWidth = fm.maxWidth();
    tm.tmWeight = LONG(info.weight());
    tm.tmDigitizedAspectX = win::logicalDpi();
    tm.tmDigitizedAspectY = win::logicalDpi();
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = '?';
    tm.tmBreakChar = ' ';
    tm.tmItalic = info.italic() ? 1 : 0;
    tm.tmUnderlined = font.underline() ? 1 : 0;
    tm.tmStruckOut = font.strikeOut() ? 1 : 0;
    // The TMPF_FIXED_PITCH bit works backwards in Windows: when set it means variable pitch.
    tm.tmPitchAndFamily = BYTE((info.fixedPitch() ? 0 : TMPF_FIXED_PITCH) | TMPF_TRUETYPE | TMPF_VECTOR);
    tm.tmCharSet = ANSI_CHARSET;
    *metrics = tm;
    return TRUE;
}

// Measures one line as it stands: tabs aren't expanded and '&' counts as a character. Null text is
// accepted with length 0 and gives width 0 with the full line height.
BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int length, LPSIZE size)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d || !size || length < 0 || (!text && length > 0))
        return FALSE;
    QFontMetrics fm(win::qFont(d->state().font));
    size->cx = fm.horizontalAdvance(win::decode(text, length));
    size->cy = fm.ascent() + fm.descent();
    return TRUE;
}

int GetTextFace(HDC dc, int count, LPSTR faceName)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d)
        return 0;
    QByteArray face = win::qFont(d->state().font).family().toUtf8();
    // Without a buffer the result is the size needed, terminator included; with one it is the
    // bytes copied, terminator excluded. "Arial" gives 6 and 5, and a buffer of 4 receives "Ari".
    if (!faceName)
        return int(face.size()) + 1;
    if (count <= 0)
        return 0;
    int n = std::min(int(face.size()), count - 1);
    std::memcpy(faceName, face.constData(), std::size_t(n));
    faceName[n] = '\0';
    return n;
}
