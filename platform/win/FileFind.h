// File finding, the Win32 way, on opendir/readdir and one fstatat per
// entry. A pattern is a folder, '/', and a mask with '*' and '?'; a mask
// ending in ".*" also matches names without an extension, so "*.*" matches
// every entry. Masks compare case-sensitively, as POSIX names do. "." and
// ".." are reported when the folder lists them. Attributes: directory
// (following a symbolic link), hidden (the name begins with '.'),
// read-only (the user may not write it), normal when none of these hold.
// dwReserved0 carries the entry's POSIX mode (st_mode), which Win32 has no
// field for.
#pragma once

#include "win/WinTypes.h"

#include <cstdint>
#include <string_view>

// INVALID_HANDLE_VALUE on failure, with GetLastError() set to
// ERROR_PATH_NOT_FOUND (no such folder), ERROR_ACCESS_DENIED or
// ERROR_FILE_NOT_FOUND (nothing matches).
HANDLE FindFirstFile(LPCSTR pattern, WIN32_FIND_DATA* data);
// FALSE with ERROR_NO_MORE_FILES after the last match.
BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data);
BOOL FindClose(HANDLE find);

namespace win {

// Seconds between 1601-01-01 (the FILETIME epoch) and 1970-01-01.
constexpr std::int64_t fileTimeEpochOffset = 11644473600LL;

// FILETIME counts 100 ns intervals since 1601, at most 0x7FFFFFFFFFFFFFFF
// (the year 30828), the last one the classic calls convert. A time before
// 1601 or past that has no FILETIME: it converts to zero, which stands for
// "no time" (hasFileTime is false for it).
FILETIME unixTimeToFileTime(std::int64_t seconds, long nanoseconds = 0);
std::int64_t fileTimeToUnixTime(const FILETIME& time);
bool hasFileTime(const FILETIME& time);
// Whether a POSIX time has a FILETIME.
bool hasFileTime(std::int64_t seconds);

// Whether 'name' matches the find mask (the rules above).
bool matchesFindMask(std::string_view mask, std::string_view name);

}  // namespace win
