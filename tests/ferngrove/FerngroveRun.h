// A test fixture that runs Ferngrove in-process on the real application
// object: a command line, InitInstance, and at the end the main window's
// destruction and the exit processing, as one run of the program.
#pragma once

#include "app/Ferngrove.h"

#include "win/CommonDialogs.h"
#include "win/Menu.h"
#include "win/PopupMenu.h"
#include "win/Window.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ferngrove_testing {

// Answers file dialogs with prepared paths and records message boxes.
class ScriptedDialogs : public win::DialogSeam {
public:
    bool chooseFile(const win::FileDialogRequest& request, std::string& chosen) override
    {
        requests.push_back(request);
        if (answers.empty())
            return false;
        chosen = answers.front();
        answers.erase(answers.begin());
        return true;
    }

    int messageBox(HWND, const std::string& text, const std::string&, UINT) override
    {
        messages.push_back(text);
        return IDOK;
    }

    std::vector<std::string> answers;
    std::vector<win::FileDialogRequest> requests;
    std::vector<std::string> messages;
};

class FerngroveRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        previousSeam = win::setDialogSeam(&dialogs);
    }

    void TearDown() override
    {
        endRun();
        win::setDialogSeam(previousSeam);
        win::setCreateWindowFilter(nullptr);
        win::setPopupMenuDriver(nullptr);
    }

    // One run of the program: the command line, then InitInstance.
    BOOL startRun(std::vector<std::string> args = {})
    {
        argv.clear();
        args.insert(args.begin(), "Ferngrove");
        storage = std::move(args);
        for (std::string& a : storage)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        CWinApp::SetCommandLine(int(storage.size()), argv.data());
        return theApp.InitInstance();
    }

    void endRun()
    {
        if (CWnd* main = theApp.m_pMainWnd; main && IsWindow(main->m_hWnd))
            main->DestroyWindow();
        theApp.m_pMainWnd = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        theApp.ExitInstance();
        // The main window's end posted WM_QUIT; the next run starts afresh.
        MSG pending;
        while (PeekMessage(&pending, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    HWND frame() const { return theApp.m_pMainWnd ? theApp.m_pMainWnd->m_hWnd : nullptr; }

    std::string caption() const
    {
        char text[512] = {};
        GetWindowText(frame(), text, sizeof text);
        return text;
    }

    // The popup at a top-level position of the frame's menu, after the
    // framework's updates ran as they do when it opens.
    HMENU openedPopup(int position)
    {
        HMENU popup = GetSubMenu(GetMenu(frame()), position);
        SendMessage(frame(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), position);
        return popup;
    }

    std::vector<std::string> itemTexts(HMENU menu)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char text[512] = {};
            GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
            texts.push_back(text);
        }
        return texts;
    }

    // Runs fn inside the application's own loop (its pre-translation,
    // accelerators and idle time), then ends the loop.
    void insideRun(const std::function<void()>& fn)
    {
        QTimer::singleShot(0, [&] {
            fn();
            PostQuitMessage(0);
        });
        theApp.Run();
    }

    void sendKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text = {})
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : win::hostWidget(frame());
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &release);
    }

    std::string makeFile(const QString& name, const QByteArray& contents = "content")
    {
        QFile file(home.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(contents);
        return home.filePath(name).toStdString();
    }

    QTemporaryDir home;
    ScriptedDialogs dialogs;
    win::DialogSeam* previousSeam = nullptr;
    std::vector<std::string> storage;
    std::vector<char*> argv;
};

}  // namespace ferngrove_testing
