/*
 * Runs the program's message loop and decides what happens around it. Run installs a pre-translate
 * hook and an idle hook, blocks in the window system's loop, removes both hooks and hands the
 * loop's result to ExitInstance through m_msgCur. While the loop runs, messages climb the window
 * tree for translation, and idle time goes first to command-UI updates and then to dropping
 * temporary wrappers.
 */
#include "framework/CWinThread.h"

#include "framework/AfxPriv.h"
#include "framework/CDC.h"
#include "framework/CGdiObject.h"
#include "framework/CImageList.h"
#include "framework/CMenu.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "win/WindowHost.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread* AfxGetThread() { return AfxGetApp(); }

void AfxDeleteTempMaps()
{
    CWnd::DeleteTempMap();
    CMenu::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CImageList::DeleteTempMap();
}

void CWinThread::installLoopHooks()
{
    HookPreTranslate();
    win::setIdleHook([this](long count) { return OnIdle(LONG(count)) != FALSE; });
}

BOOL CWinThread::HookPreTranslate()
{
    if (m_preTranslateHooked)
        return FALSE;
    m_preTranslateHooked = true;
    win::setPreTranslateHook([this](MSG& msg) {
        m_msgCur = msg;
        return PreTranslateMessage(&msg) != FALSE;
    });
    return TRUE;
}

void CWinThread::UnhookPreTranslate()
{
    m_preTranslateHooked = false;
    win::setPreTranslateHook(nullptr);
}

int CWinThread::Run()
{
    installLoopHooks();
    const int code = win::runMessageLoop();
    UnhookPreTranslate();
    win::setIdleHook(nullptr);
    // ExitInstance reads wParam, so the loop's result must be stored before the call: a loop that
    // ends with 3 makes the default ExitInstance return 3.
    m_msgCur = MSG{nullptr, WM_QUIT, WPARAM(code), 0, 0, {}};
    return ExitInstance();
}

int CWinThread::ExitInstance() { return int(m_msgCur.wParam); }

BOOL CWinThread::OnIdle(LONG count)
{
    // Count 0 returns TRUE to get a second call; count 1 clears the temporary maps and returns
    // FALSE, which ends the idle work.
    if (count <= 0) {
        // Command-UI updates of the main window's bars.
        CWnd* main = m_pMainWnd;
        if (main && main->m_hWnd && main->IsWindowVisible()) {
            AfxCallWndProc(main, main->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    if (count == 1)
        AfxDeleteTempMaps();
    return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* msg)
{
    CWnd* main = m_pMainWnd;
    if (CWnd::WalkPreTranslateTree(main ? main->m_hWnd : nullptr, msg))
        return TRUE;
    // A message for a window outside the main window's tree (a modeless
    // window) still gets the main window's accelerators.
    if (main && main->m_hWnd && msg->hwnd) {
        HWND top = msg->hwnd;
        while (HWND parent = ::GetParent(top))
            top = parent;
        // If the root is the main window, the walk above has already offered it the message;
        // asking again would translate it twice.
        if (top != main->m_hWnd)
            return main->PreTranslateMessage(msg);
    }
    return FALSE;
}
