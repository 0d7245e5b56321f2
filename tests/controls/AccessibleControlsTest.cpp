// What the self-drawn controls tell assistive technology: role, name and
// states of buttons and statics by their styles, and the toolbar's buttons
// as parts named by label or tip.
#include "support/MessageRecorder.h"

#include "controls/CommCtrl.h"
#include "win/Accessible.h"
#include "win/Win32.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using testing_support::MessageRecorder;
using namespace win;

namespace {

// Builds real control windows and checks what describeWindow() reports for them, and runs
// setNameFromMnemonicText() on plain strings without any window. The fixture initialises the
// control library, makes a visible parent whose messages go to a recorder, and hangs each control
// under it, so a test can answer the questions a control asks its parent. The table tests create a
// control for each row, compare the description and destroy the window again before the next row.
class AccessibleControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        parent = recorder.create(WS_POPUP | WS_VISIBLE, 40, 40, 400, 300);
    }
    void TearDown() override { DestroyWindow(parent); }

    HWND create(const char* className, DWORD style, const char* text)
    {
        // The HMENU argument of a child window carries its id. Every control gets 7, which does no
        // harm as the tests here have one control alive at a time.
        return CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, 10, 10, 120, 24, parent,
                              reinterpret_cast<HMENU>(INT_PTR(7)), nullptr, nullptr);
    }

    MessageRecorder recorder;
    HWND parent = nullptr;
};

TEST(MnemonicNames, TakeTheMarkOutAndKeepTheKey)
{
    struct Case {
        const char* text;
        const char* name;
        const char* shortcut;
    };
    // In "A&&B &c" the doubled mark stands for one literal ampersand, so the key comes from the
    // later single mark: Alt+C, in upper case. "&One &Two" loses both marks but takes its key from
    // the first. A mark with nothing after it stays in the name.
    const Case cases[] = {
        {"&File", "File", "Alt+F"},     {"Save &as...", "Save as...", "Alt+A"},
        {"Fish && Chips", "Fish & Chips", ""}, {"A&&B &c", "A&B c", "Alt+C"},
        {"Plain", "Plain", ""},         {"Trailing&", "Trailing&", ""},
        {"&One &Two", "One Two", "Alt+O"},
    };
    for (const Case& c : cases) {
        AccessibleElement e;
        // The old value makes the rows with an empty shortcut meaningful: they pass only if the
        // function clears the field when there is no key.
        e.shortcut = "stale";
        setNameFromMnemonicText(e, c.text);
        EXPECT_EQ(e.name, c.name) << c.text;
        EXPECT_EQ(e.shortcut, c.shortcut) << c.text;
    }
}

TEST_F(AccessibleControls, ButtonsSayWhatKindTheyAreAndTheirState)
{
    struct Case {
        DWORD style;
        WPARAM check;
        AccessibleRole role;
        unsigned state;  // bits that must be set
        unsigned absent; // bits that must not be
    };
    using namespace AccessibleState;
    // An indeterminate box must report Mixed without Checked, and a checked one the reverse, so
    // each row tests one of the two through its absent bits.
    const Case cases[] = {
        {BS_PUSHBUTTON | WS_TABSTOP, BST_UNCHECKED, AccessibleRole::PushButton, Focusable, DefaultButton | Checkable},
        {BS_DEFPUSHBUTTON, BST_UNCHECKED, AccessibleRole::PushButton, DefaultButton, Checkable},
        {BS_AUTOCHECKBOX, BST_CHECKED, AccessibleRole::CheckBox, Checkable | Checked, Mixed},
        {BS_AUTO3STATE, BST_INDETERMINATE, AccessibleRole::CheckBox, Checkable | Mixed, Checked},
        {BS_AUTORADIOBUTTON, BST_UNCHECKED, AccessibleRole::RadioButton, Checkable, Checked},
        {BS_GROUPBOX, BST_UNCHECKED, AccessibleRole::Grouping, 0, Focusable},
    };
    for (const Case& c : cases) {
        // Names the row's style in a failure, since the checks in the loop look the same for each
        // row.
        SCOPED_TRACE(c.style);
        HWND button = create("Button", c.style, "&Save");
        SendMessage(button, BM_SETCHECK, c.check, 0);
        AccessibleInfo info = describeWindow(button);
        EXPECT_EQ(info.self.role, c.role);
        EXPECT_EQ(info.self.name, "Save");
        EXPECT_EQ(info.self.shortcut, "Alt+S");
        // Only the row's own bits are compared, so other state bits may be set freely. The group
        // box row asks for none here and is tested by its absent bits alone.
        EXPECT_EQ(info.self.state & c.state, c.state);
        EXPECT_EQ(info.self.state & c.absent, 0u);
        EnableWindow(button, FALSE);
        // The window is described again because info was filled in before it was disabled.
        EXPECT_TRUE(describeWindow(button).self.state & Disabled);
        DestroyWindow(button);
    }
}

TEST_F(AccessibleControls, StaticsAreTextsPicturesOrLines)
{
    struct Case {
        DWORD style;
        const char* text;
        AccessibleRole role;
        const char* name;
    };
    // With SS_NOPREFIX the ampersand of "R&D" is ordinary text; without the style, as in "&Name:",
    // it is a mark and is dropped. Pictures and frames expect an empty name even when the window
    // has text.
    const Case cases[] = {
        {SS_LEFT, "&Name:", AccessibleRole::StaticText, "Name:"},
        {SS_LEFT | SS_NOPREFIX, "R&D", AccessibleRole::StaticText, "R&D"},
        {SS_ICON, "128", AccessibleRole::Graphic, ""},
        {SS_ETCHEDHORZ, "", AccessibleRole::Separator, ""},
        {SS_BLACKFRAME, "frame", AccessibleRole::Graphic, ""},
    };
    for (const Case& c : cases) {
        HWND control = create("Static", c.style, c.text);
        AccessibleInfo info = describeWindow(control);
        EXPECT_EQ(info.self.role, c.role) << c.text;
        EXPECT_EQ(info.self.name, c.name) << c.text;
        DestroyWindow(control);
    }
}

TEST_F(AccessibleControls, ToolbarButtonsAreNamedByLabelOrTip)
{
    recorder.setHandler([](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        // lParam is read as an NMHDR only once the message is known to be WM_NOTIFY; for other
        // messages it need not be a pointer at all.
        if (message != WM_NOTIFY || reinterpret_cast<NMHDR*>(lParam)->code != TTN_GETDISPINFO)
            return false;
        auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
        // The texts are literals, so the pointer stays valid after the handler has returned.
        info->lpszText = const_cast<char*>(info->hdr.idFrom == 11 ? "Go back" : "Open the folder");
        result = 0;
        return true;
    });
    HWND toolbar = create(TOOLBARCLASSNAME, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, "");
    // The toolbar has to know the size of TBBUTTON before buttons are added.
    SendMessage(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // The written zero and the literal's own one together form the double zero that ends the
    // string list. The list holds one string, index 0, which buttons[2] uses as its label.
    char labels[] = "Open\0";
    SendMessage(toolbar, TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(labels));
    TBBUTTON buttons[4]{};
    // The last field is the string index, with -1 for a button without a label. The hidden button
    // at index 3 also lacks TBSTATE_ENABLED, which is why it is expected to be both invisible and
    // disabled.
    buttons[0] = {0, 11, TBSTATE_ENABLED, BTNS_DROPDOWN, {}, 0, -1};
    buttons[1] = {0, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, -1};
    buttons[2] = {1, 12, TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_CHECK, {}, 0, 0};
    buttons[3] = {2, 13, TBSTATE_HIDDEN, BTNS_BUTTON, {}, 0, -1};
    SendMessage(toolbar, TB_ADDBUTTONS, 4, reinterpret_cast<LPARAM>(buttons));

    AccessibleInfo info = describeWindow(toolbar);
    EXPECT_EQ(info.self.role, AccessibleRole::ToolBar);
    // Separators and hidden buttons count as parts too. The test stops here on a wrong count,
    // because the lines below index into the vector.
    ASSERT_EQ(info.parts.size(), 4u) << "part and button indexes agree";
    EXPECT_EQ(info.parts[0].role, AccessibleRole::DropDownButton);
    EXPECT_EQ(info.parts[0].name, "Go back") << "an image-only button reads its tip";
    EXPECT_TRUE(info.parts[0].state & AccessibleState::HasPopup);
    EXPECT_EQ(info.parts[1].role, AccessibleRole::Separator);
    EXPECT_EQ(info.parts[2].name, "Open");
    // A labelled button keeps its label as the name, and the tip moves to the description.
    EXPECT_EQ(info.parts[2].description, "Open the folder");
    EXPECT_TRUE(info.parts[2].state & AccessibleState::Checked);
    EXPECT_TRUE(info.parts[3].state & AccessibleState::Invisible);
    EXPECT_TRUE(info.parts[3].state & AccessibleState::Disabled);
    RECT second{};
    // The message takes a button index, not a command id, so 2 is the same button as parts[2].
    SendMessage(toolbar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&second));
    EXPECT_EQ(info.parts[2].rect.left, second.left);
    EXPECT_EQ(info.parts[2].rect.right, second.right);
    DestroyWindow(toolbar);
}

}  // namespace
