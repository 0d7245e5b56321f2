#include "controls/Toolbar.h"

#include "controls/BarAlignment.h"
#include "controls/ToolbarState.h"
#include "win/Win32.h"
#include "win/ResourceModule.h"
#include "win/WinGdi.h"
#include "win/WindowDump.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace win {
namespace {

constexpr int kSelfOffset = 0;       // extra-bytes slot that holds the Toolbar object
constexpr int kDividerHeight = 2;    // the etched line above the buttons unless CCS_NODIVIDER
constexpr INT_PTR kLargestStringIndex = 0xFFFF;  // a larger iString is a pointer to the text

void dumpToolbar(HWND hwnd, QJsonObject& out)
{
    if (Toolbar* toolbar = Toolbar::fromHandle(hwnd))
        toolbar->dump(out);
}

bool isSeparator(BYTE style) { return (style & BTNS_SEP) != 0; }

// Splits a TB_ADDSTRING resource string: when it starts with a character
// that is neither a letter, a digit, a space nor '&', that character
// separates the strings ("|Back|Forward|"); otherwise it is one string.
std::vector<std::string> splitResourceString(const std::string& text)
{
    if (text.empty())
        return {};
    unsigned char first = static_cast<unsigned char>(text[0]);
    if (std::isalnum(first) || first == ' ' || first == '&' || first >= 0x80)
        return {text};
    std::vector<std::string> out;
    std::size_t start = 1;
    while (start < text.size()) {
        std::size_t end = text.find(char(first), start);
        if (end == std::string::npos)
            end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

LONG loWordSigned(LPARAM value) { return SHORT(LOWORD(DWORD_PTR(value))); }
LONG hiWordSigned(LPARAM value) { return SHORT(HIWORD(DWORD_PTR(value))); }

}  // namespace

// --- Class and lifetime ---

void Toolbar::registerClass()
{
    WNDCLASS wc{};
    if (GetClassInfo(nullptr, TOOLBARCLASSNAME, &wc))
        return;
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = &Toolbar::procedure;
    wc.cbWndExtra = int(sizeof(LONG_PTR));
    wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW_ID));
    wc.lpszClassName = TOOLBARCLASSNAME;
    RegisterClass(&wc);
    registerContentDumper(TOOLBARCLASSNAME, &dumpToolbar);
}

Toolbar* Toolbar::fromHandle(HWND hwnd)
{
    if (!IsWindow(hwnd) || GetClassLongPtr(hwnd, -24) != reinterpret_cast<ULONG_PTR>(&Toolbar::procedure))
        return nullptr;
    return reinterpret_cast<Toolbar*>(GetWindowLongPtr(hwnd, kSelfOffset));
}

Toolbar::Toolbar(HWND hwnd, const CREATESTRUCT& cs) : m(std::make_unique<State>())
{
    m->hwnd = hwnd;
    m->style = DWORD(cs.style);
    m->notifyWindow = cs.hwndParent;
    m->leaveWatcher = std::make_unique<LeaveWatcher>(hwnd, [hwnd] { SendMessage(hwnd, WM_MOUSELEAVE, 0, 0); });
}

Toolbar::~Toolbar()
{
    if (m->bitmapImages)
        ImageList_Destroy(m->bitmapImages);
}

bool Toolbar::alive() const { return fromHandle(m->hwnd) == this; }

// --- The class procedure ---

LRESULT Toolbar::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        CREATESTRUCT none{};
        auto* toolbar = new Toolbar(hwnd, cs ? *cs : none);
        SetWindowLongPtr(hwnd, kSelfOffset, reinterpret_cast<LONG_PTR>(toolbar));
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    Toolbar* tb = fromHandle(hwnd);
    if (!tb)
        return DefWindowProc(hwnd, message, wParam, lParam);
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
        if (tb->m->ownsTooltip && IsWindow(tb->m->tooltip))
            DestroyWindow(tb->m->tooltip);
        tb->m->tooltip = nullptr;
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtr(hwnd, kSelfOffset, 0);
        delete tb;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCCALCSIZE: return tb->calcNonClient(*reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
    case WM_NCPAINT:
        DefWindowProc(hwnd, message, wParam, lParam);
        tb->paintDivider();
        return 0;
    case WM_ERASEBKGND:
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
    case WM_SETFONT: tb->setFont(reinterpret_cast<HFONT>(wParam), BOOL(LOWORD(lParam))); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(tb->font());
    case WM_STYLECHANGED:
        if (int(LONG_PTR(wParam)) == GWL_STYLE && lParam)
            tb->styleChanged(*reinterpret_cast<const STYLESTRUCT*>(lParam));
        return 0;
    case WM_NOTIFY:
        if (lParam && reinterpret_cast<NMHDR*>(lParam)->hwndFrom == tb->m->tooltip)
            return tb->forwardTooltipNotify(*reinterpret_cast<NMHDR*>(lParam));
        return 0;
    case WM_MOUSEMOVE:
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
        return lParam ? tb->getButtonInfo(id, *reinterpret_cast<TBBUTTONINFO*>(lParam)) : -1;
    case TB_SETBUTTONINFO:
        return lParam ? tb->setButtonInfo(id, *reinterpret_cast<const TBBUTTONINFO*>(lParam)) : FALSE;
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

    case TB_ADDBITMAP:
        return lParam ? tb->addBitmap(int(wParam), *reinterpret_cast<const TBADDBITMAP*>(lParam)) : -1;
    case TB_REPLACEBITMAP:
        return lParam ? tb->replaceBitmap(*reinterpret_cast<const TBREPLACEBITMAP*>(lParam)) : FALSE;
    case TB_ADDSTRING: return tb->addStrings(reinterpret_cast<HINSTANCE>(wParam), lParam);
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
    case TB_GETRECT: return rect ? tb->itemRect(tb->commandToIndex(id), *rect) : FALSE;
    case TB_SETBUTTONSIZE: return tb->setButtonSize(SIZE{loWordSigned(lParam), hiWordSigned(lParam)});
    case TB_SETBITMAPSIZE: return tb->setBitmapSize(SIZE{loWordSigned(lParam), hiWordSigned(lParam)});
    case TB_GETBUTTONSIZE: {
        SIZE size = tb->buttonSize();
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
    if (byIndex)
        return idOrIndex >= 0 && idOrIndex < buttonCount() ? idOrIndex : -1;
    return commandToIndex(idOrIndex);
}

std::string Toolbar::textOf(const Button& button) const
{
    if (button.ownText)
        return button.text;
    if (button.string >= 0 && std::size_t(button.string) < m->strings.size())
        return m->strings[std::size_t(button.string)];
    return {};
}

void Toolbar::setButtonStructSize(UINT size)
{
    if (size >= offsetof(TBBUTTON, dwData))
        m->buttonStructSize = size;
}

// Reads button index of an array laid out with the size TB_BUTTONSTRUCTSIZE
// gave; fields a shorter structure lacks stay zero.
TBBUTTON Toolbar::readButton(const void* buttons, int index) const
{
    TBBUTTON out{};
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
    NMTOOLBAR nm{};
    nm.iItem = m->buttons[std::size_t(index)].id;
    nm.tbButton = toTbButton(m->buttons[std::size_t(index)]);
    notify(nm.hdr, TBN_DELETINGBUTTON);
    if (!alive() || index >= buttonCount())
        return FALSE;
    m->buttons.erase(m->buttons.begin() + index);
    for (int* slot : {&m->hot, &m->pressed, &m->dropped}) {
        if (*slot == index)
            *slot = -1;
        else if (*slot > index)
            --*slot;
    }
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
    Button moved = m->buttons[std::size_t(from)];
    m->buttons.erase(m->buttons.begin() + from);
    m->buttons.insert(m->buttons.begin() + to, moved);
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
    syncTools();
    return TRUE;
}

int Toolbar::getButtonInfo(int idOrIndex, TBBUTTONINFO& info) const
{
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
        RECT r{};
        itemRect(index, r);
        info.cx = WORD(r.right - r.left);
    }
    if ((info.dwMask & TBIF_TEXT) && info.pszText && info.cchText > 0) {
        std::string text = textOf(b);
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
    if (b.state == state)
        return TRUE;
    bool geometry = ((b.state ^ state) & (TBSTATE_HIDDEN | TBSTATE_WRAP)) != 0;
    b.state = state;
    if (!(state & TBSTATE_ENABLED) && m->hot == index)
        m->hot = -1;
    if (geometry)
        relayout();
    else
        invalidateButton(index);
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
    return setState(id, BYTE(on ? (b->state | bit) : (b->state & ~bit)));
}

BOOL Toolbar::hasStateBit(int id, BYTE bit) const
{
    const Button* b = buttonById(id);
    return b && (b->state & bit) ? TRUE : FALSE;
}

// --- Images and strings ---

int Toolbar::addBitmap(int count, const TBADDBITMAP& bitmap)
{
    if (bitmap.hInst == HINST_COMMCTRL)
        return -1;
    HBITMAP source = bitmap.hInst ? LoadBitmap(bitmap.hInst, MAKEINTRESOURCE(bitmap.nID))
                                  : reinterpret_cast<HBITMAP>(bitmap.nID);
    if (!source)
        return -1;
    if (!m->bitmapImages)
        m->bitmapImages = ImageList_Create(m->metrics.bitmap.cx, m->metrics.bitmap.cy, ILC_COLOR24, 4, 4);
    int first = ImageList_Add(m->bitmapImages, source, nullptr);
    if (bitmap.hInst)
        DeleteObject(source);
    if (first < 0)
        return -1;
    // The count the caller gave wins over the bitmap's width.
    if (count > 0)
        while (ImageList_GetImageCount(m->bitmapImages) > first + count)
            ImageList_Remove(m->bitmapImages, ImageList_GetImageCount(m->bitmapImages) - 1);
    int added = ImageList_GetImageCount(m->bitmapImages) - first;
    m->bitmapSources.push_back(ToolbarBitmapSource{bitmap.hInst, bitmap.nID, first, added});
    InvalidateRect(m->hwnd, nullptr, TRUE);
    return first;
}

BOOL Toolbar::replaceBitmap(const TBREPLACEBITMAP& replace)
{
    auto it = std::find_if(m->bitmapSources.begin(), m->bitmapSources.end(), [&](const ToolbarBitmapSource& s) {
        return s.instance == replace.hInstOld && s.id == replace.nIDOld;
    });
    if (it == m->bitmapSources.end() || !m->bitmapImages)
        return FALSE;
    HBITMAP source = replace.hInstNew ? LoadBitmap(replace.hInstNew, MAKEINTRESOURCE(replace.nIDNew))
                                      : reinterpret_cast<HBITMAP>(replace.nIDNew);
    if (!source)
        return FALSE;
    HIMAGELIST fresh = ImageList_Create(m->metrics.bitmap.cx, m->metrics.bitmap.cy, ILC_COLOR24, 4, 4);
    ImageList_Add(fresh, source, nullptr);
    int n = std::min({it->count, replace.nButtons > 0 ? replace.nButtons : it->count, ImageList_GetImageCount(fresh)});
    for (int k = 0; k < n; ++k) {
        HICON icon = ImageList_GetIcon(fresh, k, ILD_NORMAL);
        ImageList_ReplaceIcon(m->bitmapImages, it->first + k, icon);
        DestroyIcon(icon);
    }
    ImageList_Destroy(fresh);
    if (replace.hInstNew)
        DeleteObject(source);
    it->instance = replace.hInstNew;
    it->id = replace.nIDNew;
    InvalidateRect(m->hwnd, nullptr, TRUE);
    return TRUE;
}

// A string resource of instance (strings = its id), or a list of
// NUL-terminated strings that ends with an empty one.
int Toolbar::addStrings(HINSTANCE instance, LPARAM strings)
{
    std::vector<std::string> added;
    if (instance) {
        bool found = false;
        std::string text = loadString(instance, UINT(LOWORD(DWORD_PTR(strings))), &found);
        if (!found)
            return -1;
        added = splitResourceString(text);
    } else {
        const char* p = reinterpret_cast<const char*>(strings);
        if (!p)
            return -1;
        while (*p) {
            added.emplace_back(p);
            p += added.back().size() + 1;
        }
    }
    if (added.empty())
        return -1;
    int first = int(m->strings.size());
    m->strings.insert(m->strings.end(), added.begin(), added.end());
    relayout();
    return first;
}

HIMAGELIST Toolbar::setImageList(int kind, HIMAGELIST list)
{
    HIMAGELIST* slot = kind == 0 ? &m->images : kind == 1 ? &m->hotImages : &m->disabledImages;
    HIMAGELIST previous = std::exchange(*slot, list);
    // The buttons make room for the images of the normal list.
    int cx = 0;
    int cy = 0;
    if (kind == 0 && list && ImageList_GetIconSize(list, &cx, &cy) && cx > 0 && cy > 0)
        m->metrics.bitmap = SIZE{cx, cy};
    relayout();
    return previous;
}

HIMAGELIST Toolbar::imageList(int kind) const
{
    if (kind == 0)
        return m->images ? m->images : m->bitmapImages;
    return kind == 1 ? m->hotImages : m->disabledImages;
}

BOOL Toolbar::changeBitmap(int id, int image)
{
    Button* b = buttonById(id);
    if (!b)
        return FALSE;
    b->image = image;
    invalidateButton(commandToIndex(id));
    return TRUE;
}

int Toolbar::bitmapOf(int id) const
{
    const Button* b = buttonById(id);
    return b ? b->image : -1;
}

// --- Sizes ---

BOOL Toolbar::itemRect(int index, RECT& rect) const
{
    if (index < 0 || index >= buttonCount() || m->arrangement.rowOf[std::size_t(index)] < 0)
        return FALSE;
    rect = m->arrangement.rects[std::size_t(index)];
    return TRUE;
}

SIZE Toolbar::buttonSize() const { return m->standardButton; }

BOOL Toolbar::setButtonSize(SIZE size)
{
    if (size.cx <= 0 || size.cy <= 0)
        return FALSE;
    m->metrics.button = size;
    relayout();
    return TRUE;
}

BOOL Toolbar::setBitmapSize(SIZE size)
{
    if (size.cx < 0 || size.cy < 0)
        return FALSE;
    if (size.cx == m->metrics.bitmap.cx && size.cy == m->metrics.bitmap.cy)
        return TRUE;
    m->metrics.bitmap = size;
    // Images added at the old size no longer fit the buttons.
    if (m->bitmapImages) {
        ImageList_Destroy(m->bitmapImages);
        m->bitmapImages = nullptr;
        m->bitmapSources.clear();
    }
    relayout();
    return TRUE;
}

BOOL Toolbar::setButtonWidth(int minWidth, int maxWidth)
{
    m->metrics.minButtonWidth = std::max(0, minWidth);
    m->metrics.maxButtonWidth = std::max(0, maxWidth);
    relayout();
    return TRUE;
}

BOOL Toolbar::setIndent(int indent)
{
    m->metrics.indent = std::max(0, indent);
    relayout();
    return TRUE;
}

DWORD Toolbar::setPadding(SIZE padding)
{
    DWORD previous = this->padding();
    m->metrics.padding = SIZE{std::max<LONG>(0, padding.cx), std::max<LONG>(0, padding.cy)};
    relayout();
    return previous;
}

DWORD Toolbar::padding() const { return MAKELONG(WORD(m->metrics.padding.cx), WORD(m->metrics.padding.cy)); }

BOOL Toolbar::setMaxTextRows(int rows)
{
    m->metrics.textRows = std::max(0, rows);
    relayout();
    return TRUE;
}

int Toolbar::textRows() const { return m->metrics.textRows; }

int Toolbar::rows() const { return std::max(1, m->arrangement.rows); }

SIZE Toolbar::maxSize() const { return m->arrangement.size; }

int Toolbar::hitTest(POINT point) const
{
    for (std::size_t i = 0; i < m->buttons.size(); ++i) {
        if (m->arrangement.rowOf[i] < 0 || !PtInRect(&m->arrangement.rects[i], point))
            continue;
        return isSeparator(m->buttons[i].style) ? -1 - int(i) : int(i);
    }
    return -1 - buttonCount();
}

// --- Layout ---

int Toolbar::lineHeight() const
{
    HDC dc = GetDC(m->hwnd);
    HGDIOBJ old = m->font ? SelectObject(dc, m->font) : nullptr;
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(m->hwnd, dc);
    return tm.tmHeight;
}

int Toolbar::textWidth(const std::string& text) const
{
    if (text.empty())
        return 0;
    HDC dc = GetDC(m->hwnd);
    HGDIOBJ old = m->font ? SelectObject(dc, m->font) : nullptr;
    RECT r{0, 0, 0, 0};
    DrawText(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(m->hwnd, dc);
    return r.right - r.left;
}

int Toolbar::wrapWidth() const
{
    if (!(m->style & TBSTYLE_WRAPABLE))
        return 0;
    RECT client;
    GetClientRect(m->hwnd, &client);
    return client.right > 0 ? int(client.right) : 0;
}

// Measures the labels and places every button again; the tooltip's tools
// follow the new rectangles.
void Toolbar::relayout()
{
    ToolbarMetrics& metrics = m->metrics;
    metrics.textHeight = lineHeight();
    metrics.list = (m->style & TBSTYLE_LIST) != 0;
    metrics.flat = (m->style & TBSTYLE_FLAT) != 0;
    metrics.dropDownArrows = (m->extendedStyle & TBSTYLE_EX_DRAWDDARROWS) != 0;
    std::vector<ToolbarItem> items;
    items.reserve(m->buttons.size());
    for (Button& b : m->buttons) {
        ToolbarItem item;
        item.style = b.style;
        item.state = b.state;
        item.separatorWidth = isSeparator(b.style) ? b.image : 0;
        item.hasImage = b.image != I_IMAGENONE;
        b.labelWidth = isSeparator(b.style) ? 0 : textWidth(textOf(b));
        item.textWidth = b.labelWidth;
        item.fixedWidth = b.width;
        items.push_back(item);
    }
    ToolbarLayout layout(metrics);
    m->standardButton = layout.buttonSize(items);
    m->arrangement = layout.arrange(items, wrapWidth());
    InvalidateRect(m->hwnd, nullptr, TRUE);
    syncTools();
}

int Toolbar::nonClientHeight() const { return (m->style & CCS_NODIVIDER) ? 0 : kDividerHeight; }

LRESULT Toolbar::calcNonClient(NCCALCSIZE_PARAMS& params)
{
    LRESULT result = DefWindowProc(m->hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    RECT& r = params.rgrc[0];
    r.top = std::min(r.bottom, r.top + nonClientHeight());
    return result;
}

// The etched line along the top that separates the toolbar from a menu.
void Toolbar::paintDivider()
{
    if (m->style & CCS_NODIVIDER)
        return;
    HDC dc = GetWindowDC(m->hwnd);
    RECT window;
    GetWindowRect(m->hwnd, &window);
    RECT line{0, 0, window.right - window.left, kDividerHeight};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    ReleaseDC(m->hwnd, dc);
}

void Toolbar::invalidateButton(int index)
{
    RECT r{};
    if (itemRect(index, r))
        InvalidateRect(m->hwnd, &r, TRUE);
}

void Toolbar::autoSize()
{
    DWORD style = DWORD(GetWindowLong(m->hwnd, GWL_STYLE));
    if (style & CCS_NORESIZE)
        return;
    // A wrapable toolbar takes its rows from the width it gets, so the
    // width is settled first and the height from the layout at that width.
    RECT window;
    GetWindowRect(m->hwnd, &window);
    alignBar(m->hwnd, style, window.bottom - window.top, false, m->aligning);
    relayout();
    int height = int(std::max(m->arrangement.size.cy, m->standardButton.cy)) + nonClientHeight();
    alignBar(m->hwnd, style, height, false, m->aligning);
}

void Toolbar::setRows(int rows, bool larger, RECT* bounds)
{
    std::vector<ToolbarItem> items;
    for (const Button& b : m->buttons) {
        ToolbarItem item;
        item.style = b.style;
        item.state = BYTE(b.state & ~TBSTATE_WRAP);
        item.separatorWidth = isSeparator(b.style) ? b.image : 0;
        item.hasImage = b.image != I_IMAGENONE;
        item.textWidth = b.labelWidth;
        item.fixedWidth = b.width;
        items.push_back(item);
    }
    ToolbarLayout layout(m->metrics);
    int width = layout.wrapWidthForRows(items, std::max(1, rows));
    ToolbarArrangement arranged = layout.arrange(items, width);
    // More rows than asked for can only come from a width too narrow for
    // one button; with larger set the caller accepts that.
    (void)larger;
    for (std::size_t i = 0; i < m->buttons.size(); ++i) {
        Button& b = m->buttons[i];
        b.state = BYTE(b.state & ~TBSTATE_WRAP);
        int row = arranged.rowOf[i];
        if (row < 0 || row + 1 >= arranged.rows)
            continue;
        bool lastOfRow = true;
        for (std::size_t j = i + 1; j < m->buttons.size(); ++j)
            if (arranged.rowOf[j] >= 0) {
                lastOfRow = arranged.rowOf[j] != row;
                break;
            }
        if (lastOfRow)
            b.state |= TBSTATE_WRAP;
    }
    relayout();
    if (bounds)
        *bounds = RECT{0, 0, m->arrangement.size.cx, m->arrangement.size.cy};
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
    if (tooltip == m->tooltip)
        return;
    m->tooltip = tooltip;
    m->ownsTooltip = false;
    m->toolIds.clear();
    syncTools();
}

HWND Toolbar::setNotifyWindow(HWND window) { return std::exchange(m->notifyWindow, window); }

void Toolbar::setFont(HFONT font, BOOL redraw)
{
    m->font = font;
    relayout();
    if (redraw)
        InvalidateRect(m->hwnd, nullptr, TRUE);
}

HFONT Toolbar::font() const
{
    return m->font ? m->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void Toolbar::styleChanged(const STYLESTRUCT& styles)
{
    DWORD old = m->style;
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
        RECT r{};
        itemRect(int(i), r);
        entry["rect"] = QJsonArray{int(r.left), int(r.top), int(r.right), int(r.bottom)};
        buttons.append(entry);
    }
    out["buttons"] = buttons;
    out["hot"] = m->hot;
}

}  // namespace win
