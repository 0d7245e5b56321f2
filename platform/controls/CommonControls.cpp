// InitCommonControls and InitCommonControlsEx: registration of the
// built-in control classes. Each class registers itself once; calling
// these again does nothing more.
#include "controls/CommCtrl.h"
#include "controls/ListView.h"

void InitCommonControls()
{
    win::ListView::registerClass();
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX))
        return FALSE;
    // Every family is registered whatever dwICC asks for: the classes cost
    // nothing until a window of them is created.
    InitCommonControls();
    return TRUE;
}
