/*
 * Keeps the panes' ids, styles, widths and texts in m_panes and mirrors them into the common
 * control, so queries about a pane's text or style read the vector and not the control. A change
 * of width or stretch goes through updatePaneEdges, a change of text or drawing style through
 * updatePaneText; both do nothing until the window exists. SetIndicators replaces the whole row
 * and measures texts with the control's font, so it belongs after creation. Later, OnUpdateCmdUI
 * lets command handlers alter each pane, and the window-text messages are redirected to the first
 * ID_SEPARATOR pane.
 */
#include "framework/CStatusBar.h"

#include "controls/CommCtrl.h"
#include "framework/CCmdUI.h"
#include "framework/CFrameWnd.h"
#include "win/WinGdi.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()

namespace {

// The edge the control draws around a pane's text, above and below.
constexpr int kPaneEdge = 1;
// The control's room between the text and the pane's edges, in height.
constexpr int kTextLeading = 2;

// An indicator pane updated through the command route: disabled hides its
// text, checked pops it out, SetText replaces it.
class CStatusCmdUI : public CCmdUI {
public:
    // Clears the disabled bit first and adds it back only when needed, leaving the other style
    // bits alone. SetPaneStyle ignores an unchanged style, so repeated updates cause no redraw.
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CStatusBar*>(m_pOther);
        const UINT style = bar->GetPaneStyle(int(m_nIndex)) & ~SBPS_DISABLED;
        bar->SetPaneStyle(int(m_nIndex), on ? style : style | SBPS_DISABLED);
    }
    void SetCheck(int check) override
    {
        auto* bar = static_cast<CStatusBar*>(m_pOther);
        const UINT style = bar->GetPaneStyle(int(m_nIndex)) & ~SBPS_POPOUT;
        bar->SetPaneStyle(int(m_nIndex), check ? style | SBPS_POPOUT : style);
    }
    void SetText(LPCTSTR text) override { static_cast<CStatusBar*>(m_pOther)->SetPaneText(int(m_nIndex), text); }
};

}  // namespace

CStatusBar::CStatusBar()
{
    // The control draws its own borders; the bar adds only its etched edges.
    m_cxLeftBorder = 0;
    m_cxRightBorder = 0;
    m_cyTopBorder = 0;
    m_cyBottomBorder = 0;
}

// --- Creation ---

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateEx(parent, 0, style, id); }

BOOL CStatusBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT id)
{
    // A child window needs an existing parent window, and the parent's style is read below.
    if (!parent || !parent->m_hWnd)
        return FALSE;
    InitCommonControls();
    // The frame places the bar; the control must not align itself.
    DWORD windowStyle = takeBarStyle(style) | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    // Only a parent that can be resized gives the bar a size grip; gripRoom later tests the same
    // style bit.
    if (parent->GetStyle() & WS_THICKFRAME)
        windowStyle |= SBARS_SIZEGRIP;
    // Added last, so the caller's control styles can add to the set above but not take anything
    // away.
    windowStyle |= ctrlStyle;
    // Starts with an empty rectangle, because the frame's layout gives the bar its place and size.
    return CWnd::Create(STATUSCLASSNAME, nullptr, windowStyle, CRect(0, 0, 0, 0), parent, id);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    if (count < 0 || (count > 0 && !ids))
        return FALSE;
    // Replaces every pane with a fresh one, so texts, styles and widths set earlier are lost, and
    // pointers from pane() no longer hold.
    m_panes.assign(std::size_t(count), Pane{});
    BOOL result = TRUE;
    for (int i = 0; i < count; ++i) {
        Pane& p = m_panes[std::size_t(i)];
        p.id = ids[i];
        if (p.id == ID_SEPARATOR) {
            // The message pane: it stretches when it comes first, as it does in every frame.
            p.width = ::GetSystemMetrics(SM_CXSCREEN) / 4;
            if (i == 0)
                p.style |= SBPS_NOBORDERS | SBPS_STRETCH;
            continue;
        }
        // A missing string ends the loop, but the row keeps its full count: the panes after this
        // one stay with id 0, no text and no width, and are still passed to the control below.
        if (!p.text.LoadString(p.id)) {
            result = FALSE;
            break;
        }
        // Without a window this is 0, since there is no font to measure with.
        p.width = MeasureText(p.text);
    }
    if (m_hWnd) {
        updatePaneEdges();
        for (int i = 0; i < GetCount(); ++i)
            updatePaneText(i);
    }
    return result;
}

int CStatusBar::MeasureText(LPCTSTR text) const
{
    if (!m_hWnd || !text)
        return 0;
    // A fresh DC carries the default font, so the control's own font is selected for the
    // measurement and taken out again before the DC is released. If the control reports no font,
    // the default one is measured.
    HDC dc = ::GetDC(m_hWnd);
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    SIZE extent{0, 0};
    ::GetTextExtentPoint32(dc, text, int(std::strlen(text)), &extent);
    if (old)
        ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return extent.cx;
}

// --- Panes ---

const CStatusBar::Pane* CStatusBar::pane(int index) const
{
    return index >= 0 && index < GetCount() ? &m_panes[std::size_t(index)] : nullptr;
}

// Returns the first match, so with several separators only the leftmost is the message pane.
int CStatusBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[std::size_t(i)].id == id)
            return i;
    return -1;
}

UINT CStatusBar::GetItemID(int index) const
{
    const Pane* p = pane(index);
    return p ? p->id : 0;
}

void CStatusBar::GetItemRect(int index, LPRECT rect) const
{
    if (!rect)
        return;
    *rect = RECT{0, 0, 0, 0};
    SendMessage(SB_GETRECT, WPARAM(index), reinterpret_cast<LPARAM>(rect));
}

CString CStatusBar::GetPaneText(int index) const
{
    const Pane* p = pane(index);
    return p ? p->text : CString();
}

BOOL CStatusBar::SetPaneText(int index, LPCTSTR text, BOOL update)
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    Pane& p = m_panes[std::size_t(index)];
    // Takes its own copy before comparing and storing; null counts as empty text. Setting the same
    // text again succeeds without a message or a repaint.
    const CString fresh = text ? text : "";
    if (p.text == fresh)
        return TRUE;
    p.text = fresh;
    updatePaneText(index);
    // Repaints at once instead of waiting for the next paint message, so a prompt shows even while
    // the program is busy.
    if (update && m_hWnd)
        UpdateWindow();
    return TRUE;
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    const Pane* p = pane(index);
    id = p ? p->id : 0;
    style = p ? p->style : 0;
    width = p ? p->width : 0;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (index < 0 || index >= GetCount())
        return;
    Pane& p = m_panes[std::size_t(index)];
    // Must be worked out before the pane is overwritten. The XOR leaves only differing bits:
    // 0x8100 ^ 0x0100 is 0x8000, a change of stretch.
    const bool resized = p.width != width || ((p.style ^ style) & SBPS_STRETCH);
    p.id = id;
    p.width = width;
    SetPaneStyle(index, style);
    // SetPaneStyle returns early when the style is the same, so a change of width alone needs this
    // call.
    if (resized)
        updatePaneEdges();
}

UINT CStatusBar::GetPaneStyle(int index) const
{
    const Pane* p = pane(index);
    return p ? p->style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style)
{
    if (index < 0 || index >= GetCount() || m_panes[std::size_t(index)].style == style)
        return;
    // Compared before the new style is stored; only the stretch bit affects the layout, so other
    // bits just redraw the pane.
    const bool stretchChanged = ((m_panes[std::size_t(index)].style ^ style) & SBPS_STRETCH) != 0;
    m_panes[std::size_t(index)].style = style;
    if (stretchChanged)
        updatePaneEdges();
    updatePaneText(index);
}

void CStatusBar::updatePaneEdges()
{
    if (!m_hWnd || m_panes.empty())
        return;
    CRect client;
    GetClientRect(&client);
    // The loop below takes off one gap per pane, but no gap follows the last one, so one is added
    // back. With a client width of 600, no grip, zero borders, a gap of 2 and text widths 100 and
    // 40, spare is 602 - 110 - 50 = 442.
    int spare = client.Width() - m_cxRightBorder - gripRoom() + m_cxDefaultGap;
    for (const Pane& p : m_panes)
        spare -= p.width + paneBorder + m_cxDefaultGap;
    std::vector<int> rights;
    int right = m_cxLeftBorder;
    for (const Pane& p : m_panes) {
        right += p.width + paneBorder;
        // The first stretch pane takes all the spare width and later ones get none. In the example
        // above the edges become 108 + 442 = 550 and 552 + 48 = 600, the client's right edge. When
        // spare is zero or negative nothing stretches.
        if ((p.style & SBPS_STRETCH) && spare > 0) {
            right += spare;
            spare = 0;
        }
        rights.push_back(right);
        right += m_cxDefaultGap;
    }
    // The control takes absolute right edges, not widths, so each entry already includes the panes
    // and gaps to its left.
    SendMessage(SB_SETPARTS, WPARAM(rights.size()), reinterpret_cast<LPARAM>(rights.data()));
    for (int i = 0; i < GetCount(); ++i)
        updatePaneText(i);
}

int CStatusBar::gripRoom() const
{
    if (!(GetStyle() & SBARS_SIZEGRIP))
        return 0;
    // A maximized window has no grip to draw.
    HWND root = ::GetAncestor(m_hWnd, GA_ROOT);
    if (!root || ::IsZoomed(root) || !(::GetWindowLong(root, GWL_STYLE) & WS_THICKFRAME))
        return 0;
    int borders[3] = {0, 0, 0};
    SendMessage(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    // The control's horizontal border, the width of a scroll bar and two window borders: with 0,
    // 17 and 1 this is 19 pixels.
    return borders[0] + ::GetSystemMetrics(SM_CXVSCROLL) + 2 * ::GetSystemMetrics(SM_CXBORDER);
}

void CStatusBar::updatePaneText(int index)
{
    const Pane* p = pane(index);
    if (!p || !m_hWnd)
        return;
    // The drawing type shares wParam with the pane index, which fills the low byte. Pane 2 with
    // SBT_POPOUT (0x0200) is sent as 0x0202.
    UINT type = 0;
    if (p->style & SBPS_NOBORDERS)
        type |= SBT_NOBORDERS;
    if (p->style & SBPS_POPOUT)
        type |= SBT_POPOUT;
    // A disabled pane keeps its text but shows none.
    LPCTSTR shown = (p->style & SBPS_DISABLED) ? "" : LPCTSTR(p->text);
    // The control's own WM_SETTEXT path is pane 0; go to it directly.
    DefWindowProc(SB_SETTEXT, WPARAM(index) | type, reinterpret_cast<LPARAM>(shown));
}

// --- Layout and updating ---

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    constexpr int kWholeEdge = 32767;
    CSize size(bStretch ? kWholeEdge : 0, 0);
    // Before creation there is no font or border to measure, so the height stays 0.
    if (!m_hWnd)
        return size;
    HDC dc = ::GetDC(m_hWnd);
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    TEXTMETRIC tm{};
    ::GetTextMetrics(dc, &tm);
    if (old)
        ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    int borders[3] = {0, 0, 0};
    SendMessage(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    // The rectangle starts empty, so taking the bar's edges off it gives a height of zero or less,
    // and subtracting that adds the edges. With a text height of 13, a control border of 2 and an
    // inside height of -1, the result is 13 + 2 + 2 + 4 + 1 = 22.
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, bHorz);
    // The text line, the panes' edges, the control's borders and our own edges.
    size.cy = tm.tmHeight + kTextLeading + 2 * kPaneEdge + 2 * borders[1] - inside.Height();
    return size;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL)
{
    // One object serves the whole row; m_nIndex is both the loop counter and the pane its
    // overrides act on.
    CStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = UINT(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = m_panes[state.m_nIndex].id;
        // The bar's own map may update its panes; the target gets the rest.
        if (CWnd::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr))
            continue;
        // An indicator nobody updates keeps its state: panes are not commands.
        state.DoUpdate(target, FALSE);
    }
}

// --- Messages ---

void CStatusBar::OnSize(UINT type, int cx, int cy)
{
    // The stretch pane depends on the client width, so the edges are worked out again after each
    // resize.
    CControlBar::OnSize(type, cx, cy);
    updatePaneEdges();
}

BOOL CStatusBar::OnEraseBkgnd(CDC*)
{
    // The control paints its own background.
    return BOOL(Default());
}

// The window text is the message pane's.
LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    // A bar without a message pane leaves its window text to the control, here and in the two
    // handlers below.
    const int index = CommandToIndex(ID_SEPARATOR);
    if (index < 0)
        return Default();
    return SetPaneText(index, reinterpret_cast<LPCTSTR>(lParam)) ? TRUE : FALSE;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    const int index = CommandToIndex(ID_SEPARATOR);
    if (index < 0)
        return Default();
    auto* buffer = reinterpret_cast<LPTSTR>(lParam);
    if (!buffer || wParam == 0)
        return 0;
    const CString text = GetPaneText(index);
    // wParam is the buffer's size with the terminator, so one byte is held back. A size of 5 and
    // the text "Ready" copy "Read" and return 4.
    const std::size_t length = std::min<std::size_t>(std::size_t(text.GetLength()), std::size_t(wParam) - 1);
    std::memcpy(buffer, LPCTSTR(text), length);
    buffer[length] = '\0';
    return LRESULT(length);
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM)
{
    const int index = CommandToIndex(ID_SEPARATOR);
    if (index < 0)
        return Default();
    // Uses the stored text, so a disabled message pane still reports its full length.
    return GetPaneText(index).GetLength();
}
