#include "win/QtModalRun.h"

#include "win/Win32.h"
#include "win/Window.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QDialog>

#include <vector>

namespace win {
namespace {

// The newest visible, enabled window owned by this one: the modal window
// that disabled it.
HWND enabledOwnedWindow(HWND owner)
{
    std::vector<HWND> windows = topLevelWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (GetWindow(*it, GW_OWNER) == owner && IsWindowVisible(*it) && IsWindowEnabled(*it))
            return *it;
    return nullptr;
}

// A box for a window that a modal dialog has disabled belongs to that
// dialog, as the classic system hands it to the owner's last active popup.
HWND modalOwnerFor(HWND hwnd)
{
    HWND owner = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
    for (int depth = 0; owner && !IsWindowEnabled(owner) && depth < 16; ++depth) {
        HWND popup = enabledOwnedWindow(owner);
        if (!popup)
            break;
        owner = popup;
    }
    return owner;
}

}  // namespace

QtModalRun::QtModalRun(HWND owner) : m_owner(modalOwnerFor(owner)) {}

QWidget* QtModalRun::parentWidget() const { return hostWidget(m_owner); }

int QtModalRun::exec(QDialog& dialog, QWidget* focus)
{
    m_endedByQuit = false;
    const bool disableOwner = m_owner && IsWindowEnabled(m_owner);
    if (disableOwner)
        EnableWindow(m_owner, FALSE);
    // A dialog made under an owner that was already disabled starts disabled.
    dialog.setEnabled(true);
    dialog.setWindowModality(m_owner ? Qt::WindowModal : Qt::ApplicationModal);
    bool done = false;
    const auto connection = QObject::connect(&dialog, &QDialog::finished, [&done] { done = true; });
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    if (focus)
        focus->setFocus();
    m_endedByQuit = !runModalLoop([&done] { return done; });
    QObject::disconnect(connection);
    if (disableOwner && IsWindow(m_owner))
        EnableWindow(m_owner, TRUE);
    if (!done)
        dialog.done(QDialog::Rejected);
    dialog.hide();
    // The activation goes back to the owner (our own record of the active
    // window never left it, since the dialog is no window of ours).
    QWidget* active = QApplication::activeWindow();
    if ((!active || active == &dialog) && IsWindow(m_owner)) {
        hostWidget(m_owner)->activateWindow();
        SetActiveWindow(m_owner);
    }
    return m_endedByQuit ? int(QDialog::Rejected) : dialog.result();
}

}  // namespace win
