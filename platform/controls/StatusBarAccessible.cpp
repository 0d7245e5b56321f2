// What a status bar tells assistive technology: a status bar with a static
// text per pane (the simple pane alone in simple mode).
#include "controls/StatusBar.h"
#include "controls/StatusBarState.h"

#include "win/Accessible.h"
#include "win/Win32.h"

namespace win {
namespace {

// A pane's text as it reads: the tab-separated pieces (left, centred,
// right) joined by single spaces.
std::string spokenText(const std::string& text)
{
    std::string result, piece;
    auto flush = [&] {
        if (!piece.empty())
            result += (result.empty() ? "" : " ") + piece;
        piece.clear();
    };
    for (char c : text) {
        if (c == '\t')
            flush();
        else
            piece += c;
    }
    flush();
    return result;
}

}  // namespace

void StatusBar::describe(AccessibleInfo& info) const
{
    info.self.role = AccessibleRole::StatusBar;
    auto describePane = [&](const Pane& pane, int index) {
        AccessibleElement part;
        part.role = AccessibleRole::StaticText;
        if (!(pane.type & SBT_OWNERDRAW))
            part.name = spokenText(pane.text);
        partRect(index, part.rect);
        info.parts.push_back(part);
    };
    if (m->simple) {
        describePane(m->simplePane, SB_SIMPLEID);
        return;
    }
    for (int i = 0; i < paneCount(); ++i)
        describePane(m->panes[std::size_t(i)], i);
}

}  // namespace win
