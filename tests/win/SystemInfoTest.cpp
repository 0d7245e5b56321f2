// System colours, metrics and parameters as the desktop gives them.
#include "win/GdiObjects.h"
#include "win/Win32.h"
#include "win/WinGdi.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>
#include <QScreen>
#include <QStyle>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Sets a palette for one test and puts the old one back afterwards.
class ScopedPalette {
public:
    // The current palette is saved in the initialiser, before the body replaces it.
    explicit ScopedPalette(const QPalette& palette) : m_saved(QApplication::palette()) { QApplication::setPalette(palette); }
    // Runs also when an ASSERT leaves the test early, so later tests see the original palette.
    ~ScopedPalette() { QApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

// The colours all differ, so a system colour taken from the wrong role shows up. Most have unequal
// channels, which also reveals swapped red and blue.
QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x20, 0x21, 0x22));
    p.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    p.setColor(QPalette::Base, QColor(0x10, 0x11, 0x12));
    p.setColor(QPalette::Text, QColor(0xF0, 0xF1, 0xF2));
    p.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    p.setColor(QPalette::ButtonText, QColor(0xE0, 0xE1, 0xE2));
    p.setColor(QPalette::Highlight, QColor(0x33, 0x66, 0x99));
    p.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFE));
    p.setColor(QPalette::ToolTipBase, QColor(0x40, 0x40, 0x10));
    p.setColor(QPalette::Link, QColor(0x50, 0x90, 0xF0));
    // Must come after the plain Text colour, because setColor without a group sets the role for
    // all groups and would overwrite this one.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x71, 0x72));
    return p;
}

}  // namespace

TEST(SystemInfo, SysColoursFollowTheDarkPalette)
{
    // The button face follows the Window role, not Button, whose 0x303030 is expected nowhere.
    // Grey text comes from the disabled Text colour.
    struct Case {
        int index;
        COLORREF expected;
    } cases[] = {
        {COLOR_BTNFACE, RGB(0x20, 0x21, 0x22)},   {COLOR_WINDOW, RGB(0x10, 0x11, 0x12)},
        {COLOR_WINDOWTEXT, RGB(0xF0, 0xF1, 0xF2)}, {COLOR_BTNTEXT, RGB(0xE0, 0xE1, 0xE2)},
        {COLOR_HIGHLIGHT, RGB(0x33, 0x66, 0x99)},  {COLOR_HIGHLIGHTTEXT, RGB(0xFF, 0xFF, 0xFE)},
        {COLOR_GRAYTEXT, RGB(0x70, 0x71, 0x72)},   {COLOR_INFOBK, RGB(0x40, 0x40, 0x10)},
        {COLOR_HOTLIGHT, RGB(0x50, 0x90, 0xF0)},   {COLOR_MENUTEXT, RGB(0xEE, 0xEE, 0xEE)},
    };
    // Fetched before the palette changes, so the checks below show that the brush looks up its
    // colour afresh.
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    ScopedPalette dark(darkPalette());
    for (const Case& k : cases)
        EXPECT_EQ(GetSysColor(k.index), k.expected) << k.index;
    COLORREF brushColour = 0;
    ASSERT_TRUE(win::brushColor(face, brushColour));
    EXPECT_EQ(brushColour, RGB(0x20, 0x21, 0x22)) << "a system colour brush made earlier follows too";
    // The same index gives the same handle again, even after a palette change.
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColorBrush(99), nullptr);
}

TEST(SystemInfo, NonClientMetricsChecksTheBlockSize)
{
    // The block size must be exactly 340, while the parameter may be 0 or the same 340. Sizes 339
    // and 344 fail even when both values agree, and 500 fails through the parameter alone.
    struct Case {
        UINT cbSize;
        UINT param;
        BOOL accepted;
    } cases[] = {
        {340, 340, TRUE}, {340, 0, TRUE}, {0, 340, FALSE}, {339, 339, FALSE}, {344, 344, FALSE}, {340, 500, FALSE},
    };
    for (const Case& k : cases) {
        NONCLIENTMETRICS m;
        // The fill pattern makes an untouched int field read 0x5A5A5A5A. It has to precede setting
        // cbSize, which it would otherwise overwrite.
        std::memset(&m, 0x5A, sizeof(m));
        m.cbSize = k.cbSize;
        // Clears the error of the previous round, so the check below sees only what this call set.
        SetLastError(0);
        EXPECT_EQ(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, k.param, &m, 0), k.accepted) << k.cbSize << "/" << k.param;
        if (!k.accepted) {
            EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
            EXPECT_EQ(m.iBorderWidth, 0x5A5A5A5A) << "a rejected block is left alone";
        }
    }
}

TEST(SystemInfo, MessageFontComesFromTheDesktopFont)
{
    NONCLIENTMETRICS m{};
    // The size has to be filled in before the call, which rejects a block without it.
    m.cbSize = sizeof(m);
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(m), &m, 0));
    QFont desktop = QApplication::font();
    // The face name array keeps its last place for the NUL, so longer family names are cut to
    // LF_FACESIZE - 1 characters.
    EXPECT_EQ(QString(m.lfMessageFont.lfFaceName), desktop.family().left(LF_FACESIZE - 1));
    EXPECT_LT(m.lfMessageFont.lfHeight, 0) << "a character height, as the classic block gives it";
    EXPECT_GT(m.iScrollWidth, 0);
    EXPECT_GT(m.iMenuHeight, 0);
    HFONT font = CreateFontIndirect(&m.lfMessageFont);
    QFont made = win::qFont(font);
    EXPECT_EQ(made.family(), desktop.family());
    // Qt reports -1 as point size for a font set in pixels, and then there is nothing to compare.
    if (desktop.pointSize() > 0) {
        EXPECT_EQ(made.pointSize(), desktop.pointSize());
    }
    DeleteObject(font);
}

TEST(SystemInfo, MetricsAndWorkAreaComeFromScreenAndStyle)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen->geometry().width());
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), screen->geometry().height());
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    // An unknown metric index gives 0.
    EXPECT_EQ(GetSystemMetrics(9999), 0);
    RECT work{};
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    QRect available = screen->availableGeometry();
    EXPECT_EQ(work.left, available.left());
    // RECT's right edge is exclusive while QRect::right() is left + width - 1, so widths are
    // compared instead of edges.
    EXPECT_EQ(work.right - work.left, available.width());
    EXPECT_EQ(work.bottom - work.top, available.height());
    EXPECT_FALSE(SystemParametersInfo(0xFFFF, 0, &work, 0));
}

TEST(SystemInfo, DialogBaseUnitsUseTheDesktopFont)
{
    LONG units = GetDialogBaseUnits();
    QFontMetrics fm(QApplication::font());
    // The high word is the character height, the low word the average width.
    EXPECT_EQ(HIWORD(DWORD(units)), fm.ascent() + fm.descent());
    int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The width is the mean of the 52 letters as a whole number: a total of 364 gives 7. A total
    // of 338 gives 6.5, where either neighbour passes, and the 1e-9 absorbs floating-point error
    // at that limit.
    EXPECT_NEAR(LOWORD(DWORD(units)), letters / 52.0, 0.5 + 1e-9);
}
