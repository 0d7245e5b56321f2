// Qt's accessibility interface for the host widget of one of our windows:
// role, name, states and children come from the window's description
// (describeWindow), so every window class speaks for itself through
// WM_GETACCESSIBLEINFO. The elements a window draws itself are children of
// their own; a Qt-backed window's native widget is its only child, with
// Qt's interface.
#pragma once

#include "win/Accessible.h"

#include <QAccessibleWidget>

#include <vector>

namespace win {

class HostWidget;

class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(HostWidget* host);
    ~WindowAccessible() override;

    // Installs the factory that gives every host widget this interface.
    static void install();

    HWND hwnd() const;
    AccessibleInfo describe() const { return describeWindow(hwnd()); }
    // The interface of drawn element 'index' (kept while the window lives).
    QAccessibleInterface* part(int index) const;
    // Screen rectangle of a rectangle in the window's client coordinates.
    QRect clientToScreen(const RECT& rect) const;
    // The part of the window its parents leave in sight, on the screen.
    QRect visibleRect() const;
    // The interface of a child window (its host's, or the native widget's).
    static QAccessibleInterface* windowInterface(HWND child);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    std::vector<QAccessibleInterface*> children() const;

    mutable std::vector<QAccessible::Id> m_parts;  // registered part interfaces, by index
};

QAccessible::Role qtRole(AccessibleRole role);
QAccessible::State qtState(unsigned state);
QString qtText(const AccessibleElement& element, QAccessible::Text t);

}  // namespace win
