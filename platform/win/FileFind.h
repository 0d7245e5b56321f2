// File finding, the Win32 way, on opendir/readdir and one fstatat per
// entry. A pattern is a folder, '/', and a mask with '*' and '?'; a mask
// ending in ".*" also matches names without an extension, so "*.*" matches
// every entry. Masks compare case-sensitively, as POSIX names do. "." and
// ".." are reported when the folder lists them. Attributes: directory
// (following a symbolic link), hidden (the name begins with '.'),
// read-only (the user may not write it, by the mode bits and owner of the
// one stat made), normal when none of these hold. dwReserved0 carries the
// entry's POSIX mode (st_mode, following a link) and dwReserved1 its link
// count, so callers need no second stat.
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

// FILETIME counts 100 ns intervals since 1601. A time it cannot hold
// (before 1601, or past the signed 64-bit range Win32 accepts) becomes
// noFileTime, which stands for "no time": shown as nothing, never as a date.
constexpr FILETIME noFileTime{0, 0};
FILETIME unixTimeToFileTime(std::int64_t seconds, long nanoseconds = 0);
bool isNoFileTime(const FILETIME& time);
std::int64_t fileTimeToUnixTime(const FILETIME& time);

// Whether 'name' matches the find mask (the rules above).
bool matchesFindMask(std::string_view mask, std::string_view name);

}  // namespace win
