// File icons of the desktop's icon theme, by their theme names, with a
// drawn folder or page where the theme has no picture.
#pragma once

#include "win/WinTypes.h"

#include <string>
#include <vector>

namespace win {

// The first of the names the theme has an icon for; empty when it has
// none (or there is no GUI application to render one).
std::string firstThemeIconName(const std::vector<std::string>& names);
// The theme's icon of that name (none for an empty name) as a picture of
// the size and one of twice it, for screens at 200 %; each is the drawn
// folder or page when the theme renders nothing. The caller destroys it.
HICON fileIcon(const std::string& themeName, bool folder, int size);

}  // namespace win
