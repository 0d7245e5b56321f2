// The mnemonic of a menu or control text: the character after a single '&'
// ("&&" is a literal ampersand), lower-cased so it can be compared with the
// character a key types. Menus, the menu bar and dialog navigation all read
// mnemonics this one way.
#pragma once

#include <string_view>

namespace win {

// The lower-cased character after the first single '&', or 0 when the text
// has none.
char mnemonicOf(std::string_view text);

}  // namespace win
