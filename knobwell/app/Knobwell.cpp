#include "app/Knobwell.h"

#include "app/KnobwellDialog.h"

BEGIN_MESSAGE_MAP(CKnobwellApp, CWinApp)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

// The one application object. Constructed with no name and with no title
// string of its own, so the framework's default title (the executable's
// name) applies.
CKnobwellApp theApp;

CKnobwellApp::CKnobwellApp() = default;

CKnobwellApp::~CKnobwellApp() = default;

// The program is its dialog: FALSE skips the framework's message loop, so
// the program ends when the dialog closes, however it was closed.
BOOL CKnobwellApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControls();

    CKnobwellDialog dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}
