/*
 * Runs a status bar: a row of panes, or one wide pane in simple mode, with an optional size grip.
 * The window procedure finds the object attached at WM_NCCREATE and turns each message into a
 * method call on it. Pane geometry is computed afresh by partRect from the client size and the
 * stored right edges, and painting, mouse hits, invalidation and SB_GETRECT all rely on it.
 * Notifications and owner-drawn panes call into the parent, which may destroy the bar meanwhile,
 * so code that goes on afterwards has to check first. Pane 0 must exist at all times, because it
 * doubles as the window's text.
 */
#include "controls/StatusBar.h"
#include "controls/ControlClass.h"

#include "controls/BarAlignment.h"
#include "controls/StatusBarState.h"
#include "win/Accessible.h"
#include "win/Win32.h"
#include "win/WinGdi.h"
#include "win/WindowDump.h"
#include "win/WindowHost.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstring>
#include <vector>

namespace win {
namespace {

constexpr int kMaxParts = 256;
// SB_GETBORDERS: no border at the sides, two pixels above and below the
// panes, two pixels between panes.
constexpr int kHorizontalBorder = 0;
constexpr int kVerticalBorder = 2;
constexpr int kPaneGap = 2;
constexpr int kPaneEdge = 1;          // the sunken or raised edge of a pane
constexpr int kTextMargin = 3;        // between a pane's edge and its text
constexpr int kIconSize = 16;

void dumpStatusBar(HWND hwnd, QJsonObject& out)
{
    if (StatusBar* bar = StatusBar::fromHandle(hwnd))
        bar->dump(out);
}

// SB_SETTEXT keeps tabs (they align the text) and shows every other
// control character as one space, so a newline never cuts the text.
std::string paneText(const char* text)
{
    std::string value = text;
    for (char& c : value)
        if (c > 0 && c < ' ' && c != '\t')
            c = ' ';
    return value;
}

// A pane's text split at its tabs: before the first tab left-aligned,
// after it centred, after a second tab right-aligned.
std::vector<std::string> tabParts(const std::string& text)
{
    std::vector<std::string> parts(1);
    for (char c : text) {
        // Once there are three parts, further tabs stay in the last one: "a\tb\tc\td" gives "a",
        // "b" and "c\td". The result has one to three parts, which paintPaneText relies on to
        // index its alignments.
        if (c == '\t' && parts.size() < 3)
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    return parts;
}

}  // namespace

// --- Class and lifetime ---

void StatusBar::registerClass()
{
    registerControlClass(STATUSCLASSNAME, &StatusBar::procedure, CS_DBLCLKS | CS_GLOBALCLASS, &dumpStatusBar, LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW_ID)));
}

StatusBar* StatusBar::fromHandle(HWND hwnd)
{
    return attachedControl<StatusBar>(hwnd, &StatusBar::procedure);
}

StatusBar::StatusBar(HWND hwnd, const CREATESTRUCT& cs) : m(std::make_unique<State>())
{
    m->hwnd = hwnd;
    // The creation text becomes pane 0's text. A resource id in place of a string is not a
    // readable pointer and is skipped.
    if (cs.lpszName && !IS_INTRESOURCE(cs.lpszName))
        m->panes[0].text = cs.lpszName;
}

StatusBar::~StatusBar() = default;

// Whether the window still maps to this object. Ask it after a call into the parent, which may
// have destroyed the window.
bool StatusBar::alive() const { return fromHandle(m->hwnd) == this; }

LRESULT StatusBar::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        attachControl<StatusBar>(hwnd, &StatusBar::procedure, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    StatusBar* bar = fromHandle(hwnd);
    // Messages that arrive before the object is attached or after it is detached get the default
    // handling.
    if (!bar)
        return DefWindowProc(hwnd, message, wParam, lParam);
    ControlCall<StatusBar> call(bar);
    // The SB_SETTEXT family packs the pane into the low byte and the SBT_* drawing type into the
    // next one. Messages that pass a plain index read wParam themselves.
    const int index = int(LOBYTE(LOWORD(wParam)));
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_CREATE:
        if (GetWindowLong(hwnd, GWL_STYLE) & SBT_TOOLTIPS)
            bar->createTooltip();
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_DESTROY:
        bar->destroyTooltip();
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NOTIFY: return bar->notify(*reinterpret_cast<NMHDR*>(lParam));
    case WM_NCDESTROY:
        // The object must not be used after this line; the default handling needs only the window
        // handle.
        detachControl(hwnd, &StatusBar::procedure, bar);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SIZE:
        bar->align();
        bar->syncTipTools();
        return 0;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(hwnd, &client);
        COLORREF color = bar->m->bkColor == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : bar->m->bkColor;
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        DeleteObject(brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        bar->paint(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NCHITTEST: return bar->hitTest(lParam);
    case WM_NCLBUTTONDOWN:
        // hitTest reports the grip as HTBOTTOMRIGHT, so a press on it arrives here. The default
        // handling would size the bar itself instead of the top-level window.
        if (LRESULT(wParam) == HTBOTTOMRIGHT) {
            bar->startGripSizing(lParam);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_LBUTTONUP: return bar->mouseNotify(NM_CLICK, point);
    case WM_LBUTTONDBLCLK: return bar->mouseNotify(NM_DBLCLK, point);
    case WM_RBUTTONDBLCLK: return bar->mouseNotify(NM_RDBLCLK, point);
    case WM_RBUTTONUP:
        // A nonzero answer means the parent dealt with the click. Otherwise the default handling
        // goes on to produce WM_CONTEXTMENU, but only if the parent has not destroyed the window
        // in the meantime.
        if (bar->mouseNotify(NM_RCLICK, point) != 0 || !IsWindow(hwnd))
            return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETACCESSIBLEINFO: bar->describe(*reinterpret_cast<AccessibleInfo*>(lParam)); return 0;
    case WM_SETFONT: bar->setFont(reinterpret_cast<HFONT>(wParam), BOOL(LOWORD(lParam))); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(bar->font());
    case WM_SETTEXT:
        // Sets pane 0 with the plain sunken type, even in simple mode, and WM_GETTEXT reads the
        // same pane back.
        bar->setText(0, 0, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETTEXT: {
        if (!lParam || wParam == 0)
            return 0;
        const std::string& text = bar->m->panes[0].text;
        // Keeps one byte for the terminator: "Ready" with a buffer of 4 copies "Rea" and returns
        // 3. The zero size refused above would make this subtraction wrap around.
        std::size_t n = std::min<std::size_t>(text.size(), std::size_t(wParam) - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH: return LRESULT(bar->m->panes[0].text.size());

    case SB_SETPARTS: return bar->setParts(int(wParam), reinterpret_cast<const int*>(lParam));
    case SB_GETPARTS: return bar->parts(int(wParam), reinterpret_cast<int*>(lParam));
    case SB_SETTEXT: return bar->setText(index, UINT(wParam & 0xFF00), lParam);
    case SB_GETTEXT: return bar->text(index, reinterpret_cast<LPSTR>(lParam));
    case SB_GETTEXTLENGTH: return bar->textLength(index);
    case SB_SIMPLE: bar->setSimple(wParam != 0); return 0;
    case SB_ISSIMPLE: return bar->isSimple();
    case SB_SETMINHEIGHT: bar->setMinHeight(int(wParam)); return 0;
    case SB_GETRECT: return lParam ? bar->getRect(int(wParam), *reinterpret_cast<RECT*>(lParam)) : FALSE;
    case SB_GETBORDERS:
        if (!lParam)
            return FALSE;
        bar->borders(reinterpret_cast<int*>(lParam));
        return TRUE;
    case SB_SETICON: return bar->setIcon(int(LONG_PTR(wParam)), reinterpret_cast<HICON>(lParam));
    case SB_GETICON: return reinterpret_cast<LRESULT>(bar->icon(int(LONG_PTR(wParam))));
    case SB_SETBKCOLOR: return LRESULT(bar->setBkColor(COLORREF(lParam)));
    case SB_SETTIPTEXT: bar->setTipText(int(wParam), reinterpret_cast<LPCSTR>(lParam)); return 0;
    case SB_GETTIPTEXT:
        // The low word of wParam is the pane and the high word the size of the buffer.
        bar->tipText(int(LOWORD(wParam)), reinterpret_cast<LPSTR>(lParam), int(HIWORD(wParam)));
        return 0;
    case SB_SETUNICODEFORMAT: return std::exchange(bar->m->unicode, BOOL(wParam != 0));
    case SB_GETUNICODEFORMAT: return bar->m->unicode;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// --- Panes ---

StatusBar::Pane* StatusBar::pane(int index)
{
    // The simple pane is kept apart from the vector, so its text survives changes of the parts and
    // of the mode. Any other index outside the vector gives null, which callers turn into a
    // failure result.
    if (index == int(SB_SIMPLEID))
        return &m->simplePane;
    return index >= 0 && index < paneCount() ? &m->panes[std::size_t(index)] : nullptr;
}

const StatusBar::Pane* StatusBar::pane(int index) const
{
    if (index == int(SB_SIMPLEID))
        return &m->simplePane;
    return index >= 0 && index < paneCount() ? &m->panes[std::size_t(index)] : nullptr;
}

int StatusBar::paneCount() const { return int(m->panes.size()); }

BOOL StatusBar::setParts(int count, const int* rightEdges)
{
    // Refusing a count below one keeps pane 0 in existence, which WM_GETTEXT and WM_GETTEXTLENGTH
    // read without a check.
    if (count <= 0 || count > kMaxParts || !rightEdges)
        return FALSE;
    // Panes that remain keep their text, type and icon, added ones start with the defaults, and
    // those past the new count are lost.
    m->panes.resize(std::size_t(count));
    for (int i = 0; i < count; ++i)
        m->panes[std::size_t(i)].right = rightEdges[i];
    InvalidateRect(m->hwnd, nullptr, TRUE);
    syncTipTools();
    return TRUE;
}

// Returns the full pane count whatever the size passed, so a caller can ask with a null array
// first. No more than size edges are written.
int StatusBar::parts(int size, int* rightEdges) const
{
    if (rightEdges)
        for (int i = 0; i < std::min(size, paneCount()); ++i)
            rightEdges[i] = m->panes[std::size_t(i)].right;
    return paneCount();
}

BOOL StatusBar::setText(int index, UINT type, LPARAM text)
{
    Pane* p = pane(index);
    if (!p)
        return FALSE;
    std::string value;
    LPARAM data = 0;
    // For an owner-drawn pane the value is the parent's own data, not a string: it is stored
    // untouched and the pane's text becomes empty.
    if (type & SBT_OWNERDRAW)
        data = text;
    else if (text)
        value = paneText(reinterpret_cast<const char*>(text));
    // Setting what is already there succeeds without a repaint or an accessibility event, so
    // frequent identical updates cause no flicker.
    if (p->type == type && p->text == value && p->data == data)
        return TRUE;
    p->type = type;
    p->text = std::move(value);
    p->data = data;
    invalidatePane(index);
    notifyAccessible(m->hwnd, AccessibleChange::Name, index == SB_SIMPLEID ? 0 : index);
    return TRUE;
}

LRESULT StatusBar::text(int index, LPSTR buffer) const
{
    const Pane* p = pane(index);
    if (!p)
        return 0;
    if (p->type & SBT_OWNERDRAW)
        return p->data;
    if (buffer) {
        std::memcpy(buffer, p->text.data(), p->text.size());
        buffer[p->text.size()] = '\0';
    }
    // The low word holds the length and the high word the type: "Ready" in an SBT_POPOUT pane
    // (0x0200) gives 0x02000005. An owner-drawn pane has returned its data above instead.
    return LRESULT(MAKELONG(WORD(p->text.size()), WORD(p->type)));
}

LRESULT StatusBar::textLength(int index) const
{
    const Pane* p = pane(index);
    if (!p)
        return 0;
    return LRESULT(MAKELONG(WORD(p->text.size()), WORD(p->type)));
}

void StatusBar::setSimple(bool simple)
{
    if (simple == m->simple)
        return;
    m->simple = simple;
    InvalidateRect(m->hwnd, nullptr, TRUE);
    syncTipTools();
    // The parent is told last, when the new mode is already in force, so it can query the bar from
    // its handler. Nothing of the object is used after the send.
    NMHDR nm{m->hwnd, UINT_PTR(GetDlgCtrlID(m->hwnd)), SBN_SIMPLEMODECHANGE};
    if (HWND parent = GetParent(m->hwnd))
        SendMessage(parent, WM_NOTIFY, WPARAM(nm.idFrom), reinterpret_cast<LPARAM>(&nm));
}

bool StatusBar::isSimple() const { return m->simple; }

// Only stores the value. The bar's height follows when align next runs, which WM_SIZE brings
// about.
void StatusBar::setMinHeight(int height) { m->minHeight = std::max(0, height); }

// SB_GETRECT: in simple mode every part is the one pane; otherwise only
// the parts that exist have a rectangle.
BOOL StatusBar::getRect(int part, RECT& rect) const
{
    if (m->simple)
        return partRect(int(SB_SIMPLEID), rect);
    return part >= 0 && part < paneCount() ? partRect(part, rect) : FALSE;
}

// Computes a pane's rectangle in client coordinates and returns FALSE for a pane that has none.
// Edges of 100, 200 and -1 in a client 300 wide without a grip give 0 to 100, 102 to 200 and 202
// to 300.
BOOL StatusBar::partRect(int index, RECT& rect) const
{
    RECT client;
    GetClientRect(m->hwnd, &client);
    // Where a pane with a negative right edge stops: at the client's edge, or in front of the grip
    // when one shows. Edges given as numbers are not limited by it.
    int end = client.right - (hasGrip() ? gripRect().right - gripRect().left : 0);
    int top = kVerticalBorder;
    int bottom = std::max<int>(top, client.bottom - kVerticalBorder);
    if (m->simple || index == int(SB_SIMPLEID)) {
        // In simple mode index 0 also stands for the simple pane, and the other panes have no
        // rectangle.
        if (index != int(SB_SIMPLEID) && index != 0)
            return FALSE;
        rect = RECT{kHorizontalBorder, top, std::max(kHorizontalBorder, end), bottom};
        return TRUE;
    }
    if (index < 0 || index >= paneCount())
        return FALSE;
    int left = kHorizontalBorder;
    int right = left;
    // Each left edge depends on the right edge before it, so the panes are walked from the first
    // one.
    for (int i = 0; i <= index; ++i) {
        if (i > 0)
            left = right + kPaneGap;
        int edge = m->panes[std::size_t(i)].right;
        // An edge left of the pane's start gives an empty pane, not an inverted one: after a pane
        // ending at 100, an edge of 50 yields 102 to 102.
        right = std::max(left, edge < 0 ? end : edge);
    }
    rect = RECT{left, top, right, bottom};
    return TRUE;
}

void StatusBar::borders(int* out) const
{
    out[0] = kHorizontalBorder;
    out[1] = kVerticalBorder;
    out[2] = kPaneGap;
}

BOOL StatusBar::setIcon(int index, HICON icon)
{
    // SB_SETICON names the simple pane with -1, where the text messages use SB_SIMPLEID.
    Pane* p = pane(index == -1 ? int(SB_SIMPLEID) : index);
    if (!p)
        return FALSE;
    p->icon = icon;
    invalidatePane(index);
    return TRUE;
}

HICON StatusBar::icon(int index) const
{
    const Pane* p = pane(index == -1 ? int(SB_SIMPLEID) : index);
    return p ? p->icon : nullptr;
}

COLORREF StatusBar::setBkColor(COLORREF color)
{
    COLORREF previous = std::exchange(m->bkColor, color);
    InvalidateRect(m->hwnd, nullptr, TRUE);
    return previous;
}

void StatusBar::setFont(HFONT font, BOOL redraw)
{
    m->font = font;
    if (redraw)
        InvalidateRect(m->hwnd, nullptr, TRUE);
}

HFONT StatusBar::font() const
{
    return m->font ? m->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Does nothing for a pane without a rectangle, so changing pane 1 in simple mode waits for the
// switch back, which repaints the whole bar.
void StatusBar::invalidatePane(int index)
{
    RECT r{};
    if (partRect(index, r))
        InvalidateRect(m->hwnd, &r, TRUE);
}

// --- Size and place ---

int StatusBar::idealHeight() const
{
    HDC dc = GetDC(m->hwnd);
    HGDIOBJ old = m->font ? SelectObject(dc, m->font) : nullptr;
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(m->hwnd, dc);
    // The text needs its height plus 2 pixels, unless the set minimum is larger; pane edges and
    // borders come on top. A font 16 high gives 18 + 2 + 4 = 24.
    int drawing = std::max<int>(m->minHeight, tm.tmHeight + 2);
    return drawing + 2 * kPaneEdge + 2 * kVerticalBorder;
}

void StatusBar::align()
{
    // Runs at each WM_SIZE and measures the font again, so a new font or minimum height takes
    // effect here.
    alignBar(m->hwnd, DWORD(GetWindowLong(m->hwnd, GWL_STYLE)), idealHeight(), true, m->aligning);
}

// --- Size grip and mouse ---

// The grip shows for a bar that asks for one inside a top-level window the
// user can size and that is not maximized.
bool StatusBar::hasGrip() const
{
    if (!(GetWindowLong(m->hwnd, GWL_STYLE) & SBARS_SIZEGRIP))
        return false;
    HWND root = GetAncestor(m->hwnd, GA_ROOT);
    return root && (GetWindowLong(root, GWL_STYLE) & WS_THICKFRAME) && !IsZoomed(root);
}

RECT StatusBar::gripRect() const
{
    RECT client;
    GetClientRect(m->hwnd, &client);
    int size = std::max(8, GetSystemMetrics(SM_CXVSCROLL));
    // The grip is as wide as a vertical scroll bar, at least 8 pixels, and covers the bar's full
    // height. With 17 pixels in a client 300 wide it spans 283 to 300; in a narrower client its
    // left edge stops at 0.
    return RECT{std::max<LONG>(0, client.right - size), 0, client.right, client.bottom};
}

int StatusBar::paneAt(POINT point) const
{
    if (m->simple)
        return int(SB_SIMPLEID);
    for (int i = 0; i < paneCount(); ++i) {
        RECT r{};
        // Only x counts, so the borders above and below belong to the pane. A point in the gap
        // between two panes, or past the last one, gives -1.
        if (partRect(i, r) && point.x >= r.left && point.x < r.right)
            return i;
    }
    return -1;
}

LRESULT StatusBar::hitTest(LPARAM lParam)
{
    if (hasGrip()) {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // WM_NCHITTEST carries screen coordinates, while the grip is in client coordinates.
        ScreenToClient(m->hwnd, &p);
        RECT grip = gripRect();
        if (PtInRect(&grip, p))
            return HTBOTTOMRIGHT;
    }
    return DefWindowProc(m->hwnd, WM_NCHITTEST, 0, lParam);
}

// Dragging the grip sizes the top-level window from its bottom-right corner.
void StatusBar::startGripSizing(LPARAM lParam)
{
    if (HWND root = GetAncestor(m->hwnd, GA_ROOT))
        SendMessage(root, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, lParam);
}

LRESULT StatusBar::mouseNotify(UINT code, POINT point)
{
    NMMOUSE nm{};
    nm.hdr.hwndFrom = m->hwnd;
    nm.hdr.idFrom = UINT_PTR(GetDlgCtrlID(m->hwnd));
    nm.hdr.code = code;
    // A click outside the panes passes -1, widened through LONG_PTR so that all bits are set; a
    // click in simple mode passes SB_SIMPLEID.
    nm.dwItemSpec = DWORD_PTR(LONG_PTR(paneAt(point)));
    nm.pt = point;
    HWND parent = GetParent(m->hwnd);
    if (!parent)
        return 0;
    return SendMessage(parent, WM_NOTIFY, WPARAM(nm.hdr.idFrom), reinterpret_cast<LPARAM>(&nm));
}

// --- Painting ---

void StatusBar::paint(HDC dc)
{
    HGDIOBJ oldFont = m->font ? SelectObject(dc, m->font) : nullptr;
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    if (m->simple) {
        RECT r{};
        partRect(int(SB_SIMPLEID), r);
        // False means the bar was destroyed while its parent drew. Members may no longer be read,
        // so the method leaves at once.
        if (!paintPane(dc, int(SB_SIMPLEID), m->simplePane, r))
            return;
    } else {
        // An owner-draw parent may change the parts while this loop runs; reading the count at
        // each turn keeps the index in range.
        for (int i = 0; i < paneCount(); ++i) {
            RECT r{};
            if (partRect(i, r) && r.right > r.left && !paintPane(dc, i, m->panes[std::size_t(i)], r))
                return;
        }
    }
    if (hasGrip())
        paintGrip(dc);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    if (oldFont)
        SelectObject(dc, oldFont);
}

// Draws the edge, then the content, and returns false when the bar did not survive the parent's
// drawing. The pane reference points into the bar's state, so it must not be used after
// WM_DRAWITEM is sent.
bool StatusBar::paintPane(HDC dc, int index, const Pane& pane, RECT rect)
{
    if (!(pane.type & SBT_NOBORDERS))
        DrawEdge(dc, &rect, (pane.type & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    // The parent of an owner-drawn pane gets the area within the edge, without the margins that
    // text would have.
    RECT inside = rect;
    InflateRect(&inside, -kPaneEdge, -kPaneEdge);
    if (pane.type & SBT_OWNERDRAW) {
        DRAWITEMSTRUCT dis{};
        dis.CtlID = UINT(GetDlgCtrlID(m->hwnd));
        dis.itemID = UINT(index);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hwndItem = m->hwnd;
        dis.hDC = dc;
        dis.rcItem = inside;
        dis.itemData = ULONG_PTR(pane.data);
        if (HWND parent = GetParent(m->hwnd))
            SendMessage(parent, WM_DRAWITEM, WPARAM(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
        return alive();
    }
    if (pane.icon) {
        int y = (inside.top + inside.bottom - kIconSize) / 2;
        DrawIconEx(dc, inside.left + kTextMargin, y, pane.icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
    }
    // Starts again from the whole rectangle because textArea takes off the edge itself.
    inside = textArea(pane, rect);
    if (pane.type & SBT_NOTABPARSING) {
        DrawText(dc, pane.text.c_str(), -1, &inside, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        return true;
    }
    paintPaneText(dc, pane.text, inside);
    return true;
}

// Where a pane's text goes: inside its edge, past its icon, with margins.
RECT StatusBar::textArea(const Pane& pane, RECT rect) const
{
    InflateRect(&rect, -kPaneEdge, -kPaneEdge);
    // An icon shifts the text by its width and one more margin. A pane from 0 to 100 has text from
    // 4 to 96, or from 23 to 96 with an icon.
    rect.left += kTextMargin + (pane.icon ? kIconSize + kTextMargin : 0);
    rect.right -= kTextMargin;
    return rect;
}

bool StatusBar::textIsCut(int index) const
{
    const Pane* p = pane(index);
    RECT r{};
    if (!p || !partRect(index, r))
        return false;
    r = textArea(*p, r);
    std::string shown = p->text;
    // Tabs only select the alignment and take no room of their own, so the parts are measured
    // joined together.
    shown.erase(std::remove(shown.begin(), shown.end(), '\t'), shown.end());
    HDC dc = GetDC(m->hwnd);
    HGDIOBJ old = SelectObject(dc, font());
    SIZE extent{};
    GetTextExtentPoint32(dc, shown.c_str(), int(shown.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(m->hwnd, dc);
    return extent.cx > r.right - r.left;
}

void StatusBar::paintPaneText(HDC dc, const std::string& text, RECT rect)
{
    static constexpr UINT kAlign[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    std::vector<std::string> parts = tabParts(text);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].empty())
            continue;
        // The parts share one rectangle, so the centred part is centred in the whole text area and
        // long parts can overlap. Only the left part is shortened with an ellipsis, and an
        // ampersand is shown as it is.
        UINT format = kAlign[i] | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (i == 0 ? DT_END_ELLIPSIS : 0);
        DrawText(dc, parts[i].c_str(), -1, &rect, format);
    }
}

// Three diagonal ridges in the bottom-right corner.
void StatusBar::paintGrip(HDC dc)
{
    RECT grip = gripRect();
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    HGDIOBJ old = SelectObject(dc, dark);
    int right = grip.right - 1;
    int bottom = grip.bottom - 1;
    // Ridges start 3, 7 and 11 pixels from the corner, as far as the grip's width allows. Each is
    // two dark lines and a light one, and the fourth pixel of the step stays background.
    for (int offset = 3; offset < 12 && offset < grip.right - grip.left; offset += 4) {
        SelectObject(dc, dark);
        for (int k = 0; k < 2; ++k) {
            MoveToEx(dc, right - offset - k, bottom, nullptr);
            // LineTo leaves out its end point, so aiming one pixel past the right edge makes the
            // line reach it.
            LineTo(dc, right + 1, bottom - offset - k - 1);
        }
        SelectObject(dc, light);
        MoveToEx(dc, right - offset - 2, bottom, nullptr);
        LineTo(dc, right + 1, bottom - offset - 3);
    }
    // The original pen goes back first, because a pen must not be deleted while it is selected
    // into a DC.
    SelectObject(dc, old);
    DeleteObject(light);
    DeleteObject(dark);
}

// --- Dump ---

// Keys: "simple"; "panes", each with "text", "right" (the right edge as
// set, -1 reaching the end) and "type" (SBT_* bits); "simpleText".
void StatusBar::dump(QJsonObject& out) const
{
    out["simple"] = m->simple;
    QJsonArray panes;
    // The panes are listed in simple mode too, when they are not on screen; "simple" tells which
    // set is showing.
    for (const Pane& p : m->panes) {
        QJsonObject entry;
        entry["text"] = QString::fromUtf8(p.text.c_str());
        entry["right"] = p.right;
        entry["type"] = int(p.type);
        panes.append(entry);
    }
    out["panes"] = panes;
    out["simpleText"] = QString::fromUtf8(m->simplePane.text.c_str());
}

}  // namespace win
