/*
 * Starts the program: InitInstance registers the one document template, then lets the command line
 * decide what opens first and shows the resulting main window.
 */
#include "app/Ferngrove.h"

#include "app/FerngroveDoc.h"
#include "browse/FerngroveView.h"
#include "mainframe/MainFrm.h"

BEGIN_MESSAGE_MAP(CFerngroveApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
END_MESSAGE_MAP()

// The one application object. Constructed with no name, so the framework
// takes the name from AFX_IDS_APP_TITLE.
CFerngroveApp theApp;

CFerngroveApp::CFerngroveApp() = default;

CFerngroveApp::~CFerngroveApp() = default;

BOOL CFerngroveApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControls();
    SetRegistryKey("Local AppWizard-Generated Applications");
    LoadStdProfileSettings(4);

    auto* pDocTemplate = new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CFerngroveDoc),
                                                RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CFerngroveView));
    // This has to come before ProcessShellCommand: with no file named, that call performs File
    // New, which builds document, frame and view from this template.
    AddDocTemplate(pDocTemplate);

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // FALSE ends the program before its message loop starts.
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;

    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}
