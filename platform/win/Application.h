// The process-level side of the window system: the Qt application, signals
// through a self-pipe, the exit dump and the screenshot mode.
#pragma once

namespace win {

// Runs after each idle period; takes the screenshot once when asked to.
void afterIdle();

}  // namespace win
