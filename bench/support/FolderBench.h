// What the folder benchmarks share: making entries, the floor they are
// measured against, the timing helpers and the in-process Ferngrove.
#pragma once

#include "app/Ferngrove.h"
#include "mainframe/MainFrm.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bench {

inline bool makeFile(const std::string& path, mode_t mode = 0644, const std::string& content = {})
{
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, mode);
    if (fd < 0)
        return false;
    const bool ok = content.empty() || ::write(fd, content.data(), content.size()) == ssize_t(content.size());
    ::close(fd);
    return ok;
}

// The floor: every entry read and stat'ed once, nothing else.
inline int listFloor(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    const int fd = ::dirfd(dir);
    int count = 0;
    struct stat info;
    while (const dirent* entry = ::readdir(dir))
        if (::fstatat(fd, entry->d_name, &info, 0) == 0)
            ++count;
    ::closedir(dir);
    return count;
}

inline double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

inline double msSince(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

inline double timeFloor(const std::string& folder)
{
    QElapsedTimer timer;
    timer.start();
    listFloor(folder);
    return msSince(timer);
}

// Ferngrove started in this process as its own main does, with no
// arguments; null when it did not start.
inline CMainFrame* startFerngrove()
{
    static char program[] = "Ferngrove";
    static char* args[] = {program, nullptr};
    CWinApp::SetCommandLine(1, args);
    if (!theApp.InitInstance()) {
        std::fprintf(stderr, "Ferngrove did not start\n");
        return nullptr;
    }
    return static_cast<CMainFrame*>(theApp.m_pMainWnd);
}

inline void stopFerngrove(CMainFrame* frame)
{
    frame->DestroyWindow();
    theApp.m_pMainWnd = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    theApp.ExitInstance();
}

}  // namespace bench
