// Dialog windows: the dialog class and its default procedure, creation
// from standard and extended templates, and modal runs.
#include "win/Dialog.h"

#include "win/DialogState.h"
#include "win/GdiObjects.h"
#include "win/ResourceFormats.h"
#include "win/ResourceModule.h"
#include "win/Win32.h"
#include "win/WinGdi.h"
#include "win/WindowHost.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace win {
namespace {

// Builds dialogs from parsed templates, answers their messages and runs them modally. The public
// calls turn a resource name or a template pointer into a DialogTemplate, createDialog makes the
// hidden window and its controls and sends WM_INITDIALOG, and the modal calls then hand the window
// to runModalDialog. A DialogState kept as a window property links these steps: it holds the font,
// base units, default button id, saved focus, and the ended flag with its result. It is made at
// WM_NCCREATE and freed at WM_NCDESTROY, so a callback that destroys the dialog also takes the
// state away.
constexpr char kStateProperty[] = "win.DialogState";
// A template passed by pointer alone is read at most this far when it does
// not lie inside a loaded resource (in-memory templates built by a program).
constexpr std::size_t kUnboundedTemplateSize = 0x10000;
// The template's point size that asks for the message-box font.
constexpr WORD kShellFontPointSize = 0x7FFF;

// Messages whose dialog-procedure answer is the result itself rather than
// the DWLP_MSGRESULT slot.
bool answersDirectly(UINT message)
{
    switch (message) {
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case 0x0039:  // WM_COMPAREITEM
    case 0x002E:  // WM_VKEYTOITEM
    case 0x002F:  // WM_CHARTOITEM
        return true;
    default:
        // The WM_CTLCOLOR messages have consecutive numbers, so one range test covers them; their
        // answer is a brush handle returned straight from the dialog procedure.
        return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    }
}

// Saves the focus when the dialog loses the activation, so it returns to
// the same control later.
void saveFocus(HWND dialog, DialogState& state)
{
    // Focus outside the dialog leaves the earlier saved control in place, so hiding an already
    // inactive dialog does not lose it.
    HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus))
        state.savedFocus = focus;
}

// Puts the focus back on a control when the dialog is activated or itself receives the focus; a
// control of the dialog that already has the focus keeps it.
void restoreFocus(HWND dialog, DialogState& state)
{
    HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus))
        return;
    // The saved control may have been destroyed, moved elsewhere or disabled meanwhile; the first
    // tab stop then takes its place.
    HWND target = state.savedFocus;
    if (!target || !IsChild(dialog, target) || !IsWindowEnabled(target))
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    // Null here means that the dialog has no usable tab stop, and the focus stays where it is.
    if (target)
        SetFocus(target);
}

// The close box: classic dialogs treat it as their Cancel button, unless
// that button is there and disabled.
void closeAsCancel(HWND dialog)
{
    // The command is sent even without a Cancel button, with a null control handle, so the dialog
    // procedure can still act on IDCANCEL.
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return;
    }
    // Posted rather than sent, so WM_CLOSE has returned before the command is handled.
    PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
}

// Asks for the brush through WM_CTLCOLORDLG, which gives the dialog procedure the first say on the
// colour. The brush stays the property of whoever supplied it and is not deleted here.
LRESULT eraseDialogBackground(HWND dialog, HDC dc)
{
    auto brush = reinterpret_cast<HBRUSH>(SendMessage(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                      reinterpret_cast<LPARAM>(dialog)));
    if (!brush)
        brush = GetSysColorBrush(COLOR_BTNFACE);
    RECT r;
    GetClientRect(dialog, &r);
    FillRect(dc, &r, brush);
    return 1;
}

void setDialogFont(DialogState& state, HFONT font)
{
    // createDialog stores its font in the state and then sends WM_SETFONT with the same handle.
    // Without this return the font would be deleted here and its dead handle kept.
    if (font == state.font)
        return;
    if (state.ownsFont && state.font)
        DeleteObject(state.font);
    state.font = font;
    // A font that arrives by WM_SETFONT belongs to the sender, so the state must not delete it
    // later.
    state.ownsFont = false;
    // Later conversions such as MapDialogRect use the new font's units; controls that already
    // exist are not moved.
    state.units = dialogBaseUnits(font);
}

// What a dialog does with a message its dialog procedure left alone.
LRESULT defaultDialogProcessing(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null once WM_NCDESTROY has removed the state, which is why the cases below test it before
    // use.
    DialogState* state = dialogState(dialog);
    switch (message) {
    case WM_ERASEBKGND: return eraseDialogBackground(dialog, reinterpret_cast<HDC>(wParam));
    case WM_ACTIVATE:
        if (state) {
            if (LOWORD(wParam) == WA_INACTIVE)
                saveFocus(dialog, *state);
            else
                restoreFocus(dialog, *state);
        }
        return 0;
    // A dialog that gets the focus itself passes it on to one of its controls.
    case WM_SETFOCUS:
        if (state)
            restoreFocus(dialog, *state);
        return 0;
    case WM_SHOWWINDOW:
        if (!wParam && state)
            saveFocus(dialog, *state);
        return DefWindowProc(dialog, message, wParam, lParam);
    case WM_SETFONT:
        if (state)
            setDialogFont(*state, reinterpret_cast<HFONT>(wParam));
        return 0;
    case WM_GETFONT: return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    // The id goes in the low word and DC_HASDEFID in the high word. A plain 0 means no default
    // button, and the Enter key handling then falls back to IDOK.
    case DM_GETDEFID: return (state && state->defaultId) ? MAKELONG(WORD(state->defaultId), DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (state) {
            state->defaultId = int(wParam);
            updateDefaultPushButton(dialog);
        }
        return TRUE;
    case WM_NEXTDLGCTL: nextDialogControl(dialog, wParam, lParam); return 0;
    case WM_CLOSE: closeAsCancel(dialog); return 0;
    // The state goes with the window's last message; lookups after this return null, which the
    // modal loop takes as the end of the dialog.
    case WM_NCDESTROY:
        destroyDialogState(dialog);
        return DefWindowProc(dialog, message, wParam, lParam);
    default: return DefWindowProc(dialog, message, wParam, lParam);
    }
}

// Returns a font the caller must delete, or null on failure; createDialog then carries on as if
// the template named no font.
HFONT createTemplateFont(const DialogTemplate& t)
{
    LOGFONT lf{};
    // In this case the template's face, weight and italic settings are ignored in favour of the
    // system's message font.
    if (t.pointSize == kShellFontPointSize) {
        NONCLIENTMETRICS metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            return CreateFontIndirect(&metrics.lfMessageFont);
        return nullptr;
    }
    // A negative height asks for the character height without internal leading. At 96 dpi, 8
    // points give 8 * 96 / 72 = 10.67, rounded to 11, so lfHeight is -11.
    lf.lfHeight = -MulDiv(t.pointSize, logicalDpi(), 72);
    lf.lfWeight = t.weight ? LONG(t.weight) : FW_NORMAL;
    lf.lfItalic = t.italic ? 1 : 0;
    lf.lfCharSet = t.charset;
    // A longer face name is cut to leave one byte of the zeroed structure as the terminator.
    std::size_t n = std::min<std::size_t>(t.faceName.size(), LF_FACESIZE - 1);
    std::memcpy(lf.lfFaceName, t.faceName.data(), n);
    return CreateFontIndirect(&lf);
}

// Converts dialog units, a quarter of the average character width and an eighth of the height.
// With units 6 by 13, the item (7, 7, 50, 14) gets left 11, top 11, width 75 and height 23, so the
// rectangle ends at (86, 34). Sizes are rounded apart from positions, so equal template sizes give
// equal pixel sizes anywhere in the dialog.
RECT toPixels(SIZE units, int x, int y, int cx, int cy)
{
    int left = MulDiv(x, units.cx, 4);
    int top = MulDiv(y, units.cy, 8);
    return RECT{left, top, left + MulDiv(cx, units.cx, 4), top + MulDiv(cy, units.cy, 8)};
}

// Compares class names without regard to case. The length test comes first so the loop stays
// inside both strings, and the unsigned casts keep characters above 127 valid for tolower.
bool sameClass(const std::string& name, const char* other)
{
    if (name.size() != std::strlen(other))
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(other[i])))
            return false;
    return true;
}

// The classic three-dimensional look: a plain border on an edit or list
// box of a dialog is drawn as a sunken client edge.
void applyThreeDimensionalLook(const std::string& className, DWORD& style, DWORD& exStyle)
{
    // Both styles are changed in place before the control is created; other classes keep their
    // plain border.
    if ((style & WS_BORDER) && (sameClass(className, "Edit") || sameClass(className, "ListBox"))) {
        style &= ~WS_BORDER;
        exStyle |= WS_EX_CLIENTEDGE;
    }
}

// Creates the controls in template order, which also becomes the order the tab key follows. False
// means that the dialog is gone or that a control failed without DS_NOFAILCREATE; the caller
// cleans up.
bool createControls(HWND dialog, HINSTANCE instance, const DialogTemplate& t, DialogState& state)
{
    for (const DialogItemTemplate& item : t.items) {
        // WS_CHILD is forced whatever the template says, and WS_EX_NOPARENTNOTIFY spares the
        // dialog a WM_PARENTNOTIFY for each control made or destroyed.
        DWORD style = item.style | WS_CHILD;
        DWORD exStyle = item.exStyle | WS_EX_NOPARENTNOTIFY;
        applyThreeDimensionalLook(item.className, style, exStyle);
        RECT r = toPixels(state.units, item.x, item.y, item.cx, item.cy);
        // An ordinal title names a resource, such as the icon of a static control, and travels as
        // an integer in the pointer.
        LPCSTR title = item.title.isOrdinal ? MAKEINTRESOURCE(item.title.ordinal) : item.title.text.c_str();
        void* creationData = item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data());
        HWND control = CreateWindowEx(exStyle, item.className.c_str(), title, style, r.left, r.top, r.right - r.left,
                                      r.bottom - r.top, dialog, reinterpret_cast<HMENU>(INT_PTR(item.id)), instance,
                                      creationData);
        // Creating a control can run code that destroys the dialog. The state reference would then
        // be dangling, so this test must come before any use of it.
        if (!IsWindow(dialog))
            return false;
        if (!control) {
            if (t.style & DS_NOFAILCREATE)
                continue;
            return false;
        }
        if (state.font)
            SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
        LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
        // The first default push button in template order wins; later ones do not replace it.
        if ((code & DLGC_DEFPUSHBUTTON) && !state.defaultId)
            state.defaultId = item.id;
    }
    return true;
}

// Where a top-level dialog goes: the template position counts from the
// owner's client area (unless DS_ABSALIGN), a child's from its parent.
POINT dialogOrigin(const DialogTemplate& t, HWND parent, SIZE units)
{
    RECT r = toPixels(units, t.x, t.y, 0, 0);
    POINT origin{r.left, r.top};
    // Child dialogs keep parent-relative coordinates, and a dialog without a parent or with
    // DS_ABSALIGN is already in screen coordinates.
    if (!(t.style & WS_CHILD) && parent && !(t.style & DS_ABSALIGN))
        ClientToScreen(parent, &origin);
    return origin;
}

// The bytes of a template given by pointer: a loaded resource knows its
// size; an in-memory template is trusted to be well formed.
std::size_t templateSize(const void* data)
{
    // Looks for a resource entry that starts exactly at this address; its recorded size then
    // bounds the parsing.
    for (HINSTANCE module : moduleSearchOrder()) {
        ResourceModule* m = moduleObject(module);
        if (!m)
            continue;
        for (const ResourceEntry& entry : m->entries())
            if (entry.data == data)
                return entry.size;
    }
    return kUnboundedTemplateSize;
}

// Finds and parses a dialog resource by name. A missing one yields a default-constructed template,
// which leaves the refusal to createDialog's valid check.
DialogTemplate findTemplate(HINSTANCE& instance, LPCSTR name)
{
    DWORD size = 0;
    HINSTANCE foundIn = nullptr;
    const void* data = findResourceData(instance, name, RT_DIALOG, &size, &foundIn);
    if (!data)
        return DialogTemplate{};
    // With a null instance, the module that held the template is handed back, so its menu and
    // controls are created against that same module.
    if (!instance)
        instance = foundIn;
    return parseDialogTemplate(data, size);
}

HWND rootWindowOf(HWND hwnd) { return hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr; }

// Prefers the screen of the window's host widget, then the primary screen, then a fixed rectangle
// when there is no screen at all.
QRect workAreaFor(HWND near)
{
    QScreen* screen = nullptr;
    if (QWidget* host = hostWidget(near))
        screen = host->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

DialogState* dialogState(HWND hwnd) { return static_cast<DialogState*>(GetProp(hwnd, kStateProperty)); }

// Returns the existing state or attaches a new one, so repeated calls for a window share one
// object.
DialogState& ensureDialogState(HWND hwnd)
{
    if (DialogState* state = dialogState(hwnd))
        return *state;
    auto* state = new DialogState;
    SetProp(hwnd, kStateProperty, state);
    return *state;
}

void destroyDialogState(HWND hwnd)
{
    // The property is removed before the object is deleted, so no later lookup can return freed
    // memory.
    auto* state = static_cast<DialogState*>(RemoveProp(hwnd, kStateProperty));
    if (!state)
        return;
    if (state->ownsFont && state->font)
        DeleteObject(state->font);
    delete state;
}

void registerDialogClass()
{
    WNDCLASS wc{};
    // An already registered class is left alone, which makes it harmless to call this before each
    // dialog.
    if (GetClassInfo(nullptr, WC_DIALOG, &wc))
        return;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &DefDlgProc;
    // Reserves the window's extra bytes behind the DWLP_ slots, where the dialog procedure and its
    // message result are kept.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.lpszClassName = WC_DIALOG;
    RegisterClass(&wc);
}

SIZE dialogUnitsOf(HWND dialog)
{
    DialogState* state = dialogState(dialog);
    if (!state)
        return dialogBaseUnits(nullptr);
    // A width of 0 marks units not computed yet, as in a state that exists before createDialog has
    // filled it in.
    if (state->units.cx == 0)
        state->units = dialogBaseUnits(state->font);
    return state->units;
}

// The font passes to the DialogState and the menu to the window once creation succeeds; until then
// this function must free both. Null also results when a control cannot be created or
// WM_INITDIALOG destroys the dialog.
HWND createDialog(HINSTANCE instance, const DialogTemplate& t, HWND parent, DLGPROC proc, LPARAM param, bool modal)
{
    if (!t.valid)
        return nullptr;
    registerDialogClass();
    HFONT font = t.hasFont ? createTemplateFont(t) : nullptr;
    SIZE units = dialogBaseUnits(font);

    DWORD style = t.style;
    DWORD exStyle = t.exStyle;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    // An embedded dialog drops its caption, and WS_EX_CONTROLPARENT lets the keyboard walk of the
    // outer dialog enter its controls.
    if (style & DS_CONTROL) {
        style &= ~(WS_CAPTION | WS_SYSMENU);
        exStyle |= WS_EX_CONTROLPARENT;
    }
    HMENU menu = nullptr;
    if (!t.menu.empty() && !(style & WS_CHILD))
        menu = LoadMenu(instance, t.menu.isOrdinal ? MAKEINTRESOURCE(t.menu.ordinal) : t.menu.text.c_str());
    // The template gives the client size, so the frame, caption and menu bar are added around it
    // before the window is created.
    RECT frame = toPixels(units, 0, 0, t.cx, t.cy);
    AdjustWindowRectEx(&frame, style, menu != nullptr, exStyle);
    POINT origin = dialogOrigin(t, parent, units);
    LPCSTR className = WC_DIALOG;
    if (t.windowClass.isOrdinal)
        className = MAKEINTRESOURCE(t.windowClass.ordinal);
    else if (!t.windowClass.text.empty())
        className = t.windowClass.text.c_str();

    // Created hidden, so neither half-built controls nor changes made in WM_INITDIALOG are seen.
    HWND dialog = CreateWindowEx(exStyle, className, t.caption.c_str(), style & ~WS_VISIBLE, origin.x, origin.y,
                                 frame.right - frame.left, frame.bottom - frame.top, parent,
                                 (style & WS_CHILD) ? nullptr : menu, instance, reinterpret_cast<void*>(param));
    if (!dialog) {
        if (font)
            DeleteObject(font);
        if (menu)
            DestroyMenu(menu);
        return nullptr;
    }
    // Set after creation, so creation messages such as WM_NCCREATE and WM_CREATE do not reach the
    // dialog procedure.
    SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    // The state normally exists since WM_NCCREATE; this also covers a template class whose window
    // procedure did not pass that message to DefDlgProc.
    DialogState& state = ensureDialogState(dialog);
    state.font = font;
    state.ownsFont = font != nullptr;
    state.units = units;
    // Must be set before WM_INITDIALOG, because EndDialog called from there reads it to decide
    // about hiding.
    state.modal = modal;
    if (font)
        SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (!IsWindow(dialog) || !createControls(dialog, instance, t, state)) {
        if (IsWindow(dialog))
            DestroyWindow(dialog);
        return nullptr;
    }
    if ((style & DS_CENTER) && !(style & WS_CHILD))
        centerWindowOver(dialog, GetWindow(dialog, GW_OWNER));

    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    // A nonzero answer asks for the default focus; zero means the dialog procedure placed the
    // focus itself. IsWindow is tested after the call because the procedure may destroy the
    // dialog.
    if (SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(dialog)) {
        // WM_INITDIALOG may have changed the controls; look again.
        if (HWND focus = GetNextDlgTabItem(dialog, nullptr, FALSE))
            setDialogFocus(dialog, focus);
    }
    if (!IsWindow(dialog))
        return nullptr;
    updateDefaultPushButton(dialog);
    if (!modal && (t.style & WS_VISIBLE))
        ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

// Leaves *result untouched when the dialog has not ended or has no state, so a caller can preset a
// fallback.
bool dialogEnded(HWND dialog, INT_PTR* result)
{
    DialogState* state = dialogState(dialog);
    if (!state || !state->ended)
        return false;
    if (result)
        *result = state->result;
    return true;
}

INT_PTR runModalDialog(HWND dialog, HWND owner)
{
    DialogState* state = dialogState(dialog);
    if (!state)
        return -1;
    state->modal = true;
    HWND ownerRoot = rootWindowOf(owner ? owner : GetWindow(dialog, GW_OWNER));
    // An owner that was already disabled, for example by an outer modal dialog, must stay disabled
    // afterwards, so it is noted whether this call did it.
    bool disabledOwner = ownerRoot && ownerRoot != dialog && IsWindowEnabled(ownerRoot);
    if (disabledOwner)
        EnableWindow(ownerRoot, FALSE);
    // Qt and the window manager learn that the dialog blocks its owner, so
    // neither hands the activation back to the owner while it runs.
    if (QWidget* host = hostWidget(dialog); host && host->isWindow() && !host->isVisible())
        host->setWindowModality(Qt::WindowModal);
    // EndDialog may already have been called during WM_INITDIALOG; such a dialog is never shown
    // and the loop's end condition holds from the start.
    if (!state->ended)
        ShowWindow(dialog, SW_SHOWNORMAL);
    pushMessageFilter([dialog](MSG& msg) { return IsWindow(dialog) && IsDialogMessage(dialog, &msg); });
    // A missing state ends the loop too, so destroying the dialog without EndDialog does not leave
    // it running.
    bool quit = !runModalLoop([dialog] { return !dialogState(dialog) || dialogState(dialog)->ended; });
    popMessageFilter();

    // A quit closes the dialog as a Cancel would.
    INT_PTR result = IDCANCEL;
    // If the dialog was destroyed without EndDialog, there is no state to read and the result
    // stays IDCANCEL.
    if (!quit)
        dialogEnded(dialog, &result);
    // The owner is enabled again before the dialog goes, so the activation
    // returns to it rather than to some other window.
    if (disabledOwner)
        EnableWindow(ownerRoot, TRUE);
    if (IsWindow(dialog)) {
        if (ownerRoot && GetActiveWindow() == dialog)
            SetActiveWindow(ownerRoot);
        DestroyWindow(dialog);
    }
    return result;
}

// Centres first and then clamps to the work area. An owner from 100 to 500 and a width of 200 give
// x = 100 + (400 - 200) / 2 = 200. A hidden or minimized owner has no useful rectangle, so the
// work area is used instead.
void centerWindowOver(HWND hwnd, HWND owner)
{
    RECT r;
    if (!GetWindowRect(hwnd, &r))
        return;
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    QRect area = workAreaFor(owner ? owner : hwnd);
    // Built from left plus width because QRect::right() is one less than the exclusive edge a RECT
    // needs.
    RECT over{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    HWND ownerRoot = rootWindowOf(owner);
    if (ownerRoot && IsWindowVisible(ownerRoot) && !IsIconic(ownerRoot))
        GetWindowRect(ownerRoot, &over);
    int x = over.left + (over.right - over.left - width) / 2;
    int y = over.top + (over.bottom - over.top - height) / 2;
    // Keep the whole window on the work area where it fits.
    x = std::max(area.left(), std::min(x, area.left() + area.width() - width));
    // The outer max wins when the window is larger than the area, so its top and left edges stay
    // reachable.
    y = std::max(area.top(), std::min(y, area.top() + area.height() - height));
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace win

using win::DialogState;

// Window procedure of the dialog class: the dialog procedure sees a message first, and
// defaultDialogProcessing gets what it answers with 0.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(dialog))
        return 0;
    if (message == WM_NCCREATE)
        win::ensureDialogState(dialog);
    // Cleared beforehand, so a procedure that returns TRUE without setting a result reports 0 and
    // not the value of an earlier message.
    SetWindowLongPtr(dialog, DWLP_MSGRESULT, 0);
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dialog, DWLP_DLGPROC));
    INT_PTR handled = proc ? proc(dialog, message, wParam, lParam) : 0;
    // The procedure may have destroyed the dialog, and then its window slots can no longer be
    // read.
    if (!IsWindow(dialog))
        return win::answersDirectly(message) ? handled : 0;
    if (!handled)
        return win::defaultDialogProcessing(dialog, message, wParam, lParam);
    if (win::answersDirectly(message))
        return handled;
    return GetWindowLongPtr(dialog, DWLP_MSGRESULT);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc,
                               LPARAM param)
{
    if (!dialogTemplate)
        return nullptr;
    // The pointer carries no length, so templateSize supplies the limit for the parser.
    win::DialogTemplate t = win::parseDialogTemplate(dialogTemplate, win::templateSize(dialogTemplate));
    return win::createDialog(instance, t, parent, proc, param, false);
}

HWND CreateDialogIndirect(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc)
{
    return CreateDialogIndirectParam(instance, dialogTemplate, parent, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param)
{
    // Must run before createDialog, since it may replace a null instance with the module that
    // holds the template.
    win::DialogTemplate t = win::findTemplate(instance, templateName);
    return win::createDialog(instance, t, parent, proc, param, false);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc)
{
    return CreateDialogParam(instance, templateName, parent, proc, 0);
}

// Returns -1 when no dialog could be made, including one destroyed during WM_INITDIALOG; otherwise
// the result comes from the modal run.
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM param)
{
    if (!dialogTemplate)
        return -1;
    win::DialogTemplate t = win::parseDialogTemplate(dialogTemplate, win::templateSize(dialogTemplate));
    HWND dialog = win::createDialog(instance, t, owner, proc, param, true);
    return dialog ? win::runModalDialog(dialog, owner) : -1;
}

INT_PTR DialogBoxIndirect(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC proc)
{
    return DialogBoxIndirectParam(instance, dialogTemplate, owner, proc, 0);
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    win::DialogTemplate t = win::findTemplate(instance, templateName);
    // Created as modal, so it stays hidden until runModalDialog has disabled the owner.
    HWND dialog = win::createDialog(instance, t, owner, proc, param, true);
    return dialog ? win::runModalDialog(dialog, owner) : -1;
}

INT_PTR DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc)
{
    return DialogBoxParam(instance, templateName, owner, proc, 0);
}

// Records the result without destroying the window, so a dialog procedure can call it and still
// return normally. FALSE means that the window has no dialog state.
BOOL EndDialog(HWND dialog, INT_PTR result)
{
    DialogState* state = win::dialogState(dialog);
    if (!state)
        return FALSE;
    state->ended = true;
    state->result = result;
    // A modeless dialog only hides; a modal one is hidden and destroyed
    // when its loop returns, after the owner is enabled again.
    if (!state->modal)
        ShowWindow(dialog, SW_HIDE);
    // Wakes a modal loop that is waiting for messages, so it tests the ended flag at once.
    PostMessage(dialog, WM_NULL, 0, 0);
    return TRUE;
}
