// Knobwell without a mouse: Tab walks the dialog in template order and
// goes into the button group, whose buttons show the focus and answer
// Space.
#include "KnobwellRun.h"

#include "resource.h"

#include <QImage>
#include <QPixmap>

namespace {

using knobwell_testing::KnobwellRun;
using knobwell_testing::typeKey;

// Drives the running dialog with synthetic keys and records where the focus lands or what is drawn
// and pressed. The callbacks gather handles, images and message boxes, and the comparisons follow
// once the program has ended. The focus is reported as a dialog control or a group button,
// whichever inner window really holds it.
class KnobwellKeyboard : public KnobwellRun {
protected:
    // The dialog control (or group button) that holds the focus.
    static HWND focusedControl()
    {
        // The focus can be in a window nested inside a control, so the loop climbs until the
        // parent is the dialog or the button group.
        for (HWND h = GetFocus(); h; h = GetParent(h))
            if (GetParent(h) == dialogWindow() || GetParent(h) == item(IDC_BUTTON_GROUP))
                return h;
        return nullptr;
    }
};

TEST_F(KnobwellKeyboard, TabWalksEveryControlInTemplateOrder)
{
    std::vector<HWND> seen, expected;
    runProgram([&] {
        // Starts with the control focused at opening and ends with it again, because Tab wraps
        // from the popup edit to the file edit.
        expected = {item(IDC_FILE_EDIT),          item(IDC_DIRECTORY_EDIT),     groupButton(IDC_GROUP_BUTTON1),
                    groupButton(IDC_GROUP_BUTTON2), groupButton(IDC_GROUP_BUTTON3), groupButton(IDC_GROUP_BUTTON4),
                    item(IDC_FLAT_COMBO),         item(IDOK),                   item(IDC_FLAT_LIST),
                    item(IDC_POPUP_EDIT),         item(IDC_FILE_EDIT)};
        seen.push_back(focusedControl());
        for (std::size_t i = 1; i < expected.size(); ++i) {
            typeKey(Qt::Key_Tab, Qt::NoModifier, "\t");
            seen.push_back(focusedControl());
        }
        // Shift+Tab goes back.
        typeKey(Qt::Key_Backtab, Qt::ShiftModifier);
        seen.push_back(focusedControl());
        // Added after the loop, whose count of Tab presses comes from the size of this list.
        expected.push_back(item(IDC_POPUP_EDIT));
        EndDialog(dialogWindow(), IDOK);
    });
    EXPECT_EQ(seen, expected);
}

TEST_F(KnobwellKeyboard, GroupButtonsShowTheFocusAndAnswerSpace)
{
    bool drawnDifferently = false;
    runProgram([&] {
        HWND button = groupButton(IDC_GROUP_BUTTON1);
        // Taken while the focus is still elsewhere, as the picture to compare with.
        const QImage before = win::hostWidget(button)->grab().toImage();
        SetFocus(button);
        QCoreApplication::processEvents();
        drawnDifferently = win::hostWidget(button)->grab().toImage() != before;
        typeKey(Qt::Key_Space, Qt::NoModifier, " ");
        EndDialog(dialogWindow(), IDOK);
    });
    EXPECT_TRUE(drawnDifferently) << "a focused button shows its focus";
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes.front().text, "Button 1 pressed.");
}

}  // namespace
