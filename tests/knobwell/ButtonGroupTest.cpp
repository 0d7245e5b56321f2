// The button group in the running dialog: where its four buttons sit in
// the static, their tooltips as the mouse brings them, the message box of
// each click (and that the dialog's own controls with the same ids stay as
// they were), keys that name the buttons doing nothing, and one click
// answered in the real message box by a key.
#include "KnobwellRun.h"
#include "support/TooltipText.h"

#include <set>

namespace {

using namespace knobwell_testing;
using testing_support::currentTipText;

// Each test starts the program through runProgram with a callback that works on the live dialog
// and finishes by calling EndDialog. The callback copies what it sees into locals captured by
// reference, and the expectations read those copies after runProgram has returned, when the
// windows are no longer there to ask. Message boxes are normally recorded in dialogs.boxes instead
// of being shown; the last test takes the dialog seam away so that a real box opens.
class ButtonGroupTest : public KnobwellRun {};

// Left to right. The tests pair index i with a place, a tip text and a message number, so the
// order matters.
const int kButtonIds[] = {IDC_GROUP_BUTTON1, IDC_GROUP_BUTTON2, IDC_GROUP_BUTTON3, IDC_GROUP_BUTTON4};

// The button's rectangle in the static's client coordinates.
RECT placeIn(HWND group, HWND button)
{
    RECT r{};
    GetWindowRect(button, &r);
    // GetWindowRect answers in screen coordinates, which the null source window stands for. The
    // count of 2 converts the RECT as two points, left/top and right/bottom.
    MapWindowPoints(nullptr, group, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// What the clicks must leave alone: the dialog's controls whose ids the
// buttons share.
struct DialogControls {
    int comboCount, comboSelection;
    std::string comboText, popupText;
    int listRows;
    // Compares member by member, so a field added here joins the before-and-after check by itself.
    bool operator==(const DialogControls&) const = default;
};

DialogControls controlsOf(HWND dialog)
{
    HWND combo = GetDlgItem(dialog, IDC_FLAT_COMBO);
    return DialogControls{int(SendMessage(combo, CB_GETCOUNT, 0, 0)), int(SendMessage(combo, CB_GETCURSEL, 0, 0)),
                          textOf(combo), textOf(GetDlgItem(dialog, IDC_POPUP_EDIT)),
                          int(SendMessage(GetDlgItem(dialog, IDC_FLAT_LIST), LVM_GETITEMCOUNT, 0, 0))};
}

TEST_F(ButtonGroupTest, FourButtonsEndAtTheStaticsRightEdgeOnePixelApart)
{
    RECT client{};
    std::vector<RECT> places;
    std::vector<HWND> parents;
    std::vector<bool> visible;
    std::vector<HICON> icons;
    runProgram([&] {
        HWND group = item(IDC_BUTTON_GROUP);
        GetClientRect(group, &client);
        for (int id : kButtonIds) {
            HWND button = groupButton(id);
            places.push_back(placeIn(group, button));
            parents.push_back(GetParent(button));
            visible.push_back(IsWindowVisible(button) != FALSE);
            // A window without a flat button object records a null icon, which fails the check
            // below instead of crashing the callback.
            icons.push_back(flatButton(button) ? flatButton(button)->GetIcon() : nullptr);
        }
        EndDialog(dialogWindow(), IDOK);
    });
    ASSERT_EQ(places.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // With a client width of 300, button 4 spans 276 to 300 and button 3 spans 251 to 275,
        // leaving the one pixel between them; button 1 ends at 300 - 75 = 225.
        const int right = client.right - (3 - i) * 25;
        EXPECT_EQ(places[i].left, right - 24) << "button " << i + 1;
        EXPECT_EQ(places[i].right, right) << "button " << i + 1;
        EXPECT_EQ(places[i].top, 0) << "button " << i + 1;
        EXPECT_EQ(places[i].bottom, client.bottom) << "button " << i + 1;
        EXPECT_TRUE(visible[i]) << "button " << i + 1;
        EXPECT_NE(icons[i], nullptr) << "button " << i + 1;
    }
    // Handles in a set collapse when equal, so a size of 4 means that no two buttons share an
    // icon.
    EXPECT_EQ(std::set<HICON>(icons.begin(), icons.end()).size(), 4u);
    // Children of the static, not of the dialog.
    for (HWND parent : parents)
        EXPECT_EQ(parent, parents[0]);
    // Four null parents would pass the comparison above, so one is checked against null too.
    EXPECT_NE(parents[0], nullptr);
}

// Buttons are made right to left; the first that cannot be made stops the
// set-up there: the ones made stay, and there is no tooltip control.
TEST_F(ButtonGroupTest, AButtonThatCannotBeMadeStopsTheSetUp)
{
    struct Case {
        int failing;
        std::vector<int> made;
    };
    // Button 4 is made first, so its failure leaves none. When button 2 fails, 3 and 4 already
    // exist and 1 is never tried.
    const Case cases[] = {
        {IDC_GROUP_BUTTON4, {}},
        {IDC_GROUP_BUTTON2, {IDC_GROUP_BUTTON3, IDC_GROUP_BUTTON4}},
    };
    for (const Case& c : cases) {
        win::setCreateWindowFilter([&](const CREATESTRUCT& cs) {
            // The parent is tested as well as the id, because the dialog has controls with the
            // same ids and those must still be created. For a child window, hMenu carries the
            // control id.
            const bool groupButton = cs.hwndParent && GetDlgCtrlID(cs.hwndParent) == IDC_BUTTON_GROUP;
            return !(groupButton && cs.hMenu == reinterpret_cast<HMENU>(INT_PTR(c.failing)));
        });
        std::vector<int> made;
        // Starts at a value other than the expected 0, so a callback that never ran cannot pass.
        std::size_t tips = 9;
        bool dialogUp = false;
        runProgram([&] {
            dialogUp = IsWindowVisible(dialogWindow()) != FALSE;
            for (int id : kButtonIds)
                if (groupButton(id))
                    made.push_back(id);
            tips = tooltipWindows().size();
            // With no tooltip control to relay to, the mouse over the static must still be
            // harmless to the running dialog.
            hover(item(IDC_BUTTON_GROUP));
            EndDialog(dialogWindow(), IDOK);
        });
        // The filter outlives the run and refers to this case, so it is removed before the next
        // one starts.
        win::setCreateWindowFilter(nullptr);
        EXPECT_TRUE(dialogUp) << c.failing;
        EXPECT_EQ(made, c.made) << c.failing;
        EXPECT_EQ(tips, 0u) << c.failing;
    }
}

TEST_F(ButtonGroupTest, HoveringEachButtonShowsItsTip)
{
    const char* expected[] = {"New", "Delete (Delete)", "Move Item Up (Alt+Up Arrow)",
                              "Move Item Down (Alt+Down Arrow)"};
    std::vector<std::string> shown;
    std::size_t tips = 0;
    runProgram([&] {
        tips = tooltipWindows().size();
        HWND tip = tooltipWindows().empty() ? nullptr : tooltipWindows().front();
        for (int id : kButtonIds) {
            hover(groupButton(id));
            // Visibility alone is not enough: the wait goes on until the tip also has a text to
            // read.
            const bool up = pumpUntil([&] { return tip && IsWindowVisible(tip) && currentTipText(tip) != "<none>"; });
            shown.push_back(up ? currentTipText(tip) : "<no tip>");
            // Off the buttons onto the static's text: the tip goes.
            hover(item(IDC_FLAT_LIST));
        }
        EndDialog(dialogWindow(), IDOK);
    });
    EXPECT_EQ(tips, 1u);
    EXPECT_EQ(shown, std::vector<std::string>(std::begin(expected), std::end(expected)));
}

TEST_F(ButtonGroupTest, EachClickShowsItsMessageAndLeavesTheDialogsControlsAlone)
{
    bool unchanged = false;
    runProgram([&] {
        const DialogControls before = controlsOf(dialogWindow());
        for (int id : kButtonIds)
            click(groupButton(id));
        // Compared inside the callback, while the controls still exist.
        unchanged = controlsOf(dialogWindow()) == before;
        EndDialog(dialogWindow(), IDOK);
    });
    ASSERT_EQ(dialogs.boxes.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dialogs.boxes[i].text, "Button " + std::to_string(i + 1) + " pressed.");
        EXPECT_EQ(dialogs.boxes[i].caption, "Knobwell");
        // The mask keeps just the button set, so an icon flag in the type would not matter here.
        EXPECT_EQ(dialogs.boxes[i].type & MB_TYPEMASK, UINT(MB_OK));
    }
    EXPECT_TRUE(unchanged);
}

TEST_F(ButtonGroupTest, TheKeysNamedInTheTipsDoNothingToTheButtons)
{
    runProgram([&] {
        SetFocus(item(IDC_FLAT_LIST));
        typeKey(Qt::Key_Delete);
        typeKey(Qt::Key_Up, Qt::AltModifier);
        typeKey(Qt::Key_Down, Qt::AltModifier);
        // Lets anything the keys may have queued run before the dialog ends, so that a late
        // message box would still be recorded.
        QApplication::processEvents();
        EndDialog(dialogWindow(), IDOK);
    });
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(ButtonGroupTest, TheRealMessageBoxTakesEnterAndGivesTheDialogBack)
{
    win::setDialogSeam(nullptr);
    bool boxShown = false, dialogDisabled = false, dialogBack = false;
    std::string boxTitle;
    runProgram([&] {
        // The click does not return while the real box is open, so the box has to be answered from
        // a timer that fires in its modal loop.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            QWidget* box = QApplication::activeModalWidget();
            // The dialog may itself be the active modal widget, and a box that is not yet the
            // active window could miss the key; in both cases the next tick tries again.
            if (!box || box == win::hostWidget(dialogWindow()) || !box->isActiveWindow())
                return;
            // Stopped before the key is sent so that no later tick answers twice, and deleted
            // later because the timer is still emitting its signal.
            poll->stop();
            poll->deleteLater();
            boxShown = true;
            boxTitle = box->windowTitle().toStdString();
            dialogDisabled = !IsWindowEnabled(dialogWindow());
            typeKey(Qt::Key_Return, Qt::NoModifier, "\r");
        });
        poll->start(20);
        click(groupButton(IDC_GROUP_BUTTON1));
        // Reached once the box has closed, so this sees the dialog as it was given back.
        dialogBack = IsWindowEnabled(dialogWindow()) && IsWindowVisible(dialogWindow());
        EndDialog(dialogWindow(), IDOK);
    });
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(boxTitle, "Knobwell");
    EXPECT_TRUE(dialogDisabled);
    EXPECT_TRUE(dialogBack);
}

}  // namespace
