// _TrackMouseEvent(TME_LEAVE) on the host widgets' leave events: one
// request per window, ended by the leave (which posts WM_MOUSELEAVE), by a
// cancel, or by the window's end.
#include "controls/CommCtrl.h"
#include "win/LeaveWatcher.h"
#include "win/Win32.h"

#include <map>
#include <memory>

namespace {

// The windows that asked to hear of the mouse leaving, like a handle table.
std::map<HWND, std::unique_ptr<win::LeaveWatcher>>& leaveRequests()
{
    static std::map<HWND, std::unique_ptr<win::LeaveWatcher>> requests;
    return requests;
}

// Forgets requests of windows that died without a leave.
void dropDeadRequests()
{
    auto& requests = leaveRequests();
    for (auto it = requests.begin(); it != requests.end();)
        it = IsWindow(it->first) ? std::next(it) : requests.erase(it);
}

void requestLeave(HWND hwnd)
{
    dropDeadRequests();
    auto& requests = leaveRequests();
    if (requests.count(hwnd))
        return;
    requests[hwnd] = std::make_unique<win::LeaveWatcher>(hwnd, [hwnd] {
        // The watcher must outlive its own callback: it goes from the queue.
        auto& all = leaveRequests();
        auto it = all.find(hwnd);
        if (it == all.end())
            return;
        win::LeaveWatcher* watcher = it->second.release();
        all.erase(it);
        PostMessage(hwnd, WM_MOUSELEAVE, 0, 0);
        delete watcher;
    });
}

}  // namespace

BOOL _TrackMouseEvent(TRACKMOUSEEVENT* request)
{
    if (!request || request->cbSize != sizeof(TRACKMOUSEEVENT))
        return FALSE;
    auto& requests = leaveRequests();
    if (request->dwFlags & TME_QUERY) {
        HWND hwnd = request->hwndTrack;
        request->dwFlags = IsWindow(hwnd) && requests.count(hwnd) ? TME_LEAVE : 0;
        return TRUE;
    }
    if (!IsWindow(request->hwndTrack))
        return FALSE;
    if (!(request->dwFlags & TME_LEAVE))
        return TRUE;
    if (request->dwFlags & TME_CANCEL)
        requests.erase(request->hwndTrack);
    else
        requestLeave(request->hwndTrack);
    return TRUE;
}
