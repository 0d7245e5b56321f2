/*
 * Runs the edit window laid over an item's label. create() makes it hidden and puts the control's
 * subclass on it, show() brings it up, and message() does the subclass's work and tells the owner
 * when to end. m_edit names the current editor; messages from a window that is no longer m_edit
 * never reach the owner.
 */
#include "controls/LabelEditor.h"

#include "controls/Edit.h"
#include "win/Win32.h"

#include <QFontMetrics>
#include <QSize>
#include <QString>

#include <algorithm>
#include <utility>

namespace win {

HWND LabelEditor::create(HWND control, HFONT font, const std::string& text, DWORD extraStyle, WNDPROC subclass)
{
    const DWORD style = WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_WANTRETURN | extraStyle;
    HWND edit = CreateWindowEx(0, Edit::className, text.c_str(), style, 0, 0, 0, 0, control, nullptr, nullptr, nullptr);
    if (!edit)
        return nullptr;
    SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessage(edit, EM_LIMITTEXT, kLabelLength - 1, 0);
    // Subclassed after the set-up messages, so those go straight to the editor's own procedure.
    m_next = reinterpret_cast<WNDPROC>(SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass)));
    m_edit = edit;
    return edit;
}

std::string LabelEditor::text() const
{
    if (!m_edit)
        return {};
    // One byte more for the terminator GetWindowText writes; the resize to the copied length drops
    // it again.
    std::string text(std::size_t(GetWindowTextLength(m_edit)) + 1, '\0');
    text.resize(std::size_t(GetWindowText(m_edit, text.data(), int(text.size()))));
    return text;
}

HWND LabelEditor::show(HWND edit)
{
    if (m_edit != edit)
        return nullptr;
    ShowWindow(edit, SW_SHOW);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, -1);
    // Showing and focusing send messages, and code run by them may have ended this edit.
    return m_edit == edit ? edit : nullptr;
}

QSize LabelEditor::size(const QFont& font, const RECT& label) const
{
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(QString::fromUtf8(text().c_str())) + kSlack;
    return QSize(std::max(int(label.right - label.left), textWidth),
                 std::max(int(label.bottom - label.top), metrics.height() + 4));
}

bool LabelEditor::destroy()
{
    // Cleared before DestroyWindow, so that the focus loss and WM_NCDESTROY it causes are not
    // taken for the current editor's and do not call the owner.
    HWND edit = std::exchange(m_edit, nullptr);
    if (!edit || !IsWindow(edit))
        return false;
    const bool hadFocus = GetFocus() == edit;
    DestroyWindow(edit);
    return hadFocus;
}

LRESULT LabelEditor::message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const Owner& owner)
{
    WNDPROC next = m_next;
    const bool current = hwnd == m_edit;
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | CallWindowProc(next, hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
        if (current && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            owner.end(wParam == VK_ESCAPE);
            return 0;
        }
        break;
    case WM_CHAR:
        // The characters of the Enter and Esc keys, already dealt with at WM_KEYDOWN, are kept
        // from the editor.
        if (wParam == '\r' || wParam == 0x1B)
            return 0;
        break;
    case WM_KILLFOCUS: {
        const LRESULT result = CallWindowProc(next, hwnd, message, wParam, lParam);
        // m_edit is compared again because the editor's own handling may have ended the edit.
        if (current && owner.mayEndOnFocusLoss() && m_edit == hwnd)
            owner.end(false);
        return result;
    }
    case WM_NCDESTROY:
        if (current) {
            m_edit = nullptr;
            owner.forgetEdit();
        }
        break;
    default: break;
    }
    return CallWindowProc(next, hwnd, message, wParam, lParam);
}

}  // namespace win
