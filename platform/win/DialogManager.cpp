// The dialog manager: the keyboard interface of dialogs. Tab and Shift+Tab
// walk the tab stops in z-order, the arrow keys walk a WS_GROUP group,
// Enter presses the default button, Esc cancels, and mnemonics (with Alt,
// or bare where the focus takes no characters) reach labelled controls.
//
// IsDialogMessage answers TRUE only for the messages it acted on; every
// other message of the dialog goes on to ordinary delivery, so a Qt-backed
// control still gets its native default processing.
#include "win/Dialog.h"
#include "win/DialogState.h"
#include "win/Mnemonic.h"
#include "win/Win32.h"

#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace win {
namespace {

constexpr LRESULT kPushButtonCodes = DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON;

// The character of the last key the dialog manager acted on (Tab, Enter,
// Esc): the input layer still delivers it, but the classic loop would never
// have translated a key it consumed, so the character is dropped.
unsigned char g_consumedKeyCharacter = 0;
constexpr LRESULT kMnemonicCodes = DLGC_STATIC | DLGC_BUTTON | kPushButtonCodes | DLGC_RADIOBUTTON;

DWORD styleOf(HWND hwnd) { return DWORD(GetWindowLongPtr(hwnd, GWL_STYLE)); }

bool isControlParent(HWND hwnd) { return (GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0; }

// The dialog's controls in order; the children of a control with
// WS_EX_CONTROLPARENT follow it, as controls of the dialog.
void collectControls(HWND parent, std::vector<HWND>& controls)
{
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        controls.push_back(c);
        if (isControlParent(c))
            collectControls(c, controls);
    }
}

std::vector<HWND> controlsOf(HWND dialog)
{
    std::vector<HWND> controls;
    collectControls(dialog, controls);
    return controls;
}

// True when a child of 'parent' counts as a control of the dialog.
bool opensOnDialog(HWND dialog, HWND parent)
{
    while (parent && parent != dialog) {
        if (!isControlParent(parent) || !(styleOf(parent) & WS_CHILD))
            return false;
        parent = GetParent(parent);
    }
    return parent == dialog;
}

// The dialog manager looks at a control's own style bits, so a dialog that
// is not shown yet can already place its focus.
bool canTakeFocus(HWND hwnd)
{
    DWORD style = styleOf(hwnd);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

LRESULT dialogCode(HWND hwnd, const MSG* msg = nullptr)
{
    return SendMessage(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

int indexOf(const std::vector<HWND>& controls, HWND hwnd)
{
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i] == hwnd)
            return int(i);
    return -1;
}

bool isStaticClass(HWND hwnd)
{
    char name[16];
    GetClassName(hwnd, name, sizeof name);
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return std::strcmp(name, "static") == 0;
}

std::string textOf(HWND hwnd)
{
    int length = GetWindowTextLength(hwnd);
    std::string text(std::size_t(std::max(0, length)) + 1, '\0');
    int copied = GetWindowText(hwnd, text.data(), int(text.size()));
    text.resize(std::size_t(std::max(0, copied)));
    return text;
}

// The next control after `from` (wrapping) whose text has the mnemonic;
// pressing it again goes on to the next control with the same letter.
HWND findMnemonic(HWND dialog, HWND from, char letter)
{
    std::vector<HWND> controls = controlsOf(dialog);
    int n = int(controls.size());
    int start = indexOf(controls, from);
    for (int i = 1; i <= n; ++i) {
        HWND c = controls[std::size_t((start + i + n) % n)];
        if (!canTakeFocus(c))
            continue;
        LRESULT code = dialogCode(c);
        if (!(code & kMnemonicCodes))
            continue;
        if ((code & DLGC_STATIC) && isStaticClass(c) && (styleOf(c) & SS_NOPREFIX))
            continue;
        if (mnemonicOf(textOf(c)) == letter)
            return c;
    }
    return nullptr;
}

void activateMnemonic(HWND dialog, HWND control)
{
    LRESULT code = dialogCode(control);
    if (code & DLGC_STATIC) {
        // A label (or a group box) hands the focus to the control after it.
        HWND next = GetNextDlgTabItem(dialog, control, FALSE);
        if (next && next != control)
            setDialogFocus(dialog, next);
        return;
    }
    if (!(code & kPushButtonCodes))
        setDialogFocus(dialog, control);
    SendMessage(control, BM_CLICK, 0, 0);
}

// Arrow keys: to the next control of the group that can take the focus;
// labels inside the group are passed over. Reaching an automatic radio
// button checks it.
void moveInGroup(HWND dialog, HWND from, bool previous)
{
    HWND next = from;
    for (std::size_t guard = controlsOf(dialog).size(); guard > 0; --guard) {
        next = GetNextDlgGroupItem(dialog, next, previous);
        if (!next || next == from || !(dialogCode(next) & DLGC_STATIC))
            break;
    }
    if (!next || next == from)
        return;
    setDialogFocus(dialog, next);
    bool autoRadio = (dialogCode(next) & DLGC_RADIOBUTTON) && (styleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
    if (autoRadio && SendMessage(next, BM_GETCHECK, 0, 0) != LRESULT(BST_CHECKED))
        SendMessage(next, BM_CLICK, 0, 0);
}

// Enter: the focused push button, else the dialog's default button, else IDOK.
void pressDefaultButton(HWND dialog, HWND focusControl)
{
    if (focusControl && (dialogCode(focusControl) & kPushButtonCodes) && IsWindowEnabled(focusControl)) {
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(focusControl)), BN_CLICKED),
                    reinterpret_cast<LPARAM>(focusControl));
        return;
    }
    int id = IDOK;
    LRESULT defId = SendMessage(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(defId) == DC_HASDEFID)
        id = LOWORD(defId);
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

unsigned char characterOfKey(WPARAM vk)
{
    switch (vk) {
    case VK_TAB: return '\t';
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 0x1B;
    default: return 0;
    }
}

bool handleKeyDown(HWND dialog, const MSG& msg)
{
    LRESULT code = dialogCode(msg.hwnd, &msg);
    if (code & DLGC_WANTALLKEYS)
        return false;
    HWND control = dialogChildOf(dialog, msg.hwnd);
    switch (msg.wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB)
            return false;
        SendMessage(dialog, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS)
            return false;
        if (control)
            moveInGroup(dialog, control, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
        return true;
    case VK_RETURN:
        pressDefaultButton(dialog, control);
        return true;
    case VK_ESCAPE:
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return true;
    default:
        return false;
    }
}

bool keyDown(HWND dialog, const MSG& msg)
{
    bool handled = handleKeyDown(dialog, msg);
    g_consumedKeyCharacter = handled ? characterOfKey(msg.wParam) : 0;
    return handled;
}

bool character(HWND dialog, const MSG& msg, bool withAlt)
{
    auto ch = static_cast<unsigned char>(msg.wParam);
    if (!withAlt && ch && ch == std::exchange(g_consumedKeyCharacter, 0))
        return true;
    LRESULT code = dialogCode(msg.hwnd, &msg);
    if (!withAlt && (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)))
        return false;
    if (ch < 0x20)
        return false;
    HWND target = findMnemonic(dialog, dialogChildOf(dialog, msg.hwnd), char(std::tolower(ch)));
    if (!target)
        return false;
    activateMnemonic(dialog, target);
    return true;
}

}  // namespace

HWND dialogChildOf(HWND dialog, HWND hwnd)
{
    while (hwnd && IsWindow(hwnd)) {
        if ((styleOf(hwnd) & WS_CHILD) && opensOnDialog(dialog, GetParent(hwnd)))
            return hwnd;
        if (!(styleOf(hwnd) & WS_CHILD))
            return nullptr;
        hwnd = GetParent(hwnd);
    }
    return nullptr;
}

void setDialogFocus(HWND dialog, HWND control)
{
    if (!control || !IsChild(dialog, control))
        return;
    SetFocus(control);
    if (IsWindow(control) && (dialogCode(control) & DLGC_HASSETSEL))
        SendMessage(control, EM_SETSEL, 0, -1);
    updateDefaultPushButton(dialog);
}

void nextDialogControl(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    HWND target;
    if (LOWORD(lParam)) {
        target = reinterpret_cast<HWND>(wParam);
    } else {
        HWND focus = dialogChildOf(dialog, GetFocus());
        target = GetNextDlgTabItem(dialog, focus, wParam != 0);
    }
    setDialogFocus(dialog, target);
}

void updateDefaultPushButton(HWND dialog)
{
    DialogState* state = dialogState(dialog);
    if (!state)
        return;
    HWND focus = GetFocus();
    if (focus && focus != dialog && !IsChild(dialog, focus))
        return;
    HWND chosen = nullptr;
    HWND focusControl = dialogChildOf(dialog, focus);
    if (focusControl && (dialogCode(focusControl) & kPushButtonCodes))
        chosen = focusControl;
    else if (state->defaultId)
        chosen = GetDlgItem(dialog, state->defaultId);
    for (HWND c : controlsOf(dialog)) {
        LRESULT code = dialogCode(c);
        if (c == chosen && (code & DLGC_UNDEFPUSHBUTTON))
            SendMessage(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        else if (c != chosen && (code & DLGC_DEFPUSHBUTTON))
            SendMessage(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
}

}  // namespace win

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> controls = win::controlsOf(dialog);
    int n = int(controls.size());
    if (n == 0)
        return nullptr;
    int start = win::indexOf(controls, win::dialogChildOf(dialog, control));
    if (start < 0)
        start = previous ? 0 : -1;
    for (int i = 1; i <= n; ++i) {
        int index = previous ? start - i : start + i;
        HWND c = controls[std::size_t(((index % n) + n) % n)];
        if ((win::styleOf(c) & WS_TABSTOP) && win::canTakeFocus(c))
            return c;
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> controls = win::controlsOf(dialog);
    int index = win::indexOf(controls, win::dialogChildOf(dialog, control));
    if (index < 0)
        return nullptr;
    // The group runs from the nearest WS_GROUP control at or before this
    // one up to the next WS_GROUP control.
    int first = index;
    while (first > 0 && !(win::styleOf(controls[std::size_t(first)]) & WS_GROUP))
        --first;
    int end = index + 1;
    while (end < int(controls.size()) && !(win::styleOf(controls[std::size_t(end)]) & WS_GROUP))
        ++end;
    int size = end - first;
    int position = index - first;
    for (int i = 1; i < size; ++i) {
        int step = previous ? position - i : position + i;
        HWND c = controls[std::size_t(first + ((step % size) + size) % size)];
        if (win::canTakeFocus(c))
            return c;
    }
    return controls[std::size_t(index)];
}

BOOL IsDialogMessage(HWND dialog, LPMSG msg)
{
    if (!msg || !IsWindow(dialog) || !IsWindow(msg->hwnd))
        return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN: return win::keyDown(dialog, *msg);
    case WM_CHAR: return win::character(dialog, *msg, false);
    case WM_SYSCHAR: return win::character(dialog, *msg, true);
    default: return FALSE;
    }
}
