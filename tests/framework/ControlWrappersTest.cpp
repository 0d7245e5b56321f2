// The framework's control classes drive real controls: each call packs
// its arguments into the control's message the way the control reads them
// and unpacks the answer.
#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Creates real button, static and edit controls in a visible popup and checks each wrapper call
// against the state the control reports afterwards. Each test builds its own controls as children
// of the shared parent window, which is created before the test and destroyed after it. Setters
// are paired with getters, so both directions of a message are covered.
class ControlWrappers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, AFX_WND, "Controls", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    }
    void TearDown() override { parent.DestroyWindow(); }

    static CString textOf(const CWnd& wnd)
    {
        CString text;
        wnd.GetWindowText(text);
        return text;
    }

    CWnd parent;
};

TEST_F(ControlWrappers, ButtonCheckStateAndStyle)
{
    CButton check;
    ASSERT_TRUE(check.Create("&Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(5, 5, 100, 25), &parent, 10));
    EXPECT_EQ(check.GetButtonStyle(), BS_AUTOCHECKBOX);
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    check.Click();
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED) << "a click toggles an automatic check box";
    // The pushed state is only the pressed look; setting it is separate from the check mark and
    // sends no click.
    check.SetState(TRUE);
    EXPECT_TRUE(check.GetState() & BST_PUSHED);
    check.SetState(FALSE);
    EXPECT_FALSE(check.GetState() & BST_PUSHED);

    CButton push;
    ASSERT_TRUE(push.Create("Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(5, 30, 100, 55), &parent, 11));
    push.SetButtonStyle(BS_DEFPUSHBUTTON);
    EXPECT_EQ(push.GetButtonStyle(), BS_DEFPUSHBUTTON);
}

TEST_F(ControlWrappers, PicturesSwapAndReturnThePreviousOne)
{
    CBitmap first, second;
    ASSERT_TRUE(first.CreateBitmap(8, 8, 1, 32, nullptr));
    ASSERT_TRUE(second.CreateBitmap(4, 4, 1, 32, nullptr));
    CStatic picture;
    ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(5, 5, 50, 50), &parent));
    // Setting a picture returns the one it replaces, so the first call has nothing to return. The
    // bitmaps still belong to the test.
    EXPECT_EQ(picture.SetBitmap(first), nullptr);
    EXPECT_EQ(picture.GetBitmap(), HBITMAP(first));
    EXPECT_EQ(picture.SetBitmap(second), HBITMAP(first));
    EXPECT_EQ(picture.GetBitmap(), HBITMAP(second));

    CButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_BITMAP, CRect(60, 5, 100, 50), &parent, 12));
    EXPECT_EQ(button.SetBitmap(first), nullptr);
    EXPECT_EQ(button.GetBitmap(), HBITMAP(first));
    // Both controls go while the bitmaps they show are still alive.
    picture.DestroyWindow();
    button.DestroyWindow();
}

TEST_F(ControlWrappers, EditSelectionReplacementAndLimits)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(5, 5, 200, 25), &parent, 20));
    edit.SetWindowText("fern grove");
    // The end is exclusive: 5 to 10 covers "grove", which the replacement turns into "fern
    // valley".
    edit.SetSel(5, 10);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 10);
    // The packed form holds the start in the low word and the end in the high word, so 5 and 10
    // give 0x000A0005.
    EXPECT_EQ(edit.GetSel(), DWORD(MAKELONG(5, 10)));
    edit.ReplaceSel("valley");
    EXPECT_STREQ(textOf(edit), "fern valley");
    edit.SetSel(DWORD(MAKELONG(0, 4)));
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);

    // The limit restrains later typing and does not shorten the 11 characters already there.
    edit.LimitText(6);
    EXPECT_EQ(edit.GetLimitText(), 6u);
    EXPECT_TRUE(edit.SetReadOnly());
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
    EXPECT_TRUE(edit.SetReadOnly(FALSE));
    EXPECT_FALSE(edit.GetStyle() & ES_READONLY);

    CEdit lines;
    ASSERT_TRUE(lines.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(5, 30, 200, 120), &parent, 21));
    lines.SetWindowText("one\r\ntwo\r\nthree");
    // Two line breaks make three lines.
    EXPECT_EQ(lines.GetLineCount(), 3);
}

}  // namespace
