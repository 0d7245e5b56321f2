#include "win/LeaveWatcher.h"

#include "win/WindowHost.h"

#include <QEvent>
#include <QWidget>

#include <utility>

namespace win {

// The event filter on the host widget. It is not the widget's child: Qt
// drops a filter from a widget that dies, and the watcher deletes the
// filter later, so a callback may destroy its own watcher.
class LeaveWatcher::Filter : public QObject {
public:
    explicit Filter(std::function<void()> onLeave) : m_onLeave(std::move(onLeave)) {}

    void disarm() { m_onLeave = nullptr; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Leave && m_onLeave) {
            std::function<void()> onLeave = m_onLeave;
            onLeave();
        }
        return false;
    }

private:
    std::function<void()> m_onLeave;
};

LeaveWatcher::LeaveWatcher(HWND watched, std::function<void()> onLeave)
    : m_watched(watched), m_filter(new Filter(std::move(onLeave)))
{
    if (QWidget* host = hostWidget(watched))
        host->installEventFilter(m_filter);
}

LeaveWatcher::~LeaveWatcher()
{
    m_filter->disarm();
    m_filter->deleteLater();
}

}  // namespace win
