#include "win/FileFind.h"

#include "win/HandleTable.h"
#include "win/Win32.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Who asks: the effective user and groups, read once per search.
struct Credentials {
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    std::vector<gid_t> groups = supplementaryGroups();

    static std::vector<gid_t> supplementaryGroups()
    {
        std::vector<gid_t> groups(std::size_t(std::max(0, ::getgroups(0, nullptr))));
        int n = groups.empty() ? 0 : ::getgroups(int(groups.size()), groups.data());
        groups.resize(std::size_t(std::max(0, n)));
        return groups;
    }

    bool inGroup(gid_t group) const
    {
        return group == gid || std::find(groups.begin(), groups.end(), group) != groups.end();
    }

    // The permission classes as the kernel applies them: the owner's bits
    // for the owner, else the group's for a member, else the others'. The
    // superuser may write anything. A read-only mount refuses writes to
    // files, folders and links, as the kernel does. Taken from the stat
    // already made, so listing costs no access check per entry; ACLs and
    // immutable files are not consulted.
    bool mayWrite(const struct stat& info, bool readOnlyMount) const
    {
        if (readOnlyMount && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode) || S_ISLNK(info.st_mode)))
            return false;
        if (uid == 0)
            return true;
        if (info.st_uid == uid)
            return (info.st_mode & S_IWUSR) != 0;
        if (inGroup(info.st_gid))
            return (info.st_mode & S_IWGRP) != 0;
        return (info.st_mode & S_IWOTH) != 0;
    }
};

// An entry read and described ahead of its FindNextFile.
struct DescribedEntry {
    std::size_t nameStart = 0;   // in its run's names
    std::size_t nameLength = 0;
    struct stat info{};
    bool writable = false;
};

// A run of entries read and described together, names each with its
// terminator.
struct EntryRun {
    std::vector<DescribedEntry> entries;
    std::string names;

    void clear()
    {
        entries.clear();
        names.clear();
    }
};

// One open search: the folder stream, the mask its names must match, who
// is asking, and the folder's file system (its device and whether it is
// mounted read-only), read once. Entries are read and stat'ed a run at a
// time: the kernel serves a run of calls back to back from warm caches,
// where the same calls spread between a listing's rows find the caller's
// work has pushed its data out. Once a folder proves longer than one run,
// a thread of the search's own reads the next run while the caller takes
// the entries of the one before, so the caller's work per entry and the
// kernel's overlap; from then on only that thread touches the stream.
struct FindContext {
    static constexpr std::size_t kReadAhead = 256;

    DIR* dir = nullptr;
    std::string mask;
    Credentials credentials;
    dev_t device = 0;
    bool readOnlyMount = false;
    EntryRun current;           // the run being handed out
    std::size_t nextAhead = 0;  // its next entry to hand out
    bool atEnd = false;         // no run follows the current one

    EntryRun following;  // what the reader thread reads
    std::thread reader;
    std::mutex readerMutex;
    std::condition_variable readerWake;
    bool followingWanted = false;
    bool followingReady = false;
    bool stopping = false;

    void readFileSystem()
    {
        struct stat folder{};
        struct statvfs fileSystem{};
        const int fd = ::dirfd(dir);
        if (::fstat(fd, &folder) == 0)
            device = folder.st_dev;
        readOnlyMount = ::fstatvfs(fd, &fileSystem) == 0 && (fileSystem.f_flag & ST_RDONLY) != 0;
    }

    // Whether the user may write an entry of this folder. An entry on
    // another file system (a mount point, a link out of the folder's own)
    // asks the kernel, which knows that file system's mount flags.
    bool mayWrite(const char* name, const struct stat& info) const
    {
        if (info.st_dev != device)
            return ::faccessat(::dirfd(dir), name, W_OK, AT_EACCESS) == 0;
        return credentials.mayWrite(info, readOnlyMount);
    }

    void stopReader()
    {
        if (!reader.joinable())
            return;
        {
            std::lock_guard lock(readerMutex);
            stopping = true;
        }
        readerWake.notify_all();
        reader.join();
    }

    ~FindContext()
    {
        stopReader();
        if (dir)
            ::closedir(dir);
    }
};

struct FindTable {
    std::mutex mutex;
    win::HandleTable<FindContext, HANDLE> table;
};

FindTable& findTable()
{
    static FindTable table;
    return table;
}

bool hasWildcard(std::string_view mask) { return mask.find_first_of("*?") != std::string_view::npos; }

// '*' matches any run of characters, '?' exactly one; iterative with
// backtracking to the last '*', so it runs in O(mask * name).
bool globMatch(std::string_view mask, std::string_view name)
{
    std::size_t m = 0, n = 0;
    std::size_t starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

void fillFindData(const char* name, std::size_t nameLength, const struct stat& info, bool writable,
                  WIN32_FIND_DATA* data)
{
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (name[0] == '.')
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (!writable)
        attributes |= FILE_ATTRIBUTE_READONLY;
    data->dwFileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    // Folders report no size, as they do on the programs' home platform.
    std::uint64_t size = S_ISDIR(info.st_mode) ? 0 : std::uint64_t(info.st_size);
    data->nFileSizeHigh = DWORD(size >> 32);
    data->nFileSizeLow = DWORD(size & 0xFFFFFFFFu);
    data->ftLastWriteTime = win::unixTimeToFileTime(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    data->ftLastAccessTime = win::unixTimeToFileTime(info.st_atim.tv_sec, info.st_atim.tv_nsec);
    // POSIX keeps no creation time; the status-change time is the closest.
    data->ftCreationTime = win::unixTimeToFileTime(info.st_ctim.tv_sec, info.st_ctim.tv_nsec);
    data->dwReserved0 = DWORD(info.st_mode);
    data->dwReserved1 = DWORD(std::min<nlink_t>(info.st_nlink, 0xFFFFFFFFu));
    // Only the name and its terminator are written; the rest of the
    // buffer is left as it was, which costs nothing per entry.
    const std::size_t n = std::min(nameLength, sizeof data->cFileName - 1);
    std::memcpy(data->cFileName, name, n);
    data->cFileName[n] = '\0';
    data->cAlternateFileName[0] = '\0';
}

// Stats one entry of the folder. A dangling symbolic link cannot be
// followed, so it is described by the link itself.
bool statEntry(const FindContext& context, const char* name, struct stat& info)
{
    const int dirFd = ::dirfd(context.dir);
    return ::fstatat(dirFd, name, &info, 0) == 0 || ::fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool describeEntry(const FindContext& context, const char* name, WIN32_FIND_DATA* data)
{
    struct stat info;
    if (!statEntry(context, name, info))
        return false;
    fillFindData(name, std::strlen(name), info, context.mayWrite(name, info), data);
    return true;
}

// Reads the next run of entries that match the mask and can be described;
// a run shorter than a full one ends the folder.
void readRun(const FindContext& context, EntryRun& run)
{
    run.clear();
    DescribedEntry described;
    while (run.entries.size() < FindContext::kReadAhead) {
        const dirent* entry = ::readdir(context.dir);
        if (!entry)
            break;
        if (!win::matchesFindMask(context.mask, entry->d_name) || !statEntry(context, entry->d_name, described.info))
            continue;
        described.nameStart = run.names.size();
        described.nameLength = std::strlen(entry->d_name);
        described.writable = context.mayWrite(entry->d_name, described.info);
        run.names.append(entry->d_name, described.nameLength + 1);
        run.entries.push_back(described);
    }
}

void readFollowingRuns(FindContext& context)
{
    std::unique_lock lock(context.readerMutex);
    for (;;) {
        context.readerWake.wait(lock, [&context] { return context.followingWanted || context.stopping; });
        if (context.stopping)
            return;
        context.followingWanted = false;
        lock.unlock();
        readRun(context, context.following);
        lock.lock();
        context.followingReady = true;
        context.readerWake.notify_all();
    }
}

void askForFollowingRun(FindContext& context)
{
    {
        std::lock_guard lock(context.readerMutex);
        context.followingWanted = true;
    }
    context.readerWake.notify_all();
}

// Makes the next run current: read here while the folder fits one run,
// then taken from the reader thread, which at once reads the one after.
bool advanceRun(FindContext& context)
{
    if (context.atEnd)
        return false;
    context.nextAhead = 0;
    if (!context.reader.joinable()) {
        readRun(context, context.current);
        context.atEnd = context.current.entries.size() < FindContext::kReadAhead;
        if (!context.atEnd) {
            context.followingWanted = true;
            context.reader = std::thread(readFollowingRuns, std::ref(context));
        }
        return !context.current.entries.empty();
    }
    {
        std::unique_lock lock(context.readerMutex);
        context.readerWake.wait(lock, [&context] { return context.followingReady; });
        context.followingReady = false;
        std::swap(context.current, context.following);
    }
    context.atEnd = context.current.entries.size() < FindContext::kReadAhead;
    if (!context.atEnd)
        askForFollowingRun(context);
    return !context.current.entries.empty();
}

// The next entry that matches the mask and can be described.
bool nextMatch(FindContext& context, WIN32_FIND_DATA* data)
{
    if (context.nextAhead == context.current.entries.size() && !advanceRun(context))
        return false;
    const DescribedEntry& entry = context.current.entries[context.nextAhead++];
    fillFindData(context.current.names.data() + entry.nameStart, entry.nameLength, entry.info, entry.writable, data);
    return true;
}

DWORD errorForOpenDir(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE:
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_PATH_NOT_FOUND;
    }
}

}  // namespace

namespace win {

FILETIME unixTimeToFileTime(std::int64_t seconds, long nanoseconds)
{
    // Range first, so nothing below can overflow: the seconds since 1601
    // must be non-negative and leave the ticks within a signed 64-bit value.
    constexpr std::int64_t ticksPerSecond = 10'000'000;
    constexpr std::int64_t lastSecond = std::numeric_limits<std::int64_t>::max() / ticksPerSecond - 1;
    if (seconds < -fileTimeEpochOffset || seconds > lastSecond - fileTimeEpochOffset || nanoseconds < 0 ||
        nanoseconds >= 1'000'000'000)
        return noFileTime;
    const std::uint64_t ticks =
        std::uint64_t(seconds + fileTimeEpochOffset) * ticksPerSecond + std::uint64_t(nanoseconds / 100);
    return FILETIME{DWORD(ticks & 0xFFFFFFFFu), DWORD(ticks >> 32)};
}

bool isNoFileTime(const FILETIME& time) { return time.dwLowDateTime == 0 && time.dwHighDateTime == 0; }

std::int64_t fileTimeToUnixTime(const FILETIME& time)
{
    std::uint64_t ticks = (std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return std::int64_t(ticks / 10'000'000) - fileTimeEpochOffset;
}

bool matchesFindMask(std::string_view mask, std::string_view name)
{
    if (globMatch(mask, name))
        return true;
    // "name.*" also matches "name" with no extension at all.
    if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*")
        return name.find('.') == std::string_view::npos && globMatch(mask.substr(0, mask.size() - 2), name);
    return false;
}

}  // namespace win

HANDLE FindFirstFile(LPCSTR pattern, WIN32_FIND_DATA* data)
{
    if (!pattern || !*pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string_view text(pattern);
    std::size_t slash = text.rfind('/');
    std::string folder = slash == std::string_view::npos ? "." : slash == 0 ? "/" : std::string(text.substr(0, slash));
    std::string mask(slash == std::string_view::npos ? text : text.substr(slash + 1));
    if (mask.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    auto context = std::make_unique<FindContext>();
    context->mask = mask;
    context->dir = ::opendir(folder.c_str());
    if (!context->dir) {
        SetLastError(errorForOpenDir(errno));
        return INVALID_HANDLE_VALUE;
    }
    context->readFileSystem();
    // A mask without wildcards names one entry; look it up directly rather
    // than reading the whole folder.
    bool found = hasWildcard(mask) ? nextMatch(*context, data)
                                   : describeEntry(*context, mask.c_str(), data);
    if (!found) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (!hasWildcard(mask)) {
        // Nothing more can match: the search ends after this entry.
        ::closedir(context->dir);
        context->dir = nullptr;
    }
    FindTable& table = findTable();
    std::lock_guard lock(table.mutex);
    return table.table.add(std::move(context));
}

BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data)
{
    FindTable& table = findTable();
    std::lock_guard lock(table.mutex);
    FindContext* context = table.table.get(find);
    if (!context || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!context->dir || !nextMatch(*context, data)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE find)
{
    FindTable& table = findTable();
    std::lock_guard lock(table.mutex);
    if (!table.table.remove(find)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
