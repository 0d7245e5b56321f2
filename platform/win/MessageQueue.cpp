// Sending, posting and the loop. Posted messages wait in one queue drained
// from Qt's loop; input comes from the input filter. Both pass the
// pre-translation hook before dispatch. Idle processing runs when the loop
// is about to wait.
#include "win/MessageQueue.h"

#include "win/Application.h"
#include "win/Timers.h"
#include "win/Win32.h"
#include "win/Window.h"
#include "win/WindowHost.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWidget>

#include <deque>
#include <functional>
#include <vector>

namespace win {
namespace {

struct LoopState {
    std::deque<MSG> posted;
    bool drainScheduled = false;
    bool quitRequested = false;                 // WM_QUIT has been taken: the loops end
    bool quitPosted = false;                    // WM_QUIT waits behind the posted messages
    int quitCode = 0;
    std::vector<QEventLoop*> loops;             // innermost last
    std::vector<const std::function<bool()>*> modalDone;  // done() of each modal loop, innermost last
    std::function<bool(MSG&)> preTranslate;
    std::vector<std::function<bool(MSG&)>> filters;  // nested loops' message filters, innermost last
    std::function<bool(long)> idle;
    bool activity = true;                       // the first idle always runs
    bool inIdle = false;
    bool idleConnected = false;
    MSG current{};
};

LoopState& state()
{
    static LoopState s;
    return s;
}

DWORD now()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return DWORD(clock.elapsed());
}

void drainPosted();

// WM_QUIT comes out of the queue last: the loops end once the messages
// posted before it have been delivered.
void takeQuit()
{
    LoopState& s = state();
    s.quitPosted = false;
    s.quitRequested = true;
    for (QEventLoop* loop : s.loops)
        loop->exit(s.quitCode);
    // An open popup menu runs Qt's own loop; closing it ends that loop.
    for (int i = 0; i < 16; ++i)
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
}

void scheduleDrain()
{
    LoopState& s = state();
    if (s.drainScheduled || !QCoreApplication::instance())
        return;
    s.drainScheduled = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { drainPosted(); }, Qt::QueuedConnection);
}

// Messages posted while draining wait for the next turn, so a handler that
// posts to itself cannot starve Qt's own events.
void drainPosted()
{
    LoopState& s = state();
    s.drainScheduled = false;
    std::size_t count = s.posted.size();
    while (count-- > 0 && !s.posted.empty() && !s.quitRequested) {
        MSG msg = s.posted.front();
        s.posted.pop_front();
        if (msg.hwnd && !IsWindow(msg.hwnd))
            continue;
        deliverMessage(msg);
    }
    if (!s.posted.empty())
        scheduleDrain();
    else if (s.quitPosted)
        takeQuit();
}

void exitModalLoopsThatAreDone()
{
    LoopState& s = state();
    if (!s.modalDone.empty() && (*s.modalDone.back())() && !s.loops.empty())
        s.loops.back()->exit(0);
}

void runIdle()
{
    LoopState& s = state();
    exitModalLoopsThatAreDone();
    // Idle is what follows an empty queue: posted messages go first.
    if (s.inIdle || !s.activity || s.quitRequested || !s.posted.empty())
        return;
    s.inIdle = true;
    s.activity = false;
    if (s.idle) {
        for (long count = 0; count < 64 && !s.quitRequested; ++count) {
            if (!s.idle(count) || !s.posted.empty())
                break;
        }
    }
    afterIdle();
    s.inIdle = false;
    exitModalLoopsThatAreDone();
}

void connectIdle()
{
    LoopState& s = state();
    if (s.idleConnected)
        return;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] { runIdle(); });
        s.idleConnected = true;
    }
}

int runLoop(const std::function<bool()>* done)
{
    LoopState& s = state();
    connectIdle();
    QEventLoop loop;
    s.loops.push_back(&loop);
    if (done)
        s.modalDone.push_back(done);
    if (!s.posted.empty())
        scheduleDrain();
    if (!s.quitRequested && !(done && (*done)()))
        loop.exec();
    if (done)
        s.modalDone.pop_back();
    s.loops.pop_back();
    return s.quitCode;
}

}  // namespace

bool deliverMessage(MSG& msg)
{
    LoopState& s = state();
    setCurrentMessage(msg);
    noteActivity();
    for (std::size_t i = s.filters.size(); i-- > 0;) {
        std::function<bool(MSG&)> filter = s.filters[i];
        if (filter && filter(msg))
            return true;
    }
    if (s.preTranslate && s.preTranslate(msg))
        return true;
    DispatchMessage(&msg);
    return false;
}

const MSG& currentMessage() { return state().current; }

void setCurrentMessage(const MSG& msg)
{
    state().current = msg;
    if (!state().current.time)
        state().current.time = now();
}

void noteActivity() { state().activity = true; }

void setPreTranslateHook(std::function<bool(MSG&)> hook) { state().preTranslate = std::move(hook); }

void pushMessageFilter(std::function<bool(MSG&)> filter) { state().filters.push_back(std::move(filter)); }

void popMessageFilter()
{
    if (!state().filters.empty())
        state().filters.pop_back();
}

void setIdleHook(std::function<bool(long)> hook) { state().idle = std::move(hook); }

int runMessageLoop()
{
    int code = runLoop(nullptr);
    LoopState& s = state();
    s.quitRequested = false;
    return code;
}

bool runModalLoop(const std::function<bool()>& done)
{
    runLoop(&done);
    return !state().quitRequested;
}

}  // namespace win

using win::state;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return win::callProcedure(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    POINT pt{};
    GetCursorPos(&pt);
    state().posted.push_back(MSG{hwnd, message, wParam, lParam, win::now(), pt});
    win::scheduleDrain();
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    auto& s = state();
    s.quitCode = exitCode;
    s.quitPosted = true;
    if (s.posted.empty())
        win::takeQuit();
    else
        win::scheduleDrain();
}

namespace win {
namespace {

bool takePosted(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove)
{
    auto& s = state();
    for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
        bool windowMatches = !hwnd || it->hwnd == hwnd;
        bool rangeMatches = (filterMin == 0 && filterMax == 0) || (it->message >= filterMin && it->message <= filterMax);
        if (windowMatches && rangeMatches) {
            if (msg)
                *msg = *it;
            if (remove & PM_REMOVE)
                s.posted.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace
}  // namespace win

// The posted messages first, then WM_QUIT; when the queue has neither, the
// timers that are due post their WM_TIMER and the queue is looked at again.
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove)
{
    auto& s = state();
    if (win::takePosted(msg, hwnd, filterMin, filterMax, remove))
        return TRUE;
    if (s.quitRequested || s.quitPosted) {
        if (msg)
            *msg = MSG{nullptr, WM_QUIT, WPARAM(s.quitCode), 0, win::now(), {}};
        if (remove & PM_REMOVE)
            s.quitRequested = s.quitPosted = false;
        return TRUE;
    }
    return win::fireDueTimers() && win::takePosted(msg, hwnd, filterMin, filterMax, remove);
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    while (!PeekMessage(msg, hwnd, filterMin, filterMax, PM_REMOVE))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return msg->message != WM_QUIT;
}

BOOL WaitMessage()
{
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return TRUE;
}

// Character messages come from the input filter, which sees the text of each
// key event; there is nothing left to translate here.
BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    return win::callProcedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!proc || !IsWindow(hwnd))
        return 0;
    return proc(hwnd, message, wParam, lParam);
}

DWORD GetMessageTime() { return state().current.time; }

DWORD GetMessagePos()
{
    const POINT& pt = state().current.pt;
    return DWORD(MAKELONG(WORD(SHORT(pt.x)), WORD(SHORT(pt.y))));
}

BOOL InSendMessage() { return FALSE; }

DWORD GetTickCount() { return win::now(); }

namespace win {

LRESULT callProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = windowObject(hwnd);
    if (!w || !w->proc)
        return 0;
    return w->proc(hwnd, message, wParam, lParam);
}

}  // namespace win
