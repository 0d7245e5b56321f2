// Listing a folder through the real file list view of an in-process
// Ferngrove: FillFileList on generated folders of 1k, 10k and 100k files
// (and a few subfolders), then the event-loop turn that shows the list,
// printed beside `ls -lU` on the same folder in the same run.
#include "app/Ferngrove.h"
#include "browse/FerngroveView.h"
#include "mainframe/MainFrm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int repetitions = 3;
constexpr int subfolders = 5;
constexpr const char* extensions[] = {".txt", ".cpp", ".png", ".h", "", ".tar.gz", ".pdf", ".md"};

// n files with a mix of types, some non-empty, and a few subfolders.
bool generateFolder(const QString& root, int n)
{
    for (int i = 0; i < subfolders; ++i)
        if (!QDir(root).mkdir(QString("folder%1").arg(i)))
            return false;
    const std::string base = root.toStdString() + "/file";
    for (int i = 0; i < n; ++i) {
        std::string name = base + std::to_string(i) + extensions[i % std::size(extensions)];
        int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        if (i % 3 == 0 && ::write(fd, name.data(), name.size()) < 0) {
            ::close(fd);
            return false;
        }
        ::close(fd);
    }
    return true;
}

double bestOf(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

double timeFill(CFerngroveView& view, const QString& folder, int& shown)
{
    std::vector<double> times;
    for (int r = 0; r < repetitions; ++r) {
        QElapsedTimer timer;
        timer.start();
        view.FillFileList(folder.toStdString().c_str());
        QCoreApplication::processEvents();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    shown = view.m_pListCtrl->GetItemCount();
    return bestOf(times);
}

double timeLs(const QString& folder)
{
    std::vector<double> times;
    for (int r = 0; r < repetitions; ++r) {
        QProcess ls;
        QElapsedTimer timer;
        timer.start();
        ls.start("ls", {"-lU", folder});
        ls.waitForFinished(-1);
        ls.readAllStandardOutput();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return bestOf(times);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

    char program[] = "Ferngrove";
    char* args[] = {program, nullptr};
    CWinApp::SetCommandLine(1, args);
    if (!theApp.InitInstance()) {
        std::fprintf(stderr, "Ferngrove did not start\n");
        return 1;
    }
    auto* frame = static_cast<CMainFrame*>(theApp.m_pMainWnd);
    auto* view = dynamic_cast<CFerngroveView*>(frame->GetActiveView());
    if (!view) {
        std::fprintf(stderr, "no file list view\n");
        return 1;
    }

    std::printf("%10s %10s %14s %14s %8s\n", "files", "rows", "FillFileList", "ls -lU", "ratio");
    int status = 0;
    for (int n : {1000, 10000, 100000}) {
        QTemporaryDir folder;
        if (!folder.isValid() || !generateFolder(folder.path(), n)) {
            std::fprintf(stderr, "could not generate a folder of %d files\n", n);
            status = 1;
            break;
        }
        int shown = 0;
        double fill = timeFill(*view, folder.path(), shown);
        double ls = timeLs(folder.path());
        std::printf("%10d %10d %11.1f ms %11.1f ms %8.2f\n", n, shown, fill, ls, fill / ls);
        std::fflush(stdout);
        view->m_pListCtrl->DeleteAllItems();
    }

    frame->DestroyWindow();
    theApp.m_pMainWnd = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    theApp.ExitInstance();
    return status;
}
