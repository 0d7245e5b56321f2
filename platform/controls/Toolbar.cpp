// The toolbar's window class and procedure, its buttons and their states,
// its links (tooltips, notify window, font) and the dump.
#include "controls/Toolbar.h"
#include "controls/ControlClass.h"

#include "controls/ToolbarState.h"
#include "win/Accessible.h"
#include "win/Win32.h"
#include "win/WinGdi.h"
#include "win/WindowDump.h"
#include "win/WindowHost.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstring>

namespace win {
namespace {

// Receives the messages of a toolbar window, keeps the ordered list of buttons behind them and
// reports that list as JSON. The procedure looks up the Toolbar object attached to the window,
// unpacks wParam and lParam and calls one typed member per message. Members reach a button by
// command id or by position, change it in the shared state m, then call relayout() when geometry
// may have changed or invalidate the one button when it has not. Hot, pressed and dropped buttons
// are remembered as positions in the list, so code that reorders or removes buttons has to correct
// them. Calls that can run the owner's code are followed by an alive() test, because the window
// may be gone when they return.
constexpr INT_PTR kLargestStringIndex = 0xFFFF;  // a larger iString is a pointer to the text

// The dump callback handed to registerControlClass; a window with no toolbar attached adds nothing
// to the JSON.
void dumpToolbar(HWND hwnd, QJsonObject& out)
{
    if (Toolbar* toolbar = Toolbar::fromHandle(hwnd))
        toolbar->dump(out);
}

bool isSeparator(BYTE style) { return (style & BTNS_SEP) != 0; }

// TB_GETBUTTONINFO and TB_SETBUTTONINFO take only a structure of their size.
bool validButtonInfo(LPARAM lParam)
{
    // The null test comes first, so cbSize is read only from a real pointer. A refused structure
    // makes TB_GETBUTTONINFO answer -1 and TB_SETBUTTONINFO answer FALSE.
    return lParam && reinterpret_cast<const TBBUTTONINFO*>(lParam)->cbSize == sizeof(TBBUTTONINFO);
}

// The cast to SHORT keeps the sign: a low word of 0xFFFE comes out as -2, not 65534.
LONG loWordSigned(LPARAM value) { return SHORT(LOWORD(DWORD_PTR(value))); }
LONG hiWordSigned(LPARAM value) { return SHORT(HIWORD(DWORD_PTR(value))); }

}  // namespace

// --- Class and lifetime ---

void Toolbar::registerClass()
{
    registerControlClass(TOOLBARCLASSNAME, &Toolbar::procedure, CS_GLOBALCLASS, &dumpToolbar, LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW_ID)));
}

Toolbar* Toolbar::fromHandle(HWND hwnd)
{
    return attachedControl<Toolbar>(hwnd, &Toolbar::procedure);
}

Toolbar::Toolbar(HWND hwnd, const CREATESTRUCT& cs) : m(std::make_unique<State>())
{
    m->hwnd = hwnd;
    m->style = DWORD(cs.style);
    m->notifyWindow = cs.hwndParent;
    // The callback captures the window handle rather than this, and sends a message instead of
    // calling a member. The procedure then looks the toolbar up afresh, so a callback that
    // outlives the object has no dangling pointer to follow.
    m->leaveWatcher = std::make_unique<LeaveWatcher>(hwnd, [hwnd] { SendMessage(hwnd, WM_MOUSELEAVE, 0, 0); });
}

Toolbar::~Toolbar()
{
    // Of the image lists, bitmapImages is the one destroyed here; lists that came in through
    // TB_SETIMAGELIST and its hot and disabled forms are not destroyed by this destructor.
    if (m->bitmapImages)
        ImageList_Destroy(m->bitmapImages);
}

// True while the window still has this very object attached. Call it after anything that may run
// outside code, and touch no further state when it is false. It reads m itself, so the object must
// still exist, which the ControlCall in procedure() is there to ensure.
bool Toolbar::alive() const { return fromHandle(m->hwnd) == this; }

// --- The class procedure ---

LRESULT Toolbar::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The object is attached at WM_NCCREATE, the earliest message that carries the creation data;
    // messages arriving before it take the default path below.
    if (message == WM_NCCREATE) {
        // A toolbar that names neither CCS_TOP nor CCS_NOMOVEY gets CCS_TOP.
        const DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
        // CCS_BOTTOM is made of these same two bits, so a toolbar asking for the bottom edge
        // passes this test unchanged too.
        if (!(style & (CCS_TOP | CCS_NOMOVEY)))
            SetWindowLong(hwnd, GWL_STYLE, LONG(style | CCS_TOP));
        Toolbar* toolbar = attachControl<Toolbar>(hwnd, &Toolbar::procedure, lParam);
        // The constructor took its style from the creation data, which does not have the CCS_TOP
        // added above, so the cached style is read again from the window.
        toolbar->m->style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    Toolbar* tb = fromHandle(hwnd);
    if (!tb)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // Held until the procedure returns: a handler may destroy the window, and the cases below
    // still use tb afterwards, if only to ask alive().
    ControlCall<Toolbar> call(tb);
    // The parameters are decoded once in each shape the messages need, whatever the message is. A
    // case must use only the shape its message defines, and rect has to be tested for null before
    // it is written through.
    const int id = int(LONG_PTR(wParam));
    const int index = id;
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    auto* rect = reinterpret_cast<RECT*>(lParam);
    switch (message) {
    case WM_CREATE:
        if (tb->m->style & TBSTYLE_TOOLTIPS)
            tb->createTooltip();
        tb->relayout();
        return 0;
    case WM_DESTROY:
        // A tooltip given through TB_SETTOOLTIPS belongs to its giver and is left alone. The
        // IsWindow test covers a tooltip that was already destroyed by someone else. The handle is
        // cleared in both cases, so nothing later in the teardown talks to it.
        if (tb->m->ownsTooltip && IsWindow(tb->m->tooltip))
            DestroyWindow(tb->m->tooltip);
        tb->m->tooltip = nullptr;
        return 0;
    case WM_NCDESTROY:
        // Detaching ends the link between window and object, so what follows uses the plain
        // parameters and no longer tb.
        detachControl(hwnd, &Toolbar::procedure, tb);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCCALCSIZE: return tb->calcNonClient(*reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
    case WM_NCPAINT:
        // The default frame painting goes first; the divider lies in the non-client area and would
        // otherwise be painted over.
        DefWindowProc(hwnd, message, wParam, lParam);
        tb->paintDivider();
        return 0;
    case WM_ERASEBKGND:
        // A transparent toolbar leaves the pixels behind it as they are. Both paths return 1,
        // telling the system that erasing is dealt with, so that BeginPaint does not ask for it
        // again.
        if (!(tb->m->style & TBSTYLE_TRANSPARENT)) {
            RECT client;
            GetClientRect(hwnd, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        }
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        tb->paint(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SIZE:
        tb->relayout();
        tb->autoSize();
        return 0;
    case WM_SETFONT: tb->setFont(reinterpret_cast<HFONT>(wParam), BOOL(LOWORD(lParam))); return 1;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(tb->font());
    case WM_STYLECHANGED:
        // WM_STYLECHANGED also arrives for extended window styles, with GWL_EXSTYLE in wParam;
        // those must not overwrite the cached m->style.
        if (int(LONG_PTR(wParam)) == GWL_STYLE && lParam)
            tb->styleChanged(*reinterpret_cast<const STYLESTRUCT*>(lParam));
        return 0;
    case WM_GETACCESSIBLEINFO: tb->describe(*reinterpret_cast<AccessibleInfo*>(lParam)); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS: tb->keyboardFocus(true, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_KILLFOCUS: tb->keyboardFocus(false, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_KEYDOWN: return tb->keyDown(wParam);
    case WM_NOTIFY:
        // Notifications from the toolbar's current tooltip are passed on; those of other children
        // end here with 0.
        if (lParam && reinterpret_cast<NMHDR*>(lParam)->hwndFrom == tb->m->tooltip)
            return tb->forwardTooltipNotify(*reinterpret_cast<NMHDR*>(lParam));
        return 0;
    case WM_MOUSEMOVE:
        // The tooltip sees the mouse message before the toolbar acts on it. Relaying can make the
        // tooltip send notifications that reach the owner's code, hence the alive() test before
        // the toolbar's own handling. The other mouse cases follow the same order.
        tb->relayToTooltip(message, wParam, lParam);
        return tb->alive() ? tb->mouseMove(point, wParam) : 0;
    case WM_LBUTTONDOWN:
        tb->relayToTooltip(message, wParam, lParam);
        return tb->alive() ? tb->leftButtonDown(point) : 0;
    case WM_LBUTTONUP:
        tb->relayToTooltip(message, wParam, lParam);
        return tb->alive() ? tb->leftButtonUp(point) : 0;
    case WM_RBUTTONDOWN:
        tb->relayToTooltip(message, wParam, lParam);
        return 0;
    case WM_RBUTTONUP:
        tb->relayToTooltip(message, wParam, lParam);
        return tb->alive() ? tb->rightButtonUp(point, wParam, lParam) : 0;
    case WM_MOUSELEAVE:
        tb->relayToTooltip(message, wParam, lParam);
        return tb->alive() ? tb->mouseLeave() : 0;
    case WM_CAPTURECHANGED:
        // When the capture passes to this same window nothing was lost, so a press in progress
        // goes on.
        if (reinterpret_cast<HWND>(lParam) != hwnd)
            tb->captureLost();
        return 0;

    case TB_BUTTONSTRUCTSIZE: tb->setButtonStructSize(UINT(wParam)); return 0;
    case TB_ADDBUTTONS: return tb->addButtons(int(wParam), reinterpret_cast<const void*>(lParam));
    case TB_INSERTBUTTON: return tb->insertButton(index, reinterpret_cast<const void*>(lParam));
    case TB_DELETEBUTTON: return tb->deleteButton(index);
    case TB_MOVEBUTTON: return tb->moveButton(index, int(lParam));
    case TB_BUTTONCOUNT: return tb->buttonCount();
    case TB_GETBUTTON: return lParam ? tb->getButton(index, *reinterpret_cast<TBBUTTON*>(lParam)) : FALSE;
    case TB_COMMANDTOINDEX: return tb->commandToIndex(id);
    case TB_SETCMDID: return tb->setCommandId(index, int(lParam));
    case TB_GETBUTTONINFO:
        return validButtonInfo(lParam) ? tb->getButtonInfo(id, *reinterpret_cast<TBBUTTONINFO*>(lParam)) : -1;
    case TB_SETBUTTONINFO:
        return validButtonInfo(lParam) ? tb->setButtonInfo(id, *reinterpret_cast<const TBBUTTONINFO*>(lParam)) : FALSE;
    case TB_GETBUTTONTEXT: return tb->buttonText(id, reinterpret_cast<LPSTR>(lParam));

    case TB_SETSTATE: return tb->setState(id, BYTE(LOWORD(lParam)));
    case TB_GETSTATE: return tb->state(id);
    case TB_ENABLEBUTTON: return tb->setStateBit(id, TBSTATE_ENABLED, LOWORD(lParam) != 0);
    case TB_CHECKBUTTON: return tb->setStateBit(id, TBSTATE_CHECKED, LOWORD(lParam) != 0);
    case TB_PRESSBUTTON: return tb->setStateBit(id, TBSTATE_PRESSED, LOWORD(lParam) != 0);
    case TB_HIDEBUTTON: return tb->setStateBit(id, TBSTATE_HIDDEN, LOWORD(lParam) != 0);
    case TB_INDETERMINATE: return tb->setStateBit(id, TBSTATE_INDETERMINATE, LOWORD(lParam) != 0);
    case TB_MARKBUTTON: return tb->setStateBit(id, TBSTATE_MARKED, LOWORD(lParam) != 0);
    case TB_ISBUTTONENABLED: return tb->hasStateBit(id, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED: return tb->hasStateBit(id, TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED: return tb->hasStateBit(id, TBSTATE_PRESSED);
    case TB_ISBUTTONHIDDEN: return tb->hasStateBit(id, TBSTATE_HIDDEN);
    case TB_ISBUTTONINDETERMINATE: return tb->hasStateBit(id, TBSTATE_INDETERMINATE);
    case TB_ISBUTTONHIGHLIGHTED: return tb->hasStateBit(id, TBSTATE_MARKED);
    case CCM_SETUNICODEFORMAT: return std::exchange(tb->m->unicode, BOOL(wParam != 0));
    case CCM_GETUNICODEFORMAT: return tb->m->unicode;

    case TB_ADDBITMAP:
        return lParam ? tb->addBitmap(int(wParam), *reinterpret_cast<const TBADDBITMAP*>(lParam)) : -1;
    case TB_REPLACEBITMAP:
        return lParam ? tb->replaceBitmap(*reinterpret_cast<const TBREPLACEBITMAP*>(lParam)) : FALSE;
    case TB_ADDSTRING: return tb->addStrings(reinterpret_cast<HINSTANCE>(wParam), lParam);
    // The first argument picks the image set: 0 for normal, 1 for hot and 2 for disabled images.
    // The getters use the same numbers.
    case TB_SETIMAGELIST: return reinterpret_cast<LRESULT>(tb->setImageList(0, reinterpret_cast<HIMAGELIST>(lParam)));
    case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(tb->imageList(0));
    case TB_SETHOTIMAGELIST:
        return reinterpret_cast<LRESULT>(tb->setImageList(1, reinterpret_cast<HIMAGELIST>(lParam)));
    case TB_GETHOTIMAGELIST: return reinterpret_cast<LRESULT>(tb->imageList(1));
    case TB_SETDISABLEDIMAGELIST:
        return reinterpret_cast<LRESULT>(tb->setImageList(2, reinterpret_cast<HIMAGELIST>(lParam)));
    case TB_GETDISABLEDIMAGELIST: return reinterpret_cast<LRESULT>(tb->imageList(2));
    case TB_CHANGEBITMAP: return tb->changeBitmap(id, int(LOWORD(lParam)));
    case TB_GETBITMAP: return tb->bitmapOf(id);
    case TB_GETBITMAPFLAGS: return 0;

    case TB_GETITEMRECT: return rect ? tb->itemRect(index, *rect) : FALSE;
    // An unknown command id becomes index -1 here, so itemRect must go on refusing negative
    // indices.
    case TB_GETRECT: return rect ? tb->itemRect(tb->commandToIndex(id), *rect) : FALSE;
    case TB_SETBUTTONSIZE: return tb->setButtonSize(SIZE{loWordSigned(lParam), hiWordSigned(lParam)});
    case TB_SETBITMAPSIZE: return tb->setBitmapSize(SIZE{loWordSigned(lParam), hiWordSigned(lParam)});
    case TB_GETBUTTONSIZE: {
        SIZE size = tb->buttonSize();
        // Width goes in the low word and height in the high word: 23 by 22 gives 0x00160017.
        return LRESULT(MAKELONG(WORD(size.cx), WORD(size.cy)));
    }
    case TB_SETBUTTONWIDTH: return tb->setButtonWidth(loWordSigned(lParam), hiWordSigned(lParam));
    case TB_SETINDENT: return tb->setIndent(index);
    case TB_SETPADDING: return LRESULT(tb->setPadding(SIZE{loWordSigned(lParam), hiWordSigned(lParam)}));
    case TB_GETPADDING: return LRESULT(tb->padding());
    case TB_SETMAXTEXTROWS: return tb->setMaxTextRows(index);
    case TB_GETTEXTROWS: return tb->textRows();
    case TB_AUTOSIZE: tb->autoSize(); return 0;
    case TB_SETROWS: tb->setRows(int(LOWORD(wParam)), HIWORD(wParam) != 0, rect); return 0;
    case TB_GETROWS: return tb->rows();
    case TB_GETMAXSIZE:
        if (!lParam)
            return FALSE;
        *reinterpret_cast<SIZE*>(lParam) = tb->maxSize();
        return TRUE;
    case TB_HITTEST: return lParam ? tb->hitTest(*reinterpret_cast<const POINT*>(lParam)) : -1;

    case TB_GETHOTITEM: return tb->hotItem();
    case TB_SETHOTITEM: return tb->setHotItem(index);
    // The style is set on the window and not in m->style; SetWindowLong sends WM_STYLECHANGED, and
    // styleChanged() then updates the cache and the layout.
    case TB_SETSTYLE: SetWindowLong(hwnd, GWL_STYLE, LONG(lParam)); return 0;
    case TB_GETSTYLE: return LRESULT(GetWindowLong(hwnd, GWL_STYLE));
    case TB_SETEXTENDEDSTYLE: return LRESULT(tb->setExtendedStyle(DWORD(lParam)));
    case TB_GETEXTENDEDSTYLE: return LRESULT(tb->extendedStyle());
    case TB_GETTOOLTIPS: return reinterpret_cast<LRESULT>(tb->tooltips());
    case TB_SETTOOLTIPS: tb->setTooltips(reinterpret_cast<HWND>(wParam)); return 0;
    case TB_SETPARENT: return reinterpret_cast<LRESULT>(tb->setNotifyWindow(reinterpret_cast<HWND>(wParam)));
    case TB_SETDRAWTEXTFLAGS: return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// --- Buttons ---

Toolbar::Button* Toolbar::buttonById(int id)
{
    // The result points into the button vector, so it is good only until buttons are added,
    // removed or moved.
    int index = commandToIndex(id);
    return index >= 0 ? &m->buttons[std::size_t(index)] : nullptr;
}

const Toolbar::Button* Toolbar::buttonById(int id) const
{
    int index = commandToIndex(id);
    return index >= 0 ? &m->buttons[std::size_t(index)] : nullptr;
}

int Toolbar::indexOfIdOrIndex(int idOrIndex, bool byIndex) const
{
    // A position is checked against the list and comes back unchanged or as -1, so callers need a
    // single test for both ways of naming a button.
    if (byIndex)
        return idOrIndex >= 0 && idOrIndex < buttonCount() ? idOrIndex : -1;
    return commandToIndex(idOrIndex);
}

std::string Toolbar::textOf(const Button& button) const
{
    // A button's own text wins even when it is empty; that is how a text can be removed from a
    // button that also has a string index. An index outside the string table gives an empty text.
    if (button.ownText)
        return button.text;
    if (button.string >= 0 && std::size_t(button.string) < m->strings.size())
        return m->strings[std::size_t(button.string)];
    return {};
}

void Toolbar::setButtonStructSize(UINT size)
{
    // The smallest size accepted ends just before dwData, so image, command id, state and style
    // are present in whatever is read later. A smaller size is ignored and the previous one stays
    // in force.
    if (size >= offsetof(TBBUTTON, dwData))
        m->buttonStructSize = size;
}

// Reads button index of an array laid out with the size TB_BUTTONSTRUCTSIZE
// gave; fields a shorter structure lacks stay zero.
TBBUTTON Toolbar::readButton(const void* buttons, int index) const
{
    TBBUTTON out{};
    // The caller's size is the stride, while the copy is capped at our own structure. With a size
    // of 20, button 2 starts at byte 40; a larger structure has its extra tail skipped.
    const auto* bytes = static_cast<const unsigned char*>(buttons) + std::size_t(index) * m->buttonStructSize;
    std::memcpy(&out, bytes, std::min<std::size_t>(m->buttonStructSize, sizeof(TBBUTTON)));
    return out;
}

Toolbar::Button Toolbar::fromTbButton(const TBBUTTON& tb) const
{
    Button button;
    button.image = tb.iBitmap;
    button.id = tb.idCommand;
    button.state = tb.fsState;
    button.style = tb.fsStyle;
    button.data = tb.dwData;
    // iString has two meanings, told apart by value: 3 is entry 3 of the string table, while
    // anything above 0xFFFF is the address of a text. The comparison is signed, so -1 is taken for
    // neither and the button keeps its default string index.
    if (tb.iString > kLargestStringIndex) {
        button.text = reinterpret_cast<const char*>(tb.iString);
        button.ownText = true;
    } else if (tb.iString >= 0) {
        button.string = tb.iString;
    }
    return button;
}

TBBUTTON Toolbar::toTbButton(const Button& button) const
{
    TBBUTTON tb{};
    tb.iBitmap = button.image;
    tb.idCommand = button.id;
    tb.fsState = button.state;
    tb.fsStyle = button.style;
    tb.dwData = button.data;
    tb.iString = button.string;
    return tb;
}

BOOL Toolbar::addButtons(int count, const void* buttons)
{
    // The caller must supply count structures laid out back to back with the size set by
    // TB_BUTTONSTRUCTSIZE. Layout runs once after the loop instead of once per button.
    if (count <= 0 || !buttons)
        return FALSE;
    for (int i = 0; i < count; ++i)
        m->buttons.push_back(fromTbButton(readButton(buttons, i)));
    relayout();
    return TRUE;
}

BOOL Toolbar::insertButton(int index, const void* button)
{
    if (!button)
        return FALSE;
    int count = buttonCount();
    // An index outside the list, negative or too large, means the end: with 3 buttons, both -1 and
    // 9 insert at 3.
    if (index < 0 || index > count)
        index = count;
    m->buttons.insert(m->buttons.begin() + index, fromTbButton(readButton(button, 0)));
    for (int* slot : {&m->hot, &m->pressed})
        if (*slot >= index)
            ++*slot;
    relayout();
    return TRUE;
}

BOOL Toolbar::deleteButton(int index)
{
    if (index < 0 || index >= buttonCount())
        return FALSE;
    // The notification carries a copy of the button, made while it is still in the list, so the
    // owner can release whatever its data refers to.
    NMTOOLBAR nm{};
    nm.iItem = m->buttons[std::size_t(index)].id;
    nm.tbButton = toTbButton(m->buttons[std::size_t(index)]);
    notify(nm.hdr, TBN_DELETINGBUTTON);
    // The owner's handler may have destroyed the toolbar or removed buttons itself, so both the
    // object and the index are checked again before the erase.
    if (!alive() || index >= buttonCount())
        return FALSE;
    m->buttons.erase(m->buttons.begin() + index);
    // Remembered positions follow their buttons. Deleting button 2 turns a hot index of 4 into 3,
    // clears a hot index of 2 to -1 and leaves 1 alone.
    for (int* slot : {&m->hot, &m->pressed, &m->dropped}) {
        if (*slot == index)
            *slot = -1;
        else if (*slot > index)
            --*slot;
    }
    // With the pressed button gone there is no press left to finish, so the mouse must not stay
    // captured. ReleaseCapture sends WM_CAPTURECHANGED straight away, so captureLost() runs before
    // the layout below.
    if (m->pressed < 0 && GetCapture() == m->hwnd)
        ReleaseCapture();
    relayout();
    return TRUE;
}

BOOL Toolbar::moveButton(int from, int to)
{
    int count = buttonCount();
    if (from < 0 || from >= count || to < 0 || to >= count)
        return FALSE;
    // The target index counts in the finished list. Moving 0 to 2 in A B C D first leaves B C D,
    // then inserts at 2 to give B C A D. The button is copied beforehand because the erase
    // destroys the original.
    Button moved = m->buttons[std::size_t(from)];
    m->buttons.erase(m->buttons.begin() + from);
    m->buttons.insert(m->buttons.begin() + to, moved);
    // The hot index is dropped rather than translated, since the button it named may now be
    // elsewhere.
    m->hot = -1;
    relayout();
    return TRUE;
}

int Toolbar::buttonCount() const { return int(m->buttons.size()); }

BOOL Toolbar::getButton(int index, TBBUTTON& out) const
{
    if (index < 0 || index >= buttonCount())
        return FALSE;
    out = toTbButton(m->buttons[std::size_t(index)]);
    return TRUE;
}

int Toolbar::commandToIndex(int id) const
{
    // Ids need not be unique: the first match wins, and a later button with the same id can be
    // reached only by index.
    for (std::size_t i = 0; i < m->buttons.size(); ++i)
        if (m->buttons[i].id == id)
            return int(i);
    return -1;
}

BOOL Toolbar::setCommandId(int index, int id)
{
    if (index < 0 || index >= buttonCount())
        return FALSE;
    m->buttons[std::size_t(index)].id = id;
    // A new id moves nothing on screen, so the tooltip's tools are brought up to date without a
    // layout.
    syncTools();
    return TRUE;
}

int Toolbar::getButtonInfo(int idOrIndex, TBBUTTONINFO& info) const
{
    // Returns the button's index, or -1 if there is none, and fills just the fields named in
    // dwMask. The mask also decides whether the first argument is a position or a command id.
    int index = indexOfIdOrIndex(idOrIndex, (info.dwMask & TBIF_BYINDEX) != 0);
    if (index < 0)
        return -1;
    const Button& b = m->buttons[std::size_t(index)];
    if (info.dwMask & TBIF_COMMAND)
        info.idCommand = b.id;
    if (info.dwMask & TBIF_IMAGE)
        info.iImage = b.image;
    if (info.dwMask & TBIF_STATE)
        info.fsState = b.state;
    if (info.dwMask & TBIF_STYLE)
        info.fsStyle = b.style;
    if (info.dwMask & TBIF_LPARAM)
        info.lParam = b.data;
    if (info.dwMask & TBIF_SIZE) {
        // The width reported is the one laid out, not the one stored by setButtonInfo. The
        // rectangle starts at zero so that a button without a place reports 0.
        RECT r{};
        itemRect(index, r);
        info.cx = WORD(r.right - r.left);
    }
    if ((info.dwMask & TBIF_TEXT) && info.pszText && info.cchText > 0) {
        std::string text = textOf(b);
        // One character is kept back for the terminator, so a long text is cut: with cchText 5,
        // "Search" comes back as "Sear".
        std::size_t n = std::min<std::size_t>(text.size(), std::size_t(info.cchText - 1));
        std::memcpy(info.pszText, text.data(), n);
        info.pszText[n] = '\0';
    }
    return index;
}

BOOL Toolbar::setButtonInfo(int idOrIndex, const TBBUTTONINFO& info)
{
    int index = indexOfIdOrIndex(idOrIndex, (info.dwMask & TBIF_BYINDEX) != 0);
    if (index < 0)
        return FALSE;
    // The button is looked up before any field is written, so a call may change the very command
    // id it was found by. Fields whose mask bit is clear keep their values.
    Button& b = m->buttons[std::size_t(index)];
    if (info.dwMask & TBIF_COMMAND)
        b.id = info.idCommand;
    if (info.dwMask & TBIF_IMAGE)
        b.image = info.iImage;
    if (info.dwMask & TBIF_STATE)
        b.state = info.fsState;
    if (info.dwMask & TBIF_STYLE)
        b.style = info.fsStyle;
    if (info.dwMask & TBIF_LPARAM)
        b.data = info.lParam;
    if (info.dwMask & TBIF_SIZE)
        b.width = info.cx;
    // LPSTR_TEXTCALLBACK is a marker and not an address, so it must never be read as a string; the
    // old text then stays. A null pointer sets an empty text of the button's own, which hides any
    // string table entry.
    if ((info.dwMask & TBIF_TEXT) && info.pszText != LPSTR_TEXTCALLBACK) {
        b.text = info.pszText ? info.pszText : "";
        b.ownText = true;
    }
    relayout();
    return TRUE;
}

int Toolbar::buttonText(int id, LPSTR buffer) const
{
    const Button* b = buttonById(id);
    if (!b)
        return -1;
    std::string text = textOf(*b);
    // The message carries no buffer size, so the caller must provide room for the text and its
    // terminator. Passing a null buffer first returns the length to allocate for, not counting the
    // terminator.
    if (buffer) {
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = '\0';
    }
    return int(text.size());
}

// --- States ---

BOOL Toolbar::setState(int id, BYTE state)
{
    int index = commandToIndex(id);
    if (index < 0)
        return FALSE;
    Button& b = m->buttons[std::size_t(index)];
    // An unchanged state counts as success but causes no repaint and no accessibility notice.
    if (b.state == state)
        return TRUE;
    // The exclusive or leaves the bits that differ. Going from enabled (0x04) to enabled and
    // hidden (0x0C) leaves 0x08, the hidden bit, so the buttons are laid out again; a change of
    // the checked bit alone needs just a repaint of this button.
    bool geometry = ((b.state ^ state) & (TBSTATE_HIDDEN | TBSTATE_WRAP)) != 0;
    b.state = state;
    // A disabled button cannot stay hot, so the highlight is given up together with the enabled
    // bit.
    if (!(state & TBSTATE_ENABLED) && m->hot == index)
        m->hot = -1;
    if (geometry)
        relayout();
    else
        invalidateButton(index);
    // Sent after the new state is stored, so a listener that asks back sees the new value.
    notifyAccessible(m->hwnd, AccessibleChange::State, index);
    return TRUE;
}

int Toolbar::state(int id) const
{
    const Button* b = buttonById(id);
    return b ? int(b->state) : -1;
}

BOOL Toolbar::setStateBit(int id, BYTE bit, bool on)
{
    const Button* b = buttonById(id);
    if (!b)
        return FALSE;
    // The rest of the group is cleared before this button is set. Clearing a check leaves the
    // others as they are, so a group can end up with none checked.
    if (bit == TBSTATE_CHECKED && on)
        uncheckGroupOf(commandToIndex(id));
    b = buttonById(id);
    // The single bit is merged into the current state and the result goes through setState(),
    // which does the repainting, layout and notice. Setting the enabled bit on a checked button
    // (0x01) passes 0x05.
    return b ? setState(id, BYTE(on ? (b->state | bit) : (b->state & ~bit))) : FALSE;
}

// A check-group button being checked unchecks the other buttons of its
// group: its neighbours up to a separator or a button of another kind.
void Toolbar::uncheckGroupOf(int index)
{
    auto inGroup = [this](int i) {
        const Button& other = m->buttons[std::size_t(i)];
        // BTNS_CHECKGROUP combines the check and group bits, so the masked style must equal it; a
        // plain check button has one of the two and does not belong.
        return !isSeparator(other.style) && (other.style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP;
    };
    if (index < 0 || !inGroup(index))
        return;
    // The group is the unbroken run around index. With buttons group, group, separator, group,
    // checking button 0 gives the run 0 to 1, so button 3 keeps its check.
    int first = index;
    while (first > 0 && inGroup(first - 1))
        --first;
    int last = index;
    while (last + 1 < buttonCount() && inGroup(last + 1))
        ++last;
    for (int i = first; i <= last && i < buttonCount(); ++i) {
        Button& other = m->buttons[std::size_t(i)];
        if (i != index && (other.state & TBSTATE_CHECKED)) {
            // The bit is cleared directly rather than through setStateBit(); a check never affects
            // the layout, so repainting the one button is enough.
            other.state = BYTE(other.state & ~TBSTATE_CHECKED);
            invalidateButton(i);
        }
    }
}

// -1 for a command id no button has.
LRESULT Toolbar::hasStateBit(int id, BYTE bit) const
{
    const Button* b = buttonById(id);
    if (!b)
        return -1;
    return (b->state & bit) ? TRUE : FALSE;
}

// --- Looks and links ---

DWORD Toolbar::setExtendedStyle(DWORD style)
{
    DWORD previous = std::exchange(m->extendedStyle, style);
    if (previous != style)
        relayout();
    return previous;
}

DWORD Toolbar::extendedStyle() const { return m->extendedStyle; }

HWND Toolbar::tooltips() const { return m->tooltip; }

void Toolbar::setTooltips(HWND tooltip)
{
    // Passing the current tooltip again must change nothing: going on would clear ownsTooltip, and
    // WM_DESTROY would then no longer destroy a tooltip the toolbar made itself.
    if (tooltip == m->tooltip)
        return;
    m->tooltip = tooltip;
    m->ownsTooltip = false;
    // The record of registered tools describes the previous tooltip, so it is emptied before the
    // buttons are synced with the new one.
    m->toolIds.clear();
    syncTools();
}

HWND Toolbar::setNotifyWindow(HWND window) { return std::exchange(m->notifyWindow, window); }

void Toolbar::setFont(HFONT font, BOOL redraw)
{
    if (font == m->font)
        return;
    // The handle is stored as given and is not deleted by the destructor, so the caller must keep
    // the font alive while the toolbar uses it.
    m->font = font;
    relayout();
    if (redraw)
        InvalidateRect(m->hwnd, nullptr, TRUE);
}

HFONT Toolbar::font() const
{
    // WM_GETFONT goes through here too, so it reports the stock font, not null, when none has been
    // set.
    return m->font ? m->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void Toolbar::styleChanged(const STYLESTRUCT& styles)
{
    DWORD old = m->style;
    // The cache is replaced before anything else is called, so the tooltip and layout code work
    // from the new style. The old value is kept to tell whether the tooltip bit was turned on by
    // this change; a tooltip already present is not replaced.
    m->style = styles.styleNew;
    if ((styles.styleNew & TBSTYLE_TOOLTIPS) && !(old & TBSTYLE_TOOLTIPS) && !m->tooltip)
        createTooltip();
    relayout();
}

// --- Dump ---

// Keys: "buttons", each with "id", "text", "separator", "enabled",
// "checked", "pressed", "hidden", "state" and "style" (numbers), and "rect"
// in client coordinates ([0, 0, 0, 0] when hidden); "hot" is the hot index.
void Toolbar::dump(QJsonObject& out) const
{
    QJsonArray buttons;
    for (std::size_t i = 0; i < m->buttons.size(); ++i) {
        const Button& b = m->buttons[i];
        QJsonObject entry;
        entry["id"] = b.id;
        entry["text"] = QString::fromUtf8(textOf(b).c_str());
        entry["separator"] = isSeparator(b.style);
        entry["enabled"] = (b.state & TBSTATE_ENABLED) != 0;
        entry["checked"] = (b.state & TBSTATE_CHECKED) != 0;
        entry["pressed"] = (b.state & TBSTATE_PRESSED) != 0;
        entry["hidden"] = (b.state & TBSTATE_HIDDEN) != 0;
        entry["state"] = int(b.state);
        entry["style"] = int(b.style);
        // Zeroed for each button, because a hidden one has no rectangle to fill in and must not
        // show the previous button's.
        RECT r{};
        itemRect(int(i), r);
        entry["rect"] = QJsonArray{int(r.left), int(r.top), int(r.right), int(r.bottom)};
        buttons.append(entry);
    }
    out["buttons"] = buttons;
    out["hot"] = m->hot;
}

}  // namespace win
