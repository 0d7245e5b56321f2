// Filling a list view the way the file browser does: folders inserted at
// the folder count, files appended, interleaved. Measured on the item store
// alone and through the control's messages (store, model and report view).
#include "controls/CommCtrl.h"
#include "controls/ListItemStore.h"
#include "win/Win32.h"
#include "win/WindowHost.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Even entries stand for folders and odd ones for files. The store is built and destroyed inside
// the timed loop, so each iteration starts empty and its teardown counts towards the result.
void BM_StoreInterleavedInsert(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        win::ListItemStore store;
        int folders = 0;
        for (int i = 0; i < n; ++i) {
            win::ListItem item;
            item.texts.push_back("entry");
            // With i = 0 to 3 the indexes are 0, 1, 1, 3: the second folder goes in at 1 and
            // pushes the first file down to 2. Every folder after the first therefore lands in the
            // middle of the rows.
            store.insert(i % 2 ? store.count() : folders++, std::move(item));
        }
        benchmark::DoNotOptimize(store.count());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StoreInterleavedInsert)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One refill of a report-mode list through messages: clear, then per entry
// an insert and three sub-item texts, then the event-loop turn that shows it.
void BM_ControlRefill(benchmark::State& state)
{
    const int n = int(state.range(0));
    InitCommonControls();
    // The window and its columns are made once, before the timed loop, so only the refills are
    // measured.
    HWND list = CreateWindowEx(0, WC_LISTVIEW, "", WS_POPUP | WS_VISIBLE | LVS_REPORT, 0, 0, 600, 400, nullptr,
                               nullptr, nullptr, nullptr);
    const char* titles[] = {"Name", "Size", "Type", "Modified"};
    for (int c = 0; c < 4; ++c) {
        LVCOLUMN column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.cx = 100;
        column.pszText = const_cast<char*>(titles[c]);
        column.iSubItem = c;
        SendMessage(list, LVM_INSERTCOLUMN, WPARAM(c), reinterpret_cast<LPARAM>(&column));
    }
    std::string name = "entry";
    std::string size = "1 KB";
    for (auto _ : state) {
        // From the second iteration on this removes n rows, and that cost is part of the measured
        // time.
        SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
        int folders = 0;
        for (int i = 0; i < n; ++i) {
            bool folder = i % 2 == 0;
            LVITEM item{};
            item.mask = LVIF_TEXT | LVIF_IMAGE;
            // A file asks the control for its row count, so it costs one message more than a
            // folder, which uses the local counter.
            item.iItem = folder ? folders++ : int(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
            item.pszText = name.data();
            int at = int(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
            // A folder starts at column 2 and leaves its Size blank, so it gets two texts where a
            // file gets three.
            for (int sub = folder ? 2 : 1; sub < 4; ++sub) {
                LVITEM text{};
                text.mask = LVIF_TEXT | LVIF_STATE;
                text.iItem = at;
                text.iSubItem = sub;
                text.pszText = size.data();
                text.state = INDEXTOSTATEIMAGEMASK(1);
                text.stateMask = LVIS_STATEIMAGEMASK;
                SendMessage(list, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&text));
            }
        }
        QApplication::processEvents();
    }
    DestroyWindow(list);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ControlRefill)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform name when QApplication is constructed, so the default must be set
    // before that; a value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    win::initializeApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
