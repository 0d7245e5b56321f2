/*
 * Draws labels, pictures, rectangles, etched lines and owner-drawn statics, and answers the
 * messages that change them. The window style selects the kind of static and is read anew wherever
 * it matters, while State holds the font and picture handles. A picture arrives from the template
 * at WM_CREATE or later by message; both ways go through setImage, which swaps the handle, fits
 * the window and asks for a repaint. At WM_PAINT, text and pictures are drawn over a background in
 * the parent's colours; the other kinds skip that request.
 */
#include "controls/Static.h"
#include "controls/ControlClass.h"

#include "win/Accessible.h"
#include "win/Win32.h"
#include "win/WinGdi.h"
#include "win/Icon.h"

#include <QSize>

#include <string>

namespace win {

// The control's state, one per window.
struct Static::State {
    HFONT font = nullptr;      // WM_SETFONT; null draws with the desktop font
    HBITMAP bitmap = nullptr;  // SS_BITMAP picture
    HICON icon = nullptr;      // SS_ICON picture
    bool ownsBitmap = false;   // loaded by the control from its template; deleted with it
};

namespace {


// Nothing caches the style, so a change made with SetWindowLongPtr shows at the next paint, which
// WM_STYLECHANGED requests.
DWORD styleOf(HWND hwnd) { return DWORD(GetWindowLongPtr(hwnd, GWL_STYLE)); }
DWORD typeOf(HWND hwnd) { return styleOf(hwnd) & SS_TYPEMASK; }

// Sends WM_COMMAND synchronously: the parent's handler runs before this returns and may change or
// destroy the control, so callers should not use State afterwards.
void notifyParent(HWND hwnd, UINT code)
{
    if (styleOf(hwnd) & SS_NOTIFY)
        SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(hwnd)), WORD(code)),
                    reinterpret_cast<LPARAM>(hwnd));
}

// Texts are static text named by their text (the mnemonic taken out unless
// SS_NOPREFIX), pictures graphics, etched lines separators, and the
// rectangles and frames unnamed graphics.
void describe(HWND hwnd, AccessibleInfo& info)
{
    DWORD style = styleOf(hwnd);
    switch (style & SS_TYPEMASK) {
    case SS_ICON:
    case SS_BITMAP:
    case SS_ENHMETAFILE:
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
    case SS_ETCHEDFRAME:
        info.self.role = AccessibleRole::Graphic;
        info.self.name.clear();
        return;
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT:
        info.self.role = AccessibleRole::Separator;
        info.self.name.clear();
        return;
    default:
        info.self.role = AccessibleRole::StaticText;
        // The name already in info is the raw text. It is passed as a temporary copy because the
        // call sets the name on the same object.
        if (!(style & SS_NOPREFIX))
            setNameFromMnemonicText(info.self, std::string(info.self.name));
        return;
    }
}

// The size of the picture that matches the static's type, or 0 x 0 when there is none. A bitmap
// held by an SS_ICON static therefore counts as no picture, and callers take a zero width to mean
// there is nothing to fit or draw.
SIZE imageSize(const Static::State& s, DWORD type)
{
    if (type == SS_BITMAP && s.bitmap) {
        BITMAP bm{};
        GetObject(s.bitmap, sizeof bm, &bm);
        return SIZE{bm.bmWidth, bm.bmHeight};
    }
    if (type == SS_ICON && s.icon) {
        QSize size = iconSize(s.icon);
        return SIZE{size.width(), size.height()};
    }
    return SIZE{0, 0};
}

// A picture static takes the size of its picture, borders included,
// unless it centres the picture in a rectangle of its own.
void fitToImage(HWND hwnd, const Static::State& s)
{
    DWORD style = styleOf(hwnd);
    if (style & (SS_CENTERIMAGE | SS_REALSIZECONTROL))
        return;
    SIZE size = imageSize(s, style & SS_TYPEMASK);
    if (size.cx <= 0 || size.cy <= 0)
        return;
    // The picture is the client area, and the frame is added around it. With WS_BORDER, a 32 x 32
    // icon gives a rectangle from -1 to 33 and so a 34 x 34 window; the left edge can be negative,
    // hence the subtraction.
    RECT r{0, 0, size.cx, size.cy};
    AdjustWindowRectEx(&r, style, FALSE, DWORD(GetWindowLongPtr(hwnd, GWL_EXSTYLE)));
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Swaps the picture and returns the previous handle, or null for an image type it does not handle.
// A null image clears the picture and leaves the window's size alone, since fitToImage ignores an
// empty size.
LRESULT setImage(HWND hwnd, Static::State& s, UINT type, HANDLE image)
{
    HANDLE old = nullptr;
    if (type == IMAGE_BITMAP) {
        old = s.bitmap;
        // A bitmap the control loaded itself is deleted here, and null is returned in its place so
        // that the caller never receives a dead handle. Setting the same handle again must not
        // delete it, because it stays in use.
        if (s.ownsBitmap && s.bitmap && s.bitmap != image) {
            DeleteObject(s.bitmap);
            old = nullptr;
        }
        s.bitmap = static_cast<HBITMAP>(image);
        s.ownsBitmap = false;
    } else if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
        old = s.icon;
        s.icon = static_cast<HICON>(image);
    } else {
        return 0;
    }
    fitToImage(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(old);
}

// The template names the picture of SS_BITMAP and SS_ICON statics by
// resource id (or name) in place of a text.
void loadTemplateImage(HWND hwnd, Static::State& s, const CREATESTRUCT& cs)
{
    DWORD type = DWORD(cs.style) & SS_TYPEMASK;
    LPCSTR name = cs.lpszName;
    // The IS_INTRESOURCE test must come before *name: a resource id is a small integer in pointer
    // form, and reading through it would fault.
    if ((type != SS_BITMAP && type != SS_ICON) || !name || (!IS_INTRESOURCE(name) && !*name))
        return;
    if (type == SS_BITMAP) {
        if (HBITMAP bitmap = LoadBitmap(cs.hInstance, name)) {
            setImage(hwnd, s, IMAGE_BITMAP, bitmap);
            // Must follow setImage, which clears the flag because bitmaps set by message belong to
            // the sender. Icons need no such flag, as LoadIcon hands out shared ones.
            s.ownsBitmap = true;
        }
    } else if (HICON icon = LoadIcon(cs.hInstance, name)) {
        setImage(hwnd, s, IMAGE_ICON, icon);
    }
}

std::string windowText(HWND hwnd)
{
    // One byte more than the length leaves room for the terminator; the second resize drops it
    // again. "Name" gets 5 bytes and ends up with 4.
    std::string text(std::size_t(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(std::size_t(GetWindowText(hwnd, text.data(), int(text.size()))));
    return text;
}

// The parent's colours: it sets the DC's text and background colours and
// answers the brush the background is filled with.
HBRUSH askParentForColours(HWND hwnd, HDC dc)
{
    // Without a parent to ask, the button face colour fills the background and the DC keeps its
    // own text colour.
    HWND parent = GetParent(hwnd);
    if (!parent)
        return GetSysColorBrush(COLOR_BTNFACE);
    return reinterpret_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                reinterpret_cast<LPARAM>(hwnd)));
}

void drawText(HWND hwnd, const Static::State& s, HDC dc, RECT client)
{
    if (s.font)
        SelectObject(dc, s.font);
    SetBkMode(dc, TRANSPARENT);
    // Runs after the parent has set the DC's colours, so a disabled static turns grey whatever
    // text colour the parent chose.
    if (!IsWindowEnabled(hwnd))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    std::string text = windowText(hwnd);
    DrawText(dc, text.c_str(), int(text.size()), &client, Static::textFormat(styleOf(hwnd)));
}

void drawImage(HWND hwnd, const Static::State& s, HDC dc, RECT client)
{
    DWORD style = styleOf(hwnd);
    SIZE size = imageSize(s, style & SS_TYPEMASK);
    if (size.cx <= 0)
        return;
    int x = 0, y = 0;
    // A 32 x 32 picture in a 100 x 60 client goes to (34, 14). If the picture is larger than the
    // client, the offsets turn negative and it is cropped about evenly on both sides.
    if (style & SS_CENTERIMAGE) {
        x = (client.right - size.cx) / 2;
        y = (client.bottom - size.cy) / 2;
    }
    if ((style & SS_TYPEMASK) == SS_ICON) {
        DrawIconEx(dc, x, y, s.icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
        return;
    }
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, s.bitmap);
    BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory DC before the DC is deleted, so that it can be selected
    // again at the next paint.
    SelectObject(memory, old);
    DeleteDC(memory);
}

void drawRectangle(HDC dc, RECT client, DWORD type)
{
    int colour = COLOR_WINDOWFRAME;
    if (type == SS_GRAYRECT || type == SS_GRAYFRAME)
        colour = COLOR_3DSHADOW;
    else if (type == SS_WHITERECT || type == SS_WHITEFRAME)
        colour = COLOR_3DHILIGHT;
    if (type == SS_BLACKRECT || type == SS_GRAYRECT || type == SS_WHITERECT)
        FillRect(dc, &client, GetSysColorBrush(colour));
    else
        FrameRect(dc, &client, GetSysColorBrush(colour));
}

void drawOwnerDrawn(HWND hwnd, HDC dc, RECT client)
{
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_STATIC;
    dis.CtlID = UINT(GetDlgCtrlID(hwnd));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = client;
    // The structure lives on this stack frame, so the message has to be sent, not posted.
    SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void paint(HWND hwnd, const Static::State& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    DWORD type = typeOf(hwnd);
    switch (type) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: drawRectangle(dc, client, type); break;
    case SS_ETCHEDHORZ: DrawEdge(dc, &client, EDGE_ETCHED, BF_TOP); break;
    case SS_ETCHEDVERT: DrawEdge(dc, &client, EDGE_ETCHED, BF_LEFT); break;
    case SS_ETCHEDFRAME: DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT); break;
    case SS_OWNERDRAW: drawOwnerDrawn(hwnd, dc, client); break;
    default: {
        // WM_ERASEBKGND paints nothing, so the background is filled here. The request comes before
        // the drawing because the parent also sets the text colour on this DC; a null answer skips
        // the fill.
        HBRUSH brush = askParentForColours(hwnd, dc);
        if (brush)
            FillRect(dc, &client, brush);
        if (type == SS_BITMAP || type == SS_ICON)
            drawImage(hwnd, s, dc, client);
        else
            drawText(hwnd, s, dc, client);
        break;
    }
    }
    EndPaint(hwnd, &ps);
}

}  // namespace

UINT Static::textFormat(DWORD style)
{
    UINT format = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE: format |= DT_SINGLELINE; break;
    case SS_LEFTNOWORDWRAP: break;
    default: format |= DT_WORDBREAK; break;
    }
    // DrawText centres vertically only on a single line, so word breaking is removed. SS_LEFT with
    // SS_CENTERIMAGE ends as DT_EXPANDTABS, DT_SINGLELINE and DT_VCENTER.
    if (style & SS_CENTERIMAGE)
        format = (format & ~UINT(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    if (style & SS_ENDELLIPSIS)
        format |= DT_END_ELLIPSIS | DT_SINGLELINE;
    return format;
}

void Static::registerClass()
{
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and STN_DBLCLK would never be
    // sent.
    registerControlClass(className, &Static::procedure, CS_DBLCLKS | CS_PARENTDC, nullptr);
}

Static* Static::fromHandle(HWND hwnd)
{
    return attachedControl<Static>(hwnd, &Static::procedure);
}

Static::Static(HWND, const CREATESTRUCT&) : m(std::make_unique<State>()) {}

// Defined here because unique_ptr needs the complete State to destroy it, and the header only
// declares that type.
Static::~Static() = default;

LRESULT Static::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        attachControl<Static>(hwnd, &Static::procedure, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    Static* control = fromHandle(hwnd);
    if (!control)
        return DefWindowProc(hwnd, message, wParam, lParam);
    State* s = control->m.get();
    switch (message) {
    case WM_CREATE: loadTemplateImage(hwnd, *s, *reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
    case WM_NCDESTROY:
        // The bitmap is released before the control is detached, while s is still valid.
        if (s->ownsBitmap && s->bitmap)
            DeleteObject(s->bitmap);
        detachControl(hwnd, &Static::procedure, control);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: paint(hwnd, *s); return 0;
    // Claims the erase without drawing, which avoids a flash of background before paint.
    case WM_ERASEBKGND: return 1;
    case WM_NCHITTEST:
        return (styleOf(hwnd) & SS_NOTIFY) ? DefWindowProc(hwnd, message, wParam, lParam) : HTTRANSPARENT;
    case WM_LBUTTONDOWN: notifyParent(hwnd, STN_CLICKED); return 0;
    case WM_LBUTTONDBLCLK: notifyParent(hwnd, STN_DBLCLK); return 0;
    case WM_ENABLE:
        // The parent may destroy the window in this call; the line after it uses only the handle,
        // not s.
        notifyParent(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_GETDLGCODE: return DLGC_STATIC;
    case STM_SETIMAGE: return setImage(hwnd, *s, UINT(wParam), reinterpret_cast<HANDLE>(lParam));
    case STM_GETIMAGE:
        return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(s->bitmap)
                                      : reinterpret_cast<LRESULT>(s->icon);
    case STM_SETICON: return setImage(hwnd, *s, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam));
    case STM_GETICON: return reinterpret_cast<LRESULT>(s->icon);
    case WM_STYLECHANGED: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_GETACCESSIBLEINFO: describe(hwnd, *reinterpret_cast<AccessibleInfo*>(lParam)); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace win
