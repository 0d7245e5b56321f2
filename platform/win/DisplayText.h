// Texts as the controls show them: a control character (a tab, a newline,
// any other C0 character or DEL) in a name is drawn as its stand-in from
// the Control Pictures block (U+2409 for a tab, U+240A for a newline), so
// the name stays on one line and the character is visible. Only what is
// shown changes; the texts the controls hand back keep their bytes.
#pragma once

#include <QString>

namespace win {

QString visibleText(const QString& text);

}  // namespace win
