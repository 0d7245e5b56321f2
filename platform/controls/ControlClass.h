// Registration of a built-in control class and the lifetime of its
// per-window object. Every control keeps its state in one object per
// window, made at WM_NCCREATE and deleted at WM_NCDESTROY. The window core
// keeps the object under the control's own procedure, so a superclass's
// window, or one whose procedure was replaced, reaches the same object.
#pragma once

#include "win/WindowDump.h"
#include "win/WindowHost.h"
#include "win/WinTypes.h"

namespace win {

// Does nothing when the class exists already. The class gets one
// pointer-sized extra slot, as the classic classes have one, so superclasses
// find their own extra bytes after it. A null cursor leaves the class
// without one (the window under the mouse decides).
void registerControlClass(const char* className, WNDPROC procedure, UINT classStyle, ContentDumper dumper,
                          HCURSOR cursor = nullptr);

// At WM_NCCREATE: makes the window's Control from the message's
// CREATESTRUCT (an empty one when none came) and gives it to the core.
template <class Control>
Control* attachControl(HWND hwnd, WNDPROC procedure, LPARAM createStruct)
{
    static const CREATESTRUCT none{};
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(createStruct);
    auto* control = new Control(hwnd, cs ? *cs : none);
    setControlInstance(hwnd, procedure, control);
    return control;
}

// The window's Control; null for a window of any other control.
template <class Control>
Control* attachedControl(HWND hwnd, WNDPROC procedure)
{
    return static_cast<Control*>(controlInstance(hwnd, procedure));
}

// At WM_NCDESTROY: takes the object from the core and deletes it, or, for
// a control with a ControlLifetime (controls/ControlLifetime.h) whose code
// is running, leaves that to the outermost ControlCall.
template <class Control>
void detachControl(HWND hwnd, WNDPROC procedure, Control* control)
{
    setControlInstance(hwnd, procedure, nullptr);
    if constexpr (requires { control->lifetime(); }) {
        if (!control->lifetime().detach())
            return;
    }
    delete control;
}

}  // namespace win
