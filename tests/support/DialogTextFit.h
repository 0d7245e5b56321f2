// Checks a program's dialog templates as a user sees them: every static
// text, wrapped as the control wraps it in the dialog's mapped font, fits
// its rectangle, and no pixel it paints falls on a neighbouring control
// (controls whose rectangle encloses it, such as group boxes, aside).
#pragma once

#include "win/Win32.h"

#include <string>
#include <vector>

namespace testing_support {

struct DialogTextFaults {
    int dialogs = 0;                   // templates checked
    int texts = 0;                     // static texts checked
    std::vector<std::string> faults;   // one line for each text that does not fit
};

// Creates each dialog template of the module in turn and checks its texts.
DialogTextFaults checkDialogTexts(HINSTANCE module);

}  // namespace testing_support
