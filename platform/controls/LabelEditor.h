#pragma once
// The in-place editor of an item's label, as the list view and the tree
// view have it: an "Edit" child of the control, laid over the label by the
// control and subclassed by it, so the parent can fetch the editor and
// subclass it in turn. Enter ends the edit with the text, Esc cancels it,
// and losing the focus ends it with the text; an editor destroyed by
// someone else ends the edit without a word.
#include "win/WinTypes.h"

#include <functional>
#include <string>

class QFont;
class QSize;

namespace win {

class LabelEditor {
public:
    static constexpr int kLabelLength = 260;  // the longest label the editor takes, with its terminator

    // What the owning control does when its editor's messages ask for it.
    struct Owner {
        std::function<void(bool cancel)> end;       // Enter, Esc, or the loss of the focus
        std::function<bool()> mayEndOnFocusLoss;    // still editing, and not being destroyed
        std::function<void()> forgetEdit;           // the editor went without the owner
    };

    // A hidden editor holding the text, in the control's font, subclassed
    // with the control's procedure for it.
    HWND create(HWND control, HFONT font, const std::string& text, DWORD extraStyle, WNDPROC subclass);
    HWND window() const { return m_edit; }
    std::string text() const;
    // Shows the editor the parent agreed to, focused with all its text
    // selected; null when that editor is gone or replaced meanwhile.
    HWND show(HWND edit);
    // The editor's size over a label of that size: the label's, or the
    // text's in the font with some room to type, whichever is larger.
    QSize size(const QFont& font, const RECT& label) const;
    // Destroys the editor; true when it had the focus, which the control
    // then takes back.
    bool destroy();
    // Lets go of an editor that is being destroyed anyway.
    void forget() { m_edit = nullptr; }
    bool subclassed() const { return m_next != nullptr; }
    // The control's subclass: the keys and the focus loss that end an
    // edit, everything else to the editor's own procedure.
    LRESULT message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const Owner& owner);

private:
    static constexpr int kSlack = 16;  // room right of the text, so typing does not scroll at once

    HWND m_edit = nullptr;
    WNDPROC m_next = nullptr;  // the editor's procedure under the control's subclass
};

}  // namespace win
