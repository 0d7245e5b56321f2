// InitCommonControls and InitCommonControlsEx: registration of the
// built-in control classes. Each class registers itself once; calling
// these again does nothing more.
#include "controls/CommCtrl.h"
#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/Edit.h"
#include "controls/Header.h"
#include "controls/ListView.h"
#include "controls/Rebar.h"
#include "controls/Static.h"
#include "controls/StatusBar.h"
#include "controls/Toolbar.h"
#include "controls/Tooltip.h"
#include "controls/TreeView.h"
#include "win/WindowHost.h"

void InitCommonControls()
{
    // Later window creations register the classes themselves when a class
    // name is not found (a dialog template naming "Button", say).
    win::setControlClassRegistrar(&InitCommonControls);
    win::Static::registerClass();
    win::Button::registerClass();
    win::Edit::registerClass();
    win::ComboBox::registerClass();
    win::Header::registerClass();
    win::ListView::registerClass();
    win::Toolbar::registerClass();
    win::Rebar::registerClass();
    win::StatusBar::registerClass();
    win::Tooltip::registerClass();
    win::TreeView::registerClass();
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
