// Registration of a built-in control class: once, with one pointer-sized
// extra slot for the control's state and, where it has one, the class's
// content dumper for the window-tree dump.
#pragma once

#include "win/WindowDump.h"
#include "win/WinTypes.h"

namespace win {

// Does nothing when the class exists already. A null cursor leaves the
// class without one (the window under the mouse decides).
void registerControlClass(const char* className, WNDPROC procedure, UINT classStyle, ContentDumper dumper,
                          HCURSOR cursor = nullptr);

}  // namespace win
