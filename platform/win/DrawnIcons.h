// Plain drawn file icons, for desktops without an icon theme: a manila
// folder and a page with a folded corner, drawn for the size asked.
#pragma once

#include "win/WinTypes.h"

namespace win {

// The caller destroys the icons.
HICON drawnFolderIcon(int size);
HICON drawnPageIcon(int size);

}  // namespace win
