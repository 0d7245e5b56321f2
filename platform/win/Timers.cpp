#include "win/Timers.h"

#include "win/Win32.h"

#include <QTimer>

#include <algorithm>

#include <map>
#include <memory>
#include <utility>

namespace win {
namespace {

struct TimerEntry {
    std::unique_ptr<QTimer> timer;
    TIMERPROC proc = nullptr;
};

using TimerKey = std::pair<HWND, UINT_PTR>;

std::map<TimerKey, TimerEntry>& timers()
{
    static std::map<TimerKey, TimerEntry> table;
    return table;
}

}  // namespace

void killWindowTimers(HWND hwnd)
{
    auto& table = timers();
    for (auto it = table.begin(); it != table.end();)
        it = (it->first.first == hwnd) ? table.erase(it) : std::next(it);
}

}  // namespace win

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (hwnd && !IsWindow(hwnd))
        return 0;
    static UINT_PTR nextThreadTimer = 0x7000;
    if (!hwnd)
        id = nextThreadTimer++;
    auto& entry = win::timers()[{hwnd, id}];
    if (!entry.timer)
        entry.timer = std::make_unique<QTimer>();
    entry.proc = proc;
    entry.timer->disconnect();
    QObject::connect(entry.timer.get(), &QTimer::timeout, [hwnd, id, proc] {
        if (proc && !hwnd)
            proc(nullptr, WM_TIMER, id, GetTickCount());
        else
            PostMessage(hwnd, WM_TIMER, id, reinterpret_cast<LPARAM>(proc));
    });
    entry.timer->start(int(std::max<UINT>(elapse, 10)));
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    return win::timers().erase({hwnd, id}) ? TRUE : FALSE;
}
