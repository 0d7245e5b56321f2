// The window-tree dump: the whole tree as JSON, written to the file named by
// PLATFORM_DUMP on SIGUSR1 and at exit. Control classes add their contents
// through a dumper registered under their class name.
#pragma once

#include "win/WinTypes.h"

#include <string>

class QJsonObject;

namespace win {

using ContentDumper = void (*)(HWND hwnd, QJsonObject& out);

void registerContentDumper(const char* className, ContentDumper dumper);

// The dump as a JSON document (UTF-8), for tests and the signal handler.
std::string dumpWindowTree();

// Writes the dump to path; false when the file cannot be written.
bool writeWindowDump(const std::string& path);

}  // namespace win
