// A Qt dialog run modally over one of our windows, as the classic system
// runs its own modal windows: the owner's top-level window is disabled for
// the run while the dialog stays enabled and takes the activation; the
// thread's message loop runs meanwhile (idle processing, posted messages),
// and WM_QUIT ends the run as a Cancel. The owner is enabled again before
// the dialog goes, so the activation returns to it. Message boxes, file
// dialogs and any further common dialog run through it.
#pragma once

#include "win/WinTypes.h"

class QDialog;
class QWidget;

namespace win {

class QtModalRun {
public:
    // 'owner' may be null or any window of ours; the run is over its
    // top-level window, or over the modal window that already disabled it.
    explicit QtModalRun(HWND owner);

    // The parent for the dialog, so the window manager keeps it above its
    // owner; null without an owner.
    QWidget* parentWidget() const;

    // Shows the dialog, gives the focus to 'focus' (when set) and runs the
    // loop until the dialog is done. Returns its result, QDialog::Rejected
    // when WM_QUIT ended the run.
    int exec(QDialog& dialog, QWidget* focus = nullptr);

    // True when the last exec ended through WM_QUIT.
    bool endedByQuit() const { return m_endedByQuit; }

private:
    HWND m_owner;
    bool m_endedByQuit = false;
};

}  // namespace win
