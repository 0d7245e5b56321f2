// The real program, started as a user would: screenshot mode, the dump on
// SIGUSR1, the settings it writes, and the ways it ends.
#include "support/PdfInfo.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace {

// Drives the built program as a separate process, so a test judges it by its exit status, the
// files it leaves and the window tree it dumps as JSON. A test adds variables to env, calls
// start(), which hands env to the process, and then reads dumpNow(), storedSettings() or
// dialogLog(). Settings, dialog log and documents lie in a temporary directory of the test's own.
// A test whose program does not end by itself sends it a signal and waits; TearDown() kills one
// that is still running.
class FerngroveProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("PLATFORM_DIALOG_LOG", home.filePath("dialogs.log"));
        // Either variable, if set where the tests are run, would pass to the started program.
        // Tests that want one insert it again before start().
        env.remove("PLATFORM_SCREENSHOT");
        env.remove("PLATFORM_DUMP");
        process.setProcessEnvironment(env);
        process.setProgram(QStringLiteral(FERNGROVE_EXE));
    }

    void TearDown() override
    {
        // A failed ASSERT leaves a test early, perhaps with the program still running; it must be
        // gone before its directory is removed.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    // True once the program catches SIGUSR1 (before that the signal would
    // end it): the caught-signal mask in /proc tells.
    static bool catchesDumpSignal(const QProcess& program)
    {
        if (program.processId() <= 0)
            return false;
        QFile status(QStringLiteral("/proc/%1/status").arg(program.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        // The mask is hexadecimal and signal n has bit n - 1. With SIGUSR1 as 10, a line "SigCgt:
        // 0000000000000200" gives 0x200 >> 9 = 1, so the signal is caught. mid(7) drops the seven
        // characters of the label.
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("SigCgt:"))
                return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGUSR1 - 1)) & 1;
        return false;
    }

    // Asks the running program for its dump until it answers.
    QJsonObject dumpNow(const QString& path) { return dumpNow(process, path); }

    // Waits up to 5 s (200 x 25 ms) for the handler, then signals up to 100 times, 100 ms apart,
    // until the file appears. Gives an empty object when there is no file or it holds no JSON
    // object, which callers test with isEmpty() or see as a dump without windows.
    static QJsonObject dumpNow(const QProcess& program, const QString& path)
    {
        // A dump left by an earlier pass of the same test would otherwise end the wait at once and
        // be read as the new one.
        QFile::remove(path);
        for (int attempt = 0; attempt < 200 && !catchesDumpSignal(program); ++attempt)
            QThread::msleep(25);
        // processId() is 0 once QProcess has registered the program's end, and kill() with pid 0
        // would signal the test's own process group.
        for (int attempt = 0; attempt < 100 && !QFile::exists(path) && program.processId() > 0; ++attempt) {
            ::kill(pid_t(program.processId()), SIGUSR1);
            QThread::msleep(100);
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    void start(const QStringList& args = {})
    {
        // QProcess keeps its own copy of the environment, so variables inserted into env after
        // SetUp() reach the program only through this second call.
        process.setProcessEnvironment(env);
        process.setArguments(args);
        process.start();
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    QString makeDocument(const QString& name)
    {
        QFile file(home.filePath(name));
        file.open(QIODevice::WriteOnly);
        return home.filePath(name);
    }

    QString storedSettings()
    {
        // The path starts with "config" because SetUp() points XDG_CONFIG_HOME there. A file that
        // cannot be opened gives an empty string, so a caller's contains() check fails.
        QFile settings(home.filePath("config/Local AppWizard-Generated Applications/Ferngrove.conf"));
        return settings.open(QIODevice::ReadOnly) ? QString::fromUtf8(settings.readAll()) : QString();
    }

    QString dialogLog()
    {
        QFile file(home.filePath("dialogs.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Declared before process, hence destroyed after it: the directory outlives the process object
    // that works in it.
    QTemporaryDir home;
    QProcessEnvironment env;
    QProcess process;
};

// A dump without "windows" gives an empty array. Tests that expect no visible window therefore
// first assert that the dump file could be opened.
QJsonArray visibleTopLevels(const QJsonObject& dump)
{
    QJsonArray out;
    for (const auto& w : dump["windows"].toArray())
        if (w.toObject()["visible"].toBool())
            out.append(w);
    return out;
}

// Looks at direct children and returns the first match. Without a match the empty object yields
// empty values further on, so the caller's comparisons fail rather than crash.
QJsonObject childOfClass(const QJsonObject& window, const QString& className)
{
    for (const auto& child : window["children"].toArray())
        if (child.toObject()["class"].toString() == className)
            return child.toObject();
    return {};
}

// A rebar band names its child window by handle, so this is how a test gets from a band to the
// control in it.
QJsonObject childByHandle(const QJsonObject& window, const QString& handle)
{
    for (const auto& child : window["children"].toArray())
        if (child.toObject()["handle"].toString() == handle)
            return child.toObject();
    return {};
}

TEST_F(FerngroveProcess, ScreenshotModeSavesThePictureAndExitsCleanly)
{
    QString shot = home.filePath("shot.png");
    env.insert("PLATFORM_SCREENSHOT", shot);
    start();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    QImage picture(shot);
    // A QImage is null both when the file is missing and when it cannot be decoded, so this one
    // check covers both.
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 200);
    EXPECT_GT(picture.height(), 150);
}

TEST_F(FerngroveProcess, StartsWithOneCaptionedWindowAndItsRebar)
{
    QString dumpPath = home.filePath("tree.json");
    env.insert("PLATFORM_DUMP", dumpPath);
    start();
    QJsonObject dump = dumpNow(dumpPath);
    QJsonArray windows = visibleTopLevels(dump);
    ASSERT_EQ(windows.size(), 1);
    QJsonObject frame = windows[0].toObject();
    EXPECT_EQ(frame["text"].toString(), QStringLiteral("Untitled - Ferngrove"));
    EXPECT_TRUE(frame["menu"].toArray().isEmpty()) << "the menu bar in the rebar takes the strip's place";

    // The rebar: the menu bar, the toolbar and the address box, a row each.
    QJsonObject rebar = childOfClass(frame, "ReBarWindow32");
    QJsonArray bands = rebar["contents"].toObject()["bands"].toArray();
    // Must be an ASSERT: the loop and buttonTexts() below index the bands 0 to 2.
    ASSERT_EQ(bands.size(), 3);
    QStringList bandClasses;
    for (int i = 0; i < 3; ++i) {
        QJsonObject band = bands[i].toObject();
        EXPECT_EQ(band["row"].toInt(), i);
        bandClasses << childByHandle(rebar, band["child"].toString())["class"].toString();
    }
    EXPECT_EQ(bandClasses, (QStringList{"ToolbarWindow32", "ToolbarWindow32", "ComboBox"}));
    EXPECT_EQ(bands[2].toObject()["text"].toString(), QStringLiteral("Address"));
    // Goes from the band's number to its child handle, then to that toolbar's buttons. Separators
    // are left out, so the expected lists hold button labels alone.
    auto buttonTexts = [&](int band) {
        QStringList texts;
        QJsonObject bar = childByHandle(rebar, bands[band].toObject()["child"].toString());
        for (const auto& button : bar["contents"].toObject()["buttons"].toArray())
            if (!button.toObject()["separator"].toBool())
                texts << button.toObject()["text"].toString();
        return texts;
    };
    EXPECT_EQ(buttonTexts(0), (QStringList{"&File", "&Edit", "&View", "&Help"}));
    EXPECT_EQ(buttonTexts(1), (QStringList{"Back", "Forward", "Up", "Cut", "Copy", "Paste", "Undo", "Delete",
                                           "Properties", "Views"}));
    int arrows = 0;
    // Tests the one bit because a style can carry other flags too; a style of 0x18 still counts as
    // one arrow.
    for (const auto& button : childByHandle(rebar, bands[1].toObject()["child"].toString())["contents"]
                                  .toObject()["buttons"].toArray())
        arrows += (button.toObject()["style"].toInt() & 0x08) ? 1 : 0;  // BTNS_DROPDOWN
    EXPECT_EQ(arrows, 3);

    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(10000));
    // A program that died of the signal itself would report CrashExit, so NormalExit shows that it
    // caught SIGTERM and ended on its own.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

// Each termination signal ends the program the orderly way: status 0, and
// the recent-file list written.
TEST_F(FerngroveProcess, OpeningAPathRecordsItAndEachEndSignalWritesTheSettings)
{
    // The space and the ampersand are deliberate: the path must arrive as one argument and the
    // caption must show the "&" as it is.
    QString document = home.filePath("notes & more.txt");
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not read");
    file.close();
    QString dumpPath = home.filePath("tree.json");
    env.insert("PLATFORM_DUMP", dumpPath);
    QFile settings(home.filePath("config/Local AppWizard-Generated Applications/Ferngrove.conf"));
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        // Without this the file written in the SIGTERM pass would satisfy the checks of the SIGINT
        // and SIGHUP passes.
        settings.remove();
        start({document});
        QJsonArray windows = visibleTopLevels(dumpNow(dumpPath));
        ASSERT_EQ(windows.size(), 1);
        EXPECT_EQ(windows[0].toObject()["text"].toString(), QStringLiteral("notes & more.txt - Ferngrove"));
        ::kill(pid_t(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        // Looks for the end of the name only, so the check does not depend on how the settings
        // file writes the space and the ampersand.
        EXPECT_TRUE(QString::fromUtf8(settings.readAll()).contains(QStringLiteral("more.txt")));
        settings.close();
    }
}

// A FIFO named on the command line: the open neither waits for a writer
// nor reads; the framework's message comes and the program ends.
TEST_F(FerngroveProcess, AFifoAsTheDocumentIsRefusedWithoutWaiting)
{
    const QString fifo = home.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    start({fifo});
    // A plain blocking open for reading would wait for a writer that never comes here, and this
    // wait would then run out after 10 s.
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(dialogLog().contains(QStringLiteral("message-box: Ferngrove: Failed to open document.")));
}

// Two instances run at once, each opening its own file; whichever ends
// last, the list keeps both paths.
TEST_F(FerngroveProcess, TwoInstancesEndingInEitherOrderKeepBothPaths)
{
    const QString first = makeDocument("first.txt"), second = makeDocument("second.txt");
    for (bool firstEndsFirst : {true, false}) {
        SCOPED_TRACE(firstEndsFirst ? "first ends first" : "second ends first");
        // Paths stored in the first pass would otherwise make the second pass succeed whatever the
        // program did.
        QFile::remove(home.filePath("config/Local AppWizard-Generated Applications/Ferngrove.conf"));
        // TearDown() looks after process only. If an ASSERT leaves the loop early, the destructor
        // of this local object kills the second instance.
        QProcess other;
        env.insert("PLATFORM_DUMP", home.filePath("first.json"));
        start({first});
        // An answered dump shows that the first instance is up before the second one starts, so
        // the two really overlap.
        ASSERT_FALSE(dumpNow(home.filePath("first.json")).isEmpty());
        // The first instance already has its environment, so this change affects only the second.
        // With separate dump files neither can answer for the other.
        env.insert("PLATFORM_DUMP", home.filePath("second.json"));
        other.setProcessEnvironment(env);
        other.start(QStringLiteral(FERNGROVE_EXE), {second});
        ASSERT_TRUE(other.waitForStarted(10000));
        ASSERT_FALSE(dumpNow(other, home.filePath("second.json")).isEmpty());
        QProcess* order[] = {&process, &other};
        if (!firstEndsFirst)
            std::swap(order[0], order[1]);
        // Each instance is waited for before the next is signalled, which fixes who writes last.
        // With firstEndsFirst false the order is other, then process.
        for (QProcess* program : order) {
            ::kill(pid_t(program->processId()), SIGTERM);
            ASSERT_TRUE(program->waitForFinished(10000));
            EXPECT_EQ(program->exitCode(), 0);
        }
        EXPECT_TRUE(storedSettings().contains(QStringLiteral("first.txt")));
        EXPECT_TRUE(storedSettings().contains(QStringLiteral("second.txt")));
    }
}

// The list is written as soon as it changes: a program that is killed (or
// loses its display, or crashes) has already kept what its menu showed.
TEST_F(FerngroveProcess, AKilledProgramHasAlreadyWrittenItsList)
{
    const QString document = makeDocument("kept.txt");
    env.insert("PLATFORM_DUMP", home.filePath("tree.json"));
    start({document});
    // The answer shows that start-up got far enough to serve a dump before the kill.
    ASSERT_FALSE(dumpNow(home.filePath("tree.json")).isEmpty());
    ::kill(pid_t(process.processId()), SIGKILL);
    ASSERT_TRUE(process.waitForFinished(10000));
    // SIGKILL cannot be caught, so no exit processing ran and the stored list must date from
    // before it. QProcess reports an end by signal as CrashExit.
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(storedSettings().contains(QStringLiteral("kept.txt")));
    // filter() matches part of a name, so "Ferngrove.conf.tmp" or ".Ferngrove.conf.lock" would
    // count as well. A size of 1 leaves room for the settings file alone.
    EXPECT_TRUE(QDir(home.filePath("config/Local AppWizard-Generated Applications"))
                    .entryList(QDir::Files | QDir::Hidden)
                    .filter(QStringLiteral("Ferngrove.conf"))
                    .size() == 1)
        << "no temporary or half-written file beside it";
}

TEST_F(FerngroveProcess, AnUnopenablePathEndsWithoutAWindowAfterTheFrameworksMessage)
{
    QString dumpPath = home.filePath("tree.json");
    env.insert("PLATFORM_DUMP", dumpPath);
    start({home.filePath("missing/nothing.txt")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(dialogLog().contains(QStringLiteral("message-box: Ferngrove:")));
    // The test sends no SIGUSR1 here, so the program has to write this dump by itself before it
    // ends.
    QFile file(dumpPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(visibleTopLevels(QJsonDocument::fromJson(file.readAll()).object()).size(), 0);
}

TEST_F(FerngroveProcess, CorruptSettingsDoNotStopTheProgram)
{
    // No run has created the folder yet, and QFile::open() does not create missing folders.
    QDir().mkpath(home.filePath("config/Local AppWizard-Generated Applications"));
    QFile settings(home.filePath("config/Local AppWizard-Generated Applications/Ferngrove.conf"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    static const char garbage[] = "\x00\xff[[[Recent File List\nFile1=\x01\x02\n=====\n";
    // The data begins with a zero byte, so a length found by strlen() would be 0. sizeof counts
    // the whole array, and the 1 taken off is its terminating zero.
    settings.write(garbage, sizeof garbage - 1);
    settings.close();
    // Screenshot mode makes the program end by itself, so the test needs no signal.
    env.insert("PLATFORM_SCREENSHOT", home.filePath("shot.png"));
    start();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(home.filePath("shot.png")));
}

// Printing from the command line: open hidden, print without the dialog,
// end. PLATFORM_PRINT_TO sends the job to a PDF file.
TEST_F(FerngroveProcess, PrintingFromTheCommandLineWritesOneBlankPageAndEnds)
{
    QString document = home.filePath("to print.txt");
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QString pdf = home.filePath("printed.pdf");
    QString dumpPath = home.filePath("tree.json");
    env.insert("PLATFORM_PRINT_TO", pdf);
    env.insert("PLATFORM_DUMP", dumpPath);
    env.insert("HOME", home.path());
    start({"-p", document});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // The document is an empty file, yet the job must still hold one page.
    EXPECT_EQ(test_support::pdfInfo(pdf.toStdString()).pages, 1);
    EXPECT_FALSE(dialogLog().contains(QStringLiteral("print-dialog")));
    QFile dump(dumpPath);
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    EXPECT_EQ(visibleTopLevels(QJsonDocument::fromJson(dump.readAll()).object()).size(), 0);
}

TEST_F(FerngroveProcess, PrintingToAPrinterThatIsNotThereEndsAfterTheFrameworksMessage)
{
    QString document = home.filePath("doc.txt");
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    env.insert("HOME", home.path());
    start({"-pt", document, "No Such Printer Here"});
    ASSERT_TRUE(process.waitForFinished(30000));
    // The status is 0 although nothing was printed; the failure shows in the dialog log alone.
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(dialogLog().contains(QStringLiteral("Could not start print job.")));
    // HOME is this directory too, so a PDF written straight into the home folder instead of to the
    // printer would be found here.
    EXPECT_TRUE(QDir(home.path()).entryList({"*.pdf"}).isEmpty());
}

}  // namespace
