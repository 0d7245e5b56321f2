/*
 * Keeps window and thread timers in one table keyed by window and id, each backed by a QTimer. A
 * tick comes either from Qt's timeout signal or from fireDueTimers, which checks elapsed time
 * itself; both restart the entry's clock and end in fire. Erasing an entry destroys its QTimer and
 * so stops it.
 */
#include "win/Timers.h"

#include "win/Win32.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace win {
namespace {

struct TimerEntry {
    std::unique_ptr<QTimer> timer;
    TIMERPROC proc = nullptr;
    QElapsedTimer since;  // since the timer was set or last fired
};

using TimerKey = std::pair<HWND, UINT_PTR>;

std::map<TimerKey, TimerEntry>& timers()
{
    static std::map<TimerKey, TimerEntry> table;
    return table;
}

// One tick of a timer: a thread timer's procedure is called, a window
// timer posts WM_TIMER.
void fire(HWND hwnd, UINT_PTR id, TIMERPROC proc)
{
    if (proc && !hwnd)
        proc(nullptr, WM_TIMER, id, GetTickCount());
    else
        PostMessage(hwnd, WM_TIMER, id, reinterpret_cast<LPARAM>(proc));
}

}  // namespace

bool fireDueTimers()
{
    std::vector<TimerKey> due;
    for (auto& [key, entry] : timers())
        if (entry.timer && entry.since.isValid() && entry.since.elapsed() >= entry.timer->interval())
            due.push_back(key);
    // A procedure may set or kill timers: each is looked up again.
    for (const TimerKey& key : due) {
        auto it = timers().find(key);
        if (it == timers().end())
            continue;
        TIMERPROC proc = it->second.proc;
        // Clock and QTimer restart before the tick is delivered, so a nested call from the
        // procedure doesn't find this timer still due.
        it->second.since.restart();
        it->second.timer->start();
        fire(key.first, key.second, proc);
    }
    return !due.empty();
}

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
    // Thread timers get a generated id in place of the caller's; only the returned value can kill
    // them.
    if (!hwnd)
        id = nextThreadTimer++;
    auto& entry = win::timers()[{hwnd, id}];
    if (!entry.timer)
        entry.timer = std::make_unique<QTimer>();
    entry.proc = proc;
    // Setting an existing timer again reuses its QTimer; without the disconnect, the old
    // connection would fire as well.
    entry.timer->disconnect();
    QObject::connect(entry.timer.get(), &QTimer::timeout, [hwnd, id, proc] {
        auto it = win::timers().find({hwnd, id});
        if (it != win::timers().end())
            it->second.since.restart();
        win::fire(hwnd, id, proc);
    });
    // Shorter intervals, 0 included, are raised to 10 ms.
    entry.timer->start(int(std::max<UINT>(elapse, 10)));
    entry.since.start();
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    return win::timers().erase({hwnd, id}) ? TRUE : FALSE;
}
