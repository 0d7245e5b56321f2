// Numbers and times written as the desktop's locale writes them.
#pragma once

#include <cstdint>
#include <string>

namespace win {

// A whole number with the locale's digit grouping ("1,234,567").
std::string localeNumberText(std::uint64_t value);
// The locale's short date and time of a time in seconds since 1970-01-01
// UTC, in the local zone; empty when the time cannot be converted.
std::string localeDateTimeText(std::int64_t secondsSince1970);

}  // namespace win
