/*
 * Answers window messages for a text control and keeps its text in step between the Qt widget and
 * the window. Messages enter through the procedure, which finds the control by its handle and
 * passes its State to the free functions. Typed text goes the other way: Qt asks the validator
 * first, then signals the change, and textChangedByWidget records it and tells the parent. The
 * settingText flag marks changes by the program on both paths. The signal must be cut before the
 * State is freed, as the connection holds a bare pointer to it.
 */
#include "controls/Edit.h"
#include "controls/ControlClass.h"

#include "win/GdiObjects.h"
#include "win/Win32.h"
#include "win/WindowDump.h"
#include "win/WindowHost.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QValidator>

#include <algorithm>
#include <cstring>
#include <string>

namespace win {

class EditValidator;

// The control's state, one per window.
struct Edit::State {
    HWND hwnd = nullptr;
    QLineEdit* line = nullptr;          // single-line widget (owned by the window core)
    QPlainTextEdit* lines = nullptr;    // ES_MULTILINE widget (owned by the window core)
    EditValidator* validator = nullptr; // owned by line
    HFONT font = nullptr;               // WM_SETFONT
    int limit = 30000;                  // EM_LIMITTEXT, in characters
    bool settingText = false;           // WM_SETTEXT is filling the widget: no user-edit rules, no EN_CHANGE
    QString acceptedText;               // the single-line text before the edit being validated
    QMetaObject::Connection changed;    // the widget's text-change signal
    int leftMargin = 0;                 // EM_SETMARGINS, in pixels beyond the widget's own
    int rightMargin = 0;
};

namespace {

constexpr int kLargestLimit = 0x7FFFFFFE;
// QLineEdit's horizontal text margin inside the widget, on each side.
constexpr int kLineTextMargin = 2;

DWORD styleOf(HWND hwnd) { return DWORD(GetWindowLongPtr(hwnd, GWL_STYLE)); }

// SendMessage waits for the parent, so its handler runs, and may call back into this control,
// before this function returns.
void notifyParent(HWND hwnd, UINT code)
{
    if (HWND parent = GetParent(hwnd))
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(hwnd)), WORD(code)),
                    reinterpret_cast<LPARAM>(hwnd));
}

QString applyCase(QString text, DWORD style)
{
    if (style & ES_UPPERCASE)
        return text.toUpper();
    if (style & ES_LOWERCASE)
        return text.toLower();
    return text;
}

}  // namespace

// The classic typing rules of a single-line edit on the text Qt proposes:
// the case conversion, digits only, the length limit and, without
// ES_AUTOHSCROLL, the visible width. What was inserted is found by comparing
// with the text before the edit; only that part is converted or cut short.
class EditValidator : public QValidator {
public:
    explicit EditValidator(Edit::State& state) : QValidator(state.line), m_state(state) {}

    // Splits the proposed text into an unchanged head, the inserted middle and an unchanged tail:
    // from "abcd" to "abXcd" the head is "ab", the tail "cd" and "X" is inserted. The text and
    // caret are rewritten in place, so a shortened or converted insertion is still accepted; only
    // a non-digit under ES_NUMBER gets the edit refused.
    State validate(QString& input, int& pos) const override
    {
        DWORD style = styleOf(m_state.hwnd);
        // Text set by the program gets only the case conversion, so it may hold letters under
        // ES_NUMBER and exceed the limit.
        if (m_state.settingText) {
            input = applyCase(input, style);
            return Acceptable;
        }
        const QString& old = m_state.acceptedText;
        qsizetype prefix = 0;
        qsizetype shorter = std::min(old.size(), input.size());
        while (prefix < shorter && old[prefix] == input[prefix])
            ++prefix;
        qsizetype suffix = 0;
        // The suffix may use only what the prefix left over. From "aa" to "aaa" the prefix takes
        // 2, so the suffix stays 0 and one "a" counts as inserted; without the bound the suffix
        // would also reach 2 and the inserted length would be 3 - 2 - 2 = -1.
        while (suffix < shorter - prefix && old[old.size() - 1 - suffix] == input[input.size() - 1 - suffix])
            ++suffix;
        QString inserted = input.mid(prefix, input.size() - prefix - suffix);
        // One wrong character refuses the whole insertion, so pasting "12a" adds nothing. A
        // deletion inserts nothing and passes.
        if ((style & ES_NUMBER) && std::any_of(inserted.begin(), inserted.end(), [](QChar c) { return !c.isDigit(); })) {
            MessageBeep(0);
            return Invalid;
        }
        // Converted before it is measured, as upper-casing can lengthen text: "ß" becomes "SS".
        inserted = applyCase(inserted, style);
        QString head = input.left(prefix);
        QString tail = input.right(suffix);
        bool cut = false;
        // With a limit of 5, a head of 2 and a tail of 2, one character fits. Text set by the
        // program may already exceed the limit; the room is then held at 0, and deleting still
        // works.
        qsizetype room = std::max<qsizetype>(0, m_state.limit - head.size() - tail.size());
        if (inserted.size() > room) {
            inserted.truncate(room);
            cut = true;
        }
        // Takes characters off the end of the insertion until the whole text fits. If head and
        // tail alone are too wide, the insertion is used up and the loop ends.
        while (!(style & ES_AUTOHSCROLL) && !inserted.isEmpty() && !fits(head + inserted + tail)) {
            inserted.chop(1);
            cut = true;
        }
        input = head + inserted + tail;
        pos = int(prefix + inserted.size());
        if (cut)
            reportMaxText();
        return Acceptable;
    }

private:
    bool fits(const QString& text) const
    {
        QLineEdit* line = m_state.line;
        // A content width of 100 pixels leaves 96 for the text.
        int room = line->contentsRect().width() - 2 * kLineTextMargin;
        return line->fontMetrics().horizontalAdvance(text) <= room;
    }

    // EN_MAXTEXT goes out once Qt has finished the edit, so the parent may
    // act on the control.
    void reportMaxText() const
    {
        // The lambda copies the handle rather than use the validator's state, which may be gone
        // when it runs. With the widget as context, Qt drops the call if the widget is deleted
        // first.
        HWND hwnd = m_state.hwnd;
        QMetaObject::invokeMethod(
            m_state.line, [hwnd] { if (IsWindow(hwnd)) notifyParent(hwnd, EN_MAXTEXT); }, Qt::QueuedConnection);
    }

    Edit::State& m_state;
};

namespace {

bool multiline(const Edit::State& s) { return s.lines != nullptr; }

QWidget* widgetOf(const Edit::State& s) { return s.line ? static_cast<QWidget*>(s.line) : s.lines; }

QString widgetText(const Edit::State& s) { return s.line ? s.line->text() : s.lines->toPlainText(); }

// The classic text of a multi-line edit separates lines with CR LF.
std::string windowTextOf(const Edit::State& s)
{
    QString text = widgetText(s);
    if (multiline(s))
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text.toUtf8().toStdString();
}

// Calls DefWindowProc directly: sending WM_SETTEXT to the window would reach the class procedure,
// which would set the widget's text again and come back here.
void syncWindowText(const Edit::State& s)
{
    std::string text = windowTextOf(s);
    DefWindowProc(s.hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Runs on the widget's textChanged signal, whether the user or the program caused it. The accepted
// text is updated first, as the next validation compares with it, and the window text follows
// before the parent is told.
void textChangedByWidget(Edit::State& s)
{
    if (s.line)
        s.acceptedText = s.line->text();
    syncWindowText(s);
    if (s.settingText)
        return;
    // A multi-line widget has no validator, so the limit is enforced after the change. Removing
    // the character before the caret changes the text again and brings another call of this
    // function, so a paste 3 over the limit shrinks one character at a time until it fits.
    if (s.lines && s.lines->toPlainText().size() > s.limit) {
        s.lines->textCursor().deletePreviousChar();
        notifyParent(s.hwnd, EN_MAXTEXT);
        return;
    }
    notifyParent(s.hwnd, EN_UPDATE);
    if (IsWindow(s.hwnd))
        notifyParent(s.hwnd, EN_CHANGE);
}

// Used at creation and again after style changes, so it sets each property both ways instead of
// only switching it on. ES_MULTILINE is not handled, as createState picks the widget once.
void applyStyle(Edit::State& s, DWORD style)
{
    if (s.line) {
        Qt::Alignment alignment = Qt::AlignLeft;
        // The alignment is a value in the two lowest bits, so it is masked and compared, not
        // tested as flags.
        if ((style & 0x3) == ES_CENTER)
            alignment = Qt::AlignHCenter;
        else if ((style & 0x3) == ES_RIGHT)
            alignment = Qt::AlignRight;
        s.line->setAlignment(alignment | Qt::AlignVCenter);
        s.line->setEchoMode((style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
        s.line->setReadOnly(style & ES_READONLY);
    } else {
        s.lines->setReadOnly(style & ES_READONLY);
        s.lines->setLineWrapMode((style & (ES_AUTOHSCROLL | WS_HSCROLL)) ? QPlainTextEdit::NoWrap
                                                                          : QPlainTextEdit::WidgetWidth);
        s.lines->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        s.lines->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
}

// The flag must be up before the widget is filled, as the validator and the change signal run
// inside that call. The window text is synced again at the end, because setting an equal text may
// raise no signal.
void setWidgetText(Edit::State& s, const QString& text)
{
    s.settingText = true;
    if (s.line) {
        s.line->setText(text);
        s.acceptedText = s.line->text();
    } else {
        QString plain = text;
        plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // No validator sees multi-line text, so its case is converted here.
        s.lines->setPlainText(applyCase(plain, styleOf(s.hwnd)));
    }
    s.settingText = false;
    syncWindowText(s);
}

Edit::State* createState(HWND hwnd, const CREATESTRUCT& cs)
{
    // The state needs a fixed address, as the signal's lambda and the validator refer to it;
    // Edit's unique_ptr takes ownership.
    auto* s = new Edit::State;
    s->hwnd = hwnd;
    DWORD style = DWORD(cs.style);
    if (style & ES_MULTILINE) {
        s->lines = new QPlainTextEdit;
        s->lines->setFrameShape(QFrame::NoFrame);
        s->lines->setTabChangesFocus(true);
        s->changed = QObject::connect(s->lines, &QPlainTextEdit::textChanged, [s] { textChangedByWidget(*s); });
    } else {
        s->line = new QLineEdit;
        s->line->setFrame(false);
        s->validator = new EditValidator(*s);
        s->line->setValidator(s->validator);
        s->changed = QObject::connect(s->line, &QLineEdit::textChanged, [s] { textChangedByWidget(*s); });
    }
    widgetOf(*s)->setFocusPolicy(Qt::StrongFocus);
    applyStyle(*s, style);
    setNativeWidget(hwnd, widgetOf(*s));
    // An integer resource value in lpszName is not a pointer to text and must not be read as one.
    if (cs.lpszName && !IS_INTRESOURCE(cs.lpszName))
        setWidgetText(*s, QString::fromUtf8(cs.lpszName));
    return s;
}

int textLength(const Edit::State& s) { return int(widgetText(s).size()); }

// Without a selection both ends are the caret position. The out-pointers are optional and get the
// full values, while the packed result has 16 bits per end: a position of 70000 is returned there
// as 65535.
LRESULT getSelection(const Edit::State& s, WPARAM wParam, LPARAM lParam)
{
    int start, end;
    if (s.line) {
        start = s.line->hasSelectedText() ? s.line->selectionStart() : s.line->cursorPosition();
        end = s.line->hasSelectedText() ? s.line->selectionEnd() : start;
    } else {
        QTextCursor cursor = s.lines->textCursor();
        start = cursor.selectionStart();
        end = cursor.selectionEnd();
    }
    if (auto* p = reinterpret_cast<DWORD*>(wParam))
        *p = DWORD(start);
    if (auto* p = reinterpret_cast<DWORD*>(lParam))
        *p = DWORD(end);
    return MAKELONG(WORD(std::min(start, 0xFFFF)), WORD(std::min(end, 0xFFFF)));
}

// EM_SETSEL: a start of -1 only removes the selection; an end of -1 (or
// past the text) is the end of the text. The caret goes to the end given.
void setSelection(Edit::State& s, int start, int end)
{
    int length = textLength(s);
    if (end < 0 || end > length)
        end = length;
    if (start < 0) {
        if (s.line)
            s.line->deselect();
        else {
            QTextCursor cursor = s.lines->textCursor();
            cursor.clearSelection();
            s.lines->setTextCursor(cursor);
        }
        return;
    }
    start = std::min(start, length);
    if (s.line) {
        // A start beyond the end gives a negative length, which selects backwards: start 5 and end
        // 2 become setSelection(5, -3), with the caret at 2.
        s.line->setSelection(start, end - start);
        if (start == end)
            s.line->setCursorPosition(end);
    } else {
        QTextCursor cursor = s.lines->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        s.lines->setTextCursor(cursor);
    }
}

// This counts as an edit, as settingText stays down: the validator or the multi-line length check
// applies and the parent is notified. A null text works as an empty one and removes the selection.
void replaceSelection(Edit::State& s, LPCSTR text)
{
    QString replacement = QString::fromUtf8(text ? text : "");
    if (s.line) {
        s.line->insert(replacement);
    } else {
        replacement.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        s.lines->insertPlainText(applyCase(replacement, styleOf(s.hwnd)));
    }
}

LRESULT copyText(const Edit::State& s, WPARAM size, LPSTR buffer)
{
    if (!buffer || size == 0)
        return 0;
    std::string text = windowTextOf(s);
    // One byte is kept for the terminator, so a buffer of 5 takes at most 4 bytes of text.
    std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return LRESULT(n);
}

LRESULT setText(Edit::State& s, LPCSTR text)
{
    setWidgetText(s, QString::fromUtf8(text ? text : ""));
    // The classic single-line edit reports text set by the program too.
    if (!multiline(s)) {
        notifyParent(s.hwnd, EN_UPDATE);
        if (IsWindow(s.hwnd))
            notifyParent(s.hwnd, EN_CHANGE);
    }
    return TRUE;
}

// Cut, copy, paste and clear; a read-only edit only copies.
void clipboardCommand(Edit::State& s, UINT message)
{
    bool readOnly = styleOf(s.hwnd) & ES_READONLY;
    if (message == WM_COPY || message == WM_CUT) {
        if (s.line)
            s.line->copy();
        else
            s.lines->copy();
    }
    if (readOnly || message == WM_COPY)
        return;
    if (message == WM_PASTE) {
        if (s.line)
            s.line->paste();
        else
            s.lines->paste();
    } else if (s.line) {
        s.line->del();
    } else {
        s.lines->textCursor().removeSelectedText();
    }
}

LRESULT undo(Edit::State& s)
{
    if (s.line) {
        if (!s.line->isUndoAvailable())
            return FALSE;
        s.line->undo();
    } else {
        if (!s.lines->document()->isUndoAvailable())
            return FALSE;
        s.lines->undo();
    }
    return TRUE;
}

bool canUndo(const Edit::State& s)
{
    return s.line ? s.line->isUndoAvailable() : s.lines->document()->isUndoAvailable();
}

// Qt keeps no way to drop a line edit's undo history but setting the text.
void emptyUndoBuffer(Edit::State& s)
{
    if (s.lines) {
        s.lines->document()->clearUndoRedoStacks();
        return;
    }
    // Setting the text loses the caret and selection, so they are saved first. selectionStart is
    // -1 without a selection, and then only the caret is put back.
    int start = s.line->selectionStart();
    int length = s.line->selectedText().size();
    int cursor = s.line->cursorPosition();
    s.settingText = true;
    s.line->setText(s.line->text());
    s.settingText = false;
    if (start >= 0)
        s.line->setSelection(start, length);
    else
        s.line->setCursorPosition(cursor);
}

void setReadOnly(Edit::State& s, bool readOnly)
{
    DWORD style = styleOf(s.hwnd);
    DWORD wanted = readOnly ? (style | ES_READONLY) : (style & ~ES_READONLY);
    if (wanted != style)
        SetWindowLongPtr(s.hwnd, GWL_STYLE, LONG_PTR(wanted));
    applyStyle(s, wanted);
}

// Tells a dialog which keys the control wants for itself. Return is claimed only by a multi-line
// edit with ES_WANTRETURN, which keeps the dialog from using it for its default button.
LRESULT dialogCode(const Edit::State& s, const MSG* msg)
{
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (multiline(s) && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN
        && (styleOf(s.hwnd) & ES_WANTRETURN))
        code |= DLGC_WANTMESSAGE;
    return code;
}

LRESULT lineCount(const Edit::State& s)
{
    return s.line ? 1 : std::max(1, s.lines->document()->lineCount());
}

void setFont(Edit::State& s, HFONT font)
{
    s.font = font;
    widgetOf(s)->setFont(qFont(font));
}

// Lets go of the widget before the state goes (the core deletes the widget).
void releaseState(Edit::State& s)
{
    // Cut first, as the lambda holds a bare pointer to the state and the widget may outlive it.
    QObject::disconnect(s.changed);
    // The line edit must forget the validator before it is deleted. In a multi-line edit the
    // pointer is null and the delete does nothing.
    if (s.line)
        s.line->setValidator(nullptr);
    delete s.validator;
}

// The window text is in every window's dump already; an edit adds its selection.
// EC_USEFONTINFO stands for the control's own small margin, which is 0
// beyond what the widget keeps anyway.
void setMargins(Edit::State& s, WPARAM which, WORD left, WORD right)
{
    // A side not named in which keeps its stored margin: EC_LEFTMARGIN with left 5 and right 9
    // changes only leftMargin. Both are then written from the state.
    if (which & EC_LEFTMARGIN)
        s.leftMargin = left == EC_USEFONTINFO ? 0 : left;
    if (which & EC_RIGHTMARGIN)
        s.rightMargin = right == EC_USEFONTINFO ? 0 : right;
    if (s.line) {
        s.line->setTextMargins(s.leftMargin, 0, s.rightMargin, 0);
    } else {
        QTextDocument* document = s.lines->document();
        QTextFrameFormat format = document->rootFrame()->frameFormat();
        format.setLeftMargin(s.leftMargin);
        format.setRightMargin(s.rightMargin);
        document->rootFrame()->setFrameFormat(format);
    }
}

void dumpEdit(HWND hwnd, QJsonObject& out)
{
    DWORD start = 0, end = 0;
    SendMessage(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    out["selectionStart"] = int(start);
    out["selectionEnd"] = int(end);
}

}  // namespace

void Edit::registerClass()
{
    registerControlClass(className, &Edit::procedure, CS_DBLCLKS | CS_PARENTDC, &dumpEdit);
}

Edit* Edit::fromHandle(HWND hwnd)
{
    return attachedControl<Edit>(hwnd, &Edit::procedure);
}

Edit::Edit(HWND hwnd, const CREATESTRUCT& cs) : m(createState(hwnd, cs)) {}

Edit::~Edit()
{
    releaseState(*m);
}

LRESULT Edit::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The control is attached only here; a message that finds no control takes the default path at
    // the null check below.
    if (message == WM_NCCREATE) {
        if (!DefWindowProc(hwnd, message, wParam, lParam))
            return FALSE;
        attachControl<Edit>(hwnd, &Edit::procedure, lParam);
        return TRUE;
    }
    Edit* control = fromHandle(hwnd);
    if (!control)
        return DefWindowProc(hwnd, message, wParam, lParam);
    State* s = control->m.get();
    switch (message) {
    // After the detaching, control and s must not be used; the last call needs only the message's
    // own values.
    case WM_NCDESTROY:
        detachControl(hwnd, &Edit::procedure, control);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SETTEXT: return setText(*s, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT: return copyText(*s, wParam, reinterpret_cast<LPSTR>(lParam));
    // Counts the UTF-8 bytes WM_GETTEXT copies, with CR LF line breaks, so a buffer of this length
    // plus one holds the whole text.
    case WM_GETTEXTLENGTH: return LRESULT(windowTextOf(*s).size());
    case WM_SETFONT: setFont(*s, reinterpret_cast<HFONT>(wParam)); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_GETDLGCODE: return dialogCode(*s, reinterpret_cast<const MSG*>(lParam));
    case WM_SETFOCUS: notifyParent(hwnd, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: notifyParent(hwnd, EN_KILLFOCUS); return 0;
    case WM_STYLECHANGED:
        // GWL_STYLE is negative, so it is sign-extended to the width of wParam before comparing.
        // Changes of the extended style are left alone.
        if (wParam == WPARAM(LONG_PTR(GWL_STYLE)))
            applyStyle(*s, reinterpret_cast<const STYLESTRUCT*>(lParam)->styleNew);
        return 0;
    case WM_CUT: clipboardCommand(*s, message); return 0;
    case WM_COPY: clipboardCommand(*s, message); return 0;
    case WM_PASTE: clipboardCommand(*s, message); return 0;
    case WM_CLEAR: clipboardCommand(*s, message); return 0;
    case WM_UNDO:
    case EM_UNDO: return undo(*s);
    case EM_CANUNDO: return canUndo(*s);
    case EM_EMPTYUNDOBUFFER: emptyUndoBuffer(*s); return 0;
    case EM_GETSEL: return getSelection(*s, wParam, lParam);
    // Both values go through signed types so that -1 arrives as -1, which setSelection treats
    // specially.
    case EM_SETSEL: setSelection(*s, int(INT_PTR(wParam)), int(lParam)); return 0;
    case EM_REPLACESEL: replaceSelection(*s, reinterpret_cast<LPCSTR>(lParam)); return 0;
    // 0 asks for the largest limit. Text already in the control is not cut.
    case EM_LIMITTEXT: s->limit = wParam ? int(std::min<WPARAM>(wParam, kLargestLimit)) : kLargestLimit; return 0;
    case EM_GETLIMITTEXT: return s->limit;
    case EM_GETLINECOUNT: return lineCount(*s);
    case EM_LINELENGTH: return s->line ? textLength(*s) : s->lines->textCursor().block().length() - 1;
    case EM_SETREADONLY: setReadOnly(*s, wParam != 0); return TRUE;
    case EM_GETMODIFY: return s->line ? s->line->isModified() : s->lines->document()->isModified();
    case EM_SETMODIFY:
        if (s->line) s->line->setModified(wParam != 0); else s->lines->document()->setModified(wParam != 0);
        return 0;
    case EM_SETPASSWORDCHAR:
        if (s->line)
            s->line->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal);
        return 0;
    case EM_GETPASSWORDCHAR: return (s->line && s->line->echoMode() == QLineEdit::Password) ? '*' : 0;
    case EM_SETMARGINS: setMargins(*s, wParam, LOWORD(lParam), HIWORD(lParam)); return 0;
    case EM_GETMARGINS: return MAKELONG(WORD(s->leftMargin), WORD(s->rightMargin));
    case EM_SCROLLCARET:
        if (s->lines) s->lines->ensureCursorVisible();
        return TRUE;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace win
