/*
 * Scans for the first control character and copies the text only if there is one, replacing from
 * there on one for one, so the length stays the same.
 */
#include "win/DisplayText.h"

namespace win {
namespace {

constexpr char16_t kControlPictures = 0x2400;  // U+2400..U+241F stand for C0 characters
// DEL needs its own constant: 0x2400 + 0x7F would give 0x247F.
constexpr char16_t kDeletePicture = 0x2421;

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

}  // namespace

QString visibleText(const QString& text)
{
    qsizetype first = 0;
    while (first < text.size() && !isControl(text.at(first)))
        ++first;
    if (first == text.size())
        return text;
    QString shown = text;
    for (qsizetype i = first; i < shown.size(); ++i) {
        char16_t c = shown.at(i).unicode();
        if (c < 0x20)
            shown[i] = QChar(char16_t(kControlPictures + c));
        else if (c == 0x7f)
            shown[i] = QChar(kDeletePicture);
    }
    return shown;
}

}  // namespace win
