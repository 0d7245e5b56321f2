// Listing a folder through the real file list view of an in-process
// Ferngrove, against the floor: a plain readdir + fstatat loop over the
// same folder, in the same run, interleaved so that load from elsewhere
// on the machine hits both alike. For each size and fixture it prints the
// median time of FillFileList until the list is filled, laid out and its
// first page painted, the floor's median, their ratio, the memory the
// filled list holds per entry (resident set after minus before), and the
// growth from the second-largest size to the largest.
//
//   FolderListBench [--runs N] [--ls] [--fixture empty|mixed|both] [SIZE...]
//
// Sizes default to 10000 100000 1000000. The folders are made under
// TMPDIR; put TMPDIR on a tmpfs (/dev/shm) to measure the program and not
// the disk.
#include "browse/FerngroveView.h"
#include "support/FolderBench.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace bench;

enum class Fixture { Empty, Mixed };

const char* fixtureName(Fixture fixture) { return fixture == Fixture::Empty ? "empty" : "mixed"; }

std::string numbered(const char* prefix, int i)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%07d", i);
    return std::string(prefix) + digits;
}

// n empty files named fileNNNNNNN.txt.
bool generateEmpty(const std::string& root, int n)
{
    for (int i = 0; i < n; ++i)
        if (!makeFile(root + "/" + numbered("file", i) + ".txt"))
            return false;
    return true;
}

// n entries as a real folder holds them: many extensions in both cases,
// multi-part ones, names without an extension and dotfiles, 10 % folders,
// some executables, some symbolic links (a few dangling), some content.
bool generateMixed(const std::string& root, int n)
{
    static constexpr const char* suffixes[] = {
        ".txt", ".cpp", ".h", ".png", ".jpg", ".JPG", ".pdf", ".md", ".tar.gz", ".zip", ".html", ".css",
        ".js", ".py", ".sh", ".json", ".xml", ".svg", ".mp3", ".ogg", ".mp4", ".odt", ".doc", ".xls",
        ".c", ".rs", ".go", ".o", ".so", ".a", ".log", ".conf", ".ini", ".csv", ".xyz", ".bak", "", ".TXT",
        "-3.2.2", ".iso"};
    for (int i = 0; i < n; ++i) {
        const std::string stem = root + "/" + numbered(i % 50 == 7 ? ".hidden" : "entry", i);
        bool ok = true;
        if (i % 10 == 0) {
            ok = ::mkdir(stem.c_str(), 0755) == 0;
        } else if (i % 50 == 3) {
            const std::string target = i % 150 == 3 ? "missing-target" : numbered("entry", i - 1) + ".cpp";
            ok = ::symlink(target.c_str(), (stem + ".lnk").c_str()) == 0;
        } else {
            const char* suffix = suffixes[i % std::size(suffixes)];
            const bool executable = i % 20 == 9;
            ok = makeFile(stem + suffix, executable ? 0755 : 0644, i % 7 == 0 ? stem : std::string());
        }
        if (!ok)
            return false;
    }
    return true;
}

long residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

// The list's native widget, drawn once: that makes the views lay the
// items out and paint the first page, as the screen would.
void paintList(CFerngroveView& view)
{
    QCoreApplication::processEvents();
    if (QWidget* widget = win::nativeWidget(view.GetSafeHwnd()))
        widget->grab();
}

double timeFill(CFerngroveView& view, const std::string& folder)
{
    QElapsedTimer timer;
    timer.start();
    view.FillFileList(folder.c_str());
    paintList(view);
    return msSince(timer);
}

double timeLs(const std::string& folder)
{
    QProcess ls;
    QElapsedTimer timer;
    timer.start();
    ls.start("ls", {"-lU", QString::fromStdString(folder)});
    ls.waitForFinished(-1);
    ls.readAllStandardOutput();
    return msSince(timer);
}

// Memory that a filled list holds: the list is emptied and the heap
// trimmed first, so what was freed before does not hide the growth.
double bytesPerEntry(CFerngroveView& view, const std::string& folder)
{
    view.m_pListCtrl->DeleteAllItems();
    paintList(view);
    ::malloc_trim(0);
    const long before = residentBytes();
    view.FillFileList(folder.c_str());
    paintList(view);
    const long after = residentBytes();
    const int rows = std::max(1, view.m_pListCtrl->GetItemCount());
    return double(after - before) / rows;
}

struct Options {
    int runs = 5;
    bool ls = false;
    std::vector<Fixture> fixtures{Fixture::Empty, Fixture::Mixed};
    std::vector<int> sizes;
};

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--ls") {
            options.ls = true;
        } else if (arg == "--fixture" && i + 1 < argc) {
            const std::string kind = argv[++i];
            if (kind == "empty")
                options.fixtures = {Fixture::Empty};
            else if (kind == "mixed")
                options.fixtures = {Fixture::Mixed};
            else if (kind != "both")
                return false;
        } else if (std::atoi(arg.c_str()) > 0) {
            options.sizes.push_back(std::atoi(arg.c_str()));
        } else {
            return false;
        }
    }
    if (options.sizes.empty())
        options.sizes = {10000, 100000, 1000000};
    return true;
}

struct Row {
    Fixture fixture;
    int size = 0;
    int rows = 0;
    double fill = 0;
    double floor = 0;
    double ls = 0;
    double bytes = 0;
};

int runFixture(CFerngroveView& view, const Options& options, Fixture fixture, std::vector<Row>& table)
{
    for (int n : options.sizes) {
        QTemporaryDir folder;
        const std::string path = folder.path().toStdString();
        const bool made = folder.isValid() &&
                          (fixture == Fixture::Empty ? generateEmpty(path, n) : generateMixed(path, n));
        if (!made) {
            std::fprintf(stderr, "could not generate a %s folder of %d entries in %s\n", fixtureName(fixture), n,
                         qPrintable(folder.path()));
            return 1;
        }
        Row row{fixture, n};
        listFloor(path);  // warm the cache for both
        row.bytes = bytesPerEntry(view, path);
        row.rows = view.m_pListCtrl->GetItemCount();
        std::vector<double> fills, floors, lss;
        for (int r = 0; r < options.runs; ++r) {
            floors.push_back(timeFloor(path));
            fills.push_back(timeFill(view, path));
            if (options.ls)
                lss.push_back(timeLs(path));
        }
        row.fill = median(fills);
        row.floor = median(floors);
        row.ls = options.ls ? median(lss) : 0;
        table.push_back(row);
        std::printf("| %-7s | %9d | %9d | %10.1f | %12.1f | %5.2f | %11.0f |", fixtureName(fixture), n, row.rows,
                    row.floor, row.fill, row.fill / row.floor, row.bytes);
        if (options.ls)
            std::printf(" %9.1f |", row.ls);
        std::printf("\n");
        std::fflush(stdout);
        view.m_pListCtrl->DeleteAllItems();
        paintList(view);
    }
    return 0;
}

void printGrowth(const std::vector<Row>& table)
{
    for (std::size_t i = 1; i < table.size(); ++i) {
        const Row& small = table[i - 1];
        const Row& large = table[i];
        if (small.fixture == large.fixture && (i + 1 == table.size() || table[i + 1].fixture != large.fixture))
            std::printf("growth %s %d / %d: FillFileList %.1f, floor %.1f\n", fixtureName(large.fixture), large.size,
                        small.size, large.fill / small.fill, large.floor / small.floor);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--runs N] [--ls] [--fixture empty|mixed|both] [SIZE...]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

    CMainFrame* frame = startFerngrove();
    if (!frame)
        return 1;
    auto* view = dynamic_cast<CFerngroveView*>(frame->GetActiveView());
    if (!view) {
        std::fprintf(stderr, "no file list view\n");
        return 1;
    }

    std::printf("median of %d runs, times in ms\n\n", options.runs);
    std::printf("| fixture | entries   | rows      | floor      | FillFileList | ratio | bytes/entry |%s\n",
                options.ls ? " ls -lU    |" : "");
    std::printf("|---------|-----------|-----------|------------|--------------|-------|-------------|%s\n",
                options.ls ? "-----------|" : "");
    std::vector<Row> table;
    int status = 0;
    for (Fixture fixture : options.fixtures)
        if ((status = runFixture(*view, options, fixture, table)) != 0)
            break;
    std::printf("\n");
    printGrowth(table);

    stopFerngrove(frame);
    return status;
}
