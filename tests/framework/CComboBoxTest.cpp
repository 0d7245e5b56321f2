// The framework's combo box drives a real "ComboBox" control, and a
// subclass that reflects the list's drop-down and choice gets them from a
// user's choice before its parent would.
#include "FrameworkTestSupport.h"

#include "win/WindowHost.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT ID_COMBO = 105;
// There is no CBS_SORT, so strings stay where they are inserted and the tests can rely on their
// indices. CBS_DROPDOWN gives an editable field, which the edit selection calls need.
constexpr DWORD kAddressStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | CBS_DROPDOWN;

class ComboBoxWrapper : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // parent window.
        ASSERT_TRUE(parent.CreateEx(0, AFX_WND, "Combo", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    }
    void TearDown() override { parent.DestroyWindow(); }

    CWnd parent;
};

TEST_F(ComboBoxWrapper, CallsRoundTripThroughTheControl)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(kAddressStyle, CRect(0, 0, 0, 0), &parent, ID_COMBO));
    EXPECT_EQ(combo.GetDlgCtrlID(), int(ID_COMBO));
    EXPECT_EQ(combo.AddString("/usr"), 0);
    EXPECT_EQ(combo.InsertString(0, "/home/ann"), 0);
    // An index of -1 appends, here as the third string.
    EXPECT_EQ(combo.InsertString(-1, "/tmp"), 2);
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.FindStringExact(-1, "/HOME/ANN"), 0);
    // The search starts after the given index, so it finds "/usr" at 1 although "/home/ann" at 0
    // also begins with a slash.
    EXPECT_EQ(combo.FindString(0, "/"), 1);
    EXPECT_EQ(combo.SetCurSel(2), 2);
    EXPECT_EQ(combo.GetCurSel(), 2);

    CString text;
    combo.GetLBText(0, text);
    EXPECT_STREQ(text, "/home/ann");
    // There is no string 7, and the text left over from the call before must be cleared, not kept.
    combo.GetLBText(7, text);
    EXPECT_TRUE(text.IsEmpty());
    char buffer[32] = {};
    EXPECT_EQ(combo.GetLBText(1, buffer), 4);
    EXPECT_STREQ(buffer, "/usr");
    EXPECT_EQ(combo.GetLBTextLen(1), 4);

    EXPECT_EQ(combo.SelectString(-1, "/us"), 1);
    CString field;
    combo.GetWindowText(field);
    EXPECT_STREQ(field, "/usr");
    combo.SetItemData(1, 42);
    EXPECT_EQ(combo.GetItemData(1), DWORD_PTR(42));
    // Returns the number of strings left. "/usr" moves from index 1 to 0 and must take its item
    // data with it, as the next line checks.
    EXPECT_EQ(combo.DeleteString(0), 2);
    EXPECT_EQ(combo.GetItemData(0), DWORD_PTR(42));

    // Selects characters 1 and 2 of "/usr", the "us", so clearing the selection leaves "/r".
    // GetEditSel packs the start into the low word and the end into the high word.
    EXPECT_TRUE(combo.SetEditSel(1, 3));
    EXPECT_EQ(combo.GetEditSel(), DWORD(MAKELONG(1, 3)));
    combo.Clear();
    combo.GetWindowText(field);
    EXPECT_STREQ(field, "/r") << "Clear deletes the field's selection";

    combo.SetExtendedUI();
    EXPECT_TRUE(combo.GetExtendedUI());
    EXPECT_EQ(combo.SetItemHeight(0, 21), 0);
    EXPECT_EQ(combo.GetItemHeight(0), 21);

    combo.MoveWindow(5, 5, 180, 150);
    CRect window, dropped;
    combo.GetWindowRect(&window);
    combo.GetDroppedControlRect(&dropped);
    // The height given to MoveWindow is that of the control with its list open; closed, the window
    // is only as tall as its selection field.
    EXPECT_EQ(dropped.Height(), 150);
    EXPECT_EQ(window.Height(), combo.GetItemHeight(-1));
    combo.ShowDropDown();
    EXPECT_TRUE(combo.GetDroppedState());
    combo.ShowDropDown(FALSE);
    EXPECT_FALSE(combo.GetDroppedState());
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
}

// One log shared by the combo and its parent, so the order of calls across both windows shows. It
// outlives a test, so a test has to clear it first.
std::vector<std::string>& log()
{
    static std::vector<std::string> entries;
    return entries;
}

// Makes room for its list on each drop-down and records the choice, as a
// program's address box does.
class CReflectingCombo : public CComboBox {
protected:
    void OnDropDown()
    {
        CRect rect;
        GetWindowRect(&rect);
        // SWP_NOMOVE makes the call ignore the two zeros, so only the size changes, and the new
        // height of 200 is the room for the open list.
        SetWindowPos(nullptr, 0, 0, rect.Width(), 200, SWP_NOMOVE | SWP_NOACTIVATE);
        log().push_back("dropdown");
    }
    void OnSelEndOk()
    {
        CString text;
        // The control has already moved its selection when this notification arrives, so GetCurSel
        // gives the new choice.
        GetLBText(GetCurSel(), text);
        log().push_back("chosen " + std::string(text));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CReflectingCombo, CComboBox)
    ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDown)
    ON_CONTROL_REFLECT(CBN_SELENDOK, OnSelEndOk)
END_MESSAGE_MAP()

class CWatchingParent : public CWnd {
protected:
    // This handler and the next are there to show up in the log if a notification that the combo
    // has handled still reached the parent.
    void OnComboDropDown() { log().push_back("parent dropdown"); }
    void OnComboSelEndOk() { log().push_back("parent selendok"); }
    void OnComboCloseUp() { log().push_back("parent closeup"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CWatchingParent, CWnd)
    ON_CBN_DROPDOWN(ID_COMBO, OnComboDropDown)
    ON_CBN_SELENDOK(ID_COMBO, OnComboSelEndOk)
    ON_CBN_CLOSEUP(ID_COMBO, OnComboCloseUp)
END_MESSAGE_MAP()

void key(QWidget* target, int qtKey, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    // sendEvent delivers before it returns, so the event can live on the stack and its effects are
    // in the log when the next key is sent.
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

TEST(ComboBoxReflection, TheControlTakesItsDropDownAndChoiceBeforeItsParent)
{
    log().clear();
    CWatchingParent watcher;
    ASSERT_TRUE(watcher.CreateEx(0, AFX_WND, "Parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    CReflectingCombo combo;
    ASSERT_TRUE(combo.Create(kAddressStyle, CRect(0, 0, 0, 0), &watcher, ID_COMBO));
    combo.MoveWindow(10, 10, 200, 24);
    // Both strings go in at index 0, so the list reads "/home", "/tmp". Index 1 selects "/tmp",
    // and one step up then reaches "/home".
    combo.InsertString(0, "/tmp");
    combo.InsertString(0, "/home");
    combo.SetCurSel(1);

    auto* widget = static_cast<QComboBox*>(win::nativeWidget(combo.GetSafeHwnd()));
    combo.ShowDropDown();
    ASSERT_TRUE(combo.GetDroppedState());
    CRect dropped;
    combo.GetDroppedControlRect(&dropped);
    EXPECT_EQ(dropped.Height(), 200) << "the handler made room for the list";
    key(widget->view(), Qt::Key_Up);
    key(widget->view(), Qt::Key_Return, QStringLiteral("\r"));
    // The combo's own handlers keep the drop-down and the choice from the parent. It reflects no
    // close-up, so that one does arrive there.
    EXPECT_EQ(log(), (std::vector<std::string>{"dropdown", "chosen /home", "parent closeup"}));
    watcher.DestroyWindow();
}

}  // namespace
