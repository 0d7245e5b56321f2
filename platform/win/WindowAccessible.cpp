/*
 * Answers Qt's accessibility queries for our windows by translating what a window says of itself.
 * The factory makes a WindowAccessible for a host widget; that object fetches a fresh description
 * for its role, text, state and children and maps it through qtRole, qtState and qtText. Elements
 * a window draws get PartAccessible objects, which go back through the owning window's interface
 * for their data. Part objects are registered with Qt on demand and kept, so an index keeps giving
 * the same pointer, which the searches by pointer rely on. Changes travel the other way:
 * notifyAccessible finds the interface and sends Qt an event.
 */
#include "win/WindowAccessible.h"

#include "win/HostWidget.h"
#include "win/Win32.h"
#include "win/Window.h"
#include "win/WindowHost.h"

#include <QAccessible>
#include <QWindow>

namespace win {
namespace {

// One element a window draws itself. It holds no copy of the element: each
// question describes the window afresh, so the answer is always current.
class PartAccessible : public QAccessibleInterface {
public:
    PartAccessible(HWND hwnd, int index) : m_hwnd(hwnd), m_index(index) {}

    // The object can outlive its element: with index 3, it turns invalid once the window describes
    // three parts or fewer, and valid again if the fourth comes back.
    bool isValid() const override { return owner() && m_index < int(owner()->describe().parts.size()); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        QWidget* host = hostWidget(m_hwnd);
        return host && host->window() ? host->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override { return owner(); }
    int childCount() const override { return element().child ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        HWND child = element().child;
        return index == 0 && child ? WindowAccessible::windowInterface(child) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Compares pointers, which works because Qt hands out the same cached interface for the
        // same widget.
        return child && childCount() == 1 && this->child(0) == child ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* only = child(0);
        return only && only->rect().contains(x, y) ? only : nullptr;
    }
    QString text(QAccessible::Text t) const override { return qtText(element(), t); }
    void setText(QAccessible::Text, const QString&) override {}
    // The element's rectangle is in client coordinates, so the owner converts it; with the window
    // gone the result is an empty rectangle.
    QRect rect() const override { return owner() ? owner()->clientToScreen(element().rect) : QRect(); }
    QAccessible::Role role() const override { return qtRole(element().role); }
    // A part scrolled or clipped out of its window's sight is offscreen.
    QAccessible::State state() const override
    {
        QAccessible::State s = qtState(element().state);
        WindowAccessible* o = owner();
        // An element reported invisible is not also marked offscreen. The test uses the sight left
        // by all parents, so a part inside its own window still counts as offscreen when an outer
        // window clips it away.
        if (o && !s.invisible && !o->visibleRect().intersects(rect()))
            s.offscreen = true;
        return s;
    }

private:
    // Looked up on each call and not stored, because the host and its interface may be gone by
    // then; the result is null in that case, and callers must check it.
    WindowAccessible* owner() const
    {
        return dynamic_cast<WindowAccessible*>(QAccessible::queryAccessibleInterface(hostWidget(m_hwnd)));
    }
    AccessibleElement element() const
    {
        WindowAccessible* o = owner();
        if (!o)
            return {};
        AccessibleInfo info = o->describe();
        // The description may have shrunk since this part was made, so an index past the end gives
        // a blank element: no name, no child window, an empty rectangle.
        return m_index < int(info.parts.size()) ? info.parts[std::size_t(m_index)] : AccessibleElement{};
    }

    HWND m_hwnd;
    int m_index;
};

// Qt offers its factories all kinds of objects. Returning null for anything but a host widget with
// a handle leaves the object to the other factories and Qt's own interfaces.
QAccessibleInterface* hostFactory(const QString&, QObject* object)
{
    auto* host = dynamic_cast<HostWidget*>(object);
    return host && host->hwnd() ? new WindowAccessible(host) : nullptr;
}

// Used by children() so that a child window held by a drawn element shows up under that element
// and not a second time directly under the window.
bool claimedByPart(const AccessibleInfo& info, HWND child)
{
    for (const AccessibleElement& part : info.parts)
        if (part.child == child)
            return true;
    return false;
}

}  // namespace

WindowAccessible::WindowAccessible(HostWidget* host) : QAccessibleWidget(host) {}

// Parts have no QObject whose destruction would make Qt drop them, so they must be deleted here by
// id.
WindowAccessible::~WindowAccessible()
{
    for (QAccessible::Id id : m_parts)
        QAccessible::deleteAccessibleInterface(id);
}

void WindowAccessible::install() { QAccessible::installFactory(&hostFactory); }

HWND WindowAccessible::hwnd() const
{
    // The static cast holds because the constructor accepts nothing but a HostWidget; the null
    // check covers a widget that is already gone.
    auto* host = static_cast<HostWidget*>(widget());
    return host ? host->hwnd() : nullptr;
}

// Fills the list up to the index asked for: index 2 on an empty list registers parts 0, 1 and 2.
// The list does not shrink, and a part's position equals its index. An index beyond the current
// description still gets an object, which then reports itself invalid.
QAccessibleInterface* WindowAccessible::part(int index) const
{
    if (index < 0)
        return nullptr;
    while (int(m_parts.size()) <= index)
        m_parts.push_back(QAccessible::registerAccessibleInterface(new PartAccessible(hwnd(), int(m_parts.size()))));
    return QAccessible::accessibleInterface(m_parts[std::size_t(index)]);
}

// With the client origin at (100, 200) on the screen, the rectangle 10, 5, 60, 25 becomes position
// (110, 205), size 50 by 20. Empty when the origin cannot be found.
QRect WindowAccessible::clientToScreen(const RECT& r) const
{
    POINT origin{0, 0};
    if (!ClientToScreen(hwnd(), &origin))
        return {};
    return QRect(origin.x + r.left, origin.y + r.top, r.right - r.left, r.bottom - r.top);
}

QRect WindowAccessible::visibleRect() const
{
    QRect visible;
    bool first = true;
    // Climbs from child to parent and stops after the first window without WS_CHILD, since
    // GetParent may return an owner for a top-level window, and an owner does not clip.
    for (HWND h = hwnd(); h; h = (GetWindowLong(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : nullptr) {
        RECT r{};
        GetWindowRect(h, &r);
        QRect shown(r.left, r.top, r.right - r.left, r.bottom - r.top);
        // The first rectangle is taken as it is; intersecting it with the initial empty one would
        // leave nothing. A child spanning x 50 to 150 in a parent spanning 0 to 100 keeps 50 to
        // 100.
        visible = first ? shown : visible.intersected(shown);
        first = false;
    }
    return visible;
}

QAccessibleInterface* WindowAccessible::windowInterface(HWND child)
{
    return QAccessible::queryAccessibleInterface(hostWidget(child));
}

// Drawn elements first, then the visible child windows no element holds,
// then a Qt-backed window's native widget.
std::vector<QAccessibleInterface*> WindowAccessible::children() const
{
    std::vector<QAccessibleInterface*> result;
    Window* w = windowObject(hwnd());
    if (!w)
        return result;
    AccessibleInfo info = describe();
    // Parts go in first and in index order, so position i in the result is drawn element i.
    for (int i = 0; i < int(info.parts.size()); ++i)
        result.push_back(part(i));
    for (HWND child : w->children)
        if (IsWindowVisible(child) && !claimedByPart(info, child))
            if (QAccessibleInterface* iface = windowInterface(child))
                result.push_back(iface);
    if (w->native)
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w->native))
            result.push_back(iface);
    return result;
}

QAccessible::Role WindowAccessible::role() const { return qtRole(describe().self.role); }

QString WindowAccessible::text(QAccessible::Text t) const { return qtText(describe().self, t); }

QAccessible::State WindowAccessible::state() const
{
    QAccessible::State s = qtState(describe().self.state);
    // Activation is not in the window's description; Qt supplies it, and a child window's host
    // does not report it.
    s.active = widget()->isWindow() && widget()->isActiveWindow();
    return s;
}

// Count, access and search all build the same list, so they agree with each other as long as the
// window does not change between calls.
int WindowAccessible::childCount() const { return int(children().size()); }

QAccessibleInterface* WindowAccessible::child(int index) const
{
    std::vector<QAccessibleInterface*> all = children();
    return index >= 0 && index < int(all.size()) ? all[std::size_t(index)] : nullptr;
}

int WindowAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    std::vector<QAccessibleInterface*> all = children();
    for (int i = 0; i < int(all.size()); ++i)
        if (all[std::size_t(i)] == child)
            return i;
    return -1;
}

// A child window inside a drawn element (a rebar band's) has that element
// as its parent.
QAccessibleInterface* WindowAccessible::parent() const
{
    HWND parentWindow = GetParent(hwnd());
    // GetParent may also return an owner, so WS_CHILD decides whether this is a real parent in the
    // tree.
    if (parentWindow && (GetWindowLong(hwnd(), GWL_STYLE) & WS_CHILD)) {
        AccessibleInfo info = describeWindow(parentWindow);
        for (int i = 0; i < int(info.parts.size()); ++i)
            if (info.parts[std::size_t(i)].child == hwnd())
                if (auto* owner = dynamic_cast<WindowAccessible*>(windowInterface(parentWindow)))
                    return owner->part(i);
        return windowInterface(parentWindow);
    }
    return QAccessibleWidget::parent();
}

// Returns a direct child, the first match in children() order, so a drawn element wins over a
// child window at the same point. A caller going deeper asks the result's own childAt.
QAccessibleInterface* WindowAccessible::childAt(int x, int y) const
{
    for (QAccessibleInterface* iface : children())
        if (iface->rect().contains(x, y) && !iface->state().invisible)
            return iface;
    return nullptr;
}

QAccessible::Role qtRole(AccessibleRole role)
{
    switch (role) {
    case AccessibleRole::Window: return QAccessible::Window;
    case AccessibleRole::Dialog: return QAccessible::Dialog;
    case AccessibleRole::Pane: return QAccessible::Pane;
    case AccessibleRole::TitleBar: return QAccessible::TitleBar;
    case AccessibleRole::MenuBar: return QAccessible::MenuBar;
    case AccessibleRole::MenuItem: return QAccessible::MenuItem;
    case AccessibleRole::ToolBar: return QAccessible::ToolBar;
    case AccessibleRole::PushButton: return QAccessible::Button;
    case AccessibleRole::DropDownButton: return QAccessible::ButtonDropDown;
    case AccessibleRole::CheckBox: return QAccessible::CheckBox;
    case AccessibleRole::RadioButton: return QAccessible::RadioButton;
    case AccessibleRole::StaticText: return QAccessible::StaticText;
    case AccessibleRole::Graphic: return QAccessible::Graphic;
    case AccessibleRole::Grouping: return QAccessible::Grouping;
    case AccessibleRole::Separator: return QAccessible::Separator;
    case AccessibleRole::StatusBar: return QAccessible::StatusBar;
    case AccessibleRole::Link: return QAccessible::Link;
    case AccessibleRole::ToolTip: return QAccessible::ToolTip;
    case AccessibleRole::ComboBox: return QAccessible::ComboBox;
    case AccessibleRole::EditableText: return QAccessible::EditableText;
    }
    // Reached by a role value none of the cases names.
    return QAccessible::Client;
}

QAccessible::State qtState(unsigned state)
{
    QAccessible::State s;
    s.disabled = (state & AccessibleState::Disabled) != 0;
    s.invisible = (state & AccessibleState::Invisible) != 0;
    s.focusable = (state & AccessibleState::Focusable) != 0;
    s.focused = (state & AccessibleState::Focused) != 0;
    s.checkable = (state & AccessibleState::Checkable) != 0;
    s.checked = (state & AccessibleState::Checked) != 0;
    s.pressed = (state & AccessibleState::Pressed) != 0;
    s.hotTracked = (state & AccessibleState::HotTracked) != 0;
    s.hasPopup = (state & AccessibleState::HasPopup) != 0;
    s.defaultButton = (state & AccessibleState::DefaultButton) != 0;
    s.linked = (state & AccessibleState::Linked) != 0;
    s.checkStateMixed = (state & AccessibleState::Mixed) != 0;
    return s;
}

// Kinds of text other than these four give an empty string.
QString qtText(const AccessibleElement& element, QAccessible::Text t)
{
    switch (t) {
    case QAccessible::Name: return QString::fromUtf8(element.name.c_str());
    case QAccessible::Description: return QString::fromUtf8(element.description.c_str());
    case QAccessible::Value: return QString::fromUtf8(element.value.c_str());
    case QAccessible::Accelerator: return QString::fromUtf8(element.shortcut.c_str());
    default: return {};
    }
}

void notifyAccessible(HWND hwnd, AccessibleChange change, int part)
{
    // Without a listening client the work of finding or creating interfaces is skipped.
    if (!QAccessible::isActive())
        return;
    auto* window = dynamic_cast<WindowAccessible*>(WindowAccessible::windowInterface(hwnd));
    if (!window)
        return;
    // A negative part number means the window itself.
    QAccessibleInterface* target = part >= 0 ? window->part(part) : window;
    if (!target)
        return;
    switch (change) {
    case AccessibleChange::Name: {
        QAccessibleEvent event(target, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
        break;
    }
    case AccessibleChange::State: {
        QAccessible::State changed;
        // These flags tell which states may have changed, not their new values; a listener reads
        // those from the target's state().
        changed.disabled = changed.checked = changed.pressed = changed.focused = changed.invisible = true;
        QAccessibleStateChangeEvent event(target, changed);
        QAccessible::updateAccessibility(&event);
        break;
    }
    case AccessibleChange::Focus: {
        QAccessibleEvent event(target, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
        break;
    }
    case AccessibleChange::Structure: {
        QAccessibleEvent event(target, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
        break;
    }
    }
}

}  // namespace win
