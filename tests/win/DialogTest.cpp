// Dialogs from templates and the dialog manager's keyboard interface. The
// controls are recorder windows that answer WM_GETDLGCODE like the real
// controls do (by id, see test.rc), so the tests see exactly which
// messages the dialog manager sends: focus moves, EM_SETSEL, BM_CLICK,
// BM_SETSTYLE and the dialog's WM_COMMAND.
#include "support/MessageRecorder.h"

#include "win/Dialog.h"
#include "win/GdiObjects.h"
#include "win/Win32.h"
#include "win/Window.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using testing_support::MessageRecorder;

namespace {

// These numbers must agree with the dialog templates and control ids in the test resources; a
// change on one side needs the same change on the other.
constexpr int kKeysDialog = 210;
constexpr int kKeysDialogLarge = 211;
constexpr int kBadClassDialog = 212;
constexpr int kEdit = 11;
constexpr int kApple = 21, kBanana = 22, kCherry = 23, kDate = 24;
constexpr int kGo = 41;

// What the dialog procedure saw and how it behaves.
struct DialogLog {
    std::vector<UINT> messages;
    std::vector<WPARAM> commands;  // WM_COMMAND wParams, in order
    WPARAM initFocus = 0;          // WM_INITDIALOG's wParam
    INT_PTR initResult = TRUE;
    bool endOnCommand = false;     // EndDialog(id) on every WM_COMMAND
    HWND dialog = nullptr;
    // Stays null unless a test sets it; only then does WM_DESTROY sample the owner's state.
    HWND owner = nullptr;
    bool ownerEnabledAtDestroy = false;
};

// The dialog procedure is a plain function with no context of its own, so it reaches the running
// test's log through this pointer. It must be set before a dialog is created and stay set until
// the dialog is destroyed.
DialogLog* g_log = nullptr;

INT_PTR recordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // Recorded before the switch, so messages that arrive ahead of WM_INITDIALOG, such as
    // WM_SETFONT, are in the log as well.
    g_log->messages.push_back(message);
    switch (message) {
    case WM_INITDIALOG:
        g_log->dialog = dialog;
        g_log->initFocus = wParam;
        // TRUE lets the dialog manager set the initial focus, FALSE tells it to leave the focus
        // alone.
        return g_log->initResult;
    case WM_COMMAND:
        g_log->commands.push_back(wParam);
        if (g_log->endOnCommand)
            EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    case WM_DESTROY:
        // Sampled while the dialog is being destroyed: a modal dialog has to enable its owner
        // before it goes, or activation could pass to some other window.
        if (g_log->owner)
            g_log->ownerEnabledAtDestroy = IsWindowEnabled(g_log->owner);
        return FALSE;
    default: return FALSE;
    }
}

// The dialog codes of the template's controls, as labels, an edit, radio
// buttons and push buttons answer them.
LRESULT codeFor(HWND control)
{
    int id = GetDlgCtrlID(control);
    // The style is read afresh on every query, so a button's answer follows the BM_SETSTYLE
    // messages it has received.
    DWORD type = DWORD(GetWindowLongPtr(control, GWL_STYLE)) & BS_TYPEMASK;
    switch (id) {
    case -1: return DLGC_STATIC;
    // Each flag has a visible effect in the tests: bare letters are typed instead of acting as
    // mnemonics, Tab selects the text with EM_SETSEL, and arrow keys stay with the edit.
    case kEdit: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case kApple:
    case kBanana:
    case kCherry:
    case kDate: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case kGo:
    case IDCANCEL: return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    default: return 0;
    }
}

// Fixture that joins the pieces: recorder plays the controls and keeps their messages, log keeps
// what the dialog procedure saw, and type() feeds keys in through Qt. A test stores its windows in
// dialog and owner to have them destroyed by TearDown.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log = &log;
        recorder.setHandler([](HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
            // Only child windows are answered as controls; top-level windows made through the
            // recorder, such as owners, fall through.
            if (GetParent(hwnd) == nullptr || !(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD))
                return false;
            if (message == WM_GETDLGCODE) {
                result = codeFor(hwnd);
                return true;
            }
            if (message == BM_SETSTYLE) {
                DWORD style = DWORD(GetWindowLongPtr(hwnd, GWL_STYLE));
                // Swaps the button type bits and keeps the rest of the style. A default push
                // button sent BS_PUSHBUTTON loses only its default type and remains a visible
                // child. codeFor() and the default look test read the result back.
                SetWindowLongPtr(hwnd, GWL_STYLE, LONG_PTR((style & ~BS_TYPEMASK) | (DWORD(wParam) & BS_TYPEMASK)));
                result = 0;
                return true;
            }
            return false;
        });
    }

    void TearDown() override
    {
        // The flag keeps pushes and pops paired: a test that pops the filter itself must also
        // reset it, or this would pop a second time.
        if (filtering)
            win::popMessageFilter();
        // The dialog goes before its owner, since destroying an owner takes its owned windows
        // along. IsWindow passes over handles that are null or already destroyed.
        for (HWND hwnd : {dialog, owner})
            if (IsWindow(hwnd))
                DestroyWindow(hwnd);
        // Cleared last, because the destruction above still sends WM_DESTROY through
        // recordingProc.
        g_log = nullptr;
    }

    // A modeless dialog whose messages pass the dialog manager, as a
    // framework's PreTranslateMessage would arrange.
    HWND createKeysDialog()
    {
        dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(kKeysDialog), nullptr, &recordingProc, 0);
        if (dialog) {
            HWND hwnd = dialog;
            // The filter captures a copy of the handle, not the member, which may change later.
            // IsWindow keeps it from passing messages to a dialog that has been destroyed.
            win::pushMessageFilter([hwnd](MSG& msg) { return IsWindow(hwnd) && IsDialogMessage(hwnd, &msg); });
            filtering = true;
            // Drops the controls' creation messages, so later counts cover only what the test
            // does. The dialog procedure's log is kept, and tests that need it empty clear it
            // themselves.
            recorder.clear();
        }
        return dialog;
    }

    // A key typed into the window that has the focus.
    static void type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        QWidget* target = win::hostWidget(GetFocus());
        ASSERT_NE(target, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        // sendEvent delivers synchronously, so filtering, focus moves and commands caused by the
        // press are done when it returns.
        QApplication::sendEvent(target, &press);
        // The press may have moved the focus, as Tab does; the release then goes to the newly
        // focused window, as from a real keyboard.
        if (QWidget* now = win::hostWidget(GetFocus()))
            target = now;
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &release);
    }

    HWND item(int id) const { return GetDlgItem(dialog, id); }
    int focusId() const { return GetDlgCtrlID(GetFocus()); }

    // The wParams of one kind of message sent to one control, in the order received. The control
    // is looked up in the current dialog, so that dialog must still exist.
    std::vector<WPARAM> messagesTo(int id, UINT message) const
    {
        std::vector<WPARAM> out;
        for (const auto& m : recorder.of(message))
            if (m.hwnd == item(id))
                out.push_back(m.wParam);
        return out;
    }

    MessageRecorder recorder;
    DialogLog log;
    HWND dialog = nullptr;
    HWND owner = nullptr;
    bool filtering = false;
};

TEST_F(Dialogs, CreationSetsFontsThenInitialisesWithTheFirstTabStopFocused)
{
    ASSERT_NE(createKeysDialog(), nullptr);
    EXPECT_STREQ(WC_DIALOG, "#32770");
    char className[16];
    GetClassName(dialog, className, sizeof className);
    EXPECT_STREQ(className, WC_DIALOG);

    // Every control of the template, in template order; id -1 reads -1.
    std::vector<int> ids;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        ids.push_back(GetDlgCtrlID(c));
    EXPECT_EQ(ids, (std::vector<int>{-1, kEdit, kApple, kBanana, kCherry, kDate, 31, 32, kGo, IDCANCEL}));
    // An id of -1 is looked up like any other and finds the label, which is the first child.
    EXPECT_EQ(GetDlgItem(dialog, -1), GetWindow(dialog, GW_CHILD));

    // The dialog font reaches the dialog procedure before WM_INITDIALOG.
    auto setFont = std::find(log.messages.begin(), log.messages.end(), WM_SETFONT);
    auto init = std::find(log.messages.begin(), log.messages.end(), WM_INITDIALOG);
    // If WM_SETFONT never came, setFont is the end of the list and this fails. A missing
    // WM_INITDIALOG is caught by the next check, as initFocus would still be 0.
    EXPECT_LT(setFont, init);
    EXPECT_EQ(log.initFocus, reinterpret_cast<WPARAM>(item(kEdit)));
    // WM_INITDIALOG returned TRUE: the first tab stop has the focus, its text selected.
    EXPECT_EQ(GetFocus(), item(kEdit));
}

TEST_F(Dialogs, EveryControlGetsTheTemplateFontMappedToItsStandIn)
{
    MessageRecorder controls;
    controls.setHandler([](HWND, UINT, WPARAM, LPARAM, LRESULT&) { return false; });
    // Created directly because createKeysDialog() pushes a message filter and clears the fixture's
    // recorder, neither of which is wanted here.
    dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(kKeysDialog), nullptr, &recordingProc, 0);
    ASSERT_NE(dialog, nullptr);
    auto font = reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    // "MS Sans Serif" stands for the classic dialog face: its stand-in.
    QFont mapped = win::qFont(font);
    EXPECT_EQ(mapped.family(), "Liberation Sans");
    auto fonts = controls.of(WM_SETFONT);
    // One message for each of the template's ten controls, the label included.
    ASSERT_EQ(fonts.size(), 10u);
    for (const auto& m : fonts)
        EXPECT_EQ(m.wParam, reinterpret_cast<WPARAM>(font));
}

TEST_F(Dialogs, DialogUnitsFollowTheFontAndMapDialogRect)
{
    ASSERT_NE(createKeysDialog(), nullptr);
    HWND large = CreateDialogParam(nullptr, MAKEINTRESOURCE(kKeysDialogLarge), nullptr, nullptr, 0);
    ASSERT_NE(large, nullptr);

    // The edit's place in the template, in dialog units: 100 wide and 12 high at 50, 5.
    // MapDialogRect scales x by a quarter of the horizontal base unit and y by an eighth of the
    // vertical one; with base units of 8 by 16, 50 and 5 would become 100 and 10.
    RECT expected{50, 5, 150, 17};
    ASSERT_TRUE(MapDialogRect(dialog, &expected));
    RECT actual;
    GetWindowRect(item(kEdit), &actual);
    // Turns screen coordinates into the dialog's client coordinates, treating the rectangle as two
    // points.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);

    // The template's size describes the client area, so caption and frame must not be taken out of
    // it.
    RECT dialogSize{0, 0, 200, 120};
    MapDialogRect(dialog, &dialogSize);
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, dialogSize.right);
    EXPECT_EQ(client.bottom, dialogSize.bottom);

    // A 16-point template gives about twice the pixels for the same units.
    RECT largeEdit;
    GetWindowRect(GetDlgItem(large, kEdit), &largeEdit);
    // Half as large again is enough to pass, which leaves room for font metrics that don't scale
    // exactly twofold.
    EXPECT_GT(largeEdit.right - largeEdit.left, (actual.right - actual.left) * 3 / 2);
    EXPECT_GT(largeEdit.bottom - largeEdit.top, (actual.bottom - actual.top) * 3 / 2);
    // Not held in a fixture member, so TearDown would not destroy it.
    DestroyWindow(large);
}

TEST_F(Dialogs, InitDialogReturningFalseLeavesTheFocusAlone)
{
    HWND outside = recorder.create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    SetFocus(outside);
    // Has to be set before the creation, which sends WM_INITDIALOG before it returns.
    log.initResult = FALSE;
    dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(kKeysDialog), nullptr, &recordingProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetFocus(), outside);
    // With the focus left alone, no edit text may be selected either.
    EXPECT_TRUE(recorder.of(EM_SETSEL).empty());
    DestroyWindow(outside);
}

TEST_F(Dialogs, TabWalksVisibleEnabledTabStopsAndWraps)
{
    ASSERT_NE(createKeysDialog(), nullptr);
    std::vector<int> forward;
    for (int i = 0; i < 5; ++i) {
        type(Qt::Key_Tab);
        forward.push_back(focusId());
    }
    // Starting from the edit, four steps go round all the stops and the fifth shows the wrap. The
    // other radio buttons and the controls 31 and 32 are passed over.
    EXPECT_EQ(forward, (std::vector<int>{kApple, kGo, IDCANCEL, kEdit, kApple}));
    std::vector<int> backward;
    for (int i = 0; i < 3; ++i) {
        // Qt reports Shift+Tab as its own key, Key_Backtab, with the shift modifier still set.
        type(Qt::Key_Backtab, Qt::ShiftModifier);
        backward.push_back(focusId());
    }
    EXPECT_EQ(backward, (std::vector<int>{kEdit, IDCANCEL, kGo}));
    // The keys were the dialog manager's: the controls never saw them.
    EXPECT_EQ(recorder.count(WM_KEYDOWN), 0);
    EXPECT_EQ(recorder.count(WM_CHAR), 0);
    // Tabbing into the edit selected its whole text.
    EXPECT_EQ(messagesTo(kEdit, EM_SETSEL), (std::vector<WPARAM>{0, 0}));
}

TEST_F(Dialogs, ArrowsMoveInsideTheGroupAndCheckAutomaticRadioButtons)
{
    ASSERT_NE(createKeysDialog(), nullptr);
    type(Qt::Key_Tab);
    ASSERT_EQ(focusId(), kApple);
    std::vector<int> down;
    for (int i = 0; i < 3; ++i) {
        type(Qt::Key_Down);
        down.push_back(focusId());
    }
    // The disabled Cherry is passed over; the group wraps at its end.
    EXPECT_EQ(down, (std::vector<int>{kBanana, kDate, kApple}));
    type(Qt::Key_Up);
    EXPECT_EQ(focusId(), kDate);
    EXPECT_EQ(messagesTo(kBanana, BM_CLICK).size(), 1u);
    // Date was reached twice: by Down from Banana, and by Up from Apple, which wraps backwards.
    EXPECT_EQ(messagesTo(kDate, BM_CLICK).size(), 2u);

    // The edit wants the arrows: they stay with it.
    SetFocus(item(kEdit));
    recorder.clear();
    type(Qt::Key_Down);
    EXPECT_EQ(GetFocus(), item(kEdit));
    // The key arrives as an ordinary WM_KEYDOWN, since the edit's DLGC_WANTARROWS keeps the dialog
    // manager from using it.
    EXPECT_EQ(messagesTo(kEdit, WM_KEYDOWN), (std::vector<WPARAM>{VK_DOWN}));
}

TEST_F(Dialogs, EnterPressesTheDefaultButtonAndEscCancels)
{
    struct Case {
        const char* what;
        int focus;
        int setDefault;  // DM_SETDEFID before Enter; -1 leaves the template's
        WPARAM expected;
    };
    // The last case leaves the template's default at Go but focuses Cancel: a focused push button
    // takes Enter ahead of the default. With the default id set to 0, Enter falls back to IDOK.
    const Case cases[] = {
        {"template default", kEdit, -1, MAKEWPARAM(kGo, BN_CLICKED)},
        {"default set by DM_SETDEFID", kEdit, IDCANCEL, MAKEWPARAM(IDCANCEL, BN_CLICKED)},
        {"no default: IDOK", kEdit, 0, MAKEWPARAM(IDOK, BN_CLICKED)},
        {"focused push button", IDCANCEL, -1, MAKEWPARAM(IDCANCEL, BN_CLICKED)},
    };
    for (const Case& c : cases) {
        ASSERT_NE(createKeysDialog(), nullptr) << c.what;
        if (c.setDefault >= 0)
            SendMessage(dialog, DM_SETDEFID, WPARAM(c.setDefault), 0);
        SetFocus(item(c.focus));
        // Cleared just before the key, so that only the command caused by Enter is compared.
        log.commands.clear();
        type(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_EQ(log.commands, (std::vector<WPARAM>{c.expected})) << c.what;
        EXPECT_EQ(recorder.count(WM_CHAR), 0) << c.what;
        // Every round builds a new dialog and pushes a new filter, so the old filter comes off
        // here and the flag is reset before the dialog is destroyed.
        win::popMessageFilter();
        filtering = false;
        DestroyWindow(dialog);
    }

    ASSERT_NE(createKeysDialog(), nullptr);
    log.commands.clear();
    type(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_EQ(log.commands, (std::vector<WPARAM>{MAKEWPARAM(IDCANCEL, BN_CLICKED)}));
}

TEST_F(Dialogs, MnemonicsReachLabelledControls)
{
    ASSERT_NE(createKeysDialog(), nullptr);
    // A radio button: focused and clicked.
    type(Qt::Key_B, Qt::AltModifier, QStringLiteral("b"));
    EXPECT_EQ(focusId(), kBanana);
    EXPECT_EQ(messagesTo(kBanana, BM_CLICK).size(), 1u);
    // A label hands the focus to the next tab stop after it.
    type(Qt::Key_N, Qt::AltModifier, QStringLiteral("n"));
    EXPECT_EQ(focusId(), kEdit);
    // A push button is clicked where it is; the focus stays.
    type(Qt::Key_G, Qt::AltModifier, QStringLiteral("g"));
    EXPECT_EQ(messagesTo(kGo, BM_CLICK).size(), 1u);
    EXPECT_EQ(focusId(), kEdit);
    // The edit takes characters, so a bare letter is typing, not a mnemonic.
    type(Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
    EXPECT_EQ(focusId(), kEdit);
    // Only the bare d arrived as a character; the letters typed with Alt before it were used up as
    // mnemonics.
    EXPECT_EQ(messagesTo(kEdit, WM_CHAR), (std::vector<WPARAM>{'d'}));
    // A radio button takes none: the bare letter works there.
    SetFocus(item(kApple));
    type(Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
    EXPECT_EQ(focusId(), kDate);
    // A disabled control's mnemonic does nothing.
    type(Qt::Key_C, Qt::AltModifier, QStringLiteral("c"));
    EXPECT_EQ(focusId(), kDate);
    EXPECT_TRUE(messagesTo(kCherry, BM_CLICK).empty());
}

TEST_F(Dialogs, TheDefaultLookFollowsTheFocusedPushButton)
{
    ASSERT_NE(createKeysDialog(), nullptr);
    // Hides the fixture's type() inside this test and reads a button's current type from its style
    // bits.
    auto type = [this](int id) { return DWORD(GetWindowLongPtr(item(id), GWL_STYLE)) & BS_TYPEMASK; };
    EXPECT_EQ(type(kGo), BS_DEFPUSHBUTTON);
    // With TRUE as lParam, wParam is the handle of the control to focus. Unlike a bare SetFocus,
    // this message also has the dialog manager update the default button's look.
    SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(IDCANCEL)), TRUE);
    EXPECT_EQ(type(IDCANCEL), BS_DEFPUSHBUTTON);
    EXPECT_EQ(type(kGo), BS_PUSHBUTTON);
    SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(kEdit)), TRUE);
    EXPECT_EQ(type(kGo), BS_DEFPUSHBUTTON);
    EXPECT_EQ(type(IDCANCEL), BS_PUSHBUTTON);
    // Only the look moved: the default id is still Go, in the low word, with DC_HASDEFID in the
    // high word.
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELONG(kGo, DC_HASDEFID));
}

TEST_F(Dialogs, TheCloseBoxCancelsUnlessCancelIsDisabled)
{
    for (bool cancelEnabled : {true, false}) {
        ASSERT_NE(createKeysDialog(), nullptr);
        EnableWindow(item(IDCANCEL), cancelEnabled);
        log.commands.clear();
        SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        // Lets posted messages arrive, so that a command sent late is still counted.
        QCoreApplication::processEvents();
        // Cancelling only sends the command. endOnCommand is false here, so nothing ends the
        // dialog.
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_EQ(log.commands.size(), cancelEnabled ? 1u : 0u);
        if (cancelEnabled) {
            EXPECT_EQ(log.commands.front(), MAKEWPARAM(IDCANCEL, BN_CLICKED));
        }
        win::popMessageFilter();
        filtering = false;
        DestroyWindow(dialog);
    }
}

TEST_F(Dialogs, DialogBoxIsModalOverItsCentredOwner)
{
    owner = recorder.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 800, 600);
    QCoreApplication::processEvents();
    log.owner = owner;
    log.endOnCommand = true;
    bool ownerEnabledDuring = true, dialogEnabledDuring = false;
    RECT ownerRect{}, dialogRect{};
    // DialogBoxParam below blocks until the dialog ends, so this runs inside its message loop. The
    // locals captured by reference outlive it, and the rectangles have to be read now, while the
    // dialog still exists.
    QTimer::singleShot(0, [&] {
        ownerEnabledDuring = IsWindowEnabled(owner);
        dialogEnabledDuring = win::hostWidget(log.dialog)->isEnabled();
        GetWindowRect(owner, &ownerRect);
        GetWindowRect(log.dialog, &dialogRect);
        // Esc becomes a WM_COMMAND with IDCANCEL, and as endOnCommand is set, recordingProc passes
        // that id to EndDialog, which makes it the result.
        type(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    });
    QObject watchdogScope;  // the watchdog goes with the test
    // Ends a dialog that fails to close by itself. The result -2 differs from both IDCANCEL and
    // the -1 of a failed creation, so the check below then fails instead of the test hanging.
    QTimer::singleShot(3000, &watchdogScope, [&] { EndDialog(log.dialog, -2); });
    INT_PTR result = DialogBoxParam(nullptr, MAKEINTRESOURCE(kKeysDialog), owner, &recordingProc, 0);

    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_TRUE(dialogEnabledDuring);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(log.ownerEnabledAtDestroy);
    EXPECT_FALSE(IsWindow(log.dialog));
    // DS_CENTER: the middle of the dialog is the middle of the owner.
    EXPECT_NEAR((dialogRect.left + dialogRect.right) / 2, (ownerRect.left + ownerRect.right) / 2, 1);
    EXPECT_NEAR((dialogRect.top + dialogRect.bottom) / 2, (ownerRect.top + ownerRect.bottom) / 2, 1);
}

TEST_F(Dialogs, QuitDuringDialogBoxEndsItAsCancelAndIsPostedAgain)
{
    owner = recorder.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    // endOnCommand stays false in this test, so the quit message is what has to end the dialog.
    QTimer::singleShot(0, [] { PostQuitMessage(9); });
    QObject watchdogScope;
    QTimer::singleShot(3000, &watchdogScope, [&] { EndDialog(log.dialog, -2); });
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(kKeysDialog), owner, &recordingProc, 0), IDCANCEL);
    EXPECT_FALSE(IsWindow(log.dialog));
    EXPECT_TRUE(IsWindowEnabled(owner));
    MSG msg{};
    // The modal loop consumed the quit message but must post it again for the loop outside, exit
    // code included. Removing it here also keeps it from reaching later tests.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 9u);
}

TEST_F(Dialogs, CreationFailures)
{
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(999), nullptr, &recordingProc, 0), -1);
    // The dialog window may exist before one of its controls fails, so comparing the counts shows
    // that no half-built dialog is left behind.
    std::size_t windowsBefore = win::topLevelWindows().size();
    EXPECT_EQ(CreateDialogParam(nullptr, MAKEINTRESOURCE(kBadClassDialog), nullptr, &recordingProc, 0), nullptr);
    EXPECT_EQ(win::topLevelWindows().size(), windowsBefore);
}

TEST_F(Dialogs, CenterWindowOverAnOwner)
{
    owner = recorder.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 500, 400);
    QCoreApplication::processEvents();
    dialog = recorder.create(WS_POPUP, 0, 0, 100, 60, owner);
    win::centerWindowOver(dialog, owner);
    RECT o, d;
    GetWindowRect(owner, &o);
    GetWindowRect(dialog, &d);
    EXPECT_EQ(d.right - d.left, 100);
    // Centred means equal gaps on both sides. An owner 500 wide and a dialog 100 wide leave 200
    // each; an odd remainder may put one pixel more on one side.
    EXPECT_NEAR(d.left - o.left, o.right - d.right, 1);
    EXPECT_NEAR(d.top - o.top, o.bottom - d.bottom, 1);
}

TEST_F(Dialogs, ItemNumbersReadAsTheClassicCallDoes)
{
    ASSERT_NE(createKeysDialog(), nullptr);
    struct Case {
        const char* text;
        BOOL isSigned;
        BOOL translated;
        UINT value;
    };
    // The long numbers sit at the edges of 32 bits: 4294967295 is the largest unsigned value and
    // one more is refused, 2147483648 is one too many when signed, while -2147483648 just fits and
    // returns as 0x80000000.
    const Case cases[] = {
        {"42", FALSE, TRUE, 42},
        {"  -7 ", TRUE, TRUE, UINT(-7)},
        {"-7", FALSE, FALSE, 0},
        {"12a", TRUE, FALSE, 0},
        {"", FALSE, FALSE, 0},
        {"4294967295", FALSE, TRUE, 4294967295u},
        {"4294967296", FALSE, FALSE, 0},
        {"2147483648", TRUE, FALSE, 0},
        {"-2147483648", TRUE, TRUE, 0x80000000u},
    };
    for (const Case& c : cases) {
        SetDlgItemText(dialog, kEdit, c.text);
        // Starts as the opposite of the expected answer, so a call that never writes the flag
        // fails the check.
        BOOL translated = !c.translated;
        EXPECT_EQ(GetDlgItemInt(dialog, kEdit, &translated, c.isSigned), c.value) << c.text;
        EXPECT_EQ(translated, c.translated) << c.text;
    }
    // The value travels as unsigned bits; the TRUE has it written with a minus sign, as -15 and
    // not 4294967281.
    SetDlgItemInt(dialog, kEdit, UINT(-15), TRUE);
    char text[16];
    GetDlgItemText(dialog, kEdit, text, sizeof text);
    EXPECT_STREQ(text, "-15");
    EXPECT_EQ(GetDlgItemText(dialog, 777, text, sizeof text), 0u);
    // The buffer still held "-15", so for a control that doesn't exist the call must also empty
    // the text.
    EXPECT_STREQ(text, "");
}

}  // namespace
