// The combo box on its QComboBox: the CB_ messages on its items, selection
// and field, the notifications of a user's choice and typing in classic
// order, the window one field high with the list's height remembered, the
// dump, and a combo box built from a dialog template.
#include "support/MessageRecorder.h"

#include "controls/CommCtrl.h"
#include "win/Win32.h"
#include "win/WindowDump.h"
#include "win/WindowHost.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using testing_support::MessageRecorder;

namespace {

// Exercises combo box windows from both sides: CB_ and text messages play the program, and key
// events sent to the underlying QComboBox or its list view play the user. The helpers at the top
// turn the buffer-filling messages into strings that can be compared. The fixture records what the
// parent receives and reduces it to a list of notification codes, so tests can compare whole
// sequences. Creating and filling a combo box ends by clearing the recorder, and from then on each
// recorded code belongs to the test's own steps.
constexpr int kComboId = 7;

// The buffer has one byte more than the reported length for the terminating zero. GetWindowText()
// returns the count without that zero, and the string is cut to it, so an empty window text gives
// an empty string.
std::string textOf(HWND hwnd)
{
    std::string text(std::size_t(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(std::size_t(GetWindowText(hwnd, text.data(), int(text.size()))));
    return text;
}

// CB_GETLBTEXT is not told the size of the buffer, so the length has to be asked for first and the
// buffer made one byte longer for the zero.
std::string itemOf(HWND hwnd, int index)
{
    // The error answer must be caught before it is used as a size: -1 plus one would give an empty
    // buffer.
    LRESULT length = SendMessage(hwnd, CB_GETLBTEXTLEN, WPARAM(index), 0);
    if (length == CB_ERR)
        return "<err>";
    std::string text(std::size_t(length) + 1, '\0');
    SendMessage(hwnd, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::size_t(length));
    return text;
}

std::vector<std::string> itemsOf(HWND hwnd)
{
    std::vector<std::string> items;
    for (int i = 0; i < int(SendMessage(hwnd, CB_GETCOUNT, 0, 0)); ++i)
        items.push_back(itemOf(hwnd, i));
    return items;
}

LRESULT send(HWND hwnd, UINT message, WPARAM wParam, const char* text)
{
    return SendMessage(hwnd, message, wParam, reinterpret_cast<LPARAM>(text));
}

// Sends a press and a release directly to the target. Callers pass the combo box widget while the
// list is closed and its view while the list is open. The text matters for typing, where it is
// what gets inserted.
void key(QWidget* target, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QApplication::sendEvent(target, &release);
}

class ComboBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        parent = recorder.create(WS_POPUP | WS_VISIBLE, 40, 40, 400, 400);
        QCoreApplication::processEvents();
    }

    void TearDown() override { DestroyWindow(parent); }

    // The height includes the dropped list, as usual for this class; the window itself ends up one
    // field high. Focus is set before the recorder is cleared, so focus notifications do not
    // appear in the sequences the tests compare.
    HWND create(DWORD style = CBS_DROPDOWN, int cy = 150)
    {
        HWND hwnd = CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | style, 10, 10,
                                   200, cy, parent, reinterpret_cast<HMENU>(INT_PTR(kComboId)), nullptr, nullptr);
        SetFocus(hwnd);
        recorder.clear();
        return hwnd;
    }

    // Items go in by CB_ADDSTRING, so CBS_SORT decides their order when the style has it.
    HWND createWith(DWORD style, std::initializer_list<const char*> items)
    {
        HWND hwnd = create(style);
        for (const char* item : items)
            send(hwnd, CB_ADDSTRING, 0, item);
        recorder.clear();
        return hwnd;
    }

    // The cast is unchecked and holds only for combo box windows, whose native widget is a
    // QComboBox.
    static QComboBox* comboOf(HWND hwnd) { return static_cast<QComboBox*>(win::nativeWidget(hwnd)); }

    // The combo box's notification codes to its parent, in order.
    std::vector<UINT> notifications(HWND combo) const
    {
        // For WM_COMMAND, lParam is the control's handle, the low word of wParam its id and the
        // high word the code. Messages of other controls are passed over.
        std::vector<UINT> codes;
        for (const auto& m : recorder.of(WM_COMMAND))
            if (reinterpret_cast<HWND>(m.lParam) == combo && LOWORD(m.wParam) == kComboId)
                codes.push_back(HIWORD(m.wParam));
        return codes;
    }

    MessageRecorder recorder;
    HWND parent = nullptr;
};

TEST_F(ComboBoxes, ItemsAreAddedInsertedAndDeletedByIndex)
{
    HWND combo = create();
    EXPECT_EQ(send(combo, CB_ADDSTRING, 0, "beta"), 0);
    EXPECT_EQ(send(combo, CB_ADDSTRING, 0, "alpha"), 1) << "without CBS_SORT strings are appended";
    EXPECT_EQ(send(combo, CB_INSERTSTRING, 0, "first"), 0);
    EXPECT_EQ(send(combo, CB_INSERTSTRING, WPARAM(-1), "last"), 3) << "-1 inserts at the end";
    // The valid positions are 0 to 4 here, as the list has four items. A position beyond the end
    // is refused and adds nothing.
    EXPECT_EQ(send(combo, CB_INSERTSTRING, 9, "nowhere"), CB_ERR);
    EXPECT_EQ(itemsOf(combo), (std::vector<std::string>{"first", "beta", "alpha", "last"}));
    EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 1, 0), 3) << "the count left";
    // Three items are left, with indexes 0 to 2, so 3 is now out of range.
    EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 3, 0), CB_ERR);
    EXPECT_EQ(itemsOf(combo), (std::vector<std::string>{"first", "alpha", "last"}));
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 5, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR) << "adding items selects none";
    EXPECT_EQ(textOf(combo), "");
    EXPECT_TRUE(notifications(combo).empty());

    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ComboBoxes, SortedCombosInsertWithoutRegardToCase)
{
    HWND combo = createWith(CBS_DROPDOWNLIST | CBS_SORT, {"pear", "Apple", "banana", "apple"});
    // "Apple" and "apple" compare equal, and the one added later goes behind the other.
    EXPECT_EQ(itemsOf(combo), (std::vector<std::string>{"Apple", "apple", "banana", "pear"}));
    // The answer is the sorted position: after "Apple", "apple" and "banana", before "pear".
    EXPECT_EQ(send(combo, CB_ADDSTRING, 0, "Cherry"), 3);
    EXPECT_EQ(send(combo, CB_INSERTSTRING, 0, "zebra"), 0) << "an insertion by index is not sorted";
}

TEST_F(ComboBoxes, FindSearchesAfterTheStartAndWraps)
{
    // "/home" and "/HOME" are equal without regard to case, which lets the rows tell a search that
    // starts after an index from one that starts at it. A prefix search for "/home" from 1 passes
    // "/tmp" at 2 and finds 3; one for "/ho" from 3 wraps round to 0.
    HWND combo = createWith(CBS_DROPDOWN, {"/home", "/home/ann", "/tmp", "/HOME"});
    struct Case {
        UINT message;
        int start;
        const char* text;
        LRESULT expected;
    } cases[] = {
        {CB_FINDSTRINGEXACT, -1, "/home", 0},
        {CB_FINDSTRINGEXACT, 0, "/home", 3},  // starts after index 0: the case-different copy
        {CB_FINDSTRINGEXACT, 3, "/home", 0},  // wraps to the top
        {CB_FINDSTRINGEXACT, -1, "/TMP", 2},
        {CB_FINDSTRINGEXACT, -1, "/hom", CB_ERR},
        {CB_FINDSTRINGEXACT, 2, "/tmp", 2},   // the start itself comes last
        {CB_FINDSTRING, -1, "/HOME/", 1},
        {CB_FINDSTRING, 1, "/home", 3},
        {CB_FINDSTRING, 3, "/ho", 0},
        {CB_FINDSTRING, -1, "/var", CB_ERR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(send(combo, c.message, WPARAM(c.start), c.text), c.expected)
            << (c.message == CB_FINDSTRING ? "prefix " : "exact ") << c.text << " from " << c.start;
    HWND empty = create();
    // In an empty list even an empty text finds nothing.
    EXPECT_EQ(send(empty, CB_FINDSTRINGEXACT, WPARAM(-1), ""), CB_ERR);
}

TEST_F(ComboBoxes, SelectionSetsTheFieldAndRaisesNoNotification)
{
    HWND combo = createWith(CBS_DROPDOWN, {"one", "two", "three"});
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(textOf(combo), "two");
    EXPECT_EQ(comboOf(combo)->lineEdit()->text(), QStringLiteral("two"));

    EXPECT_EQ(send(combo, CB_INSERTSTRING, 0, "zero"), 0);
    // "two" was selected at 1 and is pushed to 2 by the insertion above it.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2) << "the selected item keeps its selection when moved";
    EXPECT_EQ(textOf(combo), "two");

    // The text is matched as a prefix without regard to case, so "TH" finds "three", which the
    // insertion has moved to index 3.
    EXPECT_EQ(send(combo, CB_SELECTSTRING, WPARAM(-1), "TH"), 3);
    EXPECT_EQ(textOf(combo), "three");
    EXPECT_EQ(send(combo, CB_SELECTSTRING, WPARAM(-1), "four"), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3) << "a failed search keeps the selection";

    SendMessage(combo, CB_DELETESTRING, 3, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR) << "deleting the selected item clears the selection";

    // Selects an item first, so that the clearing below has something to clear.
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    // Clearing the selection answers CB_ERR although it succeeds, so the next lines check the
    // outcome itself.
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, WPARAM(-1), 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(textOf(combo), "") << "clearing the selection empties the field";
    EXPECT_TRUE(notifications(combo).empty());
}

TEST_F(ComboBoxes, WindowTextIsTheFieldOrTheSelectedItem)
{
    HWND editable = createWith(CBS_DROPDOWN, {"red", "green"});
    SetWindowText(editable, "typed by the program");
    EXPECT_EQ(textOf(editable), "typed by the program");
    // The field now holds a text that was not chosen from the list, so no item is selected.
    EXPECT_EQ(SendMessage(editable, CB_GETCURSEL, 0, 0), CB_ERR);
    send(editable, CB_ADDSTRING, 0, "blue");
    EXPECT_EQ(textOf(editable), "typed by the program") << "adding items leaves the field alone";

    HWND list = createWith(CBS_DROPDOWNLIST, {"red", "green"});
    EXPECT_EQ(comboOf(list)->lineEdit(), nullptr);
    // Without a field, setting the text means selecting the item equal to it, whatever the case.
    // The window text then reads as the item is spelled, "green" and not "GREEN".
    EXPECT_EQ(SendMessage(list, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("GREEN")), TRUE);
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(textOf(list), "green");
    // A text that matches no item is refused, and the earlier selection stands.
    EXPECT_EQ(SendMessage(list, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("purple")), CB_ERR);
    EXPECT_EQ(textOf(list), "green");
    EXPECT_EQ(SendMessage(list, CB_SETEDITSEL, 0, MAKELPARAM(0, 2)), CB_ERR) << "a drop-down list has no field";
}

// Control characters show as their stand-ins in the list and the field;
// the items, the window text and a choice keep the real characters.
TEST_F(ComboBoxes, ControlCharactersShowAsStandInsAndStayInTheText)
{
    // The widget shows a tab as U+2409 and a line feed as U+240A. The messages have to give back
    // the original characters, or a path containing one would no longer name the same file.
    const std::string tabbed = "/tmp/a\tb", broken = "/tmp/line\nbreak";
    const QString tabbedShown = QString::fromUtf8("/tmp/a\u2409b");
    HWND combo = createWith(CBS_DROPDOWN, {tabbed.c_str(), broken.c_str()});
    QComboBox* widget = comboOf(combo);
    EXPECT_EQ(widget->itemText(0), tabbedShown);
    EXPECT_EQ(widget->itemText(1), QString::fromUtf8("/tmp/line\u240Abreak"));
    EXPECT_EQ(itemsOf(combo), (std::vector<std::string>{tabbed, broken}));
    // Searching compares the real text, not the text shown.
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(broken.c_str())), 1);

    SendMessage(combo, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(widget->lineEdit()->text(), tabbedShown);
    EXPECT_EQ(textOf(combo), tabbed);
    // On the closed box the arrow moves the selection from item 0 to item 1, so the field is
    // filled by a user's choice rather than by a message.
    key(widget, Qt::Key_Down);
    EXPECT_EQ(widget->lineEdit()->text(), QString::fromUtf8("/tmp/line\u240Abreak"));
    EXPECT_EQ(textOf(combo), broken) << "a chosen item";
    SetWindowText(combo, "set\tby the program");
    EXPECT_EQ(widget->lineEdit()->text(), QString::fromUtf8("set\u2409by the program"));
    EXPECT_EQ(textOf(combo), "set\tby the program");
    // What the user types is the text as it stands.
    widget->lineEdit()->setText(QStringLiteral("typed"));
    // The new field text replaces the one the program set; the old text must not be returned after
    // it.
    EXPECT_EQ(textOf(combo), "typed");
}

TEST_F(ComboBoxes, ItemDataAndEditSelection)
{
    HWND combo = createWith(CBS_DROPDOWN, {"a", "b"});
    EXPECT_EQ(SendMessage(combo, CB_SETITEMDATA, 1, LPARAM(0x12345678)), TRUE);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 1, 0), 0x12345678);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 0, 0), 0);
    // Two items have indexes 0 and 1, so 2 is refused.
    EXPECT_EQ(SendMessage(combo, CB_SETITEMDATA, 2, 1), CB_ERR);
    send(combo, CB_INSERTSTRING, 0, "c");
    // "b" was at 1 and the insertion moved it to 2.
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 2, 0), 0x12345678) << "data moves with its item";

    SetWindowText(combo, "abcdef");
    // The low word is the start and the high word the end, which is not included: 1 to 4 selects
    // "bcd".
    SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(1, 4));
    DWORD start = 0, end = 0;
    // The range comes back twice: through the two pointers and packed into the result.
    LRESULT packed = SendMessage(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 4u);
    EXPECT_EQ(packed, MAKELONG(1, 4));
    // The end is cut to a word, so -1 is passed as 0xFFFF.
    SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(2, WORD(-1)));
    EXPECT_EQ(comboOf(combo)->lineEdit()->selectedText(), QStringLiteral("cdef")) << "an end of -1 is the text's end";
}

TEST_F(ComboBoxes, TheWindowIsOneFieldHighAndRemembersItsListHeight)
{
    // Thirty items are more than the list has room for, so its height is set by the size asked for
    // and not by the number of items.
    HWND combo = createWith(CBS_DROPDOWN, {});
    for (int i = 0; i < 30; ++i)
        send(combo, CB_ADDSTRING, 0, ("item " + std::to_string(i)).c_str());
    RECT window{};
    GetWindowRect(combo, &window);
    // Index -1 asks for the height of the field instead of that of a list item.
    int field = int(SendMessage(combo, CB_GETITEMHEIGHT, WPARAM(-1), 0));
    EXPECT_EQ(window.bottom - window.top, field) << "the 150 pixels asked for include the list";
    EXPECT_LT(field, 60);
    EXPECT_EQ(comboOf(combo)->height(), field);
    RECT dropped{};
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.bottom - dropped.top, 150);
    EXPECT_EQ(dropped.top, window.top);

    // The parent sizes the box as its list drops down, as the address box does.
    recorder.setHandler([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        // Changes the height while the notification is being handled, before the list is shown, so
        // the new size has to apply to this opening already.
        if (message == WM_COMMAND && HIWORD(wParam) == CBN_DROPDOWN) {
            RECT r{};
            GetWindowRect(combo, &r);
            // SWP_NOMOVE makes the two zeros for the position count for nothing. The height of 200
            // again covers field and list together.
            SetWindowPos(combo, nullptr, 0, 0, r.right - r.left, 200, SWP_NOMOVE | SWP_NOACTIVATE);
        }
        return false;
    });
    EXPECT_EQ(SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0), TRUE);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // The view sits in a popup window of its own, and that window's size is what the user sees.
    QWidget* popup = comboOf(combo)->view()->window();
    ASSERT_TRUE(popup->isVisible());
    // With a field of 24, for example, the list would get 176 of the 200 pixels.
    EXPECT_EQ(popup->height(), 200 - field) << "the list gets the room below the field";
    EXPECT_EQ(popup->width(), 200);
    RECT after{};
    GetWindowRect(combo, &after);
    EXPECT_EQ(after.top, window.top);
    // The larger height went to the list alone; the window is still one field high.
    EXPECT_EQ(after.bottom - after.top, field);
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.bottom - dropped.top, 200);
    EXPECT_EQ(notifications(combo).front(), CBN_DROPDOWN);

    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    // Pending events are run before the state and the notifications are read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // Closing the list by message is not a choice, so it is reported as a cancellation before the
    // close-up.
    EXPECT_EQ(notifications(combo), (std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboBoxes, ChoosingFromTheListNotifiesInClassicOrder)
{
    HWND combo = createWith(CBS_DROPDOWN, {"one", "two", "three"});
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    QComboBox* widget = comboOf(combo);
    key(widget, Qt::Key_F4);
    ASSERT_TRUE(widget->view()->window()->isVisible());
    EXPECT_EQ(notifications(combo), (std::vector<UINT>{CBN_DROPDOWN}));
    // With the list open the keys go to its view; this moves the highlight from item 0 to item 1.
    key(widget->view(), Qt::Key_Down);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1) << "the highlighted item is the selection";
    key(widget->view(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(notifications(combo), (std::vector<UINT>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(textOf(combo), "two");
    // A cancellation that arrives late would show up once the pending events have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(notifications(combo).size(), 4u) << "a choice is no cancellation";

    recorder.clear();
    key(widget, Qt::Key_Down);
    // The list never opens here, so neither drop-down nor close-up codes accompany the change.
    EXPECT_EQ(notifications(combo), (std::vector<UINT>{CBN_SELCHANGE})) << "arrows on the closed box change the selection";
    EXPECT_EQ(textOf(combo), "three");
}

TEST_F(ComboBoxes, EscapeCancelsTheList)
{
    HWND combo = createWith(CBS_DROPDOWNLIST, {"one", "two"});
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    QComboBox* widget = comboOf(combo);
    // Alt and Down together open the list, where Down alone would move the selection on the closed
    // box.
    key(widget, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    key(widget->view(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(notifications(combo), (std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
    // The highlight was not moved, so this checks that cancelling leaves the selection in place.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
}

TEST_F(ComboBoxes, ExtendedInterfaceOpensWithDownAndIgnoresF4)
{
    HWND combo = createWith(CBS_DROPDOWNLIST, {"one", "two"});
    SendMessage(combo, CB_SETEXTENDEDUI, TRUE, 0);
    EXPECT_TRUE(SendMessage(combo, CB_GETEXTENDEDUI, 0, 0));
    key(comboOf(combo), Qt::Key_F4);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // Down opens the list in this mode instead of stepping through the items, so no selection
    // change is recorded.
    key(comboOf(combo), Qt::Key_Down);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(notifications(combo), (std::vector<UINT>{CBN_DROPDOWN}));
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(ComboBoxes, TypingNotifiesUpdateThenChangeAndEnterChoosesNothing)
{
    HWND combo = createWith(CBS_DROPDOWN, {"abc"});
    QComboBox* widget = comboOf(combo);
    key(widget, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    key(widget, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    EXPECT_EQ(textOf(combo), "ab");
    // Each typed character gives its own pair, with the update before the change.
    EXPECT_EQ(notifications(combo),
              (std::vector<UINT>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
    // Completes "abc", the text of item 0, so that Enter meets a field that matches an item
    // exactly.
    key(widget, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
    recorder.clear();
    key(widget, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(notifications(combo).empty()) << "typing an item's text and Enter choose nothing";
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 1) << "typed text is not taken into the list";
    EXPECT_EQ(textOf(combo), "abc");
}

TEST_F(ComboBoxes, TheFontSetsTheFieldHeight)
{
    HWND combo = create(CBS_DROPDOWN, 120);
    RECT before{};
    GetWindowRect(combo, &before);
    LOGFONT lf{};
    // A negative height gives the size of the characters themselves, here 30 pixels, enough to
    // outgrow the default field.
    lf.lfHeight = -30;
    HFONT font = CreateFontIndirect(&lf);
    SendMessage(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(SendMessage(combo, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    RECT after{}, dropped{};
    GetWindowRect(combo, &after);
    EXPECT_GT(after.bottom - after.top, before.bottom - before.top);
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    // Only the field grows and the list's share is carried over. If the field went from 24 to 40,
    // the whole would go from 120 to 136.
    EXPECT_EQ(dropped.bottom - dropped.top, 120 - (before.bottom - before.top) + (after.bottom - after.top))
        << "the list keeps its height";
    // The combo box still uses the font, so it is destroyed before the font is deleted.
    DestroyWindow(combo);
    DeleteObject(font);
}

TEST_F(ComboBoxes, TheDumpListsItemsSelectionAndField)
{
    HWND combo = createWith(CBS_DROPDOWN, {"/", "/tmp"});
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    // The dump is parsed and written again in compact form, so the searches below do not depend on
    // its spacing or line breaks.
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(win::dumpWindowTree()));
    std::string dump = doc.toJson(QJsonDocument::Compact).toStdString();
    EXPECT_NE(dump.find(R"("items":["/","/tmp"])"), std::string::npos) << dump;
    EXPECT_NE(dump.find(R"("currentSelection":1)"), std::string::npos);
    EXPECT_NE(dump.find(R"("editText":"/tmp")"), std::string::npos);
}

// A dialog template naming its combo box by the class ordinal.
std::vector<WORD> comboDialogTemplate()
{
    // The template is laid out by hand as 16-bit words: a header, then one item.
    std::vector<WORD> t;
    // Splits a 32-bit value into two words, the low one first, as it lies in little-endian memory.
    auto dword = [&t](DWORD v) { t.push_back(WORD(v & 0xFFFF)); t.push_back(WORD(v >> 16)); };
    dword(WS_POPUP | WS_CAPTION);
    dword(0);
    for (WORD w : {WORD(1), WORD(0), WORD(0), WORD(200), WORD(100), WORD(0), WORD(0), WORD(0)})
        t.push_back(w);  // one item, x, y, cx, cy, no menu, default class, no title
    // Each item has to start on a 32-bit boundary. The header takes 4 and 8 words, 12 in all, so
    // nothing is added as it stands; a title or another field could change that.
    if (t.size() % 2)
        t.push_back(0);
    dword(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT);
    dword(0);
    // In order: x, y, width, height and the id 1004; then 0xFFFF, which announces a class ordinal,
    // and 0x0085, the combo box; then an empty title and no creation data.
    for (WORD w : {WORD(10), WORD(10), WORD(100), WORD(55), WORD(1004), WORD(0xFFFF), WORD(0x0085), WORD(0), WORD(0)})
        t.push_back(w);
    return t;
}

TEST_F(ComboBoxes, ADialogTemplateCreatesItsComboBox)
{
    std::vector<WORD> bytes = comboDialogTemplate();
    // The dialog is modeless and its procedure handles nothing, so the call returns at once and
    // the test has to destroy the window itself.
    HWND dialog = CreateDialogIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), nullptr,
                                            [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(dialog, nullptr);
    HWND combo = GetDlgItem(dialog, 1004);
    ASSERT_NE(combo, nullptr);
    char name[32] = {};
    GetClassName(combo, name, int(sizeof name));
    EXPECT_STREQ(name, "ComboBox");
    for (int i = 0; i < 3; ++i)
        send(combo, CB_ADDSTRING, 0, "combo box string");
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    // Equal strings are kept as separate items, also in a sorted list.
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(textOf(combo), "combo box string");
    RECT window{}, dropped{};
    GetWindowRect(combo, &window);
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_GT(dropped.bottom - dropped.top, 2 * (window.bottom - window.top)) << "55 units include the list";
    DestroyWindow(dialog);
}

}  // namespace
