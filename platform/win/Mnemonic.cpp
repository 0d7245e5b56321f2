/*
 * Scans once, stepping over each "&&" pair, so "A&&B&C" gives 'c', while a lone '&' at the end
 * gives 0.
 */
#include "win/Mnemonic.h"

#include <cctype>

namespace win {

char mnemonicOf(std::string_view text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return char(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

}  // namespace win
