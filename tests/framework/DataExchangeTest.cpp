// Data exchange through a real template: DDX_Control hands a control to
// its member, DDX_Text fills and reads the fields, and a value that can't
// be read (or is too long) keeps the dialog open with the prompt shown.
#include "DialogTestSupport.h"

#include "win/Dialog.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using namespace dialog_test;
using DataExchange = DialogFixture;
using ModelessDataExchange = ModelessDialogFixture;

// DDX_Control hands the existing control to the member: same handle, the
// template's text, PreSubclassWindow once however often data is
// exchanged, and its notification goes to the member's map, not the dialog's.
TEST_F(DataExchange, ControlBindingSubclassesTheControlWithTheMember)
{
    CTestDialog dialog;
    HWND labelWindow = nullptr, memberWindow = nullptr;
    CString labelText;
    run(dialog, [&](CTestDialog& d) {
        d.UpdateData(FALSE);
        d.UpdateData(TRUE);
        labelWindow = ::GetDlgItem(d.m_hWnd, IDC_TEST_LABEL);
        memberWindow = d.m_label.m_hWnd;
        labelText = textOf(labelWindow);
        clickOn(labelWindow);
        d.EndDialog(IDCANCEL);
    });
    EXPECT_NE(labelWindow, nullptr);
    EXPECT_EQ(memberWindow, labelWindow);
    EXPECT_EQ(dialog.m_label.preSubclassCalls, 1);
    EXPECT_STREQ(labelText, "Template label");
    EXPECT_EQ(clickLog(), std::vector<std::string>{"label"});
    EXPECT_EQ(dialog.m_label.m_hWnd, nullptr) << "the member's window died with the dialog";
}

TEST_F(DataExchange, TextExchangeFillsTheControlsAndReadsThemBackOnOk)
{
    CTestDialog dialog;
    dialog.m_name = "Fern";
    dialog.m_count = 42;
    CString shownName, shownCount;
    const INT_PTR result = run(dialog, [&](CTestDialog& d) {
        shownName = textOf(::GetDlgItem(d.m_hWnd, IDC_TEST_NAME));
        shownCount = textOf(::GetDlgItem(d.m_hWnd, IDC_TEST_COUNT));
        d.SetDlgItemText(IDC_TEST_NAME, "Grove");
        d.SetDlgItemText(IDC_TEST_COUNT, " -7 ");
        type(Qt::Key_Return, QStringLiteral("\r"));
    });
    EXPECT_STREQ(shownName, "Fern");
    EXPECT_STREQ(shownCount, "42");
    EXPECT_EQ(result, IDOK);
    EXPECT_STREQ(dialog.m_name, "Grove");
    EXPECT_EQ(dialog.m_count, -7);
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(DataExchange, CancelLeavesTheMembersAsTheyWere)
{
    CTestDialog dialog;
    dialog.m_name = "Fern";
    run(dialog, [](CTestDialog& d) {
        d.SetDlgItemText(IDC_TEST_NAME, "Changed");
        type(Qt::Key_Escape, QStringLiteral("\x1b"));
    });
    EXPECT_STREQ(dialog.m_name, "Fern");
}

// A number that can't be read keeps the dialog open: the user is told,
// the focus goes to the field, and a corrected value then closes it.
TEST_F(DataExchange, AnUnreadableNumberKeepsTheDialogOpenUntilCorrected)
{
    CTestDialog dialog;
    bool openAfterFirstOk = false;
    HWND focusAfterFirstOk = nullptr, countEdit = nullptr;
    const INT_PTR result = run(dialog, [&](CTestDialog& d) {
        countEdit = ::GetDlgItem(d.m_hWnd, IDC_TEST_COUNT);
        d.SetDlgItemText(IDC_TEST_COUNT, "12abc");
        type(Qt::Key_Return, QStringLiteral("\r"));
        QCoreApplication::processEvents();
        openAfterFirstOk = ::IsWindowVisible(d.m_hWnd) && !win::dialogEnded(d.m_hWnd);
        focusAfterFirstOk = ::GetFocus();
        d.SetDlgItemText(IDC_TEST_COUNT, "5");
        d.GetDlgItem(IDOK)->SendMessage(BM_CLICK);
    });
    EXPECT_TRUE(openAfterFirstOk);
    EXPECT_EQ(focusAfterFirstOk, countEdit);
    EXPECT_EQ(seam.messages, std::vector<std::string>{"Please enter an integer."});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_count, 5);
}


TEST_F(ModelessDataExchange, IntegerFieldsAcceptWholeNumbersOnly)
{
    struct Case {
        const char* text;
        bool accepted;
        int value;
    };
    const Case cases[] = {
        {"17", true, 17},           {"  17  ", true, 17},        {"-2147483648", true, -2147483647 - 1},
        {"+3", true, 3},            {"", false, 0},              {"12abc", false, 0},
        {"1.5", false, 0},          {"2147483648", false, 0},    {"--1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        seam.messages.clear();
        dialog.m_count = 999;
        setCount(c.text);
        EXPECT_EQ(bool(dialog.UpdateData(TRUE)), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dialog.m_count, c.value);
            EXPECT_TRUE(seam.messages.empty());
        } else {
            EXPECT_EQ(seam.messages, std::vector<std::string>{"Please enter an integer."});
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog.m_hWnd, IDC_TEST_COUNT));
        }
    }
}

TEST_F(ModelessDataExchange, MaxCharsLimitsTheFieldAndRefusesALongerValue)
{
    dialog.maxNameChars = 5;
    dialog.m_name = "Fern";
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    HWND name = ::GetDlgItem(dialog.m_hWnd, IDC_TEST_NAME);
    EXPECT_EQ(::SendMessage(name, EM_GETLIMITTEXT, 0, 0), 5);
    // A program can still put a longer text there; saving refuses it.
    ::SendMessage(name, EM_LIMITTEXT, 0, 0);
    ::SetWindowText(name, "Ferngrove");
    setCount("1");
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    EXPECT_EQ(seam.messages, std::vector<std::string>{"Please enter no more than 5 characters."});
}

}  // namespace
