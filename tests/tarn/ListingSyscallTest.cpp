// What listing a folder asks of the kernel, counted by a tracer of the
// test's own (ptrace on a forked child): the child lists a small folder
// as the file list does (finder, then icon, size, type and time of every
// entry) and the parent counts the child's system calls between two
// markers. One stat per entry, no access check, no entry opened (no
// file's data read), and the zone file not read per row.
#include "framework/CFileFind.h"
#include "tarn/SHFileInfo.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int entryCount = 700;  // more than two of the search's runs
constexpr int untraceable = 77;  // the child's exit status when it cannot be traced

struct Counts {
    int entryStats = 0;    // stat family on a name of the folder
    int zoneReads = 0;     // stat or open of the zone file
    int accessChecks = 0;  // access, faccessat
    int entryOpens = 0;    // open of anything in the folder
    bool traced = false;
    bool untraceable = false;
};

std::string readChildString(pid_t child, std::uint64_t address)
{
    char buffer[4096] = {};
    iovec local{buffer, sizeof buffer - 1};
    iovec remote{reinterpret_cast<void*>(address), sizeof buffer - 1};
    // A read may stop at a page end; what it got is enough for a path.
    if (::process_vm_readv(child, &local, 1, &remote, 1, 0) < 0) {
        remote.iov_len = local.iov_len = 256;
        if (::process_vm_readv(child, &local, 1, &remote, 1, 0) < 0)
            return {};
    }
    return std::string(buffer);
}

bool isZoneFile(const std::string& path)
{
    return path == "/etc/localtime" || path.starts_with("/usr/share/zoneinfo");
}

// A path of the folder being listed: relative to the folder's descriptor
// (the finder's fstatat) or absolute under it.
bool isInFolder(const std::string& path, const std::string& folder)
{
    return (!path.empty() && path.front() != '/') || path.starts_with(folder + "/");
}

void classify(pid_t child, const __ptrace_syscall_info& info, const std::string& folder, Counts& counts)
{
    const auto nr = long(info.entry.nr);
    const auto* args = info.entry.args;
    if (nr == SYS_newfstatat || nr == SYS_statx || nr == SYS_stat || nr == SYS_lstat) {
        const std::string path = readChildString(child, nr == SYS_stat || nr == SYS_lstat ? args[0] : args[1]);
        if (isZoneFile(path))
            ++counts.zoneReads;
        else if (isInFolder(path, folder))
            ++counts.entryStats;
    } else if (nr == SYS_access || nr == SYS_faccessat || nr == SYS_faccessat2) {
        ++counts.accessChecks;
    } else if (nr == SYS_openat || nr == SYS_open) {
        const std::string path = readChildString(child, nr == SYS_open ? args[0] : args[1]);
        if (isZoneFile(path))
            ++counts.zoneReads;
        else if (isInFolder(path, folder))
            ++counts.entryOpens;
    }
}

// The listing as the file list view makes it; the markers around it are
// getppid calls, which nothing else in the child makes.
int listLikeTheView(const std::string& folder)
{
    int rows = 0;
    CFileFind finder;
    if (finder.FindFile((folder + "/*.*").c_str())) {
        BOOL more;
        do {
            more = finder.FindNextFile();
            CSHFileInfo info(finder);
            const int icon = info.GetIconIndex();
            const bool wrote = !info.GetFileSize().IsEmpty() && !info.GetDescription().IsEmpty() &&
                               !info.GetLastWriteTime().IsEmpty();
            rows += icon >= 0 && wrote && !finder.IsDots();
        } while (more);
    }
    finder.Close();
    return rows;
}

Counts traceListing(const std::string& folder)
{
    Counts counts;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            std::_Exit(untraceable);  // no tracing here (a sandbox): nothing to count
        ::raise(SIGSTOP);
        ::syscall(SYS_getppid);
        const int rows = listLikeTheView(folder);
        ::syscall(SYS_getppid);
        std::_Exit(rows == entryCount ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return counts;
    if (WIFEXITED(status) && WEXITSTATUS(status) == untraceable) {
        counts.untraceable = true;
        return counts;
    }
    if (!WIFSTOPPED(status))
        return counts;
    // Threads the child starts are traced too: a big folder's search reads
    // on a thread of its own.
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACECLONE);
    std::set<pid_t> threads{child};
    int markers = 0;
    int signal = 0;
    pid_t resume = child;
    for (;;) {
        if (resume)
            ::ptrace(PTRACE_SYSCALL, resume, nullptr, reinterpret_cast<void*>(long(signal)));
        const pid_t stopped = ::waitpid(-1, &status, __WALL);
        if (stopped < 0)
            break;
        signal = 0;
        resume = stopped;
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            if (stopped == child)
                break;
            resume = 0;  // a thread of the child ended
            continue;
        }
        const int stop = WSTOPSIG(status);
        if (!threads.count(stopped)) {
            threads.insert(stopped);  // a new thread's first stop
            continue;
        }
        if (stop == SIGTRAP && (status >> 16) == PTRACE_EVENT_CLONE)
            continue;
        if (stop != (SIGTRAP | 0x80)) {
            signal = stop;  // a signal of the child's own: pass it on
            continue;
        }
        __ptrace_syscall_info info{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, stopped, reinterpret_cast<void*>(sizeof info), &info) <= 0 ||
            info.op != PTRACE_SYSCALL_INFO_ENTRY)
            continue;
        if (long(info.entry.nr) == SYS_getppid)
            ++markers;
        else if (markers == 1)
            classify(stopped, info, folder, counts);
    }
    counts.traced = markers == 2 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return counts;
}

void makeFolderOfEntries(const std::string& root)
{
    const char* suffixes[] = {".txt", ".png", ".tar.gz", "", ".JPG", ".cpp"};
    for (int i = 0; i < entryCount; ++i) {
        const std::string name = root + "/entry" + std::to_string(i) + suffixes[i % 6];
        if (i % 10 == 0) {
            ASSERT_EQ(::mkdir(name.c_str(), 0755), 0);
        } else {
            const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY, i % 7 == 0 ? 0755 : 0644);
            ASSERT_GE(fd, 0);
            ::close(fd);
        }
    }
}

TEST(ListingSyscallTest, OneStatPerEntryAndNoZoneFileReadPerRow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    makeFolderOfEntries(folder);
    // The zone comes from /etc/localtime, the case that read it per row;
    // a first listing loads the type database and the zone, as the
    // program's first folder does.
    const char* zone = std::getenv("TZ");
    const std::string savedZone = zone ? zone : "";
    ::unsetenv("TZ");
    ::tzset();
    ASSERT_EQ(listLikeTheView(folder), entryCount);

    const Counts counts = traceListing(folder);
    if (zone)
        ::setenv("TZ", savedZone.c_str(), 1);
    ::tzset();
    if (counts.untraceable)
        GTEST_SKIP() << "this machine allows no tracing";
    ASSERT_TRUE(counts.traced) << "the traced child listed every entry";
    // The finder's one stat per entry; the search's own look at the folder
    // is made through its descriptor (fstat), which names no path.
    EXPECT_EQ(counts.entryStats, entryCount + 2) << "one per entry, with . and ..";
    EXPECT_EQ(counts.accessChecks, 0);
    EXPECT_EQ(counts.entryOpens, 0) << "no entry is opened";
    EXPECT_LE(counts.zoneReads, 2) << "the zone is looked at now and then, not per row";
}

}  // namespace
