// Data exchange between a dialog's members and its controls.
#include "framework/CDataExchange.h"

#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "framework/res/afxres.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Gives a copy without the outer spaces: for " 42 " first stops at 1 and last at 3, leaving "42".
// Text of spaces alone comes out empty.
std::string trimmed(const CString& text)
{
    std::string s(text.GetString());
    std::size_t first = 0;
    // The cast matters because isspace is undefined for negative values, which a plain char above
    // 127 can have.
    while (first < s.size() && std::isspace(static_cast<unsigned char>(s[first])))
        ++first;
    std::size_t last = s.size();
    while (last > first && std::isspace(static_cast<unsigned char>(s[last - 1])))
        --last;
    return s.substr(first, last - first);
}

// The whole text (spaces around it aside) must be one decimal number that
// fits the type; anything else is refused.
template <class T>
bool parseInteger(const CString& text, T& value)
{
    const std::string s = trimmed(text);
    // Needed before the conversion, which would read empty text as 0 and report no error.
    if (s.empty())
        return false;
    if constexpr (std::numeric_limits<T>::is_signed) {
        // The conversion sets errno on overflow but doesn't clear it on success, so an old error
        // would look like a new one.
        errno = 0;
        char* end = nullptr;
        const long long parsed = std::strtoll(s.c_str(), &end, 10);
        // A non-null end catches "12a", and the limits catch numbers too wide for T: 3000000000
        // fits long long but not int. On refusal value keeps its old contents.
        if (errno || *end || parsed < std::numeric_limits<T>::min() || parsed > std::numeric_limits<T>::max())
            return false;
        value = T(parsed);
    } else {
        // strtoull accepts a minus sign and wraps the result, so "-18446744073709551615" would
        // pass as 1.
        if (s[0] == '-')
            return false;
        errno = 0;
        char* end = nullptr;
        const unsigned long long parsed = std::strtoull(s.c_str(), &end, 10);
        if (errno || *end || parsed > std::numeric_limits<T>::max())
            return false;
        value = T(parsed);
    }
    return true;
}

CString windowText(HWND hwnd)
{
    const int length = ::GetWindowTextLength(hwnd);
    // One extra character holds the terminator: "abc" needs a buffer of 4, and the resize to the 3
    // copied drops it again.
    std::string text(std::size_t(length > 0 ? length : 0) + 1, '\0');
    const int copied = ::GetWindowText(hwnd, text.data(), int(text.size()));
    text.resize(std::size_t(copied > 0 ? copied : 0));
    return CString(std::move(text));
}

template <class T>
void exchangeInteger(CDataExchange* dx, int id, T& value, UINT failurePrompt)
{
    // Preparing comes first so that Fail knows this control. The message must precede Fail, which
    // throws and doesn't return.
    HWND control = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        if (!parseInteger(windowText(control), value)) {
            AfxMessageBox(failurePrompt);
            dx->Fail();
        }
        return;
    }
    ::SetWindowText(control, std::to_string(value).c_str());
}

}  // namespace

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
{
}

// Clears the edit flag set by an earlier control. A missing control leaves null here, and Fail
// then moves no focus.
HWND CDataExchange::PrepareCtrl(int id)
{
    m_hWndLastControl = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), id);
    m_bEditLastControl = FALSE;
    return m_hWndLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND control = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    // Back to the control that failed; the dialog manager selects an edit
    // control's text as it gives it the focus.
    if (m_bSaveAndValidate && m_hWndLastControl && ::IsWindow(m_hWndLastControl))
        ::SendMessage(m_pDlgWnd->GetSafeHwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_hWndLastControl), TRUE);
    // Thrown by pointer, so the catcher must release it with Delete. It is thrown when filling
    // too, though the focus then stays put.
    throw new CUserException;
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // Returns before PrepareCtrl, so on later exchanges the last prepared control is still the
    // previous one.
    if (control.m_hWnd)
        return;
    HWND hwnd = dx->PrepareCtrl(id);
    // A missing control, or one another object already owns, ends the exchange.
    if (!hwnd || CWnd::FromHandlePermanent(hwnd) || !control.SubclassWindow(hwnd))
        dx->Fail();
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = windowText(control);
    else
        ::SetWindowText(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) { exchangeInteger(dx, id, value, AFX_IDP_PARSE_INT); }

void DDX_Text(CDataExchange* dx, int id, UINT& value) { exchangeInteger(dx, id, value, AFX_IDP_PARSE_UINT); }

// Acts on the last prepared control, so no other exchange may come between it and its DDX_Text.
// With maxChars 8, 8 characters pass and 9 fail.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars)
{
    if (!dx->m_bSaveAndValidate) {
        if (dx->m_hWndLastControl && dx->m_bEditLastControl)
            ::SendMessage(dx->m_hWndLastControl, EM_LIMITTEXT, WPARAM(maxChars), 0);
        return;
    }
    if (value.GetLength() <= maxChars)
        return;
    CString count;
    count.Format("%d", maxChars);
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_PARSE_STRING_SIZE, count);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
    dx->Fail();
}
