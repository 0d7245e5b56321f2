// The window-tree dump as JSON. Every window gives its handle, class, id,
// styles, text, screen rectangle, visible, enabled and focus state; control
// classes add their contents through registered dumpers; a top-level
// window adds its menu.
#include "win/WindowDump.h"

#include "win/Menu.h"
#include "win/Win32.h"
#include "win/Window.h"
#include "win/WindowClass.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cstdio>
#include <map>
#include <string>

namespace win {
namespace {

std::map<std::string, ContentDumper>& dumpers()
{
    static std::map<std::string, ContentDumper> table;
    return table;
}

// Padded to eight digits, so 16 becomes 0x00000010.
QString hex(DWORD value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", unsigned(value));
    return QString::fromLatin1(buffer);
}

// A null handle comes out as a zero value, which is how the dump shows that no window has the
// focus or is active.
QString handleText(const void* handle)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(handle)));
    return QString::fromLatin1(buffer);
}

// Applied both when a dumper is registered and when it is looked up, so the two match whatever
// case the class name was written in.
QString lowerName(const std::string& name)
{
    return QString::fromStdString(name).toLower();
}

// Calls itself for submenus, nesting their items under the parent entry. A handle without a menu
// object gives an empty array. Separators carry no text, id or state.
QJsonArray menuItems(HMENU handle)
{
    QJsonArray items;
    const Menu* menu = menuObject(handle);
    if (!menu)
        return items;
    for (const MenuItem& item : menu->items()) {
        QJsonObject entry;
        if (item.type & MF_SEPARATOR) {
            entry["separator"] = true;
        } else {
            entry["text"] = QString::fromUtf8(item.text.c_str());
            entry["id"] = qint64(item.id);
            // Either flag is enough to report the item as disabled.
            entry["enabled"] = !(item.state & (MF_GRAYED | MF_DISABLED));
            entry["checked"] = (item.state & MF_CHECKED) != 0;
        }
        if (item.subMenu)
            entry["items"] = menuItems(item.subMenu);
        items.append(entry);
    }
    return items;
}

// Needs a live handle, since the window object is used without a check; both callers test IsWindow
// first. Child windows are dumped by recursion, in z-order with the top one first.
QJsonObject dumpWindow(HWND hwnd)
{
    Window* w = windowObject(hwnd);
    QJsonObject out;
    out["handle"] = handleText(hwnd);
    out["class"] = QString::fromStdString(w->windowClass->name());
    // Narrowed to a signed 32-bit value, so an id of 0xFFFFFFFF appears as -1.
    out["id"] = qint64(LONG(w->id));
    out["style"] = hex(w->style);
    out["exStyle"] = hex(w->exStyle);
    out["text"] = QString::fromUtf8(w->text.c_str());
    RECT r;
    GetWindowRect(hwnd, &r);
    out["rect"] = QJsonArray{r.left, r.top, r.right, r.bottom};
    out["visible"] = bool(IsWindowVisible(hwnd));
    out["enabled"] = bool(IsWindowEnabled(hwnd));
    out["focus"] = GetFocus() == hwnd;
    auto it = dumpers().find(lowerName(w->windowClass->name()).toStdString());
    // Classes without a dumper get no "contents" key at all, which differs from an empty object
    // written by a dumper.
    if (it != dumpers().end()) {
        QJsonObject contents;
        it->second(hwnd, contents);
        out["contents"] = contents;
    }
    if (!(w->style & WS_CHILD) && w->menu)
        out["menu"] = menuItems(w->menu);
    QJsonArray children;
    for (HWND child : w->children)
        if (IsWindow(child))
            children.append(dumpWindow(child));
    out["children"] = children;
    return out;
}

}  // namespace

// Registering a second dumper under the same name replaces the first.
void registerContentDumper(const char* className, ContentDumper dumper)
{
    dumpers()[lowerName(className).toStdString()] = dumper;
}

std::string dumpWindowTree()
{
    QJsonArray windows;
    for (HWND hwnd : topLevelWindows())
        if (IsWindow(hwnd))
            windows.append(dumpWindow(hwnd));
    QJsonObject root;
    root["format"] = 1;
    root["focus"] = handleText(GetFocus());
    root["active"] = handleText(GetActiveWindow());
    root["windows"] = windows;
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

// QSaveFile writes to a temporary file and puts it in place on commit, so a failed dump leaves an
// existing file untouched. An earlier write error makes commit return false, which is why write's
// result is not examined.
bool writeWindowDump(const std::string& path)
{
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::string text = dumpWindowTree();
    file.write(text.data(), qint64(text.size()));
    return file.commit();
}

}  // namespace win
