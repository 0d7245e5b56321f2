/*
 * Implements the Win32 button control in all its types, drawn mostly through the Qt style of the
 * host widget. Each window gets a Button object at WM_NCCREATE and loses it at WM_NCDESTROY; in
 * between, the window procedure hands its State to the helpers here. Mouse, space bar and BM_CLICK
 * all end in click, which updates automatic buttons through BM_SETCHECK and then sends BN_CLICKED
 * to the parent. State changes merely invalidate the window, and paint draws from State later. The
 * button type is not stored but read from the window style each time, so a style change takes
 * effect at once.
 */
#include "controls/Button.h"
#include "controls/ControlClass.h"

#include "win/Accessible.h"
#include "win/DeviceContext.h"
#include "win/Dialog.h"
#include "win/GdiObjects.h"
#include "win/Bitmap.h"
#include "win/Icon.h"
#include "win/Win32.h"
#include "win/WinGdi.h"
#include "win/WindowDump.h"
#include "win/WindowHost.h"

#include <QIcon>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <string>
#include <vector>

namespace win {

// The control's state, one per window.
struct Button::State {
    HFONT font = nullptr;        // WM_SETFONT; null draws with the desktop font
    WPARAM check = BST_UNCHECKED;
    bool pushed = false;         // the pressed look: mouse held inside, space held, BM_SETSTATE
    bool mouseDown = false;      // the left button went down on the button and is held
    bool spaceDown = false;      // the space bar went down while the button had the focus
    bool focused = false;
    // The button does not own these handles: it destroys neither, and setImage returns the one it
    // replaces to the sender.
    HBITMAP bitmap = nullptr;    // BM_SETIMAGE pictures (BS_BITMAP, BS_ICON)
    HICON icon = nullptr;
};

namespace {

constexpr int kGroupTextIndent = 8;

DWORD styleOf(HWND hwnd) { return DWORD(GetWindowLongPtr(hwnd, GWL_STYLE)); }
// The type is a number in the low style bits, not a set of flags, so it has to be masked out and
// compared whole.
DWORD typeOf(HWND hwnd) { return styleOf(hwnd) & BS_TYPEMASK; }

bool isPushType(DWORD type)
{
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_PUSHBOX || type == BS_USERBUTTON;
}
bool isCheckType(DWORD type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool isRadioType(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// Sent, not posted, so the parent's handler runs before this returns and may destroy the button.
// Callers that go on afterwards test IsWindow first.
void notifyParent(HWND hwnd, UINT code)
{
    SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(hwnd)), WORD(code)),
                reinterpret_cast<LPARAM>(hwnd));
}

// Push buttons, check boxes, radio buttons and group boxes, named by their
// text with its mnemonic, with their check and pressed states.
void describe(HWND hwnd, const Button::State& s, AccessibleInfo& info)
{
    DWORD type = typeOf(hwnd);
    AccessibleElement& self = info.self;
    setNameFromMnemonicText(self, std::string(self.name));
    if (type == BS_GROUPBOX) {
        self.role = AccessibleRole::Grouping;
        return;
    }
    // Group boxes have returned by now, so they are not reported as focusable.
    self.state |= AccessibleState::Focusable;
    if (isCheckType(type) || isRadioType(type)) {
        self.role = isRadioType(type) ? AccessibleRole::RadioButton : AccessibleRole::CheckBox;
        self.state |= AccessibleState::Checkable;
        if (s.check == BST_CHECKED)
            self.state |= AccessibleState::Checked;
        else if (s.check == BST_INDETERMINATE)
            self.state |= AccessibleState::Mixed;
        return;
    }
    // Whatever is left counts as a push button, owner-drawn buttons included.
    self.role = AccessibleRole::PushButton;
    if (type == BS_DEFPUSHBUTTON)
        self.state |= AccessibleState::DefaultButton;
    if (s.pushed)
        self.state |= AccessibleState::Pressed;
}

// Tells the dialog manager how to treat the button; checkAutoRadio also uses the answer to
// recognise radio buttons. BS_DEFPUSHBUTTON must be tested before isPushType, which accepts it too
// and would report it as not the default.
LRESULT dialogCode(DWORD type)
{
    if (type == BS_DEFPUSHBUTTON)
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (isPushType(type))
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (isRadioType(type))
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (type == BS_GROUPBOX)
        return DLGC_STATIC;
    return DLGC_BUTTON;
}

void setPushed(HWND hwnd, Button::State& s, bool pushed)
{
    // Mouse moves during a press call this repeatedly, so an unchanged look costs no repaint.
    if (s.pushed == pushed)
        return;
    s.pushed = pushed;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// The siblings of a button's WS_GROUP group, in z-order.
std::vector<HWND> groupOf(HWND hwnd)
{
    std::vector<HWND> siblings;
    for (HWND c = GetWindow(hwnd, GW_HWNDFIRST); c; c = GetWindow(c, GW_HWNDNEXT))
        siblings.push_back(c);
    std::size_t index = 0;
    while (index < siblings.size() && siblings[index] != hwnd)
        ++index;
    // The group starts at the nearest WS_GROUP window at or before the button, or at the first
    // sibling, and ends before the next WS_GROUP window. With siblings A (WS_GROUP), B, C, D
    // (WS_GROUP) and the button C, index is 2, first goes back to 0 and end stops at 3, giving A,
    // B, C.
    std::size_t first = index;
    while (first > 0 && !(styleOf(siblings[first]) & WS_GROUP))
        --first;
    std::size_t end = index + 1;
    while (end < siblings.size() && !(styleOf(siblings[end]) & WS_GROUP))
        ++end;
    return std::vector<HWND>(siblings.begin() + std::ptrdiff_t(first), siblings.begin() + std::ptrdiff_t(end));
}

// Clears the group's other automatic radio buttons, then checks this one. Both go through
// BM_SETCHECK, so the tab stop, the repaint and the accessibility notice follow from setCheck.
void checkAutoRadio(HWND hwnd)
{
    for (HWND other : groupOf(hwnd)) {
        // The sibling's class is unknown, and another class may use the same low style bits for
        // something else. The dialog code is asked first, so that typeOf is trusted for radio
        // buttons alone.
        if (other == hwnd || !(SendMessage(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (typeOf(other) == BS_AUTORADIOBUTTON)
            SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
}

// A click: automatic buttons change their state first, then the parent hears of it.
void click(HWND hwnd, Button::State& s)
{
    // The types that are not automatic fall to default: their check state stays as it is and the
    // parent decides on it in its BN_CLICKED handler.
    switch (typeOf(hwnd)) {
    case BS_AUTOCHECKBOX: SendMessage(hwnd, BM_SETCHECK, s.check ? BST_UNCHECKED : BST_CHECKED, 0); break;
    // Steps through unchecked 0, checked 1, indeterminate 2 and back to 0.
    case BS_AUTO3STATE: SendMessage(hwnd, BM_SETCHECK, (s.check + 1) % 3, 0); break;
    case BS_AUTORADIOBUTTON: checkAutoRadio(hwnd); break;
    default: break;
    }
    // The messages above can run other code, in a subclass for example, which may have destroyed
    // the window.
    if (IsWindow(hwnd))
        notifyParent(hwnd, BN_CLICKED);
}

// Answers BM_SETCHECK. It sends the parent no notification, so a program can set the state without
// causing a click.
LRESULT setCheck(HWND hwnd, Button::State& s, WPARAM check)
{
    DWORD type = typeOf(hwnd);
    if (!isCheckType(type) && !isRadioType(type))
        return 0;
    // Two-state types have no indeterminate state: a 2 sent to a plain check box is stored as 1.
    if (type != BS_3STATE && type != BS_AUTO3STATE && check > BST_CHECKED)
        check = BST_CHECKED;
    // A checked radio button is its group's tab stop.
    if (isRadioType(type)) {
        DWORD style = styleOf(hwnd);
        DWORD wanted = check ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
        // Written only on a real change, because setting the style brings WM_STYLECHANGED and with
        // it a repaint.
        if (wanted != style)
            SetWindowLongPtr(hwnd, GWL_STYLE, LONG_PTR(wanted));
    }
    if (s.check != check) {
        s.check = check;
        InvalidateRect(hwnd, nullptr, FALSE);
        notifyAccessible(hwnd, AccessibleChange::State);
    }
    return 0;
}

// Changes the button type and keeps every other style bit. Flags outside BS_TYPEMASK in the style
// argument, such as BS_NOTIFY, are ignored.
LRESULT setStyle(HWND hwnd, WPARAM style, LPARAM redraw)
{
    DWORD old = styleOf(hwnd);
    DWORD wanted = (old & ~BS_TYPEMASK) | (DWORD(style) & BS_TYPEMASK);
    if (wanted != old)
        SetWindowLongPtr(hwnd, GWL_STYLE, LONG_PTR(wanted));
    if (redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

// Bitmap and icon have separate slots, so setting one leaves the other in place; drawWithStyle
// chooses by the style bits. A null image empties its slot, and an unknown type changes nothing
// and returns 0.
LRESULT setImage(HWND hwnd, Button::State& s, WPARAM type, HANDLE image)
{
    HANDLE old = nullptr;
    if (type == IMAGE_BITMAP) {
        old = s.bitmap;
        s.bitmap = static_cast<HBITMAP>(image);
    } else if (type == IMAGE_ICON) {
        old = s.icon;
        s.icon = static_cast<HICON>(image);
    } else {
        return 0;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(old);
}

bool insideClient(HWND hwnd, LPARAM lParam)
{
    RECT r;
    GetClientRect(hwnd, &r);
    // The coordinates are signed: with the mouse captured, a pointer left of or above the button
    // gives negative values. The right and bottom edges are outside, so in an 80-pixel width x =
    // 79 counts and x = 80 does not.
    return PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

void focusChanged(HWND hwnd, Button::State& s, bool focused)
{
    s.focused = focused;
    // Losing the focus abandons a press by mouse or space bar: with both flags cleared, the later
    // release makes no click.
    if (!focused) {
        if (s.mouseDown && GetCapture() == hwnd)
            ReleaseCapture();
        s.mouseDown = s.spaceDown = false;
        setPushed(hwnd, s, false);
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    if (styleOf(hwnd) & BS_NOTIFY)
        notifyParent(hwnd, focused ? BN_SETFOCUS : BN_KILLFOCUS);
    // The notification may have destroyed the window, so this is tested before its type and parent
    // are read.
    if (IsWindow(hwnd) && isPushType(typeOf(hwnd)))
        updateDefaultPushButton(GetParent(hwnd));
}

// Starts a press. The second press of a double click may send BN_DOUBLECLICKED, but then continues
// like the first, so its release clicks again.
void mouseDown(HWND hwnd, Button::State& s, bool doubleClick)
{
    DWORD type = typeOf(hwnd);
    if (doubleClick && ((styleOf(hwnd) & BS_NOTIFY) || isRadioType(type) || type == BS_OWNERDRAW))
        notifyParent(hwnd, BN_DOUBLECLICKED);
    if (!IsWindow(hwnd))
        return;
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    // With the capture the button also gets moves and the release outside its area, which mouseUp
    // needs to end the press.
    SetCapture(hwnd);
    s.mouseDown = true;
    setPushed(hwnd, s, true);
}

void mouseUp(HWND hwnd, Button::State& s, LPARAM lParam)
{
    if (!s.mouseDown)
        return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED; that handler then finds no
    // press to cancel.
    s.mouseDown = false;
    bool inside = insideClient(hwnd, lParam);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    // The button comes up before the click is reported, so it does not look pressed while the
    // parent's handler runs, even if that opens a modal dialog.
    setPushed(hwnd, s, false);
    if (inside)
        click(hwnd, s);
}

std::string windowText(HWND hwnd)
{
    // One extra place holds the terminator that GetWindowText writes; its return value leaves that
    // out. "Save" takes 5 characters and is then cut to 4.
    std::string text(std::size_t(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(std::size_t(GetWindowText(hwnd, text.data(), int(text.size()))));
    return text;
}

// The parent may set text and background colours in dc before it answers, so this must come before
// any drawing that reads them. The brush may be null.
HBRUSH askParentForColours(HWND hwnd, HDC dc, UINT message)
{
    return reinterpret_cast<HBRUSH>(
        SendMessage(GetParent(hwnd), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
}

QStyle::State styleState(HWND hwnd, const Button::State& s, bool pushLike)
{
    QStyle::State state = QStyle::State_None;
    if (IsWindowEnabled(hwnd))
        state |= QStyle::State_Enabled;
    if (s.focused)
        state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    // A check box or radio button with BS_PUSHLIKE shows its check by staying down, so checked
    // looks sunken here even when not pressed.
    if (pushLike)
        state |= (s.pushed || s.check == BST_CHECKED) ? QStyle::State_Sunken : QStyle::State_Raised;
    else if (s.pushed)
        state |= QStyle::State_Sunken;
    if (s.check == BST_CHECKED)
        state |= QStyle::State_On;
    else if (s.check == BST_INDETERMINATE)
        state |= QStyle::State_NoChange;
    else
        state |= QStyle::State_Off;
    return state;
}

void drawWithStyle(HWND hwnd, const Button::State& s, HDC dc, QStyle::ControlElement element, bool pushLike)
{
    QWidget* host = hostWidget(hwnd);
    QPainter* painter = painterOf(dc);
    if (!host || !painter)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    QFont font = qFont(s.font);
    QStyleOptionButton option;
    option.rect = QRect(0, 0, client.right, client.bottom);
    option.palette = host->palette();
    // The text colour the parent left in the DC, which is why paint sends the colour message
    // before calling this.
    option.palette.setColor(QPalette::WindowText, qColor(GetTextColor(dc)));
    option.fontMetrics = QFontMetrics(font);
    option.state = styleState(hwnd, s, pushLike);
    option.text = QString::fromUtf8(windowText(hwnd).c_str());
    if (typeOf(hwnd) == BS_DEFPUSHBUTTON)
        option.features |= QStyleOptionButton::DefaultButton;
    DWORD style = styleOf(hwnd);
    // A picture replaces the text, the icon going first if both styles are set. With the style bit
    // but no picture set, the text stays.
    if ((style & BS_ICON) && s.icon) {
        option.icon = qIcon(s.icon);
        option.iconSize = iconSize(s.icon);
        option.text.clear();
    } else if ((style & BS_BITMAP) && s.bitmap) {
        if (const QImage* image = bitmapImage(s.bitmap)) {
            option.icon = QIcon(QPixmap::fromImage(*image));
            option.iconSize = image->size();
            option.text.clear();
        }
    }
    painter->setFont(font);
    host->style()->drawControl(element, &option, painter, host);
}

void drawGroupBox(HWND hwnd, const Button::State& s, HDC dc, RECT client)
{
    HBRUSH brush = askParentForColours(hwnd, dc, WM_CTLCOLORSTATIC);
    if (s.font)
        SelectObject(dc, s.font);
    std::string text = windowText(hwnd);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    RECT frame = client;
    // Lowers the top edge by half a text line so that it runs through the middle of the label: a
    // height of 16 moves it down 8.
    frame.top += tm.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (text.empty())
        return;
    RECT label{kGroupTextIndent, 0, client.right - kGroupTextIndent, tm.tmHeight};
    // Draws nothing: DT_CALCRECT shrinks label to the text's size, which sets how wide the gap in
    // the frame becomes.
    DrawText(dc, text.c_str(), int(text.size()), &label, DT_SINGLELINE | DT_CALCRECT);
    // Widened by 2 pixels a side just for the fill, which wipes the frame line behind the text. A
    // 50-pixel text spans 8 to 58 and its gap 6 to 60.
    InflateRect(&label, 2, 0);
    if (brush)
        FillRect(dc, &label, brush);
    SetBkMode(dc, TRANSPARENT);
    if (!IsWindowEnabled(hwnd))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    InflateRect(&label, -2, 0);
    DrawText(dc, text.c_str(), int(text.size()), &label, DT_SINGLELINE);
}

// Leaves the drawing to the parent through WM_DRAWITEM. Each repaint asks for the entire button,
// with the pressed, focused and disabled states as flags, so the parent needs no memory of the
// last look.
void drawOwnerDrawn(HWND hwnd, const Button::State& s, HDC dc, RECT client)
{
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = UINT(GetDlgCtrlID(hwnd));
    dis.itemAction = ODA_DRAWENTIRE;
    if (s.pushed)
        dis.itemState |= ODS_SELECTED;
    if (s.focused)
        dis.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd))
        dis.itemState |= ODS_DISABLED;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = client;
    SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void paint(HWND hwnd, const Button::State& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    DWORD type = typeOf(hwnd);
    bool pushLike = isPushType(type) || ((styleOf(hwnd) & BS_PUSHLIKE) && (isCheckType(type) || isRadioType(type)));
    if (type == BS_OWNERDRAW) {
        drawOwnerDrawn(hwnd, s, dc, client);
    } else if (type == BS_GROUPBOX) {
        drawGroupBox(hwnd, s, dc, client);
    } else if (pushLike) {
        // The brush is dropped, since the style draws the button face; the message still gives the
        // parent its chance to set up the DC.
        askParentForColours(hwnd, dc, WM_CTLCOLORBTN);
        drawWithStyle(hwnd, s, dc, QStyle::CE_PushButton, true);
    } else {
        // WM_ERASEBKGND paints nothing, so the background behind a check box or radio button has
        // to be filled here.
        if (HBRUSH brush = askParentForColours(hwnd, dc, WM_CTLCOLORSTATIC))
            FillRect(dc, &client, brush);
        drawWithStyle(hwnd, s, dc, isRadioType(type) ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, false);
    }
    EndPaint(hwnd, &ps);
}

void dumpButton(HWND hwnd, QJsonObject& out)
{
    out["checked"] = int(SendMessage(hwnd, BM_GETCHECK, 0, 0));
    out["pressed"] = (SendMessage(hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

}  // namespace

void Button::registerClass()
{
    // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK; without it BN_DOUBLECLICKED would
    // not occur.
    registerControlClass(className, &Button::procedure, CS_DBLCLKS | CS_PARENTDC, &dumpButton);
}

Button* Button::fromHandle(HWND hwnd)
{
    return attachedControl<Button>(hwnd, &Button::procedure);
}

Button::Button(HWND, const CREATESTRUCT&) : m(std::make_unique<State>()) {}

Button::~Button() = default;

LRESULT Button::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        attachControl<Button>(hwnd, &Button::procedure, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    Button* control = fromHandle(hwnd);
    // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY have no control behind them.
    if (!control)
        return DefWindowProc(hwnd, message, wParam, lParam);
    State* s = control->m.get();
    bool groupBox = typeOf(hwnd) == BS_GROUPBOX;
    switch (message) {
    case WM_NCDESTROY:
        // s points into control, so neither may be used after this call.
        detachControl(hwnd, &Button::procedure, control);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: paint(hwnd, *s); return 0;
    // Claims the background is erased, which avoids flicker; paint covers what it needs.
    case WM_ERASEBKGND: return 1;
    // Lets the mouse through to the controls a group box surrounds.
    case WM_NCHITTEST: return groupBox ? HTTRANSPARENT : DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE: return dialogCode(typeOf(hwnd));
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!groupBox)
            mouseDown(hwnd, *s, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        // The look follows the pointer while mouseDown stays set, so leaving and coming back
        // presses the button again.
        if (s->mouseDown && GetCapture() == hwnd)
            setPushed(hwnd, *s, insideClient(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP: mouseUp(hwnd, *s, lParam); return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window gaining the capture. Losing it to another window cancels the press
        // without a click.
        if (s->mouseDown && reinterpret_cast<HWND>(lParam) != hwnd) {
            s->mouseDown = false;
            setPushed(hwnd, *s, false);
        }
        return 0;
    case WM_KEYDOWN:
        // Key repeat sends more WM_KEYDOWN messages while space is held; spaceDown lets just the
        // first one start a press.
        if (wParam == VK_SPACE && !groupBox && !s->spaceDown) {
            s->spaceDown = true;
            setPushed(hwnd, *s, true);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYUP:
        if (wParam == VK_SPACE && s->spaceDown) {
            // Cleared before the click, whose handler may move the focus or destroy the window.
            s->spaceDown = false;
            setPushed(hwnd, *s, false);
            click(hwnd, *s);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    // The space bar was dealt with as key down and key up, so its character is swallowed.
    case WM_CHAR: return wParam == ' ' ? 0 : DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SETFOCUS: focusChanged(hwnd, *s, true); return 0;
    case WM_KILLFOCUS: focusChanged(hwnd, *s, false); return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_STYLECHANGED: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case BM_GETCHECK: return LRESULT(s->check);
    case BM_SETCHECK: return setCheck(hwnd, *s, wParam);
    case BM_GETSTATE:
        // The check value sits in the low two bits with the flags above it: checked, pushed and
        // focused give 1 + 4 + 8 = 13.
        return LRESULT(s->check) | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0);
    // Changes the look alone; no click follows and the parent hears nothing.
    case BM_SETSTATE: setPushed(hwnd, *s, wParam != 0); return 0;
    case BM_SETSTYLE: return setStyle(hwnd, wParam, lParam);
    // Clicks at once, without showing the button pressed; disabled buttons and group boxes ignore
    // it.
    case BM_CLICK:
        if (IsWindowEnabled(hwnd) && !groupBox)
            click(hwnd, *s);
        return 0;
    case BM_SETIMAGE: return setImage(hwnd, *s, wParam, reinterpret_cast<HANDLE>(lParam));
    case BM_GETIMAGE:
        return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(s->bitmap) : reinterpret_cast<LRESULT>(s->icon);
    case WM_GETACCESSIBLEINFO: describe(hwnd, *s, *reinterpret_cast<AccessibleInfo*>(lParam)); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace win
