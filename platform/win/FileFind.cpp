#include "win/FileFind.h"

#include "win/HandleTable.h"
#include "win/Win32.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One open search: the folder stream and the mask its names must match.
struct FindContext {
    DIR* dir = nullptr;
    std::string mask;
    ~FindContext()
    {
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

// True when the effective user may write the entry. faccessat checks the
// mode bits, ownership, groups and read-only mounts without a second stat.
bool isWritable(int dirFd, const char* name)
{
    return ::faccessat(dirFd, name, W_OK, AT_EACCESS) == 0;
}

void fillFindData(const char* name, const struct stat& info, bool writable, WIN32_FIND_DATA* data)
{
    std::memset(data, 0, sizeof *data);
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
    std::strncpy(data->cFileName, name, sizeof data->cFileName - 1);
}

// Describes one entry of the folder. A dangling symbolic link cannot be
// followed, so it is described by the link itself.
bool describeEntry(int dirFd, const char* name, WIN32_FIND_DATA* data)
{
    struct stat info;
    if (::fstatat(dirFd, name, &info, 0) != 0 && ::fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    fillFindData(name, info, isWritable(dirFd, name), data);
    return true;
}

// Reads on to the next entry that matches the mask and can be described.
bool nextMatch(FindContext& context, WIN32_FIND_DATA* data)
{
    int fd = ::dirfd(context.dir);
    while (const dirent* entry = ::readdir(context.dir)) {
        if (win::matchesFindMask(context.mask, entry->d_name) && describeEntry(fd, entry->d_name, data))
            return true;
    }
    return false;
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

namespace {

constexpr std::int64_t ticksPerSecond = 10'000'000;
// The last whole second since 1601 whose ticks, with any fraction, stay
// within a signed 64-bit count.
constexpr std::int64_t lastSecondSince1601 = INT64_MAX / ticksPerSecond - 1;

}  // namespace

bool hasFileTime(std::int64_t seconds)
{
    // Compared before anything is added or multiplied, so no value overflows.
    return seconds >= -fileTimeEpochOffset && seconds <= lastSecondSince1601 - fileTimeEpochOffset;
}

FILETIME unixTimeToFileTime(std::int64_t seconds, long nanoseconds)
{
    if (!hasFileTime(seconds))
        return FILETIME{0, 0};
    nanoseconds = std::clamp(nanoseconds, 0L, 999'999'999L);
    const auto ticks = std::uint64_t(seconds + fileTimeEpochOffset) * ticksPerSecond + std::uint64_t(nanoseconds / 100);
    return FILETIME{DWORD(ticks & 0xFFFFFFFFu), DWORD(ticks >> 32)};
}

bool hasFileTime(const FILETIME& time) { return time.dwLowDateTime != 0 || time.dwHighDateTime != 0; }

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
    // A mask without wildcards names one entry; look it up directly rather
    // than reading the whole folder.
    bool found = hasWildcard(mask) ? nextMatch(*context, data)
                                   : describeEntry(::dirfd(context->dir), mask.c_str(), data);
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
