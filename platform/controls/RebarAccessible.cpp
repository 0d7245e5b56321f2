// What a rebar tells assistive technology: a pane with a grouping per
// band, named by the band's label and holding the band's child window.
#include "controls/RebarState.h"

#include "win/Accessible.h"
#include "win/Win32.h"

namespace win {

void Rebar::describe(AccessibleInfo& info) const
{
    info.self.role = AccessibleRole::Pane;
    for (int i = 0; i < bandCount(); ++i) {
        const Band& band = m->bands[std::size_t(i)];
        AccessibleElement part;
        part.role = AccessibleRole::Grouping;
        setNameFromMnemonicText(part, band.text);
        if (std::size_t(i) < m->layout.bands.size())
            part.rect = toClient(m->layout.bands[std::size_t(i)].band);
        part.child = band.child;
        if (band.style & RBBS_HIDDEN)
            part.state |= AccessibleState::Invisible;
        info.parts.push_back(part);
    }
}

}  // namespace win
