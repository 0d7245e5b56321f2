// Registered window classes: name (compared without regard to case), class
// procedure, styles, extra bytes, cursor, icon and background brush.
#pragma once

#include "win/WinTypes.h"

#include <string>

namespace win {

class WindowClass {
public:
    explicit WindowClass(const WNDCLASS& wc);

    const std::string& name() const { return m_name; }
    const WNDCLASS& info() const { return m_info; }
    WNDPROC procedure() const { return m_info.lpfnWndProc; }
    UINT style() const { return m_info.style; }
    ATOM atom() const { return m_atom; }
    void setAtom(ATOM atom) { m_atom = atom; }

    static WindowClass* find(LPCSTR nameOrAtom);
    // find, and on a miss registers the system and built-in control classes first.
    static WindowClass* findOrRegisterSystemClass(LPCSTR nameOrAtom);

private:
    WNDCLASS m_info;
    std::string m_name;      // owned copy of lpszClassName
    std::string m_menuName;  // owned copy of a string lpszMenuName
    ATOM m_atom = 0;
};

// Registers the classes the window system itself provides (none yet drawn
// here; controls register theirs). Safe to call more than once.
void registerSystemClasses();

}  // namespace win
