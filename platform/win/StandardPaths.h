// The user's standard folders and the shared data files, as the desktop
// (XDG) names them.
#pragma once

#include <string>
#include <vector>

namespace win {

// $HOME, else the account's home folder.
std::string homeFolder();
// The user's desktop folder (it may not exist).
std::string desktopFolder();
// Every copy of a shared data file ("mime/globs2") in the data folders,
// the user's own first; empty when there is none.
std::vector<std::string> sharedDataFiles(const std::string& relativePath);

}  // namespace win
