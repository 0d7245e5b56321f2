// System colours, metrics and parameters, read from the desktop: colours
// from the application palette (so a dark desktop gives a dark program),
// metrics from the style and the primary screen, fonts from the desktop's
// fonts.
#include "win/GdiObjects.h"
#include "win/Win32.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPalette>
#include <QScreen>
#include <QStyle>

#include <array>
#include <cstring>

namespace win {
namespace {

// Valid colour indexes run from 0 to 30. GetSysColor and GetSysColorBrush both refuse anything
// outside that range, and the brush cache has one slot per index, so a higher case added to
// paletteColor stays unreachable until this grows.
constexpr int kSysColorCount = 31;

// Reads the application palette afresh on each call, so a changed palette shows in the next colour
// asked for. Roles come from the Active group, so the result does not depend on which window has
// the focus; the two greyed texts below use the Disabled group instead.
QColor paletteColor(int index)
{
    const QPalette pal = QApplication::palette();
    auto c = [&](QPalette::ColorRole role) { return pal.color(QPalette::Active, role); };
    switch (index) {
    case COLOR_SCROLLBAR: return c(QPalette::Midlight);
    case COLOR_BACKGROUND: return c(QPalette::Dark);
    case COLOR_ACTIVECAPTION: return c(QPalette::Highlight);
    case COLOR_INACTIVECAPTION: return c(QPalette::Mid);
    case COLOR_MENU: return c(QPalette::Window);
    case COLOR_WINDOW: return c(QPalette::Base);
    case COLOR_WINDOWFRAME: return c(QPalette::Shadow);
    case COLOR_MENUTEXT: return c(QPalette::WindowText);
    case COLOR_WINDOWTEXT: return c(QPalette::Text);
    case COLOR_CAPTIONTEXT: return c(QPalette::HighlightedText);
    case COLOR_ACTIVEBORDER:
    case COLOR_INACTIVEBORDER: return c(QPalette::Window);
    case COLOR_APPWORKSPACE: return c(QPalette::Mid);
    case COLOR_HIGHLIGHT: return c(QPalette::Highlight);
    case COLOR_HIGHLIGHTTEXT: return c(QPalette::HighlightedText);
    case COLOR_BTNFACE: return c(QPalette::Window);
    case COLOR_BTNSHADOW: return c(QPalette::Dark);
    case COLOR_GRAYTEXT: return pal.color(QPalette::Disabled, QPalette::Text);
    case COLOR_BTNTEXT: return c(QPalette::ButtonText);
    case COLOR_INACTIVECAPTIONTEXT: return pal.color(QPalette::Disabled, QPalette::WindowText);
    case COLOR_BTNHIGHLIGHT: return c(QPalette::Light);
    case COLOR_3DDKSHADOW: return c(QPalette::Shadow);
    case COLOR_3DLIGHT: return c(QPalette::Midlight);
    case COLOR_INFOTEXT: return c(QPalette::ToolTipText);
    case COLOR_INFOBK: return c(QPalette::ToolTipBase);
    case COLOR_HOTLIGHT: return c(QPalette::Link);
    // lighter(130) raises the brightness by 30 %, which sets the far end of the caption gradient
    // apart from COLOR_ACTIVECAPTION, the plain highlight colour.
    case COLOR_GRADIENTACTIVECAPTION: return c(QPalette::Highlight).lighter(130);
    case COLOR_GRADIENTINACTIVECAPTION: return c(QPalette::Midlight);
    case 29: return c(QPalette::Highlight);   // COLOR_MENUHILIGHT
    case 30: return c(QPalette::Window);      // COLOR_MENUBAR
    default: return QColor(Qt::black);
    }
}

QStyle* style() { return QApplication::style(); }

// The style's metric when it is positive, else the fallback. A style that answers 0 is treated
// like no style at all: a menu bar margin of 0 becomes 2 in menuHeight.
int pixelMetric(QStyle::PixelMetric metric, int fallback)
{
    QStyle* s = style();
    int v = s ? s->pixelMetric(metric) : -1;
    return v > 0 ? v : fallback;
}

// The primary screen's rectangle, either whole or without the space the desktop reserves for
// panels. With no screen both forms give 1024 x 768 at the origin, so callers never divide or lay
// out by an empty size.
QRect screenGeometry(bool available)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, 1024, 768);
    return available ? screen->availableGeometry() : screen->geometry();
}

// With the fallback this is 18 + 1 = 19. The button size, small caption and minimum window height
// in GetSystemMetrics are all derived from it, so a change here moves them too: 17, 15 and 27 for
// a caption of 19.
int captionHeight() { return pixelMetric(QStyle::PM_TitleBarHeight, 18) + 1; }

// Font height plus both margins plus 4, but at least 19. A 15 pixel font with margins of 2 gives
// 15 + 4 + 4 = 23.
int menuHeight()
{
    QFontMetrics fm(QApplication::font("QMenuBar"));
    return std::max(19, fm.height() + 2 * pixelMetric(QStyle::PM_MenuBarVMargin, 2) + 4);
}

// The font the classic block carries for a Qt font, truncated face name
// and all.
LOGFONT blockFont(const QFont& font) { return logFontFor(font); }

// Fills everything but cbSize, which the caller has set and SystemParametersInfo has checked.
// Sizes go through GetSystemMetrics so that both ways of asking give the same numbers.
void fillNonClientMetrics(NONCLIENTMETRICS& m)
{
    m.iBorderWidth = 1;
    m.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    m.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    m.iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
    m.iCaptionHeight = GetSystemMetrics(SM_CYSIZE);
    QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    title.setBold(true);
    m.lfCaptionFont = blockFont(title);
    // Width and height both derive from the small caption's height, which keeps its button square:
    // 15 - 1 = 14.
    m.iSmCaptionWidth = GetSystemMetrics(SM_CYSMCAPTION) - 1;
    m.iSmCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION) - 1;
    m.lfSmCaptionFont = blockFont(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    m.iMenuWidth = menuHeight();
    m.iMenuHeight = menuHeight();
    m.lfMenuFont = blockFont(QApplication::font("QMenu"));
    m.lfStatusFont = blockFont(QApplication::font("QStatusBar"));
    m.lfMessageFont = blockFont(QApplication::font());
}

}  // namespace
}  // namespace win

// a * b / c rounded to nearest, halves away from zero: MulDiv(5, 1, 2) is (5 + 1) / 2 = 3 and
// MulDiv(-5, 1, 2) is -3. A zero divisor or a result outside 32 bits gives -1, which is also a
// possible true result, so callers can't tell them apart.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product is taken in 64 bits because a * b may overflow an int even where the quotient
    // fits.
    long long product = static_cast<long long>(a) * b;
    long long half = (c > 0 ? c : -c) / 2;
    // Sign and magnitude are handled apart because integer division truncates towards zero; adding
    // half to a negative product would round it the wrong way.
    bool negative = (product < 0) != (c < 0);
    long long magnitude = ((product < 0 ? -product : product) + half) / (c > 0 ? c : -c);
    long long result = negative ? -magnitude : magnitude;
    if (result > INT32_MAX || result < INT32_MIN)
        return -1;
    return int(result);
}

// An index out of range gives 0, the same value as black.
DWORD GetSysColor(int index)
{
    if (index < 0 || index >= win::kSysColorCount)
        return 0;
    return win::colorRef(win::paletteColor(index));
}

// Makes each brush on first request and hands out the same handle from then on. The brush is
// marked stock and records the colour's index, not a colour fixed at the time it was made.
HBRUSH GetSysColorBrush(int index)
{
    static std::array<HGDIOBJ, win::kSysColorCount> brushes{};
    if (index < 0 || index >= win::kSysColorCount)
        return nullptr;
    HGDIOBJ& slot = brushes[std::size_t(index)];
    if (!slot) {
        win::GdiObject o;
        o.kind = win::GdiKind::Brush;
        o.stock = true;
        o.sysColorIndex = index;
        slot = win::addGdiObject(std::move(o));
    }
    return static_cast<HBRUSH>(slot);
}

int GetSystemMetrics(int index)
{
    using win::pixelMetric;
    switch (index) {
    case SM_CXSCREEN: return win::screenGeometry(false).width();
    case SM_CYSCREEN: return win::screenGeometry(false).height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return pixelMetric(QStyle::PM_ScrollBarExtent, 16);
    case SM_CYCAPTION: return win::captionHeight();
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return pixelMetric(QStyle::PM_SmallIconSize, 16);
    case SM_CYMENU: return win::menuHeight();
    case SM_CXFULLSCREEN: return win::screenGeometry(true).width();
    // The client height of a maximized window: the available height less one caption.
    case SM_CYFULLSCREEN: return win::screenGeometry(true).height() - win::captionHeight();
    case SM_CXMIN: return 112;
    // A caption plus the 4 pixel sizing frame above and below, the same 4 that SM_CYFRAME reports.
    case SM_CYMIN: return win::captionHeight() + 2 * 4;
    case SM_CXSIZE:
    case SM_CYSIZE: return win::captionHeight() - 2;
    case SM_CYSMCAPTION: return std::max(15, win::captionHeight() - 4);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG:
    case SM_CYDRAG: return std::max(1, QApplication::startDragDistance());
    case SM_CXICONSPACING: return 75;
    case SM_CYICONSPACING: return 75;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return pixelMetric(QStyle::PM_IndicatorWidth, 13);
    case 19: return 1;    // SM_MOUSEPRESENT
    case 23: return 0;    // SM_SWAPBUTTON
    case 43: return 3;    // SM_CMOUSEBUTTONS
    // The virtual screen is the primary screen alone, in keeping with the single monitor that
    // SM_CMONITORS reports. Change these five together.
    case 76: return win::screenGeometry(false).x();       // SM_XVIRTUALSCREEN
    case 77: return win::screenGeometry(false).y();       // SM_YVIRTUALSCREEN
    case 78: return win::screenGeometry(false).width();   // SM_CXVIRTUALSCREEN
    case 79: return win::screenGeometry(false).height();  // SM_CYVIRTUALSCREEN
    case 80: return 1;    // SM_CMONITORS
    default: return 0;
    }
}

// Answers three queries and refuses every other action with ERROR_INVALID_PARAMETER. The last
// argument is ignored.
BOOL SystemParametersInfo(UINT action, UINT param, PVOID data, UINT)
{
    switch (action) {
    case SPI_GETNONCLIENTMETRICS: {
        auto* metrics = static_cast<NONCLIENTMETRICS*>(data);
        // The caller must set cbSize before the call. param may be 0 or the exact structure size;
        // a structure of another size is refused before anything is written to it.
        if (!metrics || metrics->cbSize != sizeof(NONCLIENTMETRICS)
            || (param != 0 && param != sizeof(NONCLIENTMETRICS))) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        win::fillNonClientMetrics(*metrics);
        return TRUE;
    }
    case SPI_GETWORKAREA: {
        if (!data) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // The far edges are computed from width and height because QRect::right() is left + width
        // - 1, while a RECT's right edge lies one past the last pixel.
        QRect r = win::screenGeometry(true);
        *static_cast<RECT*>(data) = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return TRUE;
    }
    case SPI_GETICONTITLELOGFONT: {
        if (!data || (param != 0 && param != sizeof(LOGFONT))) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        *static_cast<LOGFONT*>(data) = win::blockFont(QApplication::font());
        return TRUE;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

// Packs the horizontal unit into the low word and the vertical one into the high word: 8 by 16
// gives 0x00100008.
LONG GetDialogBaseUnits()
{
    SIZE units = win::dialogBaseUnits(nullptr);
    return MAKELONG(WORD(units.cx), WORD(units.cy));
}
