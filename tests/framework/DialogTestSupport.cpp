/*
 * Drives real test dialogs with synthetic Qt input. run() stores the test's action in the dialog
 * and calls DoModal(); OnInitDialog() then queues the action, so it runs from the event loop on a
 * finished dialog. The label's own handler and the dialog's handler append to one static log,
 * which shows who got a click. That log outlives a test, so SetUp() empties it.
 */
#include "DialogTestSupport.h"

#include "win/WindowHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace dialog_test {

namespace {
constexpr int kWatchdogMs = 5000;
// What a run returns when the watchdog ends it; no test expects this value, so a stuck dialog
// shows up as a wrong result.
constexpr int kWatchdogResult = -77;
}  // namespace

std::vector<std::string>& clickLog()
{
    static std::vector<std::string> log;
    return log;
}

BEGIN_MESSAGE_MAP(CCountingLabel, CStatic)
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void CCountingLabel::OnClicked() { clickLog().push_back("label"); }

BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
    ON_CONTROL(STN_CLICKED, IDC_TEST_LABEL, OnLabelClicked)
END_MESSAGE_MAP()

BOOL CTestDialog::OnInitDialog()
{
    // Read before the base class runs, so it tells whether the object was attached by the time
    // WM_INITDIALOG arrived.
    attachedAtInit = CWnd::FromHandlePermanent(m_hWnd) == this;
    CDialog::OnInitDialog();
    // Modeless dialogs set no action, and calling an empty std::function would throw.
    if (whileRunning)
        QTimer::singleShot(0, [this] { whileRunning(*this); });
    return TRUE;
}

void CTestDialog::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_TEST_NAME, m_name);
    // Has to follow the name's DDX_Text, as it checks the value that call has just read.
    if (maxNameChars > 0)
        DDV_MaxChars(dx, m_name, maxNameChars);
    if (GetDlgItem(IDC_TEST_COUNT))
        DDX_Text(dx, IDC_TEST_COUNT, m_count);
    if (withLabel)
        DDX_Control(dx, IDC_TEST_LABEL, m_label);
}

void CTestDialog::OnLabelClicked() { clickLog().push_back("dialog"); }

CString textOf(HWND hwnd)
{
    char buffer[256] = {};
    ::GetWindowText(hwnd, buffer, int(sizeof buffer));
    return CString(buffer);
}

void type(int key, const QString& text)
{
    HWND focus = ::GetFocus();
    QWidget* target = win::nativeWidget(focus) ? win::nativeWidget(focus) : win::hostWidget(focus);
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void clickOn(HWND hwnd)
{
    QWidget* host = win::hostWidget(hwnd);
    ASSERT_NE(host, nullptr);
    const QPointF local(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, local, host->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(host, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, host->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(host, &release);
}

POINT centreOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void DialogFixture::SetUp()
{
    clickLog().clear();
    ASSERT_TRUE(owner.CreateEx(0, AFX_WND, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 800, 600, nullptr,
                               nullptr));
    app.m_pMainWnd = &owner;
    QCoreApplication::processEvents();
}

void DialogFixture::TearDown()
{
    app.m_pMainWnd = nullptr;
    owner.DestroyWindow();
}

INT_PTR DialogFixture::run(CTestDialog& dialog, std::function<void(CTestDialog&)> act)
{
    dialog.whileRunning = std::move(act);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // The timer is local to run(), so it goes when DoModal() returns and can't end a later dialog.
    QObject::connect(&watchdog, &QTimer::timeout, [&dialog] { dialog.EndDialog(kWatchdogResult); });
    watchdog.start(kWatchdogMs);
    return dialog.DoModal();
}

void ModelessDialogFixture::SetUp()
{
    DialogFixture::SetUp();
    // Cleared before Create(), whose initial data exchange would otherwise bind the label.
    dialog.withLabel = false;
    ASSERT_TRUE(dialog.Create(IDD_TESTDIALOG));
}

void ModelessDialogFixture::TearDown()
{
    dialog.DestroyWindow();
    DialogFixture::TearDown();
}

}  // namespace dialog_test
