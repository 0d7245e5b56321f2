/*
 * Registers a window class under its name unless that name is already known; in that case nothing
 * changes, and the dumper passed in is not registered either.
 */
#include "controls/ControlClass.h"

#include "win/Win32.h"

namespace win {

void registerControlClass(const char* className, WNDPROC procedure, UINT classStyle, ContentDumper dumper,
                          HCURSOR cursor)
{
    WNDCLASS wc{};
    if (GetClassInfo(nullptr, className, &wc))
        return;
    wc.style = classStyle;
    wc.lpfnWndProc = procedure;
    wc.cbWndExtra = int(sizeof(LONG_PTR));
    wc.hCursor = cursor;
    wc.lpszClassName = className;
    RegisterClass(&wc);
    if (dumper)
        registerContentDumper(className, dumper);
}

}  // namespace win
