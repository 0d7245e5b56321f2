#include "win/Application.h"

#include "win/HostWidget.h"
#include "win/InputFilter.h"
#include "win/StandardPalette.h"
#include "win/Win32.h"
#include "win/Window.h"
#include "win/WindowAccessible.h"
#include "win/WindowDump.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QSocketNotifier>
#include <QStandardPaths>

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

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The modes that need no display: they run on the offscreen platform. Any
// other start without a display would run invisibly for ever.
bool chooseOffscreenWithoutDisplay(const char* program)
{
    if (hasDisplay() || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    if (!qEnvironmentVariableIsEmpty("PLATFORM_SCREENSHOT") || !qEnvironmentVariableIsEmpty("PLATFORM_DUMP")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }
    std::fprintf(stderr,
                 "%s: no display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                 "Start it in a desktop session, or take a picture of its main window without one:\n"
                 "  PLATFORM_SCREENSHOT=picture.png %s\n",
                 program, program);
    return false;
}

// The window manager's class (WM_CLASS on X11) is the application name, the
// program's file name; the Wayland app id names the desktop entry. Both
// match what the installed entry says (StartupWMClass and its file name),
// so docks group the windows under the program's icon.
void nameForDesktop()
{
    QString name = QCoreApplication::applicationName();
    QGuiApplication::setDesktopFileName(QStringLiteral(PLATFORM_DESKTOP_ID_PREFIX ".") + name);
}

// The icon theme: the desktop's when it names one, else the full theme the
// set-up installs; that theme also fills in icons the desktop's lacks.
// Without either, file icons fall back to the built-in pictures. Platforms
// without a desktop (offscreen) search no icon folders, so the XDG data
// folders' are added.
void chooseIconTheme()
{
    static const char* const fullThemes[] = {"Adwaita", "breeze"};
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString icons = data + QStringLiteral("/icons");
        if (!paths.contains(icons) && QFileInfo(icons).isDir())
            paths.append(icons);
    }
    QIcon::setThemeSearchPaths(paths);
    for (const char* theme : fullThemes) {
        const QString name = QString::fromLatin1(theme);
        bool installed = false;
        for (const QString& path : paths)
            installed = installed || QFileInfo::exists(path + QLatin1Char('/') + name + QStringLiteral("/index.theme"));
        if (!installed)
            continue;
        QIcon::setFallbackThemeName(name);
        const QString desktop = QIcon::themeName();
        if (desktop.isEmpty() || desktop == QLatin1String("hicolor"))
            QIcon::setThemeName(name);
        return;
    }
}

}  // namespace

void afterIdle()
{
    if (!g_screenshotPath.empty() && !g_screenshotTaken)
        takeScreenshot();
}

bool initializeApplication(int& argc, char** argv)
{
    if (!QApplication::instance()) {
        if (!chooseOffscreenWithoutDisplay(argc > 0 && argv[0] ? argv[0] : "program"))
            return false;
        new QApplication(argc, argv);
        g_ownsApplication = true;
    }
    nameForDesktop();
    chooseIconTheme();
    applyPaletteFromEnvironment();
    QApplication::setQuitOnLastWindowClosed(false);
    if (const char* dump = std::getenv("PLATFORM_DUMP"))
        g_dumpPath = dump;
    if (const char* shot = std::getenv("PLATFORM_SCREENSHOT"))
        g_screenshotPath = shot;
    InputFilter::install();
    WindowAccessible::install();
    installSignalPipe();
    return true;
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
