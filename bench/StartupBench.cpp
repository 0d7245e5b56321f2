// Start-up to the first paint of the main window: the real Ferngrove and
// Knobwell against a minimal Qt main-window program, all offscreen,
// alternated in the same run. Each run ends at the line the screenshot mode prints after
// the first idle (the window has been shown and painted). Prints the
// medians and their ratio.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double timeToFirstPaint(const QString& program, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProgram(program);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start();
    if (!process.waitForStarted(10000))
        return -1;
    QByteArray err;
    while (!err.contains("screenshot:")) {
        if (!process.waitForReadyRead(30000))
            return -1;
        err += process.readAll();
    }
    double ms = double(clock.nsecsElapsed()) / 1e6;
    process.waitForFinished(30000);
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("PLATFORM_SCREENSHOT", home.filePath("shot.png"));
    env.insert("PLATFORM_DIALOG_LOG", home.filePath("dialogs.log"));
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    std::vector<double> ferngrove, knobwell, minimal;
    for (int i = 0; i < runs + 1; ++i) {
        double f = timeToFirstPaint(QStringLiteral(FERNGROVE_EXE), env);
        double k = timeToFirstPaint(QStringLiteral(KNOBWELL_EXE), env);
        double m = timeToFirstPaint(QStringLiteral(MINIMAL_EXE), env);
        if (f < 0 || k < 0 || m < 0) {
            std::fprintf(stderr, "a program did not report its first paint\n");
            return 1;
        }
        if (i > 0) {  // the first round warms the file cache
            ferngrove.push_back(f);
            knobwell.push_back(k);
            minimal.push_back(m);
        }
    }
    double f = median(ferngrove), k = median(knobwell), m = median(minimal);
    std::printf("start-up to first paint, median of %d runs\n", runs);
    std::printf("  Ferngrove          %8.1f ms  ratio %5.2f (target: at most 1.5)\n", f, f / m);
    std::printf("  Knobwell           %8.1f ms  ratio %5.2f (target: at most 1.5)\n", k, k / m);
    std::printf("  minimal Qt window  %8.1f ms\n", m);
    return 0;
}
