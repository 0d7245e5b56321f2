// What the label-editing tests of the list view and the tree view share: a
// caller's subclass of the editor that counts the Enter keys it sees, the
// class of a window, and a key typed into a window that may go away on it.
#pragma once

#include "win/Win32.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <string>

namespace testing_support {

// The editor's procedure under the counting subclass, and its count.
inline WNDPROC g_editorNext = nullptr;
inline int g_editorEnters = 0;

// The caller's subclass of the editor: counts the Enter keys it sees and
// passes everything on.
inline LRESULT countingEditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN && wParam == VK_RETURN)
        ++g_editorEnters;
    return CallWindowProc(g_editorNext, hwnd, message, wParam, lParam);
}

inline std::string windowClass(HWND hwnd)
{
    char name[64] = {};
    GetClassName(hwnd, name, int(sizeof(name)));
    return name;
}

// The release goes only to a window the press left standing: Enter and Esc
// end the edit and destroy the editor.
inline void typeKey(HWND hwnd, Qt::Key k)
{
    QWidget* target = win::nativeWidget(hwnd);
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    if (IsWindow(hwnd))
        QApplication::sendEvent(target, &release);
}

}  // namespace testing_support
