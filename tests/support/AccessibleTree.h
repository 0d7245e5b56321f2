// The accessible tree below a window as assistive technology walks it:
// every node with its role, texts, states and screen rectangle, found from
// the top through child() and checked on the way for the links a screen
// reader relies on (each child names its parent, and the parent knows the
// child's index).
#pragma once

#include "win/WinTypes.h"

#include <QAccessible>
#include <QRect>
#include <QString>

#include <string>
#include <vector>

namespace testing_support {

struct AccessibleNode {
    QAccessibleInterface* iface = nullptr;
    int depth = 0;
    int parentIndex = -1;  // index in the walked list, -1 for the top
    QAccessible::Role role = QAccessible::NoRole;
    QString name, description, value, accelerator;
    QAccessible::State state;
    QRect rect;
};

struct AccessibleWalk {
    std::vector<AccessibleNode> nodes;  // depth first, the top first
    std::vector<std::string> faults;    // broken parent/child links, invalid nodes

    // The nodes of a role (and a name, when given), in walking order.
    std::vector<const AccessibleNode*> find(QAccessible::Role role, const QString& name = {}) const;
    const AccessibleNode* first(QAccessible::Role role, const QString& name = {}) const;
    // The direct children of a node.
    std::vector<const AccessibleNode*> childrenOf(const AccessibleNode* node) const;
    // The walk as text, one line per node, for failure messages.
    std::string text() const;
};

AccessibleWalk walkAccessible(QAccessibleInterface* top);
AccessibleWalk walkAccessible(HWND hwnd);

std::string roleName(QAccessible::Role role);

}  // namespace testing_support
