/*
 * Turns the raw notices of a QFileSystemWatcher into one callback per changed folder and burst. A
 * notice for a folder in use goes into a pending set and starts a single-shot timer, whose timeout
 * hands the set to the handler. watch and unwatch keep the use counts in step with the watcher's
 * paths, touching the watcher at a folder's first and last use.
 */
#include "win/FolderWatcher.h"

#include <QFileSystemWatcher>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <map>
#include <set>

namespace win {

struct FolderWatcher::Impl {
    ChangeHandler changed;
    std::size_t limit;
    QFileSystemWatcher watcher;
    QTimer settle;                       // runs while a burst of changes gathers
    std::map<std::string, int> uses;     // watched folders and how many users each has
    std::set<std::string> pending;       // changed folders not reported yet; parents sort first

    void gather(const QString& folder)
    {
        QByteArray bytes = folder.toUtf8();
        std::string path(bytes.constData(), std::size_t(bytes.size()));
        if (!uses.count(path))
            return;
        pending.insert(std::move(path));
        // A running timer is not restarted, so steady changes cannot put the report off beyond one
        // interval.
        if (!settle.isActive())
            settle.start();
    }

    void report()
    {
        std::set<std::string> burst;
        // Emptied before the handlers run, so a handler may call watch or unwatch without
        // disturbing the loops below.
        burst.swap(pending);
        // A removed folder loses its watch with it; watch() makes a new one
        // should the folder come back.
        const QStringList live = watcher.directories();
        // All uses of a vanished folder go at once, before the handlers run; otherwise watch()
        // would raise the count of a dead watch.
        for (const std::string& folder : burst)
            if (!live.contains(QString::fromUtf8(folder.data(), qsizetype(folder.size()))))
                uses.erase(folder);
        for (const std::string& folder : burst)
            if (changed)
                changed(folder);
    }
};

FolderWatcher::FolderWatcher(ChangeHandler changed, std::size_t limit) : m(std::make_unique<Impl>())
{
    m->changed = std::move(changed);
    m->limit = limit;
    m->settle.setSingleShot(true);
    m->settle.setInterval(kSettleMilliseconds);
    QObject::connect(&m->settle, &QTimer::timeout, &m->settle, [impl = m.get()] { impl->report(); });
    QObject::connect(&m->watcher, &QFileSystemWatcher::directoryChanged, &m->settle,
                     [impl = m.get()](const QString& folder) { impl->gather(folder); });
}

FolderWatcher::~FolderWatcher()
{
    m->changed = nullptr;
    m->settle.stop();
}

bool FolderWatcher::watch(const std::string& folder)
{
    auto found = m->uses.find(folder);
    if (found != m->uses.end()) {
        ++found->second;
        return true;
    }
    if (m->uses.size() >= m->limit)
        return false;
    if (!m->watcher.addPath(QString::fromUtf8(folder.data(), qsizetype(folder.size()))))
        return false;
    m->uses.emplace(folder, 1);
    return true;
}

void FolderWatcher::unwatch(const std::string& folder)
{
    auto found = m->uses.find(folder);
    if (found == m->uses.end() || --found->second > 0)
        return;
    m->uses.erase(found);
    // A change still gathering must not be reported after the last use ends.
    m->pending.erase(folder);
    m->watcher.removePath(QString::fromUtf8(folder.data(), qsizetype(folder.size())));
}

bool FolderWatcher::isWatching(const std::string& folder) const { return m->uses.count(folder) != 0; }

std::size_t FolderWatcher::count() const { return m->uses.size(); }

}  // namespace win
