// A termination signal ends the program from any state, with real dialogs
// open (not the scripted ones): the loop ends with status 0, each dialog
// closes as a Cancel would and the recent-file list is written.
#include "FerngroveRun.h"

#include <QDir>
#include <QFile>

#include <csignal>

namespace {

using ferngrove_testing::FerngroveRun;

// How the program gets into the state the signal meets.
struct State {
    const char* name;
    UINT command;  // posted to the main window; 0 leaves the program idle
};

const State kStates[] = {
    {"idle", 0},
    {"About box", ID_APP_ABOUT},
    {"File Open dialog", ID_FILE_OPEN},
    {"message box", ID_FILE_SAVE},  // the document's path has become a folder
};

class EndSignal : public FerngroveRun {
protected:
    // One run that meets the signal in the state; true when the run ended
    // through it rather than through the watchdog.
    bool runUntilSignal(const State& state, int signal)
    {
        const std::string document = makeFile("kept.fern");
        if (!startRun({document}))
            return false;
        QFile::remove(home.filePath("kept.fern"));
        QDir(home.path()).mkdir("kept.fern");
        win::setDialogSeam(nullptr);  // the real dialogs
        if (state.command)
            PostMessage(frame(), WM_COMMAND, state.command, 0);
        QObject timers;  // none outlives the run
        auto* poll = new QTimer(&timers);
        QObject::connect(poll, &QTimer::timeout, [poll, state, signal] {
            if (state.command && !QApplication::activeModalWidget())
                return;
            poll->stop();
            poll->deleteLater();
            std::raise(signal);
        });
        poll->start(20);
        bool watchdog = false;
        QTimer::singleShot(5000, &timers, [&watchdog] {
            watchdog = true;
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
            PostQuitMessage(99);
        });
        const int code = theApp.Run();
        win::setDialogSeam(&dialogs);
        return !watchdog && code == 0;
    }

    std::string storedSettings()
    {
        QFile settings(home.filePath("config/Local AppWizard-Generated Applications/Ferngrove.conf"));
        return settings.open(QIODevice::ReadOnly) ? settings.readAll().toStdString() : std::string();
    }
};

TEST_F(EndSignal, EachSignalEndsEachStateAndTheListIsWritten)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (const State& state : kStates) {
            SCOPED_TRACE(std::string(state.name) + ", signal " + std::to_string(signal));
            QFile::remove(home.filePath("config/Local AppWizard-Generated Applications/Ferngrove.conf"));
            EXPECT_TRUE(runUntilSignal(state, signal));
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            EXPECT_NE(storedSettings().find("kept.fern"), std::string::npos);
            EXPECT_TRUE(IsWindowEnabled(frame())) << "every dialog has given the window back";
            EXPECT_EQ(caption(), "kept.fern - Ferngrove") << "a cancelled File Open opens nothing";
            endRun();
            QDir(home.path()).rmdir("kept.fern");
        }
    }
}

}  // namespace
