#include "controls/LabelEditor.h"

#include "controls/Edit.h"
#include "win/Win32.h"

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
    m_next = reinterpret_cast<WNDPROC>(SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass)));
    m_edit = edit;
    return edit;
}

std::string LabelEditor::text() const
{
    if (!m_edit)
        return {};
    std::string text(std::size_t(GetWindowTextLength(m_edit)) + 1, '\0');
    text.resize(std::size_t(GetWindowText(m_edit, text.data(), int(text.size()))));
    return text;
}

bool LabelEditor::destroy()
{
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
        if (wParam == '\r' || wParam == 0x1B)
            return 0;
        break;
    case WM_KILLFOCUS: {
        const LRESULT result = CallWindowProc(next, hwnd, message, wParam, lParam);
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
