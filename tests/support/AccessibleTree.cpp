/*
 * Flattens a window's accessibility tree into a list of nodes that tests can search and print.
 * walkAccessible finds the top interface and passes it to walk, which appends each node before its
 * children, so the top is at index 0 and parents precede their descendants. Nodes name their
 * parent by index, which stays right when the list grows and moves. The searches return pointers
 * into that list, good only while the walk lives and its nodes are not changed.
 */
#include "support/AccessibleTree.h"

#include "win/WindowHost.h"

#include <QMetaEnum>
#include <QWidget>

namespace testing_support {
namespace {

void walk(QAccessibleInterface* iface, int depth, int parentIndex, AccessibleWalk& out)
{
    AccessibleNode node;
    node.iface = iface;
    node.depth = depth;
    node.parentIndex = parentIndex;
    node.role = iface->role();
    node.name = iface->text(QAccessible::Name);
    node.description = iface->text(QAccessible::Description);
    node.value = iface->text(QAccessible::Value);
    node.accelerator = iface->text(QAccessible::Accelerator);
    node.state = iface->state();
    node.rect = iface->rect();
    // The position the node is about to take; its children store it as their parentIndex.
    const int index = int(out.nodes.size());
    out.nodes.push_back(node);
    const std::string where = roleName(node.role) + " \"" + node.name.toStdString() + "\"";
    const int count = iface->childCount();
    for (int i = 0; i < count; ++i) {
        QAccessibleInterface* child = iface->child(i);
        // A broken child is recorded and skipped, so one fault does not hide the rest of the tree.
        if (!child || !child->isValid()) {
            out.faults.push_back(where + ": child " + std::to_string(i) + " is missing or invalid");
            continue;
        }
        // The links back must agree with the way down. A child that fails either check is noted
        // but still walked.
        if (child->parent() != iface)
            out.faults.push_back(where + ": child " + std::to_string(i) + " names another parent");
        if (iface->indexOfChild(child) != i)
            out.faults.push_back(where + ": child " + std::to_string(i) + " is not found at its index");
        // The limit ends the recursion in a tree that loops back on itself. Nodes at depth 32 are
        // still listed, but their children are not.
        if (depth < 32)
            walk(child, depth + 1, index, out);
    }
}

}  // namespace

std::vector<const AccessibleNode*> AccessibleWalk::find(QAccessible::Role role, const QString& name) const
{
    std::vector<const AccessibleNode*> found;
    // A null name matches any node of the role; an empty but non-null one matches only nodes
    // without a name.
    for (const AccessibleNode& node : nodes)
        if (node.role == role && (name.isNull() || node.name == name))
            found.push_back(&node);
    return found;
}

const AccessibleNode* AccessibleWalk::first(QAccessible::Role role, const QString& name) const
{
    std::vector<const AccessibleNode*> found = find(role, name);
    return found.empty() ? nullptr : found.front();
}

std::vector<const AccessibleNode*> AccessibleWalk::childrenOf(const AccessibleNode* node) const
{
    std::vector<const AccessibleNode*> result;
    // The index comes from pointer distance, so node must point into this walk's own list, as the
    // results of find and first do.
    const int index = int(node - nodes.data());
    for (const AccessibleNode& n : nodes)
        if (n.parentIndex == index)
            result.push_back(&n);
    return result;
}

std::string AccessibleWalk::text() const
{
    std::string out;
    for (const AccessibleNode& node : nodes) {
        // One line per node, indented two spaces per level: a label at depth 1 gives its role, its
        // quoted name and then, say, 10,20 60x12 for position and size.
        out += std::string(std::size_t(node.depth) * 2, ' ') + roleName(node.role) + " \"" +
               node.name.toStdString() + "\" " + std::to_string(node.rect.x()) + "," +
               std::to_string(node.rect.y()) + " " + std::to_string(node.rect.width()) + "x" +
               std::to_string(node.rect.height());
        if (!node.value.isEmpty())
            out += " value=\"" + node.value.toStdString() + "\"";
        if (node.state.disabled)
            out += " disabled";
        if (node.state.invisible)
            out += " invisible";
        if (node.state.focused)
            out += " focused";
        if (node.state.checked)
            out += " checked";
        out += "\n";
    }
    return out;
}

AccessibleWalk walkAccessible(QAccessibleInterface* top)
{
    AccessibleWalk result;
    // Without an interface the walk is empty, with no nodes and no faults.
    if (top)
        walk(top, 0, -1, result);
    return result;
}

AccessibleWalk walkAccessible(HWND hwnd)
{
    return walkAccessible(QAccessible::queryAccessibleInterface(win::hostWidget(hwnd)));
}

std::string roleName(QAccessible::Role role)
{
    const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    const char* key = roles.valueToKey(int(role));
    // A value without a key in the enum is given as its number.
    return key ? key : std::to_string(int(role));
}

}  // namespace testing_support
