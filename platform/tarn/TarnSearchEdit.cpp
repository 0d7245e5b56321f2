/*
 * Puts a button inside an edit field and turns a click, F4 or Alt+Down into one modal pick whose
 * result becomes the field's text. Every trigger ends in Search, which picks the folder dialog,
 * file dialog or popup menu by the stored type; each of these hands a successful choice to
 * takeResult, which fills the field and notifies the parent. The button is made once the edit has
 * a window, and placeButton keeps it and the text margin in step with the client size. The edit is
 * the button's parent, so its clicks and draw requests arrive here.
 */
#include "tarn/TarnSearchEdit.h"

#include "framework/AfxMsgMap.h"
#include "framework/CMenu.h"
#include "framework/CWinApp.h"
#include "win/CommonDialogs.h"
#include "win/WinGdi.h"

#include <sys/stat.h>

IMPLEMENT_DYNAMIC(CTarnSearchEdit, CEdit)

BEGIN_MESSAGE_MAP(CTarnSearchEdit, CEdit)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
    ON_WM_DRAWITEM()
    ON_WM_ENABLE()
    ON_BN_CLICKED(CTarnSearchEdit::kButtonId, OnSearchButton)
END_MESSAGE_MAP()

namespace {

constexpr int kMinButtonWidth = 12;

bool isFolder(const CString& path)
{
    // A link to a folder counts as one, because stat follows links; an empty path or a failed stat
    // counts as no folder.
    struct stat info {};
    return !path.IsEmpty() && ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// A menu item's text as the user reads it: no mnemonic marker ("&&" is a
// literal '&') and nothing from the accelerator's tab on.
CString displayText(const CString& itemText)
{
    CString shown;
    const char* text = itemText;
    for (int i = 0; text[i] && text[i] != '\t'; ++i) {
        if (text[i] == '&') {
            // A lone '&' is dropped and a pair yields one: "&Open\tCtrl+O" becomes "Open" and "A
            // && B" becomes "A & B".
            if (text[i + 1] != '&')
                continue;
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

void drawDots(HDC dc, const RECT& r, COLORREF colour)
{
    // In a 16 by 16 square, size is 2 and gap 3, so the dots span x 4-6, 7-9 and 10-12, one pixel
    // apart. The lower bounds of 1 keep dots and spaces visible in a tiny button.
    const int size = std::max(1, (r.bottom - r.top) / 8);
    const int gap = size + std::max(1, size / 2);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2 + size;
    HBRUSH brush = ::CreateSolidBrush(colour);
    for (int i = -1; i <= 1; ++i) {
        RECT dot{cx + i * gap - size / 2, cy - size, cx + i * gap - size / 2 + size, cy};
        ::FillRect(dc, &dot, brush);
    }
    ::DeleteObject(brush);
}

void drawArrow(HDC dc, const RECT& r, COLORREF colour)
{
    const int half = std::max(2, (r.right - r.left) / 5);
    const int cx = (r.left + r.right) / 2, top = (r.top + r.bottom) / 2 - half / 2;
    HBRUSH brush = ::CreateSolidBrush(colour);
    // Each row loses a pixel at both ends: a width of 20 gives half 4 and rows 8, 6, 4 and 2
    // pixels wide, pointing down.
    for (int row = 0; row < half; ++row) {
        RECT line{cx - half + row, top + row, cx + half - row, top + row + 1};
        ::FillRect(dc, &line, brush);
    }
    ::DeleteObject(brush);
}

}  // namespace

CTarnSearchEdit::CTarnSearchEdit() = default;

CTarnSearchEdit::~CTarnSearchEdit() = default;

void CTarnSearchEdit::SetSearchType(SEARCH_TYPE type, UINT menuId)
{
    if (type == m_searchType && menuId == m_menuId)
        return;
    m_searchType = type;
    m_menuId = menuId;
    // Without a window the stored type is enough, since createButton reads it when it names the
    // button.
    if (m_button.m_hWnd) {
        m_button.SetWindowText(buttonName(type));
        m_button.Invalidate();
    }
}

LPCTSTR CTarnSearchEdit::buttonName(SEARCH_TYPE type)
{
    switch (type) {
    case SEARCH_FILE: return "Choose a file";
    case SEARCH_POPUP: return "Show the menu";
    default: return "Choose a folder";
    }
}

BOOL CTarnSearchEdit::PreCreateWindow(CREATESTRUCT& cs)
{
    // Tells PreSubclassWindow that a creation is under way; an attached window doesn't pass
    // through here, so its button is made there instead.
    m_creating = true;
    return CEdit::PreCreateWindow(cs);
}

void CTarnSearchEdit::PreSubclassWindow()
{
    CEdit::PreSubclassWindow();
    if (!m_creating)
        createButton();
}

int CTarnSearchEdit::OnCreate(LPCREATESTRUCT cs)
{
    // Cleared before the base handler can fail, so a failure here doesn't make a later attachment
    // skip the button.
    m_creating = false;
    if (CEdit::OnCreate(cs) == -1)
        return -1;
    createButton();
    return 0;
}

// The button is an owner-drawn child of the edit at the right end of its
// client area; the text keeps clear of it through the edit's right margin.
void CTarnSearchEdit::createButton()
{
    if (m_button.m_hWnd)
        return;
    const RECT none{0, 0, 0, 0};
    // The button draws a glyph; its text names it for screen readers.
    if (!m_button.Create(buttonName(m_searchType), WS_VISIBLE | BS_OWNERDRAW, none, this, kButtonId))
        return;
    placeButton();
}

void CTarnSearchEdit::placeButton()
{
    if (!m_button.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // Four fifths of the height, but at least the minimum: a height of 20 gives 16, a height of 10
    // gives 12 rather than 8.
    const int width = std::max(kMinButtonWidth, client.Height() * 4 / 5);
    m_button.MoveWindow(client.right - width, 0, width, client.Height());
    // The right margin travels in the high word; with EC_RIGHTMARGIN alone the left margin stays
    // as it is.
    SendMessage(EM_SETMARGINS, EC_RIGHTMARGIN, MAKELONG(0, WORD(width)));
}

void CTarnSearchEdit::OnSize(UINT type, int cx, int cy)
{
    CEdit::OnSize(type, cx, cy);
    // A size message may come before the button exists; placeButton then does nothing.
    placeButton();
}

void CTarnSearchEdit::OnEnable(BOOL enable)
{
    CEdit::OnEnable(enable);
    if (m_button.m_hWnd)
        m_button.EnableWindow(enable);
}

void CTarnSearchEdit::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    if (ch == VK_F4) {
        Search();
        return;
    }
    CEdit::OnKeyDown(ch, repeat, flags);
}

void CTarnSearchEdit::OnSysKeyDown(UINT ch, UINT repeat, UINT flags)
{
    // With Alt held, the Down key arrives as a system key message, so OnKeyDown would not see it.
    if (ch == VK_DOWN) {
        Search();
        return;
    }
    CEdit::OnSysKeyDown(ch, repeat, flags);
}

void CTarnSearchEdit::OnSearchButton() { Search(); }

void CTarnSearchEdit::Search()
{
    // The dialogs and the menu run their own message loops, so another trigger can arrive before
    // the first pick returns; the flag turns it away.
    if (!m_hWnd || m_searching || !IsWindowEnabled())
        return;
    m_searching = true;
    // The field keeps the focus; the button never holds it.
    SetFocus();
    switch (m_searchType) {
    case SEARCH_DIRECTORY: pickFolder(); break;
    case SEARCH_FILE: pickFile(); break;
    case SEARCH_POPUP: dropMenu(); break;
    }
    m_searching = false;
}

void CTarnSearchEdit::pickFolder()
{
    CString current;
    GetWindowText(current);
    win::FolderDialogRequest request;
    request.owner = GetTopLevelParent()->GetSafeHwnd();
    request.title = "Select Folder";
    // Only an existing folder is offered as the starting point; other text in the field gives the
    // dialog no initial path.
    request.initialPath = isFolder(current) ? std::string(current.GetString()) : std::string();
    std::string chosen;
    if (win::chooseFolder(request, chosen))
        takeResult(CString(chosen.c_str()));
}

void CTarnSearchEdit::pickFile()
{
    CString current;
    GetWindowText(current);
    char path[4096] = {};
    // The buffer is both the dialog's initial file name and its result. A folder goes into
    // lpstrInitialDir instead, and text of 4096 characters or more is left out rather than cut
    // short.
    if (!isFolder(current) && current.GetLength() < int(sizeof path))
        std::snprintf(path, sizeof path, "%s", current.GetString());
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetTopLevelParent()->GetSafeHwnd();
    // The filter is a list of label and pattern pairs ended by two nulls; the literal's own
    // terminator supplies the second.
    ofn.lpstrFilter = "All Files (*.*)\0*.*\0";
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrInitialDir = isFolder(current) ? current.GetString() : nullptr;
    ofn.lpstrTitle = "Select File";
    ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER;
    if (::GetOpenFileName(&ofn))
        takeResult(CString(path));
}

// The menu's first popup, under the button and right-aligned with it; the
// chosen item's text goes into the field. No command reaches any window.
void CTarnSearchEdit::dropMenu()
{
    if (m_menuId == 0xFFFFFFFF)
        return;
    CMenu menu;
    if (!menu.LoadMenu(m_menuId))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    CRect button;
    if (m_button.m_hWnd)
        m_button.GetWindowRect(&button);
    else
        GetWindowRect(&button);
    // The rectangle is the area the menu must not cover, so a menu that doesn't fit below moves
    // clear of the button.
    TPMPARAMS params{sizeof(TPMPARAMS), button};
    m_button.SetState(TRUE);
    const UINT command = UINT(::TrackPopupMenuEx(popup->m_hMenu, TPM_RIGHTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON |
                                                                     TPM_RETURNCMD | TPM_VERTICAL,
                                                 button.right, button.bottom, m_hWnd, &params));
    // The menu loop dispatches messages, so the button may have lost its window by now.
    if (m_button.m_hWnd)
        m_button.SetState(FALSE);
    if (command == 0)
        return;
    CString itemText;
    popup->GetMenuString(command, itemText, MF_BYCOMMAND);
    takeResult(displayText(itemText));
}

void CTarnSearchEdit::takeResult(const CString& text)
{
    // The edit itself may have been destroyed while the pick was open.
    if (!m_hWnd)
        return;
    SetWindowText(text);
    // Selecting everything lets the next typed character replace the result.
    SetSel(0, -1);
    // The owner hears of the change as it would of typing.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID()), WORD(EN_CHANGE)),
                            reinterpret_cast<LPARAM>(m_hWnd));
}

void CTarnSearchEdit::OnDrawItem(int idCtl, LPDRAWITEMSTRUCT drawItem)
{
    if (drawItem->CtlType == ODT_BUTTON && drawItem->hwndItem == m_button.m_hWnd) {
        drawButton(*drawItem);
        return;
    }
    CEdit::OnDrawItem(idCtl, drawItem);
}

// A flat face with a thin raised edge, sunken while pressed; three dots
// for the pickers, a small arrow for the menu.
void CTarnSearchEdit::drawButton(const DRAWITEMSTRUCT& drawItem) const
{
    HDC dc = drawItem.hDC;
    RECT r = drawItem.rcItem;
    ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
    const bool pressed = (drawItem.itemState & ODS_SELECTED) != 0;
    ::DrawEdge(dc, &r, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    // Shifting after the face and edge are drawn moves only the glyph, which makes the button look
    // pushed in.
    if (pressed)
        ::OffsetRect(&r, 1, 1);
    const bool enabled = !(drawItem.itemState & ODS_DISABLED);
    const COLORREF colour = ::GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    if (m_searchType == SEARCH_POPUP)
        drawArrow(dc, r, colour);
    else
        drawDots(dc, r, colour);
}
