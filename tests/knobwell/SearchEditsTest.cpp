// The dialog's three search edits as a user meets them: the popup edit's
// button drops menu 131 and a choice fills the field, the folder and file
// edits open their pickers and take the chosen path, a cancelled pick
// changes nothing, the keyboard reaches the button, and the fields stay
// editable by hand.
#include "KnobwellRun.h"

namespace {

using namespace knobwell_testing;

class SearchEditsTest : public KnobwellRun {};

std::vector<std::string> itemsOf(HMENU menu)
{
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        // By position, since i counts entries and is not a command id.
        GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        items.push_back(text);
    }
    return items;
}

// The button is a child window of the edit, not of the dialog, so it is looked up in the edit.
HWND searchButtonOf(HWND edit) { return GetDlgItem(edit, int(CTarnSearchEdit::kButtonId)); }

TEST_F(SearchEditsTest, ThePopupEditsButtonDropsTheMenuAndTheChoiceFillsTheField)
{
    struct Case {
        UINT command;  // 0 cancels the menu
        const char* expected;
    };
    // The first two commands must put their entry's text into the field. The third answers 0, as a
    // dismissed menu does, and the text set beforehand must survive.
    const Case cases[] = {{32771, "Menu Selection One"}, {32773, "Menu Selection Three"}, {0, "kept"}};
    for (const Case& c : cases) {
        std::vector<std::string> offered;
        std::string text;
        bool fileOrFolder = false;
        // Stands in for the menu on screen: it receives the menu that would drop and returns the
        // chosen command. It refers to this round's locals, so each round installs its own before
        // running.
        win::setPopupMenuDriver([&](HMENU menu, HWND) {
            offered = itemsOf(menu);
            return c.command;
        });
        runProgram([&] {
            HWND edit = item(IDC_POPUP_EDIT);
            SetWindowText(edit, "kept");
            // The mouse events are sent, not posted, so the button has handled them when click
            // returns and the field can be read at once.
            click(searchButtonOf(edit));
            text = textOf(edit);
            fileOrFolder = !dialogs.fileRequests.empty() || !dialogs.folderRequests.empty();
            EndDialog(dialogWindow(), IDOK);
        });
        EXPECT_EQ(offered, (std::vector<std::string>{"Menu Selection One", "Menu Selection Two", "Menu Selection Three"}))
            << c.command;
        EXPECT_EQ(text, c.expected) << c.command;
        EXPECT_FALSE(fileOrFolder);
    }
}

TEST_F(SearchEditsTest, TheFolderAndFileEditsTakeThePickedPathAndKeepTheirTextOnCancel)
{
    struct Case {
        int id;
        std::vector<std::string> folderAnswers, fileAnswers;
        const char* expected;
    };
    // An empty answer list makes ScriptedDialogs cancel the picker, so those cases expect the
    // typed text unchanged.
    const Case cases[] = {
        {IDC_DIRECTORY_EDIT, {"/tmp/picked folder"}, {}, "/tmp/picked folder"},
        {IDC_DIRECTORY_EDIT, {}, {}, "typed"},
        {IDC_FILE_EDIT, {}, {"/tmp/picked.txt"}, "/tmp/picked.txt"},
        {IDC_FILE_EDIT, {}, {}, "typed"},
    };
    for (const Case& c : cases) {
        dialogs.folderAnswers = c.folderAnswers;
        dialogs.fileAnswers = c.fileAnswers;
        // The fixture outlives the rounds; without clearing, the second folder case would count
        // two requests instead of one.
        dialogs.folderRequests.clear();
        dialogs.fileRequests.clear();
        std::string text;
        bool menuDropped = false;
        // Installed only to notice a menu where a picker belongs; 0 chooses nothing.
        win::setPopupMenuDriver([&](HMENU, HWND) {
            menuDropped = true;
            return 0u;
        });
        HWND owner = nullptr;
        runProgram([&] {
            // Noted while the dialog is up, because the comparison comes after it has ended.
            owner = dialogWindow();
            HWND edit = item(c.id);
            SetWindowText(edit, "typed");
            click(searchButtonOf(edit));
            text = textOf(edit);
            EndDialog(dialogWindow(), IDOK);
        });
        const bool folder = c.id == IDC_DIRECTORY_EDIT;
        EXPECT_EQ(dialogs.folderRequests.size(), folder ? 1u : 0u) << c.id;
        EXPECT_EQ(dialogs.fileRequests.size(), folder ? 0u : 1u) << c.id;
        // The size checks above do not stop the test on failure, so the element is read only if it
        // exists.
        if (folder && !dialogs.folderRequests.empty()) {
            EXPECT_EQ(dialogs.folderRequests[0].owner, owner);
        }
        if (!folder && !dialogs.fileRequests.empty()) {
            EXPECT_EQ(dialogs.fileRequests[0].owner, owner);
        }
        EXPECT_EQ(text, c.expected) << c.id;
        EXPECT_FALSE(menuDropped);
    }
}

TEST_F(SearchEditsTest, FourAndAltDownPressTheButtonAndTypingStillEdits)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {{Qt::Key_F4, Qt::NoModifier}, {Qt::Key_Down, Qt::AltModifier}};
    for (const Case& c : cases) {
        dialogs.folderAnswers = {"/tmp/by key"};
        dialogs.folderRequests.clear();
        std::string picked, typed;
        runProgram([&] {
            HWND edit = item(IDC_DIRECTORY_EDIT);
            // typeKey sends to the widget with the focus, so the edit needs it first.
            SetFocus(edit);
            typeKey(c.key, c.modifiers);
            picked = textOf(edit);
            // Emptied so that the picked path cannot mix with the typed letters.
            SetWindowText(edit, "");
            // The key code follows from the letter: for b the offset is 1, giving Key_B. The text
            // passed along is the character itself.
            for (char ch : std::string("ab"))
                typeKey(Qt::Key(Qt::Key_A + (ch - 'a')), Qt::NoModifier, QString(QChar(ch)));
            typed = textOf(edit);
            EndDialog(dialogWindow(), IDOK);
        });
        EXPECT_EQ(dialogs.folderRequests.size(), 1u) << c.key;
        EXPECT_EQ(picked, "/tmp/by key") << c.key;
        EXPECT_EQ(typed, "ab") << c.key;
    }
}

// After OK the popup edit's text, chosen from its menu, is the dialog's
// m_popupText.
TEST_F(SearchEditsTest, AMenuChoiceIsTheDialogsPopupTextAfterOk)
{
    win::setPopupMenuDriver([](HMENU, HWND) { return 32772u; });
    startAfresh();
    // A dialog of the test's own instead of InitInstance's, so its members can still be read after
    // DoModal returns.
    CKnobwellDialog dlg;
    theApp.m_pMainWnd = &dlg;
    QTimer::singleShot(0, [&] {
        dlg.m_popupEdit.Search();
        // OK is clicked, not replaced by EndDialog, so that the dialog's own OK handling runs.
        click(GetDlgItem(dlg.m_hWnd, IDOK));
    });
    // This test does not go through runProgram and so has no watchdog from there; this timer ends
    // a dialog left open.
    QTimer::singleShot(10000, [] { endEveryDialog(); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(std::string(dlg.m_popupText), "Menu Selection Two");
    // dlg dies at the end of this scope, and the application must not keep a pointer to it.
    theApp.m_pMainWnd = nullptr;
}

}  // namespace

namespace {

using namespace knobwell_testing;

// The real popup menu, dropped by Alt+Down and answered by keys.
TEST_F(SearchEditsTest, TheRealMenuTakesItsChoiceFromTheKeyboard)
{
    std::string text;
    bool menuShown = false;
    runProgram([&] {
        HWND edit = item(IDC_POPUP_EDIT);
        SetFocus(edit);
        // The timers are set up before the key is typed, because typeKey does not return while the
        // menu is open; only its event loop can deliver the answer.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            QWidget* menu = QApplication::activePopupWidget();
            if (!menu || !menu->isVisible())
                return;
            // Stopped before the keys are sent, so the menu is answered only once.
            poll->stop();
            poll->deleteLater();
            menuShown = true;
            // The first Down selects the first entry, the second Down the second, and Return takes
            // it: Menu Selection Two.
            for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(menu, &press);
            }
        });
        poll->start(20);
        // If the keys left the menu open, this closes it after three seconds so that typeKey can
        // return and the test can fail on its text.
        QTimer::singleShot(3000, [&] {
            if (QWidget* menu = QApplication::activePopupWidget())
                menu->close();
        });
        typeKey(Qt::Key_Down, Qt::AltModifier);
        text = textOf(edit);
        EndDialog(dialogWindow(), IDOK);
    });
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(text, "Menu Selection Two");
}

}  // namespace
