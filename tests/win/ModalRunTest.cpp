// Every modal path with the real dialog shown over a real owner: the dialog
// is enabled and active while the owner is disabled, a key answers it, and
// the owner takes input again afterwards. A termination request ends each
// of them as Cancel.
#include "support/MessageRecorder.h"

#include "win/CommonDialogs.h"
#include "win/Win32.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using testing_support::MessageRecorder;

namespace {

constexpr int kKeysDialog = 210;  // test.rc: a dialog with a Cancel button

// What the test saw of the dialog while it ran.
struct Observed {
    bool shown = false;
    bool enabled = false;
    bool active = false;
    bool ownerEnabled = true;
    bool forcedClosed = false;  // the safety net ended the run, not the key
};

struct ModalPath {
    const char* name;
    int key;
    std::function<INT_PTR(HWND owner)> run;
    INT_PTR answeredResult;  // what the key's answer returns
    INT_PTR cancelResult;    // what a quit during the run returns
};

void PrintTo(const ModalPath& path, std::ostream* out) { *out << path.name; }

INT_PTR endOnCommand(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

INT_PTR runFileDialog(HWND owner, bool save)
{
    char file[MAX_PATH] = "";
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFilter = "All Files (*.*)\0*.*\0";
    return save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
}

const ModalPath kPaths[] = {
    {"MessageBox", Qt::Key_Return,
     [](HWND owner) { return INT_PTR(MessageBox(owner, "Failed", "Test", MB_YESNOCANCEL | MB_DEFBUTTON2)); }, IDNO,
     IDCANCEL},
    {"OpenFileDialog", Qt::Key_Escape, [](HWND owner) { return runFileDialog(owner, false); }, FALSE, FALSE},
    {"SaveFileDialog", Qt::Key_Escape, [](HWND owner) { return runFileDialog(owner, true); }, FALSE, FALSE},
    {"FolderDialog", Qt::Key_Escape,
     [](HWND owner) {
         win::FolderDialogRequest request;
         request.owner = owner;
         request.title = "Select Folder";
         std::string chosen;
         return INT_PTR(win::chooseFolder(request, chosen));
     },
     FALSE, FALSE},
    {"DialogBox", Qt::Key_Escape,
     [](HWND owner) { return DialogBoxParam(nullptr, MAKEINTRESOURCE(kKeysDialog), owner, &endOnCommand, 0); },
     IDCANCEL, IDCANCEL},
};

class ModalOwner : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousSeam = win::setDialogSeam(nullptr);
        owner = recorder.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 640, 480);
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        if (IsWindow(owner))
            DestroyWindow(owner);
        win::setDialogSeam(previousSeam);
    }

    // Watches for the dialog, notes what it looks like, then calls act; a
    // dialog still open after three seconds is closed by force.
    void whenShown(std::function<void(QWidget* dialog)> act, QWidget* besides = nullptr)
    {
        auto* poll = new QTimer;
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [this, poll, act, besides, polls = 0]() mutable {
            QWidget* dialog = QApplication::activeModalWidget();
            // The activation follows the showing through the window system.
            if (!dialog || dialog == besides || !dialog->isVisible() || (!dialog->isActiveWindow() && ++polls < 25))
                return;
            poll->stop();
            poll->deleteLater();
            seen.shown = true;
            seen.enabled = dialog->isEnabled();
            seen.active = dialog->isActiveWindow();
            seen.ownerEnabled = IsWindowEnabled(owner);
            act(dialog);
        });
        poll->start();
        QTimer::singleShot(3000, [this] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                seen.forcedClosed = true;
                dialog->close();
                if (HWND hwnd = win::windowFromWidget(dialog))
                    EndDialog(hwnd, -2);
            }
        });
    }

    static void press(QWidget* dialog, int key)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Escape ? QStringLiteral("\x1b") : QStringLiteral("\r"));
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : target, &up);
    }

    win::DialogSeam* previousSeam = nullptr;
    MessageRecorder recorder;
    HWND owner = nullptr;
    Observed seen;
};

class ModalRun : public ModalOwner, public ::testing::WithParamInterface<ModalPath> {};

TEST_P(ModalRun, TheShownDialogTakesAKeyAndGivesTheOwnerBack)
{
    const ModalPath& path = GetParam();
    whenShown([&path](QWidget* dialog) { press(dialog, path.key); });
    INT_PTR result = path.run(owner);

    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.enabled);
    EXPECT_TRUE(seen.active);
    EXPECT_FALSE(seen.ownerEnabled);
    EXPECT_FALSE(seen.forcedClosed);
    EXPECT_EQ(result, path.answeredResult);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(win::hostWidget(owner)->isEnabled());
}

TEST_P(ModalRun, AQuitEndsTheRunAsCancelAndEndsTheOuterLoopToo)
{
    const ModalPath& path = GetParam();
    whenShown([](QWidget*) { PostQuitMessage(3); });
    INT_PTR result = path.run(owner);

    EXPECT_TRUE(seen.shown);
    EXPECT_FALSE(seen.forcedClosed);
    EXPECT_EQ(result, path.cancelResult);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner));
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

// A box for a window that a modal dialog has disabled (a failure message
// from inside the dialog) goes over that dialog and gives it back.
TEST_F(ModalOwner, ABoxForADisabledOwnerGoesOverItsModalDialog)
{
    HWND dialog = nullptr;
    bool boxOverDialog = false;
    bool dialogEnabledDuringBox = true, dialogEnabledAfterBox = false;
    int boxResult = 0;
    whenShown([&](QWidget* shown) {
        dialog = win::windowFromWidget(shown);
        whenShown(
            [&](QWidget* box) {
                boxOverDialog = box->parentWidget() == win::hostWidget(dialog);
                dialogEnabledDuringBox = IsWindowEnabled(dialog);
                press(box, Qt::Key_Return);
            },
            shown);
        boxResult = MessageBox(owner, "Invalid entry", "Test", MB_OK);
        dialogEnabledAfterBox = IsWindowEnabled(dialog);
        EndDialog(dialog, IDOK);
    });
    INT_PTR result = DialogBoxParam(nullptr, MAKEINTRESOURCE(kKeysDialog), owner, &endOnCommand, 0);

    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(boxResult, IDOK);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(boxOverDialog);
    EXPECT_TRUE(seen.enabled);
    EXPECT_TRUE(seen.active);
    EXPECT_FALSE(seen.forcedClosed);
    EXPECT_FALSE(dialogEnabledDuringBox);
    EXPECT_TRUE(dialogEnabledAfterBox);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

// A popup menu leaves its owner enabled (nothing to answer there) but runs
// Qt's own loop: a quit closes it too.
TEST_F(ModalOwner, AQuitClosesAnOpenPopupMenu)
{
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 101, "&Open");
    bool shown = false, ownerEnabled = false;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        if (!QApplication::activePopupWidget())
            return;
        poll->deleteLater();
        poll->stop();
        shown = true;
        ownerEnabled = IsWindowEnabled(owner);
        PostQuitMessage(0);
    });
    poll->start(20);
    QTimer::singleShot(3000, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 120, 120, 0, owner, nullptr), 0);
    DestroyMenu(menu);

    EXPECT_TRUE(shown);
    EXPECT_TRUE(ownerEnabled);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
}

INSTANTIATE_TEST_SUITE_P(EveryPath, ModalRun, ::testing::ValuesIn(kPaths),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
