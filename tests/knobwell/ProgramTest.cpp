// The real program, started as a user would: --help and --version answer
// without a display, and the screenshot mode shows the dialog and ends
// with status 0, as every way of closing the dialog does.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The status stays -1 unless the program ended normally, so a check for 0 also fails on a crash, a
// timeout or a failed start.
struct Ended {
    int status = -1;
    QString out;
};

Ended runKnobwell(const QStringList& args, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProgram(QStringLiteral(KNOBWELL_EXE));
    process.setArguments(args);
    process.start();
    Ended run;
    // Ten seconds to start and thirty to finish. A program that misses either is killed and waited
    // for, and the untouched result, -1 with no output, is returned.
    if (!process.waitForStarted(10000) || !process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    // The exit code means something only after a normal exit.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

class KnobwellProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The paths below lie in this directory, so nothing goes on without it.
        ASSERT_TRUE(home.isValid());
        env = QProcessEnvironment::systemEnvironment();
        // Whatever desktop runs the tests, the program starts without display settings or a
        // screenshot request; a test adds what it needs.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        env.remove("PLATFORM_SCREENSHOT");
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("PLATFORM_DIALOG_LOG", home.filePath("dialogs.log"));
    }

    // Every test gets a new fixture, so neither files nor changes to env carry over to the next
    // one.
    QTemporaryDir home;
    QProcessEnvironment env;
};

TEST_F(KnobwellProcess, HelpAndVersionAnswerWithoutADisplay)
{
    const Ended help = runKnobwell({"--help"}, env);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: Knobwell\n")) << help.out.toStdString();
    EXPECT_FALSE(help.out.contains("FILE")) << "the framework's document forms are not Knobwell's";

    const Ended version = runKnobwell({"--version"}, env);
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith("Knobwell 1.0.0.1\n")) << version.out.toStdString();
    EXPECT_TRUE(version.out.contains("Copyright")) << version.out.toStdString();
}

TEST_F(KnobwellProcess, ScreenshotModeShowsTheDialogAndEndsWithZero)
{
    const QString shot = home.filePath("knobwell.png");
    env.insert("PLATFORM_SCREENSHOT", shot);
    const Ended run = runKnobwell({}, env);
    EXPECT_EQ(run.status, 0);
    const QImage image(shot);
    // A file that was not written or cannot be read gives a null image, which has no size to
    // judge.
    ASSERT_FALSE(image.isNull());
    // The template's 275 x 185 dialog units, in the dialog font.
    EXPECT_GT(image.width(), 400);
    EXPECT_GT(image.height(), 250);
}

}  // namespace
