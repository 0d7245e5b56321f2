// The user-interface thread: its main window, the message loop with the
// framework's pre-translation and idle processing. CWinApp is the one
// thread of our programs.
#pragma once

#include "framework/CCmdTarget.h"

class CWnd;

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread() = default;

    virtual BOOL InitInstance() { return FALSE; }
    // Runs the message loop until WM_QUIT, then returns ExitInstance().
    virtual int Run();
    // The exit code: the WM_QUIT code of the loop.
    virtual int ExitInstance();
    // Idle work in stages; TRUE asks for another call with count + 1.
    virtual BOOL OnIdle(LONG count);
    // Offers an input or posted message to the windows' PreTranslateMessage,
    // from the target up to the main window.
    virtual BOOL PreTranslateMessage(MSG* msg);

    CWnd* GetMainWnd() const { return m_pMainWnd; }

    // A modal loop that runs outside Run (a dialog-based program's dialog,
    // started from InitInstance) still pumps its messages through
    // PreTranslateMessage, as the classic modal loop pumps them through the
    // thread. FALSE when the hook is in place already (Run's loop is
    // running), and then there is nothing to unhook.
    BOOL HookPreTranslate();
    void UnhookPreTranslate();

    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;
    BOOL m_bAutoDelete = FALSE;
    MSG m_msgCur{};  // the last message; wParam holds the exit code after the loop

protected:
    // Connects the window system's hooks to this thread's virtuals.
    void installLoopHooks();

private:
    bool m_preTranslateHooked = false;
};

CWinThread* AfxGetThread();
// Deletes the temporary wrappers made by FromHandle calls.
void AfxDeleteTempMaps();
