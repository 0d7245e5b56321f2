// The program's modal paths with the real dialogs shown (not the scripted
// ones): each comes up enabled and active over the disabled main window, a
// key answers it, and the main window takes input again afterwards.
#include "FerngroveRun.h"

#include <QDir>
#include <QFile>

namespace {

using ferngrove_testing::FerngroveRun;

struct ModalPath {
    const char* name;
    UINT command;  // posted to the main window
    Qt::Key key;   // answers the dialog
};

const ModalPath kPaths[] = {
    {"failed-save message box", ID_FILE_SAVE, Qt::Key_Return},  // the document's path has become a folder
    {"File Open dialog", ID_FILE_OPEN, Qt::Key_Escape},
    {"About box", ID_APP_ABOUT, Qt::Key_Return},
};

// What the test saw while the dialog ran, and after.
struct Seen {
    bool shown = false;
    bool enabled = false;
    bool active = false;
    bool ownerDisabled = false;
    bool closedByKey = false;
    bool ownerEnabledAfter = false;
};

class RealDialogs : public FerngroveRun {
protected:
    // The key goes where a user's would: to the focus of our own dialog
    // windows, or to Qt's focus in a Qt dialog.
    static void press(QWidget* dialog, Qt::Key key)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
        if (win::windowFromWidget(dialog)) {
            HWND focus = GetFocus();
            target = win::nativeWidget(focus) ? win::nativeWidget(focus) : win::hostWidget(focus);
        }
        const QString text = key == Qt::Key_Escape ? QStringLiteral("\x1b") : QStringLiteral("\r");
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &up);
    }

    Seen answer(const ModalPath& path)
    {
        Seen seen;
        PostMessage(frame(), WM_COMMAND, path.command, 0);
        QObject timers;  // none outlives the run
        auto* poll = new QTimer(&timers);
        QObject::connect(poll, &QTimer::timeout, [&, poll, polls = 0]() mutable {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!seen.shown) {
                // The activation follows the showing through the window system.
                if (!dialog || !dialog->isVisible() || (!dialog->isActiveWindow() && ++polls < 25))
                    return;
                seen.shown = true;
                seen.enabled = dialog->isEnabled();
                seen.active = dialog->isActiveWindow();
                seen.ownerDisabled = !IsWindowEnabled(frame());
                press(dialog, path.key);
                return;
            }
            if (dialog)
                return;
            poll->stop();
            poll->deleteLater();
            seen.closedByKey = true;
            seen.ownerEnabledAfter = IsWindowEnabled(frame()) && win::hostWidget(frame())->isEnabled();
            PostQuitMessage(0);
        });
        poll->start(20);
        QTimer::singleShot(5000, &timers, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
            PostQuitMessage(99);
        });
        theApp.Run();
        return seen;
    }
};

TEST_F(RealDialogs, EachModalPathIsAnsweredByAKeyAndGivesTheWindowBack)
{
    const std::string document = makeFile("kept.fern");
    ASSERT_TRUE(startRun({document}));
    QFile::remove(home.filePath("kept.fern"));
    ASSERT_TRUE(QDir(home.path()).mkdir("kept.fern"));
    win::setDialogSeam(nullptr);
    for (const ModalPath& path : kPaths) {
        SCOPED_TRACE(path.name);
        const Seen seen = answer(path);
        EXPECT_TRUE(seen.shown);
        EXPECT_TRUE(seen.enabled);
        EXPECT_TRUE(seen.active);
        EXPECT_TRUE(seen.ownerDisabled);
        EXPECT_TRUE(seen.closedByKey);
        EXPECT_TRUE(seen.ownerEnabledAfter);
        EXPECT_EQ(caption(), "kept.fern - Ferngrove");
    }
    win::setDialogSeam(&dialogs);
    EXPECT_TRUE(QFileInfo(home.filePath("kept.fern")).isDir()) << "the failed save replaced nothing";
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).filter("kept.fern"), QStringList())
        << "and left no temporary file";
}

}  // namespace
