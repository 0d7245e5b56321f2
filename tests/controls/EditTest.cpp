// The edit control on its Qt widget: the window text follows the widget,
// notifications, selection, clipboard, undo, the typing rules of its styles
// and limit, multi-line text, and its place in a dialog's keyboard interface.
#include "support/MessageRecorder.h"

#include "controls/CommCtrl.h"
#include "win/GdiObjects.h"
#include "win/Win32.h"
#include "win/WindowDump.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using testing_support::MessageRecorder;

namespace {

// Drives Edit controls from two sides, with window messages and with Qt key events, and compares
// what the window reports with the state of the Qt widget behind it. The fixture's parent records
// what it receives, and notifications() reduces that to the edit's WM_COMMAND codes in order of
// arrival. create() gives every edit this one id and empties the record last, so an expected list
// starts after creation and focus. The derived dialog fixture adds labels, two edits and a default
// button, and puts a message filter in front of them for as long as a test runs.
constexpr int kEditId = 9;

// The buffer has one byte more than the text for the terminator, and the returned count, which
// leaves the terminator out, trims it again: "abc" needs 4 bytes and is cut back to 3. Lengths are
// bytes of UTF-8, not characters.
std::string textOf(HWND hwnd)
{
    std::string text(std::size_t(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(std::size_t(GetWindowText(hwnd, text.data(), int(text.size()))));
    return text;
}

// Reads the ends through the two pointers, because the packed return value has only 16 bits for
// each.
std::pair<DWORD, DWORD> selectionOf(HWND hwnd)
{
    DWORD start = 0, end = 0;
    SendMessage(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

// Both cases of a letter give the same key: 'b' and 'B' are one past Key_A. The case survives only
// in the event's text. Characters outside Latin-1 become Key_unknown.
int qtKeyFor(QChar c)
{
    if (c.isLetter() && c.toLatin1())
        return Qt::Key_A + (c.toUpper().toLatin1() - 'A');
    if (c.isDigit())
        return Qt::Key_0 + (c.toLatin1() - '0');
    return c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown;
}

// Typing into a widget: each character through the input layer, as a user would.
void typeInto(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        // Qt's text widgets insert the event's text, not its key code, so a character without a
        // known key can still be typed.
        QKeyEvent press(QEvent::KeyPress, qtKeyFor(c), Qt::NoModifier, QString(c));
        // sendEvent returns after the widget has handled the key, so a test can read the new text
        // straight away.
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKeyFor(c), Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

class Edits : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        parent = recorder.create(WS_POPUP | WS_VISIBLE, 40, 40, 400, 300);
        QCoreApplication::processEvents();
    }

    // Destroying the parent takes its child windows with it, so tests may leave their edits
    // behind.
    void TearDown() override { DestroyWindow(parent); }

    HWND create(DWORD style = ES_AUTOHSCROLL, const char* text = "", int cx = 200, int cy = 24)
    {
        HWND hwnd = CreateWindowEx(WS_EX_CLIENTEDGE, "Edit", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, 10,
                                   cx, cy, parent, reinterpret_cast<HMENU>(INT_PTR(kEditId)), nullptr, nullptr);
        // Focus comes before the clearing, so that EN_SETFOCUS, and the EN_KILLFOCUS of an earlier
        // edit with the same id, stay out of the record.
        SetFocus(hwnd);
        recorder.clear();
        return hwnd;
    }

    // Null for a multi-line edit, whose widget is a QPlainTextEdit.
    static QLineEdit* lineOf(HWND hwnd) { return dynamic_cast<QLineEdit*>(win::nativeWidget(hwnd)); }

    // WM_COMMAND holds the control id in the low word of wParam and the code in the high word. The
    // filter cannot tell two edits apart, as they share the id.
    std::vector<UINT> notifications() const
    {
        std::vector<UINT> codes;
        for (const auto& m : recorder.of(WM_COMMAND))
            if (m.hwnd == parent && LOWORD(m.wParam) == kEditId)
                codes.push_back(HIWORD(m.wParam));
        return codes;
    }

    MessageRecorder recorder;
    HWND parent = nullptr;
};

TEST_F(Edits, TheWindowTextIsTheWidgetsText)
{
    HWND edit = create(ES_AUTOHSCROLL, "first");
    QLineEdit* line = lineOf(edit);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("first"));
    // The edge belongs to the window through WS_EX_CLIENTEDGE, so a frame on the widget would be a
    // second one.
    EXPECT_FALSE(line->hasFrame());

    // Mixes characters of one, two and four UTF-8 bytes: 8 characters, 13 bytes, and 9 units in a
    // QString, where the last character takes two. A length counted in the wrong unit is caught.
    const std::string utf8 = "Grüße, 𝄞";
    SetWindowText(edit, utf8.c_str());
    EXPECT_EQ(line->text(), QString::fromUtf8(utf8.c_str()));
    EXPECT_EQ(textOf(edit), utf8);
    EXPECT_EQ(GetWindowTextLength(edit), int(utf8.size()));

    // Puts the caret at the end without selecting, so that the typed letters are appended.
    line->end(false);
    typeInto(line, QStringLiteral("ab"));
    EXPECT_EQ(textOf(edit), utf8 + "ab");
    // The dump shows the same text as GetWindowText.
    EXPECT_NE(win::dumpWindowTree().find(utf8 + "ab"), std::string::npos);

    char small[4];
    EXPECT_EQ(GetWindowText(edit, small, sizeof small), 3);
    // Four bytes hold three of text and the terminator. The cut falls inside the two-byte "ü" and
    // leaves its first byte, since the copy counts bytes and not characters.
    EXPECT_STREQ(small, "Gr\xC3");
}

TEST_F(Edits, ChangesAreNotifiedAsTheClassicControlDoes)
{
    HWND edit = create();
    SetWindowText(edit, "set");
    EXPECT_EQ(notifications(), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
    recorder.clear();
    typeInto(lineOf(edit), QStringLiteral("xy"));
    // Each typed character is a change of its own, so two letters give two pairs, with EN_UPDATE
    // before EN_CHANGE in each.
    EXPECT_EQ(notifications(), (std::vector<UINT>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));

    recorder.clear();
    HWND other = recorder.create(WS_CHILD | WS_VISIBLE, 0, 100, 10, 10, parent);
    SetFocus(other);
    SetFocus(edit);
    EXPECT_EQ(notifications(), (std::vector<UINT>{EN_KILLFOCUS, EN_SETFOCUS}));

    // A multi-line edit reports no change for text the program sets.
    HWND lines = create(ES_MULTILINE);
    SetWindowText(lines, "a\r\nb");
    std::vector<UINT> codes = notifications();
    // Only EN_CHANGE is counted; the test makes no statement about EN_UPDATE.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 0);
}

TEST_F(Edits, SelectionFollowsTheClassicRules)
{
    HWND edit = create(ES_AUTOHSCROLL, "abcdefgh");
    struct Case {
        int start, end;
        DWORD wantStart, wantEnd;
        int caret;
    };
    const Case cases[] = {
        {0, -1, 0, 8, 8},
        {2, 5, 2, 5, 5},
        {5, 2, 2, 5, 2},   // the caret goes to the end given, at the left
        {3, 3, 3, 3, 3},
        {2, 100, 2, 8, 8},
    };
    for (const Case& c : cases) {
        SendMessage(edit, EM_SETSEL, WPARAM(c.start), LPARAM(c.end));
        // The ends come back in ascending order however they were given: 5 and 2 are read as 2 and
        // 5. An end past the text is cut to its length, so 100 becomes 8.
        EXPECT_EQ(selectionOf(edit), std::make_pair(c.wantStart, c.wantEnd)) << c.start << "," << c.end;
        EXPECT_EQ(lineOf(edit)->cursorPosition(), c.caret) << c.start << "," << c.end;
    }
    // Uses the selection left by the last case, 2 to 8. With null pointers only the packed result
    // remains, the start in the low word and the end in the high word.
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(2, 8));
    // A start of -1 only removes the selection.
    SendMessage(edit, EM_SETSEL, WPARAM(-1), 0);
    EXPECT_FALSE(lineOf(edit)->hasSelectedText());
}

TEST_F(Edits, ReplaceSelClipboardAndUndo)
{
    HWND edit = create(ES_AUTOHSCROLL, "hello world");
    // The text given at creation is not an undoable step.
    EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0));
    SendMessage(edit, EM_SETSEL, 0, 5);
    SendMessage(edit, WM_COPY, 0, 0);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello"));
    SendMessage(edit, WM_CUT, 0, 0);
    EXPECT_EQ(textOf(edit), " world");
    // " world" has six characters, so position 6 is its end and the paste appends "hello".
    SendMessage(edit, EM_SETSEL, 6, 6);
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(textOf(edit), " worldhello");
    SendMessage(edit, EM_SETSEL, 0, 1);
    // Deletes the selected leading space; unlike WM_CUT it does not copy to the clipboard.
    SendMessage(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(textOf(edit), "worldhello");

    recorder.clear();
    SendMessage(edit, EM_SETSEL, 0, 5);
    // TRUE makes the replacement undoable. "world" becomes "W", and removing and inserting count
    // as one change, with one pair of notifications and a single undo step.
    SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("W"));
    EXPECT_EQ(textOf(edit), "Whello");
    EXPECT_EQ(notifications(), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
    EXPECT_TRUE(SendMessage(edit, EM_CANUNDO, 0, 0));
    EXPECT_TRUE(SendMessage(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(textOf(edit), "worldhello");

    // Text set by the program starts a new history.
    SetWindowText(edit, "fresh");
    EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessage(edit, EM_UNDO, 0, 0));

    // A read-only edit copies but does not cut.
    SendMessage(edit, EM_SETREADONLY, TRUE, 0);
    // The switch must show in the window style as well as in the widget, because programs read the
    // state from the style.
    EXPECT_TRUE(GetWindowLongPtr(edit, GWL_STYLE) & ES_READONLY);
    SendMessage(edit, EM_SETSEL, 0, -1);
    SendMessage(edit, WM_CUT, 0, 0);
    EXPECT_EQ(textOf(edit), "fresh");
    SendMessage(edit, EM_SETREADONLY, FALSE, 0);
    EXPECT_FALSE(GetWindowLongPtr(edit, GWL_STYLE) & ES_READONLY);
    EXPECT_FALSE(lineOf(edit)->isReadOnly());
}

TEST_F(Edits, TheLimitCutsInsertionsShortAndReportsMaxText)
{
    HWND edit = create();
    // The limit an edit has before the program sets one.
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 30000);
    SendMessage(edit, EM_LIMITTEXT, 5, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 5);
    typeInto(lineOf(edit), QStringLiteral("abcdefg"));
    EXPECT_EQ(textOf(edit), "abcde");
    // Events are handled before counting, so that an EN_MAXTEXT delivered through the event loop
    // is in the record too.
    QCoreApplication::processEvents();
    std::vector<UINT> codes = notifications();
    // Two letters, "f" and "g", are turned away; the test asks for at least one report and leaves
    // the exact number open.
    EXPECT_GE(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 1);

    // A paste keeps what fits.
    SetWindowText(edit, "ab");
    SendMessage(edit, EM_SETSEL, 1, 1);
    QApplication::clipboard()->setText(QStringLiteral("123456"));
    SendMessage(edit, WM_PASTE, 0, 0);
    // Two of the five places are taken, so three characters fit: "123" goes in at position 1,
    // between "a" and "b", and the caret ends at 1 + 3 = 4.
    EXPECT_EQ(textOf(edit), "a123b");
    EXPECT_EQ(selectionOf(edit), std::make_pair(DWORD(4), DWORD(4)));

    // Zero does not forbid text; it asks for the largest limit.
    SendMessage(edit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(Edits, StylesApplyToWhatIsTyped)
{
    struct Case {
        const char* what;
        DWORD style;
        const char* typed;
        const char* result;
    };
    const Case cases[] = {
        {"digits only", ES_NUMBER | ES_AUTOHSCROLL, "1a2", "12"},
        {"upper case", ES_UPPERCASE | ES_AUTOHSCROLL, "abC", "ABC"},
        {"lower case", ES_LOWERCASE | ES_AUTOHSCROLL, "AbC", "abc"},
        {"read-only", ES_READONLY | ES_AUTOHSCROLL, "abc", ""},
    };
    for (const Case& c : cases) {
        HWND edit = create(c.style);
        // A refused character must not stop the ones after it: "1a2" gives "12".
        typeInto(lineOf(edit), QString::fromLatin1(c.typed));
        EXPECT_EQ(textOf(edit), c.result) << c.what;
        // Each case starts from a new edit, and destroying the old one keeps edits with the same
        // id and place from piling up.
        DestroyWindow(edit);
    }
    HWND password = create(ES_PASSWORD | ES_AUTOHSCROLL);
    EXPECT_EQ(lineOf(password)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(SendMessage(password, EM_GETPASSWORDCHAR, 0, 0), '*');
    HWND right = create(ES_RIGHT | ES_AUTOHSCROLL);
    EXPECT_TRUE(lineOf(right)->alignment() & Qt::AlignRight);
}

TEST_F(Edits, WithoutAutoHScrollTextStopsAtTheVisibleWidth)
{
    // Style 0 leaves out ES_AUTOHSCROLL, so the text may not scroll and has to end where the 60
    // pixel wide edit is full.
    HWND edit = create(0, "", 60);
    QLineEdit* line = lineOf(edit);
    typeInto(line, QString(40, QLatin1Char('w')));
    std::string text = textOf(edit);
    EXPECT_GT(text.size(), 0u);
    EXPECT_LT(text.size(), 40u);
    // Measured with the widget's own font, so the test does not depend on how many letters fit on
    // a given machine.
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width());
    QCoreApplication::processEvents();
    std::vector<UINT> codes = notifications();
    EXPECT_GE(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 1);
}

TEST_F(Edits, MultiLineTextUsesClassicLineBreaks)
{
    HWND edit = create(ES_MULTILINE | WS_VSCROLL, "", 200, 120);
    auto* lines = dynamic_cast<QPlainTextEdit*>(win::nativeWidget(edit));
    ASSERT_NE(lines, nullptr);
    SetWindowText(edit, "one\r\ntwo\r\nthree");
    // The widget separates lines with one character and the window text with two, so the same text
    // is 13 characters in the widget and 15 through GetWindowText. The conversion must work in
    // both directions, and for the length as well.
    EXPECT_EQ(lines->toPlainText(), QStringLiteral("one\ntwo\nthree"));
    EXPECT_EQ(textOf(edit), "one\r\ntwo\r\nthree");
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 3);
    // An edit without text still has one line.
    EXPECT_EQ(SendMessage(create(), EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(Edits, TheFontGoesToTheWidget)
{
    HWND edit = create();
    LOGFONT lf{};
    // A negative height gives the size of the characters, not of the whole line cell.
    lf.lfHeight = -20;
    HFONT font = CreateFontIndirect(&lf);
    SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(SendMessage(edit, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    EXPECT_EQ(lineOf(edit)->font(), win::qFont(font));
    // The edit goes first, because it uses the font without owning it.
    DestroyWindow(edit);
    DeleteObject(font);
}

// A dialog with two labelled edits and a default OK button, its messages
// passing the dialog manager.
class EditsInADialog : public Edits {
protected:
    // Static because a dialog procedure receives no object, which is also why the commands are
    // kept in a static member. Returning TRUE marks WM_COMMAND as handled; other messages get the
    // default treatment.
    static INT_PTR procedure(HWND, UINT message, WPARAM wParam, LPARAM)
    {
        if (message == WM_COMMAND)
            s_commands.push_back(wParam);
        return message == WM_COMMAND;
    }

    void SetUp() override
    {
        Edits::SetUp();
        // The static list would otherwise still hold the commands of the previous test.
        s_commands.clear();
        dialog = CreateWindowEx(0, WC_DIALOG, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                                nullptr);
        // The window comes from CreateWindowEx and not from a dialog function, so its procedure
        // has to be installed by hand.
        SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&procedure));
        auto child = [this](const char* cls, const char* text, DWORD style, int id, int y) {
            return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, y, 150, 24, dialog,
                                  reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
        };
        child("Static", "&First:", 0, -1, 10);
        // Creation order is the tab order, and a label's mnemonic moves the focus to the next
        // control that can take it. Each label must therefore be created just before its edit.
        first = child("Edit", "one", WS_TABSTOP | ES_AUTOHSCROLL, 11, 40);
        child("Static", "&Second:", 0, -1, 70);
        second = child("Edit", "second", WS_TABSTOP | ES_AUTOHSCROLL, 12, 100);
        child("Button", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, 130);
        SendMessage(dialog, DM_SETDEFID, IDOK, 0);
        HWND hwnd = dialog;
        // Gives the dialog manager each message first, as a program's message loop would. The
        // handle is captured by value and checked, so a destroyed dialog is never passed on.
        win::pushMessageFilter([hwnd](MSG& msg) { return IsWindow(hwnd) && IsDialogMessage(hwnd, &msg); });
        SetFocus(first);
    }

    void TearDown() override
    {
        // The filter is not tied to the dialog's life, so it is removed before the dialog goes and
        // does not reach the next test.
        win::popMessageFilter();
        DestroyWindow(dialog);
        Edits::TearDown();
    }

    static void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        QWidget* target = win::nativeWidget(GetFocus());
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
        // The focus is looked up again, because the press may have moved it: after Tab the release
        // belongs to the next edit.
        QApplication::sendEvent(win::nativeWidget(GetFocus()), &release);
    }

    static inline std::vector<WPARAM> s_commands;
    HWND dialog = nullptr;
    HWND first = nullptr;
    HWND second = nullptr;
};

TEST_F(EditsInADialog, TabSelectsTheNextEditsTextAndTypingStillWorks)
{
    key(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    EXPECT_EQ(GetFocus(), second);
    // Arriving by Tab selects the whole text, 0 to 6 for the six letters of "second".
    EXPECT_EQ(selectionOf(second), std::make_pair(DWORD(0), DWORD(6)));
    EXPECT_EQ(textOf(second), "second");
    // Typing replaces the selected text: the keys reach the widget.
    typeInto(win::nativeWidget(second), QStringLiteral("new"));
    EXPECT_EQ(textOf(second), "new");
}

TEST_F(EditsInADialog, EnterPressesOkAndAltMnemonicsMoveTheFocus)
{
    // The event carries the text "s" on purpose, so a mnemonic that leaks through as typing would
    // change a field.
    key(Qt::Key_S, Qt::AltModifier, QStringLiteral("s"));
    EXPECT_EQ(GetFocus(), second);
    // The mnemonic's letter is typed into neither field.
    EXPECT_EQ(textOf(first), "one");
    EXPECT_EQ(textOf(second), "second");
    // A bare letter is typing in an edit, not a mnemonic.
    key(Qt::Key_F, Qt::NoModifier, QStringLiteral("f"));
    EXPECT_EQ(GetFocus(), second);
    // F is the mnemonic of the first label, yet without Alt it stays in this edit. It replaces the
    // whole text, because the mnemonic that brought the focus here also selected it.
    EXPECT_EQ(textOf(second), "f");
    s_commands.clear();
    key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // Compares the whole list, so Enter must press OK exactly once and send no other command.
    EXPECT_EQ(s_commands, (std::vector<WPARAM>{MAKEWPARAM(IDOK, BN_CLICKED)}));
    EXPECT_EQ(textOf(second), "f");
}

}  // namespace
