// Icons of the desktop's icon theme, by their theme names.
#pragma once

#include "win/WinTypes.h"

#include <string>
#include <vector>

namespace win {

// The first of the names the theme has an icon for; empty when it has
// none (or there is no GUI application to render one).
std::string firstThemeIconName(const std::vector<std::string>& names);
// The theme's icon of that name as one image of the size (its aspect
// kept); null when the theme renders nothing. The caller destroys it.
HICON themeIconAt(const std::string& name, int size);

}  // namespace win
