/*
 * Turns a palette name into a QPalette and can install it for the whole application. The dark and
 * high-contrast looks come from constant colour tables that one builder expands into palette
 * roles, while the light one is taken from the current Qt style. The start-up path reads the name
 * from the environment, looks it up and sets the application palette only if the lookup succeeds.
 */
#include "win/StandardPalette.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

#include <cstdio>
#include <cstdlib>

namespace win {
namespace {

// The tables below fill these fields by position, so adding or moving a field means changing both
// tables in step.
struct Colours {
    QRgb window, windowText, base, alternateBase, text, button, buttonText;
    QRgb light, midlight, mid, dark, shadow;
    QRgb highlight, highlightedText, link, linkVisited, toolTipBase, toolTipText;
    QRgb disabledText;
};

constexpr Colours kDark{
    0x2d2d2d, 0xe8e8e8, 0x1f1f1f, 0x282828, 0xe8e8e8, 0x353535, 0xe8e8e8,
    0x505050, 0x424242, 0x2a2a2a, 0x1c1c1c, 0x000000,
    0x3874c8, 0xffffff, 0x8ab4f8, 0xc5a3ff, 0x404040, 0xe8e8e8,
    0x808080,
};

// After the classic "High Contrast Black": white on black, a bright
// selection, yellow links, green disabled text, white edges.
constexpr Colours kHighContrast{
    0x000000, 0xffffff, 0x000000, 0x000000, 0xffffff, 0x000000, 0xffffff,
    0xffffff, 0xc0c0c0, 0x808080, 0xffffff, 0xffffff,
    0x1aebff, 0x000000, 0xffff00, 0xff80ff, 0x000000, 0xffffff,
    0x3ff23f,
};

QPalette build(const Colours& c)
{
    QPalette p;
    // Sets the role for every colour group. QColor ignores the alpha byte of a QRgb, so values
    // written as 0xRRGGBB come out opaque.
    auto set = [&](QPalette::ColorRole role, QRgb rgb) { p.setColor(role, QColor(rgb)); };
    set(QPalette::Window, c.window);
    set(QPalette::WindowText, c.windowText);
    set(QPalette::Base, c.base);
    set(QPalette::AlternateBase, c.alternateBase);
    set(QPalette::Text, c.text);
    set(QPalette::Button, c.button);
    set(QPalette::ButtonText, c.buttonText);
    set(QPalette::BrightText, 0xff5050);
    set(QPalette::Light, c.light);
    set(QPalette::Midlight, c.midlight);
    set(QPalette::Mid, c.mid);
    set(QPalette::Dark, c.dark);
    set(QPalette::Shadow, c.shadow);
    set(QPalette::Highlight, c.highlight);
    set(QPalette::HighlightedText, c.highlightedText);
    set(QPalette::Link, c.link);
    set(QPalette::LinkVisited, c.linkVisited);
    set(QPalette::ToolTipBase, c.toolTipBase);
    set(QPalette::ToolTipText, c.toolTipText);
    set(QPalette::PlaceholderText, c.disabledText);
    // Must follow the calls above, which also wrote the disabled group and would overwrite these
    // greyed texts.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(c.disabledText));
    return p;
}

}  // namespace

// Names match exactly, including case: "Dark" is unknown. On false the caller's palette is
// untouched.
bool standardPalette(std::string_view name, QPalette& palette)
{
    if (name == "light") {
        QStyle* style = QApplication::style();
        palette = style ? style->standardPalette() : QPalette();
        return true;
    }
    if (name == "dark") {
        palette = build(kDark);
        return true;
    }
    if (name == "high-contrast") {
        palette = build(kHighContrast);
        return true;
    }
    return false;
}

void applyPaletteFromEnvironment()
{
    const char* name = std::getenv("PLATFORM_PALETTE");
    // Unset and empty both mean no request, so nothing is reported.
    if (!name || !*name)
        return;
    QPalette palette;
    if (!standardPalette(name, palette)) {
        std::fprintf(stderr, "PLATFORM_PALETTE: no palette \"%s\" (light, dark, high-contrast)\n", name);
        return;
    }
    QApplication::setPalette(palette);
}

}  // namespace win
