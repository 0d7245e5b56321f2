// Expanding folders in the "All Folders" tree of an in-process Ferngrove.
//
// First a folder of many subfolders (most empty, some with a subfolder of
// their own, a few holding many files), against the floor: a plain
// readdir + fstatat loop over the same folder, in the same run, alternated
// with the expansion so that load from elsewhere on the machine hits both
// alike. The expansion is timed from TVM_EXPAND until the children are
// inserted, laid out and the tree painted, and until it has settled: what
// the tree leaves for after the paint (fitting its column to every item)
// done too; and the reopening of the level by a click on its expander
// after a click closed it, which reads the level again and brings the
// children in line. It prints the medians and their ratios.
//
// Then a folder whose one child holds many files (sizes from --huge): the
// time to expand that parent, which must not depend on the child's size,
// since nothing reads the child to tell whether it has subfolders.
//
//   FolderTreeBench [--runs N] [--folders N] [--huge SIZE...]
//
// Defaults: 5 runs, 10000 folders, huge sizes 0 1000000. The folders are
// made under TMPDIR; put TMPDIR on a tmpfs (/dev/shm) to measure the
// program and not the disk.
#include "support/FolderBench.h"
#include "win/WindowHost.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace bench;

struct Options {
    int runs = 5;
    int folders = 10000;
    std::vector<int> hugeSizes;
};

bool parseOptions(int argc, char** argv, Options& options)
{
    bool huge = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--folders" && i + 1 < argc) {
            options.folders = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--huge") {
            huge = true;
        } else if (huge && (arg == "0" || std::atoi(arg.c_str()) > 0)) {
            options.hugeSizes.push_back(std::atoi(arg.c_str()));
        } else {
            return false;
        }
    }
    if (options.hugeSizes.empty())
        options.hugeSizes = {0, 1000000};
    std::sort(options.hugeSizes.begin(), options.hugeSizes.end());
    return true;
}

bool makeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0; }

// Adds files named fileNNNNNNN.txt to a folder until it holds 'to' of them.
bool fillWithFiles(const std::string& folder, int from, int to)
{
    char name[32];
    for (int i = from; i < to; ++i) {
        std::snprintf(name, sizeof name, "/file%07d.txt", i);
        if (!makeFile(folder + name))
            return false;
    }
    return true;
}

// n subfolders with names of mixed case and length, made in a scrambled
// order: every tenth has a subfolder of its own, every 2000th holds 2000
// files, the rest are empty.
bool makeWideFolder(const std::string& root, int n)
{
    static constexpr const char* stems[] = {"alpha", "Beta", "GAMMA", "delta", "Epsilon", "zeta", "Eta", "theta",
                                           "Iota", "kappa", "Lambda", "mu", "Photos", "src", "Build output",
                                           "notes", "Archive", "tmp"};
    for (int k = 0; k < n; ++k) {
        const int i = int((std::int64_t(k) * 7919) % n);  // 7919 is prime: a permutation when n is not a multiple
        char name[64];
        std::snprintf(name, sizeof name, "/%s %05d", stems[i % std::size(stems)], i);
        const std::string folder = root + name;
        if (!makeFolder(folder))
            return false;
        if (i % 10 == 3 && !makeFolder(folder + "/inner"))
            return false;
        if (i % 2000 == 7 && !fillWithFiles(folder, 0, 2000))
            return false;
    }
    return true;
}

// Counts the paint events a widget gets while it lives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : m_widget(widget)
    {
        if (m_widget)
            m_widget->installEventFilter(this);
    }
    ~PaintCounter() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }

    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QWidget* m_widget;
};

class TreeRun {
public:
    explicit TreeRun(CShellTree& tree) : m_tree(tree) {}

    HTREEITEM home() const { return m_tree.GetRootItem(); }

    HTREEITEM child(HTREEITEM parent, const char* text) const
    {
        for (HTREEITEM item = m_tree.GetChildItem(parent); item; item = m_tree.GetNextSiblingItem(item))
            if (m_tree.GetItemText(item) == text)
                return item;
        return nullptr;
    }

    int childCount(HTREEITEM parent) const
    {
        int n = 0;
        for (HTREEITEM item = m_tree.GetChildItem(parent); item; item = m_tree.GetNextSiblingItem(item))
            ++n;
        return n;
    }

    // What the screen would do next: the posted layout and a paint, drawn
    // here when the event loop did not draw it.
    void paint() const
    {
        auto* view = qobject_cast<QAbstractScrollArea*>(win::nativeWidget(m_tree.GetSafeHwnd()));
        PaintCounter counter(view ? view->viewport() : nullptr);
        QCoreApplication::processEvents();
        if (view && counter.paints == 0)
            view->grab();
    }

    struct Expansion {
        double shown = 0;    // until the expanded level is painted
        double settled = 0;  // until what the tree left for later is done as well
    };

    Expansion timeExpand(HTREEITEM item) const
    {
        Expansion times;
        QElapsedTimer timer;
        timer.start();
        m_tree.Expand(item, TVE_EXPAND);
        paint();
        times.shown = msSince(timer);
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        times.settled = msSince(timer);
        return times;
    }

    // A click on the item's expander, as the user opens and closes it: an
    // opening always asks the parent, which reads the level again.
    bool clickExpander(HTREEITEM item) const
    {
        CRect label;
        if (!m_tree.GetItemRect(item, &label, TRUE))
            return false;
        const int y = label.CenterPoint().y;
        for (int x = label.left - 1; x >= 0; --x) {
            UINT flags = 0;
            if (m_tree.HitTest(CPoint(x, y), &flags) == item && (flags & TVHT_ONITEMBUTTON)) {
                const LPARAM at = MAKELPARAM(x, y);
                m_tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
                m_tree.SendMessage(WM_LBUTTONUP, 0, at);
                return true;
            }
        }
        return false;
    }

    double timeReopen(HTREEITEM item) const
    {
        if (!clickExpander(item))  // closes it
            return 0;
        paint();
        QElapsedTimer timer;
        timer.start();
        clickExpander(item);
        paint();
        return msSince(timer);
    }

    // Home closed with its children deleted, so the next expansion below
    // it reads every level anew, as a first one does.
    void resetHome() const
    {
        m_tree.Expand(home(), TVE_COLLAPSE | TVE_COLLAPSERESET);
        paint();
    }

    HTREEITEM openHomeChild(const char* text) const
    {
        m_tree.Expand(home(), TVE_EXPAND);
        paint();
        return child(home(), text);
    }

    bool hasExpander(HTREEITEM item) const { return item && m_tree.ItemHasChildren(item) != FALSE; }

    int childrenWithExpander(HTREEITEM parent) const
    {
        int n = 0;
        for (HTREEITEM item = m_tree.GetChildItem(parent); item; item = m_tree.GetNextSiblingItem(item))
            n += hasExpander(item) ? 1 : 0;
        return n;
    }

private:
    CShellTree& m_tree;
};

int benchWide(const TreeRun& run, const std::string& root, const Options& options)
{
    const std::string wide = root + "/wide";
    if (!makeFolder(wide) || !makeWideFolder(wide, options.folders)) {
        std::fprintf(stderr, "could not make %d folders in %s\n", options.folders, wide.c_str());
        return 1;
    }
    listFloor(wide);  // warm the cache for both
    std::vector<double> floors, expansions, settled, reopened;
    int shown = 0;
    int expanders = 0;
    for (int r = 0; r < options.runs; ++r) {
        HTREEITEM item = run.openHomeChild("wide");
        if (!item) {
            std::fprintf(stderr, "no item for %s\n", wide.c_str());
            return 1;
        }
        floors.push_back(timeFloor(wide));
        const TreeRun::Expansion times = run.timeExpand(item);
        expansions.push_back(times.shown);
        settled.push_back(times.settled);
        shown = run.childCount(item);
        expanders = run.childrenWithExpander(item);
        reopened.push_back(run.timeReopen(item));
        run.resetHome();
    }
    const double floor = median(floors);
    const double expansion = median(expansions);
    std::printf("median of %d runs, times in ms\n\n", options.runs);
    const double done = median(settled);
    const double again = median(reopened);
    std::printf("| folders   | items     | expanders | floor      | expansion    | ratio | settled    | ratio |"
                " reopened   | ratio |\n");
    std::printf("|-----------|-----------|-----------|------------|--------------|-------|------------|-------|"
                "------------|-------|\n");
    std::printf("| %9d | %9d | %9d | %10.1f | %12.1f | %5.2f | %10.1f | %5.2f | %10.1f | %5.2f |\n\n",
                options.folders, shown, expanders, floor, expansion, expansion / floor, done, done / floor, again,
                again / floor);
    std::fflush(stdout);
    return 0;
}

// A parent of three folders, one of which ("huge") holds ever more files.
int benchHugeChild(const TreeRun& run, const std::string& root, const Options& options)
{
    const std::string parent = root + "/parent";
    const std::string huge = parent + "/huge";
    if (!makeFolder(parent) || !makeFolder(huge) || !makeFolder(parent + "/empty") ||
        !makeFolder(parent + "/nested") || !makeFolder(parent + "/nested/inner")) {
        std::fprintf(stderr, "could not make the folders in %s\n", parent.c_str());
        return 1;
    }
    std::printf("| files in huge | expanding its parent, ms | huge shows an expander |\n");
    std::printf("|---------------|--------------------------|------------------------|\n");
    int files = 0;
    for (int size : options.hugeSizes) {
        if (!fillWithFiles(huge, files, size)) {
            std::fprintf(stderr, "could not make %d files in %s\n", size, huge.c_str());
            return 1;
        }
        files = std::max(files, size);
        std::vector<double> times;
        bool expander = false;
        for (int r = 0; r < options.runs; ++r) {
            HTREEITEM item = run.openHomeChild("parent");
            times.push_back(run.timeExpand(item).shown);
            expander = run.hasExpander(run.child(item, "huge"));
            run.resetHome();
        }
        std::printf("| %13d | %24.2f | %-22s |\n", files, median(times), expander ? "yes" : "no");
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--runs N] [--folders N] [--huge SIZE...]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir config;
    QTemporaryDir home;
    if (!config.isValid() || !home.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("HOME", home.path().toUtf8());
    const std::string root = home.path().toStdString();

    CMainFrame* frame = startFerngrove();
    if (!frame)
        return 1;
    const TreeRun run(frame->m_wndFileViewBar.m_wndShellTree);
    run.paint();

    int status = benchWide(run, root, options);
    if (status == 0)
        status = benchHugeChild(run, root, options);

    stopFerngrove(frame);
    return status;
}
