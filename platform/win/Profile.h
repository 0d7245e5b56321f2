// The settings store: the program's per-user INI file, section/entry pairs,
// in $XDG_CONFIG_HOME (default ~/.config) as <key>/<application>.conf.
// It never stops the program: a damaged or unreadable file reads as
// defaults, and writes to a place that cannot be written fail quietly.
// Values are bytes: valid UTF-8 is stored as text, anything else as an
// exact byte array. Section and entry names may hold any character,
// '/' and '\' included.
#pragma once

#include <functional>
#include <string>

namespace win {

// Selects the file; an empty key puts <application>.conf directly in the
// config folder. Pending changes to the previous file are written first.
// Without a call, the store uses the Qt application name and no key.
void setProfileLocation(const std::string& registryKey, const std::string& appName);
// The selected file's path.
std::string profilePath();

std::string getProfileString(const std::string& section, const std::string& entry,
                             const std::string& defaultValue = {});
// Leading decimal digits (with an optional sign) of the stored text; 0 when
// the text has none; the default when there is no such entry.
int getProfileInt(const std::string& section, const std::string& entry, int defaultValue);

// A null value removes the entry; a null entry removes the whole section.
bool writeProfileString(const std::string& section, const char* entry, const char* value);
bool writeProfileInt(const std::string& section, const std::string& entry, int value);

// Writes pending changes to disk (atomically). False when that failed.
bool flushProfile();

// A read-modify-write of the file that no other process can interleave:
// under an exclusive lock, takes in what others have written since, runs
// 'change' (which reads and writes through the calls above) and writes the
// result before the lock goes. A lock still held by another process after a
// short wait is not waited for longer. False when the write failed.
bool updateProfile(const std::function<void()>& change);

}  // namespace win
