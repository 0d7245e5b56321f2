// A test fixture that runs Knobwell in-process on the real application
// object: InitInstance runs the main dialog modally, and the test acts from
// inside that modal loop, as a user would, until something ends the dialog.
#pragma once

#include "app/Knobwell.h"
#include "app/KnobwellDialog.h"
#include "support/Pump.h"

#include "win/CommonDialogs.h"
#include "win/PopupMenu.h"
#include "win/Window.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace knobwell_testing {

// Answers the pickers with prepared paths and records the message boxes.
class ScriptedDialogs : public win::DialogSeam {
public:
    struct Box {
        std::string text;
        std::string caption;
        HWND owner;
        UINT type;
    };

    bool chooseFile(const win::FileDialogRequest& request, std::string& chosen) override
    {
        fileRequests.push_back(request);
        return answer(fileAnswers, chosen);
    }

    bool chooseFolder(const win::FolderDialogRequest& request, std::string& chosen) override
    {
        folderRequests.push_back(request);
        return answer(folderAnswers, chosen);
    }

    int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override
    {
        boxes.push_back(Box{text, caption, owner, type});
        return IDOK;
    }

    std::vector<std::string> fileAnswers;    // next answers; none left cancels
    std::vector<std::string> folderAnswers;
    std::vector<win::FileDialogRequest> fileRequests;
    std::vector<win::FolderDialogRequest> folderRequests;
    std::vector<Box> boxes;

private:
    static bool answer(std::vector<std::string>& answers, std::string& chosen)
    {
        if (answers.empty())
            return false;
        chosen = answers.front();
        answers.erase(answers.begin());
        return true;
    }
};

inline std::string textOf(HWND hwnd)
{
    char text[512] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

inline std::string classOf(HWND hwnd)
{
    char name[128] = {};
    GetClassName(hwnd, name, sizeof name);
    return name;
}

using testing_support::pumpUntil;

// A visible top-level window of ours with that caption, or null.
inline HWND visibleWindowTitled(const std::string& caption)
{
    for (HWND hwnd : win::topLevelWindows())
        if (IsWindowVisible(hwnd) && textOf(hwnd) == caption)
            return hwnd;
    return nullptr;
}

// The tooltip windows that exist, visible or not.
inline std::vector<HWND> tooltipWindows()
{
    std::vector<HWND> tips;
    for (HWND hwnd : win::topLevelWindows())
        if (classOf(hwnd) == "tooltips_class32")
            tips.push_back(hwnd);
    return tips;
}

// The library's button object behind a button window.
inline CTarnFlatButton* flatButton(HWND hwnd)
{
    return dynamic_cast<CTarnFlatButton*>(CWnd::FromHandlePermanent(hwnd));
}

// The mouse as Qt delivers it to the widget where the window shows.
inline void sendMouse(HWND hwnd, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held)
{
    QWidget* host = win::hostWidget(hwnd);
    ASSERT_NE(host, nullptr);
    const QPointF local(host->width() / 2.0, host->height() / 2.0);
    QMouseEvent event(type, local, host->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(host, &event);
}

inline void hover(HWND hwnd) { sendMouse(hwnd, QEvent::MouseMove, Qt::NoButton, Qt::NoButton); }

inline void click(HWND hwnd)
{
    sendMouse(hwnd, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    sendMouse(hwnd, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
}

// A key as the user types it, to the widget with the focus.
inline void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    // A window shown a moment ago may not be active yet.
    for (int i = 0; i < 50 && !QApplication::focusWidget(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

class KnobwellRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousSeam = win::setDialogSeam(&dialogs);
        static char name[] = "Knobwell";
        static char* argv[] = {name, nullptr};
        CWinApp::SetCommandLine(1, argv);
    }

    void TearDown() override
    {
        win::setDialogSeam(previousSeam);
        win::setPopupMenuDriver(nullptr);
        win::setCreateWindowFilter(nullptr);
        startAfresh();
    }

    // The main dialog's end posted WM_QUIT, which would end the next run's
    // modal loop at once: each run starts with an empty queue.
    static void startAfresh()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MSG pending;
        while (PeekMessage(&pending, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    static CKnobwellDialog* mainDialog() { return static_cast<CKnobwellDialog*>(theApp.m_pMainWnd); }
    static HWND dialogWindow() { return theApp.m_pMainWnd ? theApp.m_pMainWnd->m_hWnd : nullptr; }
    static HWND item(int id) { return GetDlgItem(dialogWindow(), id); }
    static HWND groupButton(int id) { return GetDlgItem(item(IDC_BUTTON_GROUP), id); }

    // One run of the program: 'act' runs inside the main dialog's modal loop
    // once the dialog is up and must end it. A watchdog ends a run that a
    // broken test left open. Returns InitInstance's answer.
    BOOL runProgram(const std::function<void()>& act)
    {
        startAfresh();
        QTimer::singleShot(0, [&] {
            if (dialogWindow())
                act();
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { endEveryDialog(); });
        watchdog.start(15000);
        return theApp.InitInstance();
    }

    // Runs 'inside' once a dialog with that caption is up over the main
    // dialog, after 'open' (which starts it) was called from the main
    // dialog's loop; 'inside' must close it.
    static void whileOpen(const std::string& caption, const std::function<void(HWND)>& inside,
                          const std::function<void()>& open)
    {
        QTimer::singleShot(0, [caption, inside] {
            HWND box = visibleWindowTitled(caption);
            ASSERT_NE(box, nullptr) << caption << " is not open";
            inside(box);
        });
        open();
    }

    static void endEveryDialog()
    {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        for (HWND hwnd : win::topLevelWindows())
            if (classOf(hwnd) == "#32770")
                EndDialog(hwnd, IDCANCEL);
    }

    ScriptedDialogs dialogs;
    win::DialogSeam* previousSeam = nullptr;
};

}  // namespace knobwell_testing
