// Flat combo boxes for the Qt-backed combo boxes of a window: the field in
// the base colour with no frame of its own (the window's edge is the
// border), and the drop-down button as a face-coloured strip with a thin
// separator and a plain arrow, darker while the list is being opened.
#pragma once

#include "win/WinTypes.h"

namespace win {

// Gives every combo box under the window the flat look; the look belongs
// to the box's widget and goes with it.
void flattenComboBoxes(HWND hwnd);

}  // namespace win
