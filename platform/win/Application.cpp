#include "win/Application.h"

#include "win/HostWidget.h"
#include "win/InputFilter.h"
#include "win/Win32.h"
#include "win/Window.h"
#include "win/WindowDump.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QPixmap>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace win {
namespace {

int g_signalPipe[2] = {-1, -1};
std::string g_dumpPath;
std::string g_screenshotPath;
bool g_screenshotTaken = false;
bool g_ownsApplication = false;

// Only async-signal-safe work here: the byte names the signal and the loop
// reads it through the notifier.
void onSignal(int signal)
{
    char byte = char(signal);
    ssize_t ignored = write(g_signalPipe[1], &byte, 1);
    (void)ignored;
}

void handleSignalByte(int signal)
{
    if (signal == SIGUSR1) {
        if (!g_dumpPath.empty())
            writeWindowDump(g_dumpPath);
        return;
    }
    // SIGTERM, SIGINT and SIGHUP end the program the orderly way from any
    // state: every loop ends (open dialogs as Cancel) with status 0, and the
    // application's exit processing saves its settings.
    PostQuitMessage(0);
}

void installSignalPipe()
{
    if (g_signalPipe[0] >= 0 || pipe(g_signalPipe) != 0)
        return;
    for (int fd : g_signalPipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char byte;
        while (read(g_signalPipe[0], &byte, 1) == 1)
            handleSignalByte(int(static_cast<unsigned char>(byte)));
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

// The picture is of the first visible top-level window, the program's main
// window; the program then ends as if the user had closed it.
void takeScreenshot()
{
    for (HWND hwnd : topLevelWindows()) {
        if (!IsWindowVisible(hwnd))
            continue;
        QPixmap picture = hostWidget(hwnd)->grab();
        if (picture.save(QString::fromStdString(g_screenshotPath), "PNG"))
            std::fprintf(stderr, "screenshot: %s\n", g_screenshotPath.c_str());
        else
            std::fprintf(stderr, "screenshot: cannot write %s\n", g_screenshotPath.c_str());
        g_screenshotTaken = true;
        PostQuitMessage(0);
        return;
    }
}

}  // namespace

void afterIdle()
{
    if (!g_screenshotPath.empty() && !g_screenshotTaken)
        takeScreenshot();
}

void initializeApplication(int& argc, char** argv)
{
    if (!QApplication::instance()) {
        bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        if (noDisplay && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
        g_ownsApplication = true;
    }
    QApplication::setQuitOnLastWindowClosed(false);
    if (const char* dump = std::getenv("PLATFORM_DUMP"))
        g_dumpPath = dump;
    if (const char* shot = std::getenv("PLATFORM_SCREENSHOT"))
        g_screenshotPath = shot;
    InputFilter::install();
    installSignalPipe();
}

void shutdownApplication()
{
    if (!g_dumpPath.empty())
        writeWindowDump(g_dumpPath);
    for (HWND hwnd : topLevelWindows())
        DestroyWindow(hwnd);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (g_ownsApplication) {
        delete QApplication::instance();
        g_ownsApplication = false;
    }
}

}  // namespace win
