// The two options every program answers before it starts its window
// system: --help prints the usage and --version the version from the
// program's version resource, both on standard output. Neither needs a
// display, and the program ends right after.
#pragma once

#include <cstdio>
#include <optional>

namespace afx {

// The exit status when argv asks for --help or --version (before a lone
// "--"), after printing the answer to 'out'; nothing otherwise.
std::optional<int> answerInformationOption(int argc, char** argv, std::FILE* out = stdout);

}  // namespace afx
