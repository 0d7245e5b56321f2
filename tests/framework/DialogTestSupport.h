// Shared pieces of the dialog and data-exchange tests: the ids of the test
// dialogs (framework_test.rc, 320 and 321), a dialog with a name, a count
// and a label it subclasses, and fixtures that run it modally over a main
// window or keep it open modeless.
#pragma once

#include "FrameworkTestSupport.h"

#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dialog_test {

constexpr UINT IDD_TESTDIALOG = 320;
constexpr UINT IDD_TESTDIALOG_PLACED = 321;
constexpr int IDC_TEST_NAME = 1001;
constexpr int IDC_TEST_COUNT = 1002;
constexpr int IDC_TEST_LABEL = 1003;

// Which object took a click notification of the label, in order.
std::vector<std::string>& clickLog();

// A label that takes its own click notifications and counts its subclassing.
class CCountingLabel : public CStatic {
public:
    int preSubclassCalls = 0;

protected:
    void PreSubclassWindow() override { ++preSubclassCalls; }
    void OnClicked();
    DECLARE_MESSAGE_MAP()
};

class CTestDialog : public CDialog {
public:
    explicit CTestDialog(UINT id = IDD_TESTDIALOG, CWnd* parent = nullptr) : CDialog(id, parent) {}

    CString m_name;
    int m_count = 0;
    CCountingLabel m_label;
    bool withLabel = true;
    int maxNameChars = 0;  // DDV_MaxChars on the name when positive
    bool attachedAtInit = false;
    // Runs once the dialog is up (from the loop, after WM_INITDIALOG).
    std::function<void(CTestDialog&)> whileRunning;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnLabelClicked();
    DECLARE_MESSAGE_MAP()
};

CString textOf(HWND hwnd);
// A key typed into the window with the focus, as the user types it.
void type(int key, const QString& text = QString());
void clickOn(HWND hwnd);
POINT centreOf(const RECT& r);

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("Dialogtest") {}
};

// A visible main window of the application object; dialogs run over it.
class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs the dialog modally; 'act' runs once it is up. A watchdog ends a
    // run that a broken test left open.
    INT_PTR run(CTestDialog& dialog, std::function<void(CTestDialog&)> act);

    framework_test::RecordingSeam seam;
    CTestApp app;
    CWnd owner;
};

// The test dialog open modeless, without the label.
class ModelessDialogFixture : public DialogFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    void setCount(const char* text) { dialog.SetDlgItemText(IDC_TEST_COUNT, text); }

    CTestDialog dialog;
};

}  // namespace dialog_test
