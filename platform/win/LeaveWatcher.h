// Tells a control when the mouse leaves a window, as the classic
// TrackMouseEvent(TME_LEAVE) does: the window's host widget reports its
// leave event. Moving into a child window's host is not leaving. The
// watcher ends with the window or when it is destroyed, whichever is first.
#pragma once

#include "win/WinTypes.h"

#include <functional>

namespace win {

class LeaveWatcher {
public:
    LeaveWatcher(HWND watched, std::function<void()> onLeave);
    ~LeaveWatcher();
    LeaveWatcher(const LeaveWatcher&) = delete;
    LeaveWatcher& operator=(const LeaveWatcher&) = delete;

    HWND watched() const { return m_watched; }

private:
    class Filter;

    HWND m_watched;
    Filter* m_filter;  // deleted later by the destructor
};

}  // namespace win
