// The name or type of a resource as the .res format and templates store it:
// either a 16-bit ordinal or a string. Strings compare without regard to
// case, as the resource compiler and the loader treat them.
#pragma once

#include "win/WinTypes.h"

#include <string>

namespace win {

struct ResourceName {
    bool isOrdinal = false;  // true: ordinal is meaningful; false: text (may be empty)
    WORD ordinal = 0;
    std::string text;        // UTF-8

    static ResourceName fromOrdinal(WORD value) { return {true, value, {}}; }
    static ResourceName fromText(std::string value) { return {false, 0, std::move(value)}; }

    // True for the "no value" form of templates (a 0x0000 word).
    bool empty() const { return !isOrdinal && text.empty(); }

    // Matches an API argument: MAKEINTRESOURCE(id), "#123" or a string.
    bool matches(LPCSTR key) const
    {
        if (IS_INTRESOURCE(key))
            return isOrdinal && ordinal == WORD(reinterpret_cast<UINT_PTR>(key));
        if (key[0] == '#') {
            unsigned long value = 0;
            for (const char* p = key + 1; *p; ++p) {
                if (*p < '0' || *p > '9' || value > 0xFFFF)
                    return false;
                value = value * 10 + unsigned(*p - '0');
            }
            return key[1] != '\0' && isOrdinal && value == ordinal;
        }
        if (isOrdinal)
            return false;
        std::size_t i = 0;
        for (; key[i] && i < text.size(); ++i)
            if (asciiUpper(key[i]) != asciiUpper(text[i]))
                return false;
        return key[i] == '\0' && i == text.size();
    }

private:
    static char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
};

}  // namespace win
