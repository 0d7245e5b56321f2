#include "controls/ComboBox.h"
#include "controls/ControlClass.h"

#include "win/DisplayText.h"
#include "win/GdiObjects.h"
#include "win/Win32.h"
#include "win/WindowDump.h"
#include "win/WindowHost.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QAbstractItemView>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace win {

class ComboWidget;

// The control's state, one per window.
struct ComboBox::State {
    HWND hwnd = nullptr;
    ComboWidget* combo = nullptr;   // the native widget (owned by the window core)
    QLineEdit* edit = nullptr;      // the combo's edit field; null for CBS_DROPDOWNLIST
    HFONT font = nullptr;           // WM_SETFONT
    int listHeight = 0;             // height of the dropped list: the requested window height less the field
    int itemHeight = 0;             // CB_SETITEMHEIGHT for list items; 0 = from the font
    int fieldHeight = 0;            // CB_SETITEMHEIGHT(-1); 0 = the widget's own height for its font
    int droppedWidth = 0;           // CB_SETDROPPEDWIDTH; the list is never narrower than the control
    bool extendedUI = false;        // CB_SETEXTENDEDUI: Down opens the list, F4 does nothing
    int updating = 0;               // the program is changing the widget: no notifications
    int lastSel = -1;               // the selection last reported (or set by the program)
    bool dropped = false;           // the list is showing
    bool opening = false;           // the list is being shown: its view's current row is being set up
    bool closePending = false;      // the list closed; a choice may still follow from Qt
    QString fieldText;              // what the program last put in the edit field, as given
};

namespace {

constexpr int kLargestLimit = 0x7FFFFFFE;
constexpr int kItemPadding = 2;
// An item's text as given; the list shows it with stand-ins for control
// characters.
constexpr int kTextRole = Qt::UserRole + 1;

using State = ComboBox::State;

DWORD styleOf(HWND hwnd) { return DWORD(GetWindowLongPtr(hwnd, GWL_STYLE)); }

bool isDropDownList(DWORD style) { return (style & 0x3) == CBS_DROPDOWNLIST; }

void notifyParent(HWND hwnd, UINT code)
{
    if (HWND parent = GetParent(hwnd))
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(hwnd)), WORD(code)),
                    reinterpret_cast<LPARAM>(hwnd));
}

// Marks a stretch of changes the program makes, so the widget's signals
// raise no notifications.
class ProgramChange {
public:
    explicit ProgramChange(State& s) : m_state(s) { ++m_state.updating; }
    ~ProgramChange() { --m_state.updating; }
    ProgramChange(const ProgramChange&) = delete;
    ProgramChange& operator=(const ProgramChange&) = delete;

private:
    State& m_state;
};

int itemHeightOf(const State& s);
int listHeightOf(const State& s);
int droppedWidthOf(const State& s);
void listAboutToShow(State& s);
void listShown(State& s);
void listHidden(State& s);

}  // namespace

// List items one fixed height: the font's, or the one CB_SETITEMHEIGHT set.
class ComboItemDelegate : public QStyledItemDelegate {
public:
    ComboItemDelegate(State& state, QObject* parent) : QStyledItemDelegate(parent), m_state(state) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(itemHeightOf(m_state));
        return size;
    }

private:
    State& m_state;
};

// The QComboBox that tells the control when its list opens and closes, and
// gives the list the height that the window's requested size left for it.
class ComboWidget : public QComboBox {
public:
    explicit ComboWidget(State& state) : m_state(state) {}

    void showPopup() override
    {
        listAboutToShow(m_state);
        if (!IsWindow(m_state.hwnd) || m_state.dropped)
            return;
        m_state.opening = true;
        QComboBox::showPopup();
        placeList();
        m_state.opening = false;
        listShown(m_state);
    }

    QWidget* list() const { return view()->window(); }

    void placeList()
    {
        QWidget* popup = list();
        if (!popup->isVisible())
            return;
        QPoint below = mapToGlobal(QPoint(0, height()));
        popup->setGeometry(below.x(), below.y(), droppedWidthOf(m_state), listHeightOf(m_state));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == list() && event->type() == QEvent::Hide)
            listHidden(m_state);
        return QComboBox::eventFilter(watched, event);
    }

private:
    State& m_state;
};

namespace {

int itemHeightOf(const State& s)
{
    if (s.itemHeight > 0)
        return s.itemHeight;
    return QFontMetrics(s.combo->view()->font()).height() + kItemPadding;
}

int fieldHeightOf(const State& s) { return s.fieldHeight > 0 ? s.fieldHeight : s.combo->sizeHint().height(); }

// The window's height when it shows only its field: the field plus the
// non-client parts (borders) that the window may have.
int windowFieldHeight(const State& s)
{
    RECT window{}, client{};
    GetWindowRect(s.hwnd, &window);
    GetClientRect(s.hwnd, &client);
    return fieldHeightOf(s) + (window.bottom - window.top) - (client.bottom - client.top);
}

int listHeightOf(const State& s) { return std::max(s.listHeight, itemHeightOf(s)); }

int droppedWidthOf(const State& s)
{
    RECT r{};
    GetWindowRect(s.hwnd, &r);
    return std::max(s.droppedWidth, int(r.right - r.left));
}

int count(const State& s) { return s.combo->count(); }

bool validIndex(const State& s, WPARAM index) { return INT_PTR(index) >= 0 && INT_PTR(index) < count(s); }

QString fromUtf8(LPARAM text) { return QString::fromUtf8(text ? reinterpret_cast<LPCSTR>(text) : ""); }

QString itemText(const State& s, int index) { return s.combo->itemData(index, kTextRole).toString(); }

// Puts a text in the edit field, which shows control characters by their
// stand-ins.
void showInField(State& s, const QString& text)
{
    s.fieldText = text;
    s.edit->setText(visibleText(text));
}

// The window text: the edit field's for editable combos, the selected
// item's for drop-down lists. A field that still shows what the program
// or a chosen item put there gives that text with its real characters.
QString windowText(const State& s)
{
    int sel = s.combo->currentIndex();
    if (!s.edit)
        return sel >= 0 ? itemText(s, sel) : QString();
    const QString shown = s.edit->text();
    if (shown == visibleText(s.fieldText))
        return s.fieldText;
    if (sel >= 0 && shown == visibleText(itemText(s, sel)))
        return itemText(s, sel);
    return shown;
}

void syncWindowText(const State& s)
{
    std::string text = windowText(s).toUtf8().toStdString();
    DefWindowProc(s.hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int currentSelection(const State& s)
{
    if (s.dropped) {
        QModelIndex current = s.combo->view()->currentIndex();
        if (current.isValid())
            return current.row();
    }
    return s.combo->currentIndex();
}

// Sets the selection as the program does; an editable combo's field shows
// the item's text, or nothing when the selection is cleared.
void selectSilently(State& s, int index)
{
    ProgramChange change(s);
    s.combo->setCurrentIndex(index);
    if (s.edit)
        showInField(s, index >= 0 ? itemText(s, index) : QString());
    s.lastSel = s.combo->currentIndex();
    syncWindowText(s);
}

// Runs a change of the item list that must leave the selection and the
// edit field alone, whatever QComboBox would do with them.
template <typename Change>
void changeItemsKeeping(State& s, int selectionAfter, Change change)
{
    ProgramChange guard(s);
    QString editText = s.edit ? s.edit->text() : QString();
    change();
    if (s.combo->currentIndex() != selectionAfter)
        s.combo->setCurrentIndex(selectionAfter);
    if (s.edit && s.edit->text() != editText)
        s.edit->setText(editText);
    s.lastSel = s.combo->currentIndex();
    syncWindowText(s);
}

LRESULT insertString(State& s, int index, const QString& text)
{
    if (index < 0)
        index = count(s);
    if (index > count(s))
        return CB_ERR;
    int sel = s.combo->currentIndex();
    int selAfter = (sel >= 0 && sel >= index) ? sel + 1 : sel;
    changeItemsKeeping(s, selAfter, [&] {
        s.combo->insertItem(index, visibleText(text));
        s.combo->setItemData(index, text, kTextRole);
    });
    return index;
}

// Sorted combos place a new string after every string that is not greater,
// comparing without regard to case.
int sortedPosition(const State& s, const QString& text)
{
    int index = 0;
    while (index < count(s) && QString::compare(itemText(s, index), text, Qt::CaseInsensitive) <= 0)
        ++index;
    return index;
}

LRESULT addString(State& s, const QString& text)
{
    int index = (styleOf(s.hwnd) & CBS_SORT) ? sortedPosition(s, text) : count(s);
    return insertString(s, index, text);
}

LRESULT deleteString(State& s, WPARAM index)
{
    if (!validIndex(s, index))
        return CB_ERR;
    int row = int(index);
    int sel = s.combo->currentIndex();
    int selAfter = sel == row ? -1 : (sel > row ? sel - 1 : sel);
    changeItemsKeeping(s, selAfter, [&] { s.combo->removeItem(row); });
    return count(s);
}

void resetContent(State& s)
{
    ProgramChange change(s);
    s.combo->clear();
    if (s.edit) {
        s.edit->clear();
        s.fieldText.clear();
    }
    s.lastSel = -1;
    syncWindowText(s);
}

LRESULT setCurSel(State& s, WPARAM index)
{
    if (!validIndex(s, index)) {
        selectSilently(s, -1);
        return CB_ERR;
    }
    selectSilently(s, int(index));
    return LRESULT(index);
}

// Searches from the item after 'start' to the end and on from the top,
// ending with 'start' itself; -1 searches the whole list from the top.
LRESULT findString(const State& s, WPARAM start, const QString& text, bool exact)
{
    int n = count(s);
    if (n == 0)
        return CB_ERR;
    int first = (INT_PTR(start) >= 0 && INT_PTR(start) < n) ? int(start) + 1 : 0;
    for (int i = 0; i < n; ++i) {
        int index = (first + i) % n;
        QString item = itemText(s, index);
        bool match = exact ? QString::compare(item, text, Qt::CaseInsensitive) == 0
                           : item.startsWith(text, Qt::CaseInsensitive);
        if (match)
            return index;
    }
    return CB_ERR;
}

LRESULT selectString(State& s, WPARAM start, const QString& text)
{
    LRESULT index = findString(s, start, text, false);
    if (index != CB_ERR)
        selectSilently(s, int(index));
    return index;
}

LRESULT copyString(const QString& text, LPSTR buffer, std::size_t size)
{
    std::string bytes = text.toUtf8().toStdString();
    if (size == 0)
        return LRESULT(bytes.size());
    std::size_t n = std::min(bytes.size(), size - 1);
    std::memcpy(buffer, bytes.data(), n);
    buffer[n] = '\0';
    return LRESULT(n);
}

// CB_GETLBTEXT: the classic buffer is as long as CB_GETLBTEXTLEN says.
LRESULT getItemText(const State& s, WPARAM index, LPSTR buffer)
{
    if (!validIndex(s, index))
        return CB_ERR;
    if (!buffer)
        return CB_ERR;
    std::string bytes = itemText(s, int(index)).toUtf8().toStdString();
    std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
    return LRESULT(bytes.size());
}

LRESULT itemTextLength(const State& s, WPARAM index)
{
    return validIndex(s, index) ? LRESULT(itemText(s, int(index)).toUtf8().size()) : CB_ERR;
}

LRESULT getItemData(const State& s, WPARAM index)
{
    if (!validIndex(s, index))
        return CB_ERR;
    return LRESULT(s.combo->itemData(int(index), Qt::UserRole).toLongLong());
}

LRESULT setItemData(State& s, WPARAM index, LPARAM data)
{
    if (!validIndex(s, index))
        return CB_ERR;
    s.combo->setItemData(int(index), QVariant(qlonglong(data)), Qt::UserRole);
    return TRUE;
}

LRESULT setText(State& s, LPARAM text)
{
    QString value = fromUtf8(text);
    if (!s.edit) {
        // A drop-down list shows only its items: the text selects one.
        LRESULT index = findString(s, WPARAM(-1), value, true);
        if (index == CB_ERR)
            return CB_ERR;
        selectSilently(s, int(index));
        return TRUE;
    }
    ProgramChange change(s);
    showInField(s, value);
    syncWindowText(s);
    return TRUE;
}

// Resizes the window to its field, so that the list keeps its height.
void refitWindow(State& s)
{
    RECT r{};
    GetWindowRect(s.hwnd, &r);
    SetWindowPos(s.hwnd, nullptr, 0, 0, r.right - r.left, windowFieldHeight(s) + s.listHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Every size given to the window is its field plus its dropped list; the
// window itself is only as tall as the field.
void constrainSize(State& s, WINDOWPOS& pos)
{
    if (pos.flags & SWP_NOSIZE)
        return;
    int field = windowFieldHeight(s);
    s.listHeight = std::max(0, pos.cy - field);
    pos.cy = field;
    s.combo->placeList();
}

void setFont(State& s, HFONT font, bool redraw)
{
    s.font = font;
    QFont qfont = qFont(font);
    s.combo->setFont(qfont);
    s.combo->view()->setFont(qfont);
    refitWindow(s);
    if (redraw)
        s.combo->update();
}

LRESULT setItemHeight(State& s, WPARAM index, LPARAM height)
{
    if (height <= 0 || height > 255)
        return CB_ERR;
    if (INT_PTR(index) == -1) {
        s.fieldHeight = int(height);
        refitWindow(s);
        return CB_OKAY;
    }
    s.itemHeight = int(height);
    s.combo->view()->doItemsLayout();
    return CB_OKAY;
}

LRESULT getItemHeight(const State& s, WPARAM index)
{
    return INT_PTR(index) == -1 ? fieldHeightOf(s) : itemHeightOf(s);
}

LRESULT showDropDown(State& s, bool show)
{
    if (show && !s.dropped)
        s.combo->showPopup();
    else if (!show && s.dropped)
        s.combo->hidePopup();
    return TRUE;
}

// The field and its dropped list together, in screen coordinates.
void droppedControlRect(const State& s, RECT* rect)
{
    if (!rect)
        return;
    GetWindowRect(s.hwnd, rect);
    rect->right = rect->left + droppedWidthOf(s);
    rect->bottom += listHeightOf(s);
}

LRESULT getEditSelection(const State& s, WPARAM wParam, LPARAM lParam)
{
    if (!s.edit)
        return CB_ERR;
    int start = s.edit->hasSelectedText() ? s.edit->selectionStart() : s.edit->cursorPosition();
    int end = s.edit->hasSelectedText() ? s.edit->selectionEnd() : start;
    if (auto* p = reinterpret_cast<DWORD*>(wParam))
        *p = DWORD(start);
    if (auto* p = reinterpret_cast<DWORD*>(lParam))
        *p = DWORD(end);
    return MAKELONG(WORD(std::min(start, 0xFFFF)), WORD(std::min(end, 0xFFFF)));
}

// CB_SETEDITSEL: a start of -1 removes the selection; an end of -1 is the
// end of the text.
LRESULT setEditSelection(State& s, LPARAM lParam)
{
    if (!s.edit)
        return CB_ERR;
    int start = SHORT(LOWORD(lParam));
    int end = SHORT(HIWORD(lParam));
    int length = int(s.edit->text().size());
    if (start < 0) {
        s.edit->deselect();
        return TRUE;
    }
    if (end < 0 || end > length)
        end = length;
    start = std::min(start, length);
    s.edit->setSelection(start, end - start);
    return TRUE;
}

void clipboardCommand(State& s, UINT message)
{
    if (!s.edit)
        return;
    switch (message) {
    case WM_CUT: s.edit->cut(); break;
    case WM_COPY: s.edit->copy(); break;
    case WM_PASTE: s.edit->paste(); break;
    default: s.edit->del(); break;
    }
}

// Keys the classic control treats otherwise than QComboBox: Enter on the
// closed box chooses nothing (Qt would select an item matching the field);
// with the extended interface Down opens the list and F4 does nothing.
// True when the key is used up here instead of going on to the widget.
bool keyUsedHere(State& s, WPARAM key)
{
    if (s.dropped)
        return false;
    if (key == VK_RETURN)
        return true;
    if (!s.extendedUI)
        return false;
    if (key == VK_DOWN) {
        s.combo->showPopup();
        return true;
    }
    return key == VK_F4;
}

void listAboutToShow(State& s)
{
    if (s.dropped)
        return;
    // The parent may size the control here; that sets the list's height.
    notifyParent(s.hwnd, CBN_DROPDOWN);
}

void listShown(State& s)
{
    s.dropped = s.combo->list()->isVisible();
    s.lastSel = s.combo->currentIndex();
}

// Qt hides the list before it reports a choice; without one by the time
// the event loop runs again, the list was dismissed.
void listHidden(State& s)
{
    if (!s.dropped)
        return;
    s.dropped = false;
    s.closePending = true;
    HWND hwnd = s.hwnd;
    QMetaObject::invokeMethod(
        s.combo,
        [hwnd, &s] {
            if (!IsWindow(hwnd) || !s.closePending)
                return;
            s.closePending = false;
            s.lastSel = s.combo->currentIndex();
            notifyParent(hwnd, CBN_SELENDCANCEL);
            if (IsWindow(hwnd))
                notifyParent(hwnd, CBN_CLOSEUP);
        },
        Qt::QueuedConnection);
}

void choiceMade(State& s)
{
    if (!s.closePending)
        return;
    s.closePending = false;
    HWND hwnd = s.hwnd;
    notifyParent(hwnd, CBN_SELENDOK);
    if (IsWindow(hwnd))
        notifyParent(hwnd, CBN_CLOSEUP);
}

void selectionChangedByWidget(State& s, int index)
{
    syncWindowText(s);
    if (s.updating || s.opening || index == s.lastSel)
        return;
    s.lastSel = index;
    notifyParent(s.hwnd, CBN_SELCHANGE);
}

// Moving through the dropped list changes the selection as it goes.
void listRowChanged(State& s, const QModelIndex& current)
{
    if (!s.dropped || s.opening || s.updating || !current.isValid() || current.row() == s.lastSel)
        return;
    s.lastSel = current.row();
    notifyParent(s.hwnd, CBN_SELCHANGE);
}

void textEditedByUser(State& s)
{
    syncWindowText(s);
    if (s.updating)
        return;
    notifyParent(s.hwnd, CBN_EDITUPDATE);
    if (IsWindow(s.hwnd))
        notifyParent(s.hwnd, CBN_EDITCHANGE);
}

void connectSignals(State& s)
{
    State* p = &s;
    QObject::connect(s.combo, &QComboBox::currentIndexChanged, s.combo,
                     [p](int index) { selectionChangedByWidget(*p, index); });
    QObject::connect(s.combo, &QComboBox::activated, s.combo, [p](int) { choiceMade(*p); });
    QObject::connect(s.combo->view()->selectionModel(), &QItemSelectionModel::currentChanged, s.combo,
                     [p](const QModelIndex& current) { listRowChanged(*p, current); });
    s.combo->list()->installEventFilter(s.combo);
    if (s.edit) {
        QObject::connect(s.edit, &QLineEdit::textEdited, s.combo, [p] { textEditedByUser(*p); });
        QObject::connect(s.edit, &QLineEdit::textChanged, s.combo, [p] { syncWindowText(*p); });
    }
}

State* createState(HWND hwnd, const CREATESTRUCT& cs)
{
    auto* s = new State;
    s->hwnd = hwnd;
    s->combo = new ComboWidget(*s);
    DWORD style = DWORD(cs.style);
    if (!isDropDownList(style)) {
        s->combo->setEditable(true);
        s->edit = s->combo->lineEdit();
        // The classic combo neither completes typed text nor takes it into the
        // list, and Enter alone chooses nothing.
        s->combo->setCompleter(nullptr);
        s->combo->setInsertPolicy(QComboBox::NoInsert);
        s->combo->setDuplicatesEnabled(true);
        s->edit->setMaxLength(kLargestLimit);
    }
    // The window hears of the mouse moving over it, buttons up or down.
    s->combo->setMouseTracking(true);
    if (s->edit)
        s->edit->setMouseTracking(true);
    // A placeholder keeps QComboBox from selecting the first item added.
    s->combo->setPlaceholderText(QStringLiteral(" "));
    s->combo->setCurrentIndex(-1);
    s->combo->setMaxVisibleItems(INT_MAX / 64);
    s->combo->view()->setItemDelegate(new ComboItemDelegate(*s, s->combo->view()));
    s->combo->setFocusPolicy(Qt::StrongFocus);
    setNativeWidget(hwnd, s->combo);
    connectSignals(*s);
    if (s->edit && cs.lpszName && !IS_INTRESOURCE(cs.lpszName)) {
        ProgramChange change(*s);
        showInField(*s, QString::fromUtf8(cs.lpszName));
    }
    syncWindowText(*s);
    return s;
}

// Lets go of the widget before the state goes (the core deletes the widget).
void releaseState(State& s)
{
    QObject::disconnect(s.combo, nullptr, s.combo, nullptr);
    s.combo->list()->removeEventFilter(s.combo);
}

// A box whose window has a border of its own (an extended edge, or a frame
// drawn by whoever subclassed it) shows its field without Qt's frame.
void updateFrame(const State& s)
{
    RECT window{}, client{};
    GetWindowRect(s.hwnd, &window);
    GetClientRect(s.hwnd, &client);
    const bool bordered = (window.right - window.left) > (client.right - client.left);
    if (s.combo->hasFrame() == bordered)
        s.combo->setFrame(!bordered);
}

void dumpComboBox(HWND hwnd, QJsonObject& out)
{
    QJsonArray items;
    int n = int(SendMessage(hwnd, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        std::string text(std::size_t(SendMessage(hwnd, CB_GETLBTEXTLEN, WPARAM(i), 0)) + 1, '\0');
        SendMessage(hwnd, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
        items.append(QString::fromUtf8(text.c_str()));
    }
    out["items"] = items;
    out["currentSelection"] = int(SendMessage(hwnd, CB_GETCURSEL, 0, 0));
    std::string edit(std::size_t(GetWindowTextLength(hwnd)) + 1, '\0');
    edit.resize(std::size_t(GetWindowText(hwnd, edit.data(), int(edit.size()))));
    out["editText"] = QString::fromUtf8(edit.c_str());
}

}  // namespace

void ComboBox::registerClass()
{
    registerControlClass(className, &ComboBox::procedure, CS_DBLCLKS | CS_PARENTDC, &dumpComboBox);
}

ComboBox* ComboBox::fromHandle(HWND hwnd)
{
    return attachedControl<ComboBox>(hwnd, &ComboBox::procedure);
}

ComboBox::ComboBox(HWND hwnd, const CREATESTRUCT& cs) : m(createState(hwnd, cs)) {}

ComboBox::~ComboBox()
{
    releaseState(*m);
}

LRESULT ComboBox::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        if (!DefWindowProc(hwnd, message, wParam, lParam))
            return FALSE;
        attachControl<ComboBox>(hwnd, &ComboBox::procedure, lParam);
        return TRUE;
    }
    ComboBox* control = fromHandle(hwnd);
    if (!control)
        return DefWindowProc(hwnd, message, wParam, lParam);
    State* s = control->m.get();
    switch (message) {
    case WM_CREATE: {
        // The size given at creation is the field plus the list, as later.
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        SetWindowPos(hwnd, nullptr, 0, 0, cs->cx, cs->cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_NCDESTROY:
        detachControl(hwnd, &ComboBox::procedure, control);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_WINDOWPOSCHANGING: constrainSize(*s, *reinterpret_cast<WINDOWPOS*>(lParam)); return 0;
    case WM_SIZE:
        updateFrame(*s);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SETTEXT: return setText(*s, lParam);
    case WM_GETTEXT: return copyString(windowText(*s), reinterpret_cast<LPSTR>(lParam), std::size_t(wParam));
    case WM_GETTEXTLENGTH: return LRESULT(windowText(*s).toUtf8().size());
    case WM_SETFONT: setFont(*s, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->edit ? DLGC_HASSETSEL : 0);
    case WM_SETFOCUS: notifyParent(hwnd, CBN_SETFOCUS); return 0;
    case WM_KILLFOCUS: notifyParent(hwnd, CBN_KILLFOCUS); return 0;
    case WM_KEYDOWN:
        if (keyUsedHere(*s, wParam))
            return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR: clipboardCommand(*s, message); return 0;
    case CB_ADDSTRING: return addString(*s, fromUtf8(lParam));
    case CB_INSERTSTRING: return insertString(*s, int(INT_PTR(wParam)), fromUtf8(lParam));
    case CB_DELETESTRING: return deleteString(*s, wParam);
    case CB_RESETCONTENT: resetContent(*s); return CB_OKAY;
    case CB_GETCOUNT: return count(*s);
    case CB_GETCURSEL: return currentSelection(*s);
    case CB_SETCURSEL: return setCurSel(*s, wParam);
    case CB_GETLBTEXT: return getItemText(*s, wParam, reinterpret_cast<LPSTR>(lParam));
    case CB_GETLBTEXTLEN: return itemTextLength(*s, wParam);
    case CB_FINDSTRING: return findString(*s, wParam, fromUtf8(lParam), false);
    case CB_FINDSTRINGEXACT: return findString(*s, wParam, fromUtf8(lParam), true);
    case CB_SELECTSTRING: return selectString(*s, wParam, fromUtf8(lParam));
    case CB_GETITEMDATA: return getItemData(*s, wParam);
    case CB_SETITEMDATA: return setItemData(*s, wParam, lParam);
    case CB_SHOWDROPDOWN: return showDropDown(*s, wParam != 0);
    case CB_GETDROPPEDSTATE: return s->dropped;
    case CB_GETDROPPEDCONTROLRECT: droppedControlRect(*s, reinterpret_cast<RECT*>(lParam)); return TRUE;
    case CB_SETITEMHEIGHT: return setItemHeight(*s, wParam, lParam);
    case CB_GETITEMHEIGHT: return getItemHeight(*s, wParam);
    case CB_LIMITTEXT:
        if (s->edit)
            s->edit->setMaxLength(wParam ? int(std::min<WPARAM>(wParam, kLargestLimit)) : kLargestLimit);
        return TRUE;
    case CB_GETEDITSEL: return getEditSelection(*s, wParam, lParam);
    case CB_SETEDITSEL: return setEditSelection(*s, lParam);
    case CB_SETEXTENDEDUI: s->extendedUI = wParam != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return s->extendedUI;
    case CB_GETDROPPEDWIDTH: return droppedWidthOf(*s);
    case CB_SETDROPPEDWIDTH:
        s->droppedWidth = int(INT_PTR(wParam));
        return droppedWidthOf(*s);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace win
