// The framework's start-up sequence, as the classic entry point runs it.
#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "controls/CommCtrl.h"
#include "win/WindowHost.h"

int AfxWinMain(int argc, char** argv)
{
    AfxRegisterFrameworkResources();
    // The built-in window classes (dialog templates name them).
    InitCommonControls();
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    CWinApp::SetCommandLine(argc, argv);

    // A failed start-up ends as the classic framework ends it: the main
    // window (if any) goes, and the code is ExitInstance's, which is the
    // quit code, 0 when no loop ran. A program that wants another status
    // overrides ExitInstance.
    int code = 0;
    if (!app->InitInstance()) {
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        code = app->ExitInstance();
    } else {
        code = app->Run();
    }
    if (CWnd* main = app->m_pMainWnd; main && ::IsWindow(main->m_hWnd))
        main->DestroyWindow();
    win::shutdownApplication();
    return code;
}
