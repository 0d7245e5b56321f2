// Named palettes for trying a program in another look without changing the
// desktop: "light", "dark" and "high-contrast". PLATFORM_PALETTE=<name>
// applies one at start-up (initializeApplication); the system colours
// follow it like any desktop palette.
#pragma once

#include <string_view>

class QPalette;

namespace win {

// Fills 'palette' with the named palette; false for an unknown name.
bool standardPalette(std::string_view name, QPalette& palette);

// Applies PLATFORM_PALETTE when it names a palette; an unknown name is
// reported on standard error and leaves the desktop's palette.
void applyPaletteFromEnvironment();

}  // namespace win
