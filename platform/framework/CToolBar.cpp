/*
 * Drives the common toolbar control as a bar of the frame: it fills the control from resources,
 * reads and changes buttons by index, measures them for layout and updates them through the
 * command route. LoadToolBar runs SetButtons, SetSizes and LoadBitmap in that order, and needs the
 * window made by Create or CreateEx. Button data stays in the control and is fetched anew through
 * getButton, while the object keeps the sizes and the identity of the loaded bitmap. Style and
 * state travel as one UINT, packed and unpacked by the helpers below.
 */
#include "framework/CToolBar.h"

#include "framework/AfxPriv.h"
#include "framework/CCmdUI.h"
#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"
#include "win/ResourceFormats.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_ERASEBKGND()
    ON_NOTIFY_REFLECT_EX(TBN_HOTITEMCHANGE, OnHotItemChange)
END_MESSAGE_MAP()

namespace {

// Room the control keeps around a button's image.
constexpr int kButtonPadding = 7;
// Enough for any label a button carries.
constexpr int kMaxButtonText = 1024;

// TBBS_DISABLED is the control's TBSTATE_ENABLED bit, inverted.
constexpr UINT styleFromButton(BYTE style, BYTE state)
{
    // A plain enabled button (style 0, state 0x04) gives 0x00040000 ^ 0x00040000 = 0, which is
    // TBBS_BUTTON; state 0 gives TBBS_DISABLED.
    return (UINT(style) | (UINT(state) << 16)) ^ TBBS_DISABLED;
}
constexpr BYTE controlStyleOf(UINT style) { return BYTE(style & 0xFF); }
// The XOR comes before the shift and undoes the packing: TBBS_CHECKED alone yields 0x05, checked
// and enabled. A caller that leaves out TBBS_DISABLED therefore enables the button.
constexpr BYTE controlStateOf(UINT style) { return BYTE(((style ^ TBBS_DISABLED) >> 16) & 0xFF); }

// A toolbar button updated through the command route.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        // Marks the enabled state as decided, even when the style turns out unchanged below.
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CToolBar*>(m_pOther);
        UINT style = bar->GetButtonStyle(int(m_nIndex)) & ~TBBS_DISABLED;
        // Disabling also drops the pressed bit, so a button disabled while held down does not stay
        // drawn as pressed.
        if (!on)
            style = (style | TBBS_DISABLED) & ~TBBS_PRESSED;
        bar->SetButtonStyle(int(m_nIndex), style);
    }
    void SetCheck(int check) override
    {
        auto* bar = static_cast<CToolBar*>(m_pOther);
        // Both bits go first, since they exclude each other; a check of 0, or of anything but 1
        // and 2, leaves neither.
        UINT style = bar->GetButtonStyle(int(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (check == 1)
            style |= TBBS_CHECKED;
        else if (check == 2)
            style |= TBBS_INDETERMINATE;
        // The checkbox style is added even for 0, so one call turns a push button into a check
        // button.
        bar->SetButtonStyle(int(m_nIndex), style | TBBS_CHECKBOX);
    }
    // Buttons have no text to update.
    void SetText(LPCTSTR) override {}
};

}  // namespace

CToolBar::CToolBar()
{
    // A little more room above and below, as the classic bar has.
    m_cyTopBorder = 3;
    // Create passes these borders on; CreateEx called directly uses its own argument instead, zero
    // by default.
    m_cyBottomBorder = 3;
}

CToolBar::~CToolBar() = default;

// --- Creation ---

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    // The CRect carries four margins, not a position. With 0 as control style the bar lacks the
    // TBSTYLE_FLAT that CreateEx has by default.
    return CreateEx(parent, 0, style, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder), id);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect borders, UINT id)
{
    if (!parent || !parent->m_hWnd)
        return FALSE;
    // Registers the toolbar window class, which must exist before the window is created.
    InitCommonControls();
    SetBorders(borders);
    // The frame (or the rebar) places the bar; the control must not align itself.
    DWORD windowStyle = takeBarStyle(style) | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    // The control does not know CBRS_TOOLTIPS, so the bar style is translated into the control's
    // own bit before creation.
    if (m_dwStyle & CBRS_TOOLTIPS)
        windowStyle |= TBSTYLE_TOOLTIPS;
    windowStyle |= ctrlStyle;
    if (!CWnd::Create(TOOLBARCLASSNAME, nullptr, windowStyle, CRect(0, 0, 0, 0), parent, id))
        return FALSE;
    // The control must learn the size of TBBUTTON before it is given any buttons.
    DefWindowProc(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Sends the sizes that SetSizes could only store while there was no window.
    SetSizes(m_sizeButton, m_sizeImage);
    return TRUE;
}

// --- Contents ---

BOOL CToolBar::LoadToolBar(LPCTSTR resourceName)
{
    if (!m_hWnd || !resourceName)
        return FALSE;
    HINSTANCE instance = AfxFindResourceHandle(resourceName, RT_TOOLBAR);
    HRSRC found = ::FindResource(instance, resourceName, RT_TOOLBAR);
    if (!found)
        return FALSE;
    const void* data = ::LockResource(::LoadResource(instance, found));
    const win::ToolbarResource toolbar = win::parseToolbar(data, ::SizeofResource(instance, found));
    if (!toolbar.valid || toolbar.version != 1)
        return FALSE;
    // The old buttons are deleted first, so a failure from here on does not bring them back.
    if (!SetButtons(toolbar.ids.data(), int(toolbar.ids.size())))
        return FALSE;
    const CSize image(toolbar.width, toolbar.height);
    // The sizes must reach the control before the bitmap is added, because it cuts the bitmap into
    // images by them. A 16 x 15 image gives a 23 x 22 button, the same as the member defaults.
    SetSizes(CSize(image.cx + kButtonPadding, image.cy + kButtonPadding), image);
    return LoadBitmap(resourceName);
}

BOOL CToolBar::LoadBitmap(LPCTSTR resourceName)
{
    if (!m_hWnd || !resourceName)
        return FALSE;
    HINSTANCE instance = AfxFindResourceHandle(resourceName, RT_BITMAP);
    // Checked before the control is touched, so a missing bitmap leaves the present images in
    // place.
    if (!::FindResource(instance, resourceName, RT_BITMAP))
        return FALSE;
    // Holds either an integer id or a string pointer; of a string only the pointer is kept, not
    // its characters.
    const auto name = reinterpret_cast<UINT_PTR>(resourceName);
    if (m_bHasImageWell) {
        // Button images count from 0, so a second bitmap has to replace the first. If it were
        // added, its images would come after the old ones and the buttons would still show those.
        TBREPLACEBITMAP replace{m_hInstImageWell, m_nImageWellId, instance, name, 0};
        if (!DefWindowProc(TB_REPLACEBITMAP, 0, reinterpret_cast<LPARAM>(&replace)))
            return FALSE;
    } else {
        TBADDBITMAP add{instance, name};
        // The result is the index of the first new image, so 0 is a success and only a negative
        // value a failure.
        if (DefWindowProc(TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&add)) < 0)
            return FALSE;
    }
    // Recorded only after success, because the next replacement must name the bitmap the control
    // really holds.
    m_bHasImageWell = true;
    m_hInstImageWell = instance;
    m_nImageWellId = name;
    Invalidate();
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    // A count of 0 is valid and just empties the bar.
    if (!m_hWnd || count < 0)
        return FALSE;
    // Deleting index 0 moves the rest down, so the loop ends when the control is empty, or gives
    // up if a deletion fails.
    while (DefWindowProc(TB_BUTTONCOUNT, 0, 0) > 0)
        if (!DefWindowProc(TB_DELETEBUTTON, 0, 0))
            return FALSE;
    std::vector<TBBUTTON> buttons(static_cast<std::size_t>(count));
    // Counts real buttons only: for the ids 10, separator, 11 the images are 0, none, 1. The
    // bitmap therefore has no gaps for separators.
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON& b = buttons[std::size_t(i)];
        b.fsState = TBSTATE_ENABLED;
        const UINT id = ids ? ids[i] : ID_SEPARATOR;
        if (id == ID_SEPARATOR) {
            b.fsStyle = TBSTYLE_SEP;
            b.iBitmap = 0;  // the default separator width
        } else {
            b.fsStyle = TBSTYLE_BUTTON;
            b.idCommand = int(id);
            b.iBitmap = image++;
        }
    }
    if (count > 0 && !DefWindowProc(TB_ADDBUTTONS, WPARAM(count), reinterpret_cast<LPARAM>(buttons.data())))
        return FALSE;
    m_nCount = count;
    if (m_pDockSite)
        m_pDockSite->DelayRecalcLayout();
    return TRUE;
}

void CToolBar::SetSizes(SIZE button, SIZE image)
{
    // Kept even without a window, for CreateEx to send later.
    m_sizeButton = button;
    m_sizeImage = image;
    if (!m_hWnd)
        return;
    DefWindowProc(TB_SETBITMAPSIZE, 0, MAKELONG(image.cx, image.cy));
    DefWindowProc(TB_SETBUTTONSIZE, 0, MAKELONG(button.cx, button.cy));
    Invalidate();
}

void CToolBar::SetHeight(int height)
{
    if (m_dwStyle & CBRS_BORDER_TOP)
        height -= edgeSize;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        height -= edgeSize;
    // With a height of 33 and a row of 22 the spare is 11: 5 go to the bottom and 6 to the top. If
    // the height is too small, both borders become 0.
    const int spare = height - oneRowSize().cy;
    // An odd pixel goes to the top.
    m_cyBottomBorder = std::max(0, spare / 2);
    m_cyTopBorder = std::max(0, spare - m_cyBottomBorder);
    // Nothing moves or changes size here; SWP_FRAMECHANGED makes Windows work out the non-client
    // area again with the new borders.
    if (m_hWnd)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// --- Buttons ---

BOOL CToolBar::getButton(int index, TBBUTTON& button) const
{
    // Cleared first, so a failed read leaves zeros and not stack contents. The result is false
    // without a window or for an index the control rejects.
    button = TBBUTTON{};
    return m_hWnd && ::SendMessage(m_hWnd, TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&button));
}

int CToolBar::GetCount() const { return m_hWnd ? int(::SendMessage(m_hWnd, TB_BUTTONCOUNT, 0, 0)) : 0; }

int CToolBar::CommandToIndex(UINT id) const
{
    // -1 stands both for a missing window and for a command that no button has.
    return m_hWnd ? int(::SendMessage(m_hWnd, TB_COMMANDTOINDEX, WPARAM(id), 0)) : -1;
}

UINT CToolBar::GetItemID(int index) const
{
    TBBUTTON button;
    // A bad index and a separator give the same answer, so callers cannot tell them apart by it.
    if (!getButton(index, button) || (button.fsStyle & TBSTYLE_SEP))
        return ID_SEPARATOR;
    return UINT(button.idCommand);
}

void CToolBar::GetItemRect(int index, LPRECT rect) const
{
    if (!rect)
        return;
    *rect = RECT{0, 0, 0, 0};
    if (m_hWnd)
        ::SendMessage(m_hWnd, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(rect));
}

UINT CToolBar::GetButtonStyle(int index) const
{
    TBBUTTON button;
    // 0 is also the style of a plain enabled button, so the result does not reveal a bad index.
    if (!getButton(index, button))
        return 0;
    return styleFromButton(button.fsStyle, button.fsState);
}

void CToolBar::SetButtonStyle(int index, UINT style)
{
    TBBUTTON button;
    if (!getButton(index, button))
        return;
    TBBUTTONINFO info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_BYINDEX;
    // Only the parts that differ go into the mask.
    if (button.fsStyle != controlStyleOf(style)) {
        info.dwMask |= TBIF_STYLE;
        info.fsStyle = controlStyleOf(style);
    }
    if (button.fsState != controlStateOf(style)) {
        info.dwMask |= TBIF_STATE;
        info.fsState = controlStateOf(style);
    }
    // Nothing differs, so there is no message and no repaint. Enable and SetCheck come through
    // here at each update, and without this test the bar would flicker.
    if (info.dwMask == TBIF_BYINDEX)
        return;
    ::SendMessage(m_hWnd, TB_SETBUTTONINFO, WPARAM(index), reinterpret_cast<LPARAM>(&info));
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const
{
    TBBUTTON button;
    if (!getButton(index, button)) {
        id = 0;
        style = 0;
        image = 0;
        return;
    }
    id = UINT(button.idCommand);
    style = styleFromButton(button.fsStyle, button.fsState);
    image = button.iBitmap;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image)
{
    TBBUTTON button;
    if (!getButton(index, button))
        return;
    TBBUTTONINFO info{};
    info.cbSize = sizeof info;
    // Writes id, style, state and image together, without comparing as SetButtonStyle does; the
    // label is not in the mask and stays.
    info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE | TBIF_STATE | TBIF_IMAGE;
    info.idCommand = int(id);
    info.fsStyle = controlStyleOf(style);
    info.fsState = controlStateOf(style);
    info.iImage = image;
    ::SendMessage(m_hWnd, TB_SETBUTTONINFO, WPARAM(index), reinterpret_cast<LPARAM>(&info));
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    // A separator's width may have changed, and with it the length of the bar.
    if (m_pDockSite)
        m_pDockSite->DelayRecalcLayout();
}

CString CToolBar::GetButtonText(int index) const
{
    if (!m_hWnd)
        return CString();
    char buffer[kMaxButtonText] = {};
    TBBUTTONINFO info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    info.pszText = buffer;
    info.cchText = int(sizeof buffer);
    // The control answers with the button's index or -1, so 0 is a valid result.
    if (::SendMessage(m_hWnd, TB_GETBUTTONINFO, WPARAM(index), reinterpret_cast<LPARAM>(&info)) < 0)
        return CString();
    return CString(buffer);
}

BOOL CToolBar::SetButtonText(int index, LPCTSTR text)
{
    if (!m_hWnd || index < 0 || index >= GetCount())
        return FALSE;
    // A null text becomes an empty label. The copy also supplies the writable pointer that the
    // structure asks for.
    CString copy = text ? text : "";
    TBBUTTONINFO info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    info.pszText = copy.GetBuffer(copy.GetLength());
    // The result is held back so that ReleaseBuffer runs on failure too.
    const BOOL done = BOOL(::SendMessage(m_hWnd, TB_SETBUTTONINFO, WPARAM(index), reinterpret_cast<LPARAM>(&info)));
    copy.ReleaseBuffer();
    if (!done)
        return FALSE;
    // A label changes the buttons' sizes: the bar measures anew.
    ::SendMessage(m_hWnd, TB_AUTOSIZE, 0, 0);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    if (m_pDockSite)
        m_pDockSite->DelayRecalcLayout();
    return TRUE;
}

// --- Layout ---

CSize CToolBar::oneRowSize() const
{
    CSize size(0, 0);
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        CRect rect(0, 0, 0, 0);
        // Hidden buttons have no rectangle and take no room.
        if (!::SendMessage(m_hWnd, TB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&rect)))
            continue;
        size.cx += rect.Width();
        // The first button alone sets the height of the row; the widths of all visible buttons add
        // up.
        if (i == 0)
            size.cy = rect.Height();
    }
    // Reached with no window, no buttons or a hidden first button. The nominal button height then
    // keeps the bar from collapsing.
    if (size.cy == 0)
        size.cy = m_hWnd ? HIWORD(::SendMessage(m_hWnd, TB_GETBUTTONSIZE, 0, 0)) : m_sizeButton.cy;
    return size;
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    constexpr int kWholeEdge = 32767;
    CSize size = oneRowSize();
    if (!bHorz) {
        // Standing up, the buttons form one column as wide as the widest.
        CSize column(0, 0);
        // Three buttons of 23 x 22 make a column of 23 x 66.
        for (int i = 0; i < GetCount(); ++i) {
            CRect rect(0, 0, 0, 0);
            if (!::SendMessage(m_hWnd, TB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&rect)))
                continue;
            column.cx = std::max(column.cx, rect.Width());
            column.cy += rect.Height();
        }
        size = column;
    }
    // Insetting an empty rectangle by the borders makes its extents negative, so subtracting them
    // adds the borders. With 3 above and 3 below the height is -6, and 22 becomes 28.
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, bHorz);
    size.cx -= inside.Width();
    size.cy -= inside.Height();
    // Stretching replaces only the length along the docked edge; the thickness stays as measured.
    if (bStretch) {
        if (bHorz)
            size.cx = kWholeEdge;
        else
            size.cy = kWholeEdge;
    }
    return size;
}

CSize CToolBar::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    (void)nLength;  // the control lays its buttons out in one row whatever the length
    // A docked query follows the dock's direction and may stretch. With LM_MRUWIDTH or LM_COMMIT,
    // or when not docked, LM_HORZ alone picks the direction and nothing stretches.
    const bool docked = (dwMode & (LM_HORZDOCK | LM_VERTDOCK)) != 0;
    if (docked && !(dwMode & (LM_MRUWIDTH | LM_COMMIT)))
        return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZDOCK) != 0);
    return CalcFixedLayout(FALSE, (dwMode & LM_HORZ) != 0);
}

// --- Updating ---

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    CToolCmdUI state;
    // Enable and SetCheck cast this pointer back to CToolBar, so it has to be the bar itself.
    state.m_pOther = this;
    state.m_nIndexMax = UINT(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        TBBUTTON button;
        // Separators carry no command to update.
        if (!getButton(int(state.m_nIndex), button) || (button.fsStyle & TBSTYLE_SEP))
            continue;
        state.m_nID = UINT(button.idCommand);
        // The bar's own map may update its buttons; the route gets the rest.
        if (CWnd::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr))
            continue;
        state.DoUpdate(target, disableIfNoHandler);
    }
}

BOOL CToolBar::OnHotItemChange(NMHDR* header, LRESULT*)
{
    // FALSE from a reflected handler lets the notification go on to the parent, here and at the
    // end.
    if (!(m_dwStyle & CBRS_FLYBY))
        return FALSE;
    auto* hot = reinterpret_cast<NMTBHOTITEM*>(header);
    // An idNew of 0 means that no button is hot any more, so the idle message takes the place of
    // the prompt. Otherwise the command id doubles as the id of its prompt string.
    if (CFrameWnd* frame = GetTopLevelFrame())
        frame->SetMessageText(hot->idNew != 0 ? UINT(hot->idNew) : UINT(AFX_IDS_IDLEMESSAGE));
    // The parent may want to know as well.
    return FALSE;
}

// The device context goes unused because Default passes on the current message with its original
// parameters.
BOOL CToolBar::OnEraseBkgnd(CDC*)
{
    // The control paints its own background (or its parent's, when transparent).
    return BOOL(Default());
}
