// What platform code (the built-in controls) needs of the window core
// beyond the classic API: the Qt widget behind a window, native widgets for
// Qt-backed classes, and the core's hooks for the framework.
#pragma once

#include "win/WinTypes.h"

#include <functional>

class QWidget;

namespace win {

// The host widget that covers a window's rectangle (non-client area
// included). Null for a stale handle.
QWidget* hostWidget(HWND hwnd);

// The window whose host contains this widget (walking up the Qt parents);
// null when the widget belongs to no window.
HWND windowFromWidget(const QWidget* widget);

// Gives a Qt-backed class its native widget. The core re-parents it into the
// host, keeps it over the client area, and turns its input events into
// messages for the window; when the window's procedure chain ends in
// DefWindowProc for such an input message, the event goes on to the widget.
// The core deletes the widget with the window.
void setNativeWidget(HWND hwnd, QWidget* widget);
QWidget* nativeWidget(HWND hwnd);

// The object of a built-in control behind a window, tagged with the
// control's own class procedure. The control sets it at WM_NCCREATE and
// clears it at WM_NCDESTROY; a superclass's window, or one whose procedure
// was replaced, finds the same object, and a window of another control
// finds none.
void setControlInstance(HWND hwnd, WNDPROC kind, void* instance);
void* controlInstance(HWND hwnd, WNDPROC kind);

// Pre-translation: called for every input message and every posted message
// before dispatch; returning true consumes the message.
void setPreTranslateHook(std::function<bool(MSG&)> hook);

// Message filters of nested loops (a modal dialog's dialog manager): asked
// for every input and posted message before the pre-translation hook, the
// innermost filter first; returning true consumes the message. Each push
// is undone by one pop when the loop ends.
void pushMessageFilter(std::function<bool(MSG&)> filter);
void popMessageFilter();

// Registers the built-in control classes on demand: CreateWindowEx calls it
// once when it meets a class name it does not know, then looks again. The
// controls library installs it (InitCommonControls).
void setControlClassRegistrar(void (*registrar)());

// Idle processing: called when the loop is about to wait, with a count that
// starts at 0 for each idle period and grows while the hook returns true.
void setIdleHook(std::function<bool(long count)> hook);

// Runs the thread's message loop until WM_QUIT; returns its exit code.
int runMessageLoop();

// Runs a nested loop until done() is true or WM_QUIT arrives (which is
// re-posted so the outer loop ends too). Returns false on WM_QUIT.
bool runModalLoop(const std::function<bool()>& done);

// One-shot hook run for the next window created on this thread, after its
// handle exists and before it receives any message (the framework attaches
// its object and subclasses the window here).
void hookNextWindowCreate(std::function<void(HWND)> hook);

// Test seam: when set, CreateWindowEx asks the filter first and fails
// (returns null) when it answers false.
void setCreateWindowFilter(std::function<bool(const CREATESTRUCT&)> filter);

}  // namespace win

namespace win {

// Creates the Qt application the window system runs on (once; later calls
// return the existing one), installs the input filter, the SIGUSR1 dump and
// SIGTERM/SIGINT/SIGHUP handling, and reads PLATFORM_DUMP and PLATFORM_SCREENSHOT.
// Without a display, the screenshot and dump modes run on the offscreen
// platform; otherwise (no platform asked for either) it explains on standard
// error and answers false, creating nothing.
bool initializeApplication(int& argc, char** argv);

// Ends what initializeApplication started: writes the exit dump when
// PLATFORM_DUMP is set. Call once, after the last message loop.
void shutdownApplication();

}  // namespace win
