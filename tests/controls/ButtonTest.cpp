// The button control: clicks by mouse, space bar and BM_CLICK, check and
// radio states, owner drawing, pictures, dialog codes, and the default
// push button look inside a dialog.
#include "support/MessageRecorder.h"

#include "controls/CommCtrl.h"
#include "win/Bitmap.h"
#include "win/Win32.h"
#include "win/WindowHost.h"
#include "support/RenderWindow.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using testing_support::MessageRecorder;
using testing_support::renderWindow;

namespace {

// Drives button windows in two ways: by synthetic Qt mouse and key events sent to the control's
// host widget, and by window messages. Results are read from the control's answers, its style bits
// and the WM_COMMAND messages collected by the parent's recorder. The recorder keeps adding up, so
// tests clear it between steps whose commands are counted separately. Drawing is checked by
// rendering a control into an image and looking at its pixels. One test works without the fixture
// and takes the Button class away to see it come back.
constexpr int kButtonId = 7;

class Buttons : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        parent = recorder.create(WS_POPUP | WS_VISIBLE, 40, 40, 400, 300);
        // Events still pending from showing the parent are run first, so that what they record is
        // cleared with the rest.
        QCoreApplication::processEvents();
        recorder.clear();
    }

    void TearDown() override { DestroyWindow(parent); }

    // The default size of 100 by 24 matters to the mouse tests, which choose points inside or
    // outside it.
    HWND create(DWORD style, int id = kButtonId, int x = 10, int y = 10, int cx = 100, int cy = 24,
                const char* text = "Press")
    {
        return CreateWindowEx(0, "Button", text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
                              reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
    }

    // Sends the event directly, so the control has handled it when this returns. A move names no
    // causing button but has the left one held; a release is caused by the left button with none
    // held any more; a press has both. The point is relative to the host widget and may lie
    // outside it.
    static void mouse(HWND hwnd, QEvent::Type type, QPoint local)
    {
        QWidget* host = win::hostWidget(hwnd);
        Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, QPointF(local), QPointF(host->mapToGlobal(local)), button, held, Qt::NoModifier);
        QApplication::sendEvent(host, &event);
    }

    // Like mouse(), this goes straight to the host widget and does not depend on which widget Qt
    // has focused.
    static void key(HWND hwnd, QEvent::Type type, int qtKey, const QString& text)
    {
        QKeyEvent event(type, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(win::hostWidget(hwnd), &event);
    }

    // BM_GETSTATE returns check and focus bits as well, so the pushed bit is masked out.
    static bool pushed(HWND hwnd) { return SendMessage(hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED; }
    static LRESULT checkOf(HWND hwnd) { return SendMessage(hwnd, BM_GETCHECK, 0, 0); }

    std::vector<WPARAM> commandsFrom(HWND control) const { return recorder.commandsFrom(control, parent); }

    MessageRecorder recorder;
    HWND parent = nullptr;
};

// WM_COMMAND carries the control id in the low word and the notification code in the high word.
const WPARAM kClicked = MAKEWPARAM(kButtonId, BN_CLICKED);

TEST_F(Buttons, AMouseClickCountsOnlyWhenReleasedInside)
{
    HWND button = create(BS_PUSHBUTTON);
    mouse(button, QEvent::MouseButtonPress, QPoint(10, 10));
    EXPECT_TRUE(pushed(button));
    EXPECT_EQ(GetFocus(), button);
    // Pressing only arms the button; the command must wait for the release.
    EXPECT_TRUE(commandsFrom(button).empty());
    mouse(button, QEvent::MouseButtonRelease, QPoint(10, 10));
    EXPECT_FALSE(pushed(button));
    EXPECT_EQ(commandsFrom(button), (std::vector<WPARAM>{kClicked}));

    // Dragged off before release: the pressed look goes, and no click.
    recorder.clear();
    mouse(button, QEvent::MouseButtonPress, QPoint(10, 10));
    // The button is 100 wide, so x = 150 is outside. While the mouse is held, the pressed look
    // follows the pointer out and in again.
    mouse(button, QEvent::MouseMove, QPoint(150, 10));
    EXPECT_FALSE(pushed(button));
    mouse(button, QEvent::MouseMove, QPoint(20, 10));
    EXPECT_TRUE(pushed(button));
    mouse(button, QEvent::MouseMove, QPoint(150, 10));
    // The pointer was moved out before the release, so this press ends without a command.
    mouse(button, QEvent::MouseButtonRelease, QPoint(150, 10));
    EXPECT_TRUE(commandsFrom(button).empty());
    // The capture has to end without a click too, or later mouse input would keep going to this
    // button.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Buttons, TheSpaceBarClicksOnRelease)
{
    HWND button = create(BS_PUSHBUTTON);
    SetFocus(button);
    key(button, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_TRUE(pushed(button));
    EXPECT_TRUE(commandsFrom(button).empty());
    key(button, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_FALSE(pushed(button));
    EXPECT_EQ(commandsFrom(button), (std::vector<WPARAM>{kClicked}));
}

TEST_F(Buttons, ClicksStepTheCheckStateOfAutomaticButtonsOnly)
{
    struct Case {
        const char* what;
        DWORD style;
        std::vector<LRESULT> states;  // after each of three clicks
    };
    // An automatic three-state box steps from unchecked to checked to indeterminate and back. The
    // plain check box stays unchecked because changing it is left to the parent.
    const Case cases[] = {
        {"auto check box", BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {"check box: the parent decides", BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
        {"auto three-state", BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
        {"push button", BS_PUSHBUTTON, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        HWND button = create(c.style);
        // Starts the row from zero, so that the three clicks below account for exactly three
        // commands.
        recorder.clear();
        std::vector<LRESULT> states;
        for (int i = 0; i < 3; ++i) {
            SendMessage(button, BM_CLICK, 0, 0);
            states.push_back(checkOf(button));
        }
        EXPECT_EQ(states, c.states) << c.what;
        // Each click is reported even where the check state does not move.
        EXPECT_EQ(commandsFrom(button).size(), 3u) << c.what;
        DestroyWindow(button);
    }
    // A two-state box takes no third state; a push button no check at all.
    HWND box = create(BS_CHECKBOX);
    // The box does not refuse the third state but stores it as checked.
    SendMessage(box, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(checkOf(box), LRESULT(BST_CHECKED));
    HWND push = create(BS_PUSHBUTTON, 8);
    SendMessage(push, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(checkOf(push), 0);
}

TEST_F(Buttons, AnAutomaticRadioButtonUnchecksTheOthersOfItsGroupOnly)
{
    // WS_GROUP opens a group that runs in creation order up to the next window with the style: a,
    // b and c form one group and d starts another.
    HWND a = create(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 1, 10, 10);
    HWND b = create(BS_AUTORADIOBUTTON, 2, 10, 40);
    HWND c = create(BS_AUTORADIOBUTTON, 3, 10, 70);
    HWND d = create(BS_AUTORADIOBUTTON | WS_GROUP, 4, 10, 100);
    SendMessage(a, BM_SETCHECK, BST_CHECKED, 0);
    // Setting d by message leaves a checked, so both groups have a checked button before the click
    // on b.
    SendMessage(d, BM_SETCHECK, BST_CHECKED, 0);
    mouse(b, QEvent::MouseButtonPress, QPoint(5, 5));
    mouse(b, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(checkOf(a), LRESULT(BST_UNCHECKED));
    EXPECT_EQ(checkOf(b), LRESULT(BST_CHECKED));
    EXPECT_EQ(checkOf(c), LRESULT(BST_UNCHECKED));
    EXPECT_EQ(checkOf(d), LRESULT(BST_CHECKED));
    // The checked radio button is its group's tab stop.
    EXPECT_FALSE(GetWindowLongPtr(a, GWL_STYLE) & WS_TABSTOP);
    // The style was given to a at creation and not to b, so it must have moved with the check
    // mark.
    EXPECT_TRUE(GetWindowLongPtr(b, GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ(commandsFrom(b), (std::vector<WPARAM>{MAKEWPARAM(2, BN_CLICKED)}));
}

TEST_F(Buttons, DisabledButtonsIgnoreClickMessages)
{
    HWND button = create(BS_AUTOCHECKBOX);
    EnableWindow(button, FALSE);
    SendMessage(button, BM_CLICK, 0, 0);
    EXPECT_EQ(checkOf(button), LRESULT(BST_UNCHECKED));
    EXPECT_TRUE(commandsFrom(button).empty());
}

TEST_F(Buttons, DoubleClicksAreReportedWithNotifyOrForRadioButtons)
{
    HWND plain = create(BS_PUSHBUTTON, 1, 10, 10);
    HWND notify = create(BS_PUSHBUTTON | BS_NOTIFY, 2, 10, 40);
    HWND radio = create(BS_RADIOBUTTON, 3, 10, 70);
    // This is the sequence Qt delivers for a double click: the second press arrives as
    // MouseButtonDblClick in place of a MouseButtonPress.
    for (HWND hwnd : {plain, notify, radio}) {
        mouse(hwnd, QEvent::MouseButtonPress, QPoint(5, 5));
        mouse(hwnd, QEvent::MouseButtonRelease, QPoint(5, 5));
        mouse(hwnd, QEvent::MouseButtonDblClick, QPoint(5, 5));
        mouse(hwnd, QEvent::MouseButtonRelease, QPoint(5, 5));
    }
    // Counts by the high word alone, since the clicks of the same control are recorded as well.
    auto doubles = [this](HWND hwnd) {
        std::vector<WPARAM> all = commandsFrom(hwnd);
        return std::count_if(all.begin(), all.end(), [](WPARAM w) { return HIWORD(w) == BN_DOUBLECLICKED; });
    };
    EXPECT_EQ(doubles(plain), 0);
    EXPECT_EQ(doubles(notify), 1);
    EXPECT_EQ(doubles(radio), 1);
    // The second press of a double click is a click as well.
    EXPECT_EQ(commandsFrom(plain), (std::vector<WPARAM>{MAKEWPARAM(1, BN_CLICKED), MAKEWPARAM(1, BN_CLICKED)}));
}

TEST_F(Buttons, OwnerDrawnButtonsAskTheParentWithTheirState)
{
    std::vector<DRAWITEMSTRUCT> requests;
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    recorder.setHandler([&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        if (message != WM_DRAWITEM)
            return false;
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // The structure is copied because the pointer is only good while the message is being
        // handled.
        requests.push_back(*dis);
        // Filling with a colour the button itself would not use shows that the parent's drawing
        // reaches the rendered image.
        FillRect(dis->hDC, &dis->rcItem, red);
        result = TRUE;
        return true;
    });
    HWND button = create(BS_OWNERDRAW, kButtonId, 10, 10, 80, 30);
    QImage image = renderWindow(button);
    // The middle of the 80 by 30 button.
    EXPECT_EQ(image.pixel(40, 15), qRgb(255, 0, 0));
    ASSERT_FALSE(requests.empty());
    // Rendering may ask more than once, so the latest request is the one examined.
    const DRAWITEMSTRUCT& first = requests.back();
    EXPECT_EQ(first.CtlType, ODT_BUTTON);
    EXPECT_EQ(first.CtlID, UINT(kButtonId));
    EXPECT_EQ(first.hwndItem, button);
    EXPECT_EQ(first.itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(first.rcItem.right, 80);
    EXPECT_EQ(first.rcItem.bottom, 30);
    EXPECT_EQ(first.itemState, 0u);

    struct Case {
        const char* what;
        std::function<void()> act;
        UINT state;
    };
    // The rows build on each other and their order matters. The second releases the pressed state
    // before it sets the focus, so that only the focus bit remains. The third disables the focused
    // button and expects the disabled bit alone.
    const Case cases[] = {
        {"pressed", [&] { SendMessage(button, BM_SETSTATE, TRUE, 0); }, ODS_SELECTED},
        {"focused", [&] { SendMessage(button, BM_SETSTATE, FALSE, 0); SetFocus(button); }, ODS_FOCUS},
        {"disabled", [&] { EnableWindow(button, FALSE); }, ODS_DISABLED},
    };
    for (const Case& c : cases) {
        c.act();
        // Cleared after the action, so that the request examined must come from the rendering
        // below and not from a repaint the action caused.
        requests.clear();
        renderWindow(button);
        ASSERT_FALSE(requests.empty()) << c.what;
        EXPECT_EQ(requests.back().itemState, c.state) << c.what;
    }
    // The handler refers to this test's locals and the brush, while the parent lives on until
    // TearDown(). It is removed before they go.
    recorder.setHandler(nullptr);
    DeleteObject(red);
}

TEST_F(Buttons, BitmapButtonsShowTheirPicture)
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    // The pictures are equal but the handles differ, so the value BM_SETIMAGE returns shows which
    // bitmap was set before.
    HBITMAP first = win::createBitmapFromImage(picture);
    HBITMAP second = win::createBitmapFromImage(picture);
    HWND button = create(BS_PUSHBUTTON | BS_BITMAP, kButtonId, 10, 10, 60, 40);
    EXPECT_EQ(SendMessage(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(first)), 0);
    EXPECT_EQ(SendMessage(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(second)),
              reinterpret_cast<LRESULT>(first));
    EXPECT_EQ(SendMessage(button, BM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(second));
    // An image is asked for by type: a button holding a bitmap has no icon to return.
    EXPECT_EQ(SendMessage(button, BM_GETIMAGE, IMAGE_ICON, 0), 0);
    // The middle of the 60 by 40 button, which a centred 16 by 16 picture covers.
    EXPECT_EQ(renderWindow(button).pixel(30, 20), qRgb(255, 0, 0));
    // The button still refers to the second bitmap, so it goes before the bitmaps are deleted.
    // Setting an image does not hand over ownership: the test deletes both.
    DestroyWindow(button);
    DeleteObject(first);
    DeleteObject(second);
}

TEST_F(Buttons, DialogCodesFollowTheKind)
{
    struct Case {
        DWORD style;
        LRESULT code;
    };
    // The dialog code tells a dialog how to treat the control. Automatic and plain radio buttons
    // answer alike, an owner-drawn button does not offer itself as a default button, and a group
    // box counts as a static.
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_OWNERDRAW, DLGC_BUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    for (const Case& c : cases) {
        HWND button = create(c.style);
        EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), c.code) << std::hex << c.style;
        DestroyWindow(button);
    }
}

TEST_F(Buttons, TheDefaultLookMovesToTheFocusedPushButtonAndBack)
{
    // Moving the default look is the work of a dialog, so this test makes one and does not use the
    // fixture's plain parent.
    HWND dialog = CreateWindowEx(0, WC_DIALOG, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                                 nullptr);
    ASSERT_NE(dialog, nullptr);
    auto child = [dialog](const char* cls, DWORD style, int id, int y) {
        return CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, y, 80, 24, dialog,
                              reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
    };
    HWND ok = child("Button", BS_DEFPUSHBUTTON, IDOK, 10);
    HWND other = child("Button", BS_PUSHBUTTON, 3, 40);
    HWND edit = child("Edit", 0, 4, 70);
    // Tells the dialog which button gets the default look back when the focus is on something
    // other than a push button.
    SendMessage(dialog, DM_SETDEFID, IDOK, 0);
    // The button kind is a number in the low style bits, not a set of flags, so it is masked out
    // and compared as a whole.
    auto kind = [](HWND hwnd) { return DWORD(GetWindowLongPtr(hwnd, GWL_STYLE)) & BS_TYPEMASK; };

    SetFocus(other);
    EXPECT_EQ(kind(other), BS_DEFPUSHBUTTON);
    EXPECT_EQ(kind(ok), BS_PUSHBUTTON);
    SetFocus(edit);
    // An edit control cannot be the default button, so the look returns to the button named by
    // DM_SETDEFID.
    EXPECT_EQ(kind(ok), BS_DEFPUSHBUTTON);
    EXPECT_EQ(kind(other), BS_PUSHBUTTON);
    // The two looks are drawn differently.
    EXPECT_NE(renderWindow(ok), renderWindow(other));
    DestroyWindow(dialog);
}

}  // namespace

namespace {

// A dialog template names its classes without the program registering
// them: a class that is gone is registered again when a window needs it.
TEST(ControlClasses, ComeBackOnDemandOnceTheLibraryIsInitialised)
{
    InitCommonControls();
    // A class can only be unregistered while no window of it exists, so this relies on earlier
    // tests having destroyed their buttons.
    ASSERT_TRUE(UnregisterClass("Button", nullptr));
    WNDCLASS wc{};
    // Asking about the class does not register it again; only creating a window does.
    EXPECT_FALSE(GetClassInfo(nullptr, "Button", &wc));
    // Written in capitals because class names are matched without regard to case.
    HWND button = CreateWindowEx(0, "BUTTON", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(button, nullptr);
    EXPECT_TRUE(GetClassInfo(nullptr, "Button", &wc));
    DestroyWindow(button);
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    // Read straight after the failed call, before another call can replace the error code.
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

}  // namespace
