// Framework dialogs: the modal run over the owner (disabled while it runs,
// centred when the template is at (0, 0)), the ways a dialog ends, the
// object attached before WM_INITDIALOG, and the modeless keyboard
// interface through PreTranslateMessage.
#include "DialogTestSupport.h"

#include "win/ResourceModule.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace dialog_test;
using Dialogs = DialogFixture;
using ModelessDialogs = ModelessDialogFixture;

// Every way of ending a modal run, and what holds while it runs: the
// object is attached from WM_INITDIALOG on, the owner (the main window,
// as no parent was given) is disabled, the dialog is centred over it and
// the first tab stop has the focus.
TEST_F(Dialogs, ModalRunOverTheMainWindowEndsTheWaysTheUserEndsIt)
{
    struct Case {
        const char* how;
        std::function<void(CTestDialog&)> end;
        INT_PTR expected;
    };
    const std::vector<Case> cases = {
        {"Enter", [](CTestDialog&) { type(Qt::Key_Return, QStringLiteral("\r")); }, IDOK},
        {"Esc", [](CTestDialog&) { type(Qt::Key_Escape, QStringLiteral("\x1b")); }, IDCANCEL},
        {"close box", [](CTestDialog& d) { d.SendMessage(WM_SYSCOMMAND, SC_CLOSE); }, IDCANCEL},
        {"OK button", [](CTestDialog& d) { d.GetDlgItem(IDOK)->SendMessage(BM_CLICK); }, IDOK},
        {"EndDialog", [](CTestDialog& d) { d.EndDialog(42); }, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        CTestDialog dialog;
        bool ownerEnabled = true;
        HWND focus = nullptr, nameEdit = nullptr, dialogWindow = nullptr;
        RECT ownerRect{}, dialogRect{};
        const INT_PTR result = run(dialog, [&](CTestDialog& d) {
            dialogWindow = d.m_hWnd;
            ownerEnabled = owner.IsWindowEnabled();
            focus = ::GetFocus();
            nameEdit = d.GetDlgItem(IDC_TEST_NAME)->m_hWnd;
            owner.GetWindowRect(&ownerRect);
            d.GetWindowRect(&dialogRect);
            c.end(d);
        });
        EXPECT_EQ(result, c.expected);
        EXPECT_TRUE(dialog.attachedAtInit);
        EXPECT_FALSE(ownerEnabled);
        EXPECT_TRUE(owner.IsWindowEnabled());
        EXPECT_EQ(focus, nameEdit);
        EXPECT_EQ(::GetWindow(dialogWindow, GW_OWNER), nullptr) << "the window is gone";
        EXPECT_FALSE(::IsWindow(dialogWindow));
        EXPECT_EQ(dialog.m_hWnd, nullptr);
        EXPECT_NEAR(centreOf(dialogRect).x, centreOf(ownerRect).x, 1);
        EXPECT_NEAR(centreOf(dialogRect).y, centreOf(ownerRect).y, 1);
    }
}

// The real message box of a failed validation, shown from inside the real
// dialog: the box (over the dialog) and then the dialog again are enabled
// and active, and keys answer both.
TEST_F(Dialogs, AValidationBoxInsideTheDialogIsAnsweredByKeyAndTheDialogGoesOn)
{
    win::DialogSeam* recording = win::setDialogSeam(nullptr);
    struct Seen {
        bool enabled = false, active = false;
    } dialogBefore, box, dialogAfter;
    bool boxOverDialog = false;
    CTestDialog dialog;
    dialog.maxNameChars = 3;
    // The activation follows a showing through the window system.
    const auto look = [](QWidget* widget) {
        for (int i = 0; i < 50 && !widget->isActiveWindow(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return Seen{widget->isEnabled(), widget->isActiveWindow()};
    };
    const INT_PTR result = run(dialog, [&](CTestDialog& d) {
        QWidget* host = win::hostWidget(d.m_hWnd);
        dialogBefore = look(host);
        d.SetDlgItemText(IDC_TEST_NAME, "too long");
        auto* poll = new QTimer(host);
        QObject::connect(poll, &QTimer::timeout, [&, poll, host] {
            QWidget* shown = QApplication::activeModalWidget();
            if (!shown || shown == host)
                return;
            poll->stop();
            box = look(shown);
            boxOverDialog = shown->parentWidget() == host;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(QApplication::focusWidget(), &press);
        });
        poll->start(20);
        type(Qt::Key_Return, QStringLiteral("\r"));  // OK: the validation fails
        dialogAfter = look(host);
        d.SetDlgItemText(IDC_TEST_NAME, "ok");
        type(Qt::Key_Return, QStringLiteral("\r"));
    });
    win::setDialogSeam(recording);

    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_name, "ok");
    EXPECT_TRUE(dialogBefore.enabled && dialogBefore.active);
    EXPECT_TRUE(box.enabled && box.active);
    EXPECT_TRUE(boxOverDialog);
    EXPECT_TRUE(dialogAfter.enabled);
    EXPECT_TRUE(dialogAfter.active);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

// A .res blob whose last resource, a dialog template of 'size' bytes, ends
// right before a page that may not be read: a read past the template's end
// faults at once.
class GuardedTemplate {
public:
    static constexpr WORD kId = 390;

    explicit GuardedTemplate(std::size_t size)
    {
        const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
        m_pages = static_cast<BYTE*>(::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        m_length = 2 * page;
        ::mprotect(m_pages + page, page, PROT_NONE);
        std::vector<BYTE> blob = entry(0, 0, 0);  // the leading empty entry
        std::vector<BYTE> dialog = entry(5, kId, DWORD(size));  // RT_DIALOG
        blob.insert(blob.end(), dialog.begin(), dialog.end());
        blob.resize(blob.size() + size, 0);  // style 0: a standard template, cut short
        BYTE* start = m_pages + page - blob.size();
        std::copy(blob.begin(), blob.end(), start);
        m_module = win::registerModule("guarded template", start, blob.size(), win::ModuleKind::Library);
    }
    ~GuardedTemplate()
    {
        win::unregisterModule(m_module);
        ::munmap(m_pages, m_length);
    }
    bool registered() const { return m_module != nullptr; }

private:
    static std::vector<BYTE> entry(WORD type, WORD name, DWORD dataSize)
    {
        std::vector<BYTE> out;
        for (DWORD value : {dataSize, DWORD(32), DWORD(0xFFFF | type << 16), DWORD(0xFFFF | name << 16), DWORD(0),
                            DWORD(0x1030 | 0x0409 << 16), DWORD(0), DWORD(0)})
            for (int i = 0; i < 4; ++i)
                out.push_back(BYTE(value >> (8 * i)));
        return out;
    }

    BYTE* m_pages = nullptr;
    std::size_t m_length = 0;
    HINSTANCE m_module = nullptr;
};

// A template shorter than its fixed fields is read only within its
// resource and makes no dialog, modal or modeless.
TEST_F(Dialogs, ATruncatedTemplateIsReadWithinItsSizeAndMakesNoDialog)
{
    for (std::size_t size : {std::size_t(4), std::size_t(12), std::size_t(16)}) {
        SCOPED_TRACE(size);
        GuardedTemplate resource(size);
        ASSERT_TRUE(resource.registered());
        CDialog modal(GuardedTemplate::kId);
        EXPECT_EQ(modal.DoModal(), -1);
        CDialog modeless;
        EXPECT_FALSE(modeless.Create(GuardedTemplate::kId));
        EXPECT_TRUE(owner.IsWindowEnabled());
    }
}

TEST_F(Dialogs, ATemplatePlacedElsewhereKeepsItsPlaceOverTheGivenParent)
{
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AFX_WND, "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 500, 400, nullptr,
                               nullptr));
    CTestDialog dialog(IDD_TESTDIALOG_PLACED, &other);
    dialog.withLabel = false;
    bool otherEnabled = true, mainEnabled = false;
    HWND dialogOwner = nullptr;
    POINT topLeft{}, expected{};
    run(dialog, [&](CTestDialog& d) {
        otherEnabled = other.IsWindowEnabled();
        mainEnabled = owner.IsWindowEnabled();
        dialogOwner = ::GetWindow(d.m_hWnd, GW_OWNER);
        RECT r;
        d.GetWindowRect(&r);
        topLeft = POINT{r.left, r.top};
        RECT units{20, 30, 0, 0};
        d.MapDialogRect(&units);
        expected = POINT{units.left, units.top};
        other.ClientToScreen(&expected);
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dialogOwner, other.m_hWnd);
    EXPECT_FALSE(otherEnabled);
    EXPECT_TRUE(mainEnabled);
    EXPECT_EQ(topLeft.x, expected.x);
    EXPECT_EQ(topLeft.y, expected.y);
    other.DestroyWindow();
}

// A dialog that can't be made answers -1 (modal) or FALSE (modeless),
// leaves the owner enabled and the object free, and leaves no creation
// hook behind to take the next window.
TEST_F(Dialogs, ADialogThatCantBeMadeFailsCleanly)
{
    const struct {
        const char* why;
        UINT templateId;
    } cases[] = {{"no such template", 999}, {"no such window class", 322}, {"no such control class", 323}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CTestDialog dialog(c.templateId);
        dialog.withLabel = false;
        bool ran = false;
        dialog.whileRunning = [&ran](CTestDialog&) { ran = true; };
        EXPECT_EQ(dialog.DoModal(), -1);
        EXPECT_FALSE(dialog.Create(c.templateId));
        EXPECT_EQ(dialog.m_hWnd, nullptr);
        EXPECT_TRUE(owner.IsWindowEnabled());
        HWND plain = ::CreateWindowEx(0, AFX_WND, "Plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
        ::DestroyWindow(plain);
        QCoreApplication::processEvents();
        EXPECT_FALSE(ran);
    }
}

TEST_F(ModelessDialogs, TheKeyboardInterfaceRunsThroughPreTranslateMessage)
{
    dialog.ShowWindow(SW_SHOW);
    HWND name = ::GetDlgItem(dialog.m_hWnd, IDC_TEST_NAME);
    ::SetFocus(name);
    MSG tab{name, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(dialog.PreTranslateMessage(&tab));
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog.m_hWnd, IDC_TEST_COUNT));
    MSG mouse{name, WM_LBUTTONDOWN, 0, 0, 0, {}};
    EXPECT_FALSE(dialog.PreTranslateMessage(&mouse));
    // Esc cancels: a modeless dialog only hides and keeps its object.
    MSG escape{name, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    EXPECT_TRUE(dialog.PreTranslateMessage(&escape));
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(dialog.m_hWnd), &dialog);
}

}  // namespace

namespace {

using namespace dialog_test;

// Counts the posted messages its PreTranslateMessage is offered.
class CPreTranslatingDialog : public CTestDialog {
public:
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_APP)
            ++offered;
        return CTestDialog::PreTranslateMessage(msg);
    }
    int offered = 0;
};

// The application's message loop is not running (as in a dialog program's
// InitInstance), yet the modal run pumps through the pre-translation; the
// hook goes with the run.
TEST_F(DialogFixture, AModalRunOutsideTheLoopOffersMessagesToPreTranslateMessage)
{
    CPreTranslatingDialog dialog;
    const INT_PTR result = run(dialog, [](CTestDialog& d) {
        d.PostMessage(WM_APP);
        QApplication::processEvents();
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.offered, 1);
    EXPECT_TRUE(app.HookPreTranslate());
    app.UnhookPreTranslate();
}

}  // namespace
