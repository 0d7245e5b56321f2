/*
 * Keeps the list of registered window classes and implements the classic calls on it.
 * RegisterClass adds an entry with a new atom, and lookups go through WindowClass::find by name or
 * atom. Windows point straight at their entry, so an entry must outlive the windows that use it,
 * and UnregisterClass refuses while one exists. A missing name can trigger registration of the
 * system and control classes before a second search.
 */
#include "win/WindowClass.h"

#include "win/Win32.h"
#include "win/Dialog.h"
#include "win/Window.h"
#include "win/WindowHost.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

namespace win {
namespace {

// Entries are held by pointer so that their addresses stay fixed when the vector grows.
std::vector<std::unique_ptr<WindowClass>>& classes()
{
    static std::vector<std::unique_ptr<WindowClass>> registered;
    return registered;
}

bool sameName(const std::string& a, const char* b)
{
    std::size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    // The casts matter: tolower is undefined for negative char values, which bytes above 127 can
    // be.
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// The caller's strings may be short-lived, so they are copied. The class name pointer is cleared
// and GetClassInfo fills it in; a string menu name is redirected to our copy, while an integer
// resource id stays as given.
WindowClass::WindowClass(const WNDCLASS& wc) : m_info(wc), m_name(wc.lpszClassName ? wc.lpszClassName : "")
{
    m_info.lpszClassName = nullptr;
    if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) {
        m_menuName = wc.lpszMenuName;
        m_info.lpszMenuName = m_menuName.c_str();
    }
}

WindowClass* WindowClass::find(LPCSTR nameOrAtom)
{
    if (!nameOrAtom)
        return nullptr;
    for (auto& wc : classes()) {
        // An atom arrives as a small integer in the pointer, so this test must come before the
        // value is read as a string.
        if (IS_INTRESOURCE(nameOrAtom)) {
            if (wc->atom() == ATOM(reinterpret_cast<UINT_PTR>(nameOrAtom)))
                return wc.get();
        } else if (sameName(wc->name(), nameOrAtom)) {
            return wc.get();
        }
    }
    return nullptr;
}

namespace {
void (*g_controlRegistrar)() = nullptr;
}  // namespace

void registerSystemClasses() { registerDialogClass(); }

void setControlClassRegistrar(void (*registrar)()) { g_controlRegistrar = registrar; }

// A class the program has not registered may be one the system provides:
// the dialog class, or a built-in control whose library registers lazily.
WindowClass* WindowClass::findOrRegisterSystemClass(LPCSTR nameOrAtom)
{
    if (WindowClass* wc = find(nameOrAtom))
        return wc;
    // Atoms are handed out at registration, so an unknown one cannot name a class still to be
    // registered.
    if (!nameOrAtom || IS_INTRESOURCE(nameOrAtom))
        return nullptr;
    registerSystemClasses();
    if (g_controlRegistrar)
        g_controlRegistrar();
    return find(nameOrAtom);
}

}  // namespace win

using win::WindowClass;

ATOM RegisterClass(const WNDCLASS* wc)
{
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || IS_INTRESOURCE(wc->lpszClassName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The search ignores case, so "EDIT" is refused once "Edit" is registered.
    if (WindowClass::find(wc->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    static ATOM nextAtom = 0xC000;
    auto entry = std::make_unique<WindowClass>(*wc);
    entry->setAtom(nextAtom++);
    // Read before the move, which leaves entry null.
    ATOM atom = entry->atom();
    win::classes().push_back(std::move(entry));
    return atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE)
{
    WindowClass* wc = WindowClass::find(className);
    if (!wc)
        return FALSE;
    bool inUse = false;
    // Looks through the whole window table; erasing a class in use would leave its windows with
    // dangling pointers.
    win::windowTable().forEach([&](HWND, win::Window* w) { inUse = inUse || w->windowClass == wc; });
    if (inUse)
        return FALSE;
    auto& list = win::classes();
    list.erase(std::remove_if(list.begin(), list.end(), [wc](auto& p) { return p.get() == wc; }), list.end());
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out)
{
    WindowClass* wc = WindowClass::find(className);
    if (!wc || !out)
        return FALSE;
    *out = wc->info();
    // Points into the class entry, so it is valid until the class is unregistered.
    out->lpszClassName = wc->name().c_str();
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int bufferSize)
{
    win::Window* w = win::windowObject(hwnd);
    if (!w || !buffer || bufferSize <= 0)
        return 0;
    // Leaves room for the terminator: "Button" with a buffer of 5 gives "Butt" and returns 4.
    int n = std::min<int>(int(w->windowClass->name().size()), bufferSize - 1);
    std::memcpy(buffer, w->windowClass->name().data(), std::size_t(n));
    buffer[n] = '\0';
    return n;
}

// Returns 0 both for a stale handle and for an index not listed, so 0 alone does not tell which.
ULONG_PTR GetClassLongPtr(HWND hwnd, int index)
{
    win::Window* w = win::windowObject(hwnd);
    if (!w)
        return 0;
    const WNDCLASS& info = w->windowClass->info();
    switch (index) {
    case -26: return info.style;                                            // GCL_STYLE
    case -24: return reinterpret_cast<ULONG_PTR>(info.lpfnWndProc);         // GCLP_WNDPROC
    case -12: return reinterpret_cast<ULONG_PTR>(info.hCursor);             // GCLP_HCURSOR
    case -14: return reinterpret_cast<ULONG_PTR>(info.hIcon);               // GCLP_HICON
    case -10: return reinterpret_cast<ULONG_PTR>(info.hbrBackground);       // GCLP_HBRBACKGROUND
    case -32: return w->windowClass->atom();                                // GCW_ATOM
    default: return 0;
    }
}
