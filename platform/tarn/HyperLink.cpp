// The hyperlink control: a subclassed static that opens its URL.
#include "tarn/HyperLink.h"

#include "framework/AfxMsgMap.h"
#include "framework/CDC.h"
#include "win/Accessible.h"
#include "win/LinkColour.h"
#include "win/UrlOpener.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CHyperLink, CStatic)

BEGIN_MESSAGE_MAP(CHyperLink, CStatic)
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_PAINT()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(win::WM_GETACCESSIBLEINFO, OnGetAccessibleInfo)
END_MESSAGE_MAP()

namespace {

// Links are drawn in the desktop's link colours.
COLORREF linkColour() { return ::GetSysColor(COLOR_HOTLIGHT); }
COLORREF visitedColour() { return win::visitedLinkColour(); }

bool isActivationKey(WPARAM key) { return key == VK_RETURN || key == VK_SPACE; }

}  // namespace

CHyperLink::CHyperLink() = default;

CHyperLink::~CHyperLink()
{
    // The control must not keep drawing with a font that is about to go.
    if (m_hWnd && CWnd::FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

void CHyperLink::SetURL(CString url) { m_url = std::move(url); }

BOOL CHyperLink::OpenURL()
{
    if (!win::openUrl(std::string(m_url.GetString())))
        return FALSE;
    if (!m_visited) {
        m_visited = true;
        Invalidate();
    }
    return TRUE;
}

void CHyperLink::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    // Without SS_NOTIFY a static lets clicks through to its parent.
    ModifyStyle(0, SS_NOTIFY);
    // The procedure is not ours yet: give the control its underlined font directly.
    if (HFONT underlined = underline(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))))
        ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(underlined), FALSE);
    swapUnderlineFont();
    fitToText();
}

// A template sized for another font can be too small for the link's text
// in this one: the control grows (about its centre for SS_CENTER, to the
// left for SS_RIGHT) until the whole text shows, and never shrinks.
void CHyperLink::fitToText()
{
    char text[512] = {};
    ::GetWindowText(m_hWnd, text, int(sizeof text));
    HDC dc = ::GetDC(m_hWnd);
    if (!dc)
        return;
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    SIZE need{};
    ::GetTextExtentPoint32(dc, text, int(std::strlen(text)), &need);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    CRect rect;
    GetWindowRect(&rect);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&rect);
    const int growX = std::max(0, int(need.cx) - rect.Width());
    const int growY = std::max(0, int(need.cy) - rect.Height());
    if (!growX && !growY)
        return;
    const DWORD align = GetStyle() & (SS_CENTER | SS_RIGHT);
    const int left = align == SS_CENTER ? rect.left - (growX + 1) / 2 : align == SS_RIGHT ? rect.left - growX : rect.left;
    const int top = rect.top - (growY + 1) / 2;
    SetWindowPos(nullptr, left, top, rect.Width() + growX, rect.Height() + growY, SWP_NOZORDER | SWP_NOACTIVATE);
}

HFONT CHyperLink::underline(HFONT font)
{
    LOGFONT logFont{};
    HGDIOBJ source = font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT);
    if (!source || !::GetObject(source, int(sizeof logFont), &logFont))
        return nullptr;
    logFont.lfUnderline = TRUE;
    m_nextUnderlineFont.DeleteObject();
    if (!m_nextUnderlineFont.CreateFontIndirect(&logFont))
        return nullptr;
    return m_nextUnderlineFont;
}

void CHyperLink::swapUnderlineFont()
{
    if (!m_nextUnderlineFont.GetSafeHandle())
        return;
    // The control draws with the new font now; the old copy can go.
    m_underlineFont.DeleteObject();
    m_underlineFont.Attach(m_nextUnderlineFont.Detach());
}

LRESULT CHyperLink::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    auto font = reinterpret_cast<HFONT>(wParam);
    if (font && font == HFONT(m_underlineFont))
        return DefWindowProc(WM_SETFONT, wParam, lParam);
    HFONT underlined = underline(font);
    if (!underlined)
        return DefWindowProc(WM_SETFONT, wParam, lParam);
    const LRESULT result = DefWindowProc(WM_SETFONT, reinterpret_cast<WPARAM>(underlined), lParam);
    swapUnderlineFont();
    return result;
}

void CHyperLink::OnClicked()
{
    // A handler that refuses the URL changes nothing here.
    OpenURL();
}

HBRUSH CHyperLink::CtlColor(CDC* dc, UINT)
{
    dc->SetTextColor(m_visited ? visitedColour() : linkColour());
    dc->SetBkMode(TRANSPARENT);
    return ::GetSysColorBrush(COLOR_BTNFACE);
}

BOOL CHyperLink::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(::LoadCursor(nullptr, MAKEINTRESOURCE(IDC_HAND_ID)));
    return TRUE;
}

UINT CHyperLink::OnGetDlgCode()
{
    UINT code = UINT(Default());
    // The dialog manager leaves Enter and Space to a focused link.
    const auto* msg = reinterpret_cast<const MSG*>(GetCurrentMessage()->lParam);
    if (msg && msg->message == WM_KEYDOWN && isActivationKey(msg->wParam))
        code |= UINT(DLGC_WANTMESSAGE);
    return code;
}

void CHyperLink::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    if (isActivationKey(ch)) {
        OpenURL();
        return;
    }
    CStatic::OnKeyDown(ch, repeat, flags);
}

void CHyperLink::OnSetFocus(CWnd*)
{
    Default();
    Invalidate();
}

void CHyperLink::OnKillFocus(CWnd*)
{
    Default();
    Invalidate();
}

void CHyperLink::OnPaint()
{
    Default();
    if (::GetFocus() != m_hWnd)
        return;
    // The focus rectangle goes over what the static drew.
    CRect client;
    GetClientRect(&client);
    if (CDC* dc = GetDC()) {
        dc->DrawFocusRect(&client);
        ReleaseDC(dc);
    }
}

LRESULT CHyperLink::OnGetAccessibleInfo(WPARAM, LPARAM lParam)
{
    Default();
    auto& info = *reinterpret_cast<win::AccessibleInfo*>(lParam);
    info.self.role = win::AccessibleRole::Link;
    info.self.value = m_url.GetString();
    info.self.state |= win::AccessibleState::Linked | win::AccessibleState::Focusable;
    return 0;
}
