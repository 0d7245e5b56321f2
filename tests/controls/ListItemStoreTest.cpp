// The list view's item store: positional insertion and deletion, the
// folder-first fill pattern, sub-item columns, sorting, and the cost of
// interleaved insertion measured by the store's own work counter.
#include "controls/CommCtrl.h"
#include "controls/ListItemStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using win::ListItem;
using win::ListItemStore;
using win::ListTextArena;

ListItem named(std::string text)
{
    ListItem it;
    it.texts.push_back(std::move(text));
    return it;
}

std::vector<std::string> names(const ListItemStore& store)
{
    std::vector<std::string> out;
    store.forEach([&](int, const ListItem& it) {
        out.emplace_back(it.text(0));
        return true;
    });
    return out;
}

// Every lookup by index must agree with the in-order walk.
void expectIndexLookupMatchesWalk(const ListItemStore& store)
{
    store.forEach([&](int index, const ListItem& it) {
        const ListItem* byIndex = store.item(index);
        EXPECT_EQ(byIndex, &it) << "index " << index;
        return byIndex == &it;
    });
}

struct InsertCase {
    const char* name;
    std::vector<int> positions;  // insert item "i" at positions[i]
    std::vector<std::string> expected;
};

void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.name; }

class StoreInsertTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(StoreInsertTest, PlacesItemsAtTheirPositions)
{
    const InsertCase& c = GetParam();
    ListItemStore store;
    for (std::size_t i = 0; i < c.positions.size(); ++i)
        store.insert(c.positions[i], named(std::to_string(i)));
    EXPECT_EQ(names(store), c.expected);
    EXPECT_EQ(store.count(), int(c.expected.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Positions, StoreInsertTest,
    ::testing::Values(InsertCase{"Front", {0, 0, 0}, {"2", "1", "0"}},
                      InsertCase{"End", {0, 1, 2}, {"0", "1", "2"}},
                      InsertCase{"Middle", {0, 1, 1, 2}, {"0", "2", "3", "1"}},
                      InsertCase{"PastEndAppends", {5, 99, 1}, {"0", "2", "1"}},
                      InsertCase{"NegativeGoesFirst", {0, -3}, {"1", "0"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ListItemStore, InsertReturnsTheClampedIndex)
{
    ListItemStore store;
    EXPECT_EQ(store.insert(7, named("a")), 0);
    EXPECT_EQ(store.insert(7, named("b")), 1);
    EXPECT_EQ(store.insert(0, named("c")), 0);
}

// Folders go in at the folder count, files at the end: the folder-first
// listing keeps both groups in arrival order. Large enough to cross many
// block splits.
TEST(ListItemStore, InterleavedFolderAndFileFillKeepsArrivalOrderInEachGroup)
{
    ListItemStore store;
    std::vector<std::string> folders;
    std::vector<std::string> files;
    int folderCount = 0;
    for (int i = 0; i < 5000; ++i) {
        bool folder = (i % 3) != 1;
        std::string name = (folder ? "d" : "f") + std::to_string(i);
        if (folder) {
            store.insert(folderCount++, named(name));
            folders.push_back(name);
        } else {
            store.insert(store.count(), named(name));
            files.push_back(name);
        }
    }
    std::vector<std::string> expected = folders;
    expected.insert(expected.end(), files.begin(), files.end());
    EXPECT_EQ(names(store), expected);
    expectIndexLookupMatchesWalk(store);
}

TEST(ListItemStore, SmallInterleavedExample)
{
    // a (file), B (folder), c (file), D (folder) -> B, D, a, c
    ListItemStore store;
    int folders = 0;
    store.insert(store.count(), named("a"));
    store.insert(folders++, named("B"));
    store.insert(store.count(), named("c"));
    store.insert(folders++, named("D"));
    EXPECT_EQ(names(store), (std::vector<std::string>{"B", "D", "a", "c"}));
}

TEST(ListItemStore, RemoveKeepsOrderAndRejectsBadIndexes)
{
    ListItemStore store;
    for (int i = 0; i < 2000; ++i)
        store.insert(i, named(std::to_string(i)));
    // Remove every even item, from the back so indexes stay valid.
    for (int i = 1998; i >= 0; i -= 2)
        ASSERT_TRUE(store.remove(i));
    EXPECT_FALSE(store.remove(-1));
    EXPECT_FALSE(store.remove(store.count()));
    ASSERT_EQ(store.count(), 1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(store.item(i)->text(0), std::to_string(2 * i + 1));
    expectIndexLookupMatchesWalk(store);

    // Emptying from the front drops whole blocks; the store stays usable.
    while (store.count() > 0)
        store.remove(0);
    EXPECT_EQ(store.item(0), nullptr);
    store.insert(0, named("again"));
    EXPECT_EQ(names(store), std::vector<std::string>{"again"});
}

TEST(ListItemStore, ClearThenRefill)
{
    ListItemStore store;
    for (int i = 0; i < 1500; ++i)
        store.insert(0, named("old"));
    store.setState(3, LVIS_SELECTED, LVIS_SELECTED);
    store.clear();
    EXPECT_EQ(store.count(), 0);
    EXPECT_EQ(store.selectedCount(), 0);
    store.insert(0, named("x"));
    store.insert(1, named("y"));
    EXPECT_EQ(names(store), (std::vector<std::string>{"x", "y"}));
}

TEST(ListItemStore, SelectedCountFollowsStateInsertAndRemove)
{
    ListItemStore store;
    ListItem selected = named("s");
    selected.state = LVIS_SELECTED | LVIS_FOCUSED;
    store.insert(0, selected);
    store.insert(1, named("plain"));
    EXPECT_EQ(store.selectedCount(), 1);

    UINT old = 0;
    ASSERT_TRUE(store.setState(1, LVIS_SELECTED | INDEXTOSTATEIMAGEMASK(1), LVIS_SELECTED | LVIS_STATEIMAGEMASK, &old));
    EXPECT_EQ(old, 0u);
    EXPECT_EQ(store.selectedCount(), 2);
    // Bits outside the mask are left alone.
    store.setState(0, 0, LVIS_SELECTED);
    EXPECT_EQ(store.item(0)->state, LVIS_FOCUSED);
    EXPECT_EQ(store.item(1)->state, LVIS_SELECTED | INDEXTOSTATEIMAGEMASK(1));
    EXPECT_EQ(store.selectedCount(), 1);

    store.remove(1);
    EXPECT_EQ(store.selectedCount(), 0);
    EXPECT_FALSE(store.setState(5, LVIS_SELECTED, LVIS_SELECTED));
}

TEST(ListItemStore, SubItemTextsAndColumnShifts)
{
    ListItemStore store;
    store.insertColumn(0, {"Name", 150});
    store.insertColumn(1, {"Size", 80});
    store.insertColumn(2, {"Type", 125});
    store.insert(0, named("file"));
    store.setText(0, 1, "1 KB");
    store.setText(0, 2, "Text");
    EXPECT_EQ(store.item(0)->text(1), "1 KB");
    EXPECT_EQ(store.item(0)->text(7), "");
    EXPECT_FALSE(store.setText(3, 0, "no item"));

    // A column inserted in the middle takes its own, empty sub-item; the
    // later columns keep their texts.
    store.insertColumn(1, {"Owner", 60});
    EXPECT_EQ(store.column(1)->text, "Owner");
    EXPECT_EQ(store.item(0)->text(1), "");
    EXPECT_EQ(store.item(0)->text(2), "1 KB");
    EXPECT_EQ(store.item(0)->text(3), "Text");

    ASSERT_TRUE(store.removeColumn(2));
    EXPECT_EQ(store.column(2)->text, "Type");
    EXPECT_EQ(store.item(0)->text(2), "Text");
    EXPECT_EQ(store.item(0)->text(0), "file");
    EXPECT_FALSE(store.removeColumn(9));
    EXPECT_EQ(store.column(9), nullptr);
}

TEST(ListItemStore, SortIsStableAndKeepsLookupsRight)
{
    ListItemStore store;
    for (int i = 0; i < 3000; ++i) {
        ListItem it = named(std::to_string(i));
        it.param = i % 7;
        store.insert(i, it);
    }
    store.sort([](const ListItem& a, const ListItem& b) { return a.param < b.param; });
    LPARAM lastParam = -1;
    int lastIndexInGroup = -1;
    store.forEach([&](int, const ListItem& it) {
        int original = std::stoi(std::string(it.text(0)));
        if (it.param != lastParam) {
            EXPECT_GT(it.param, lastParam);
            lastParam = it.param;
            lastIndexInGroup = -1;
        }
        EXPECT_GT(original, lastIndexInGroup);
        lastIndexInGroup = original;
        return true;
    });
    expectIndexLookupMatchesWalk(store);
    EXPECT_EQ(store.count(), 3000);
}

TEST(ListItemStore, FindFromStartsAtTheGivenIndex)
{
    ListItemStore store;
    for (const char* n : {"a", "b", "a", "c"})
        store.insert(store.count(), named(n));
    auto isA = [](const ListItem& it) { return it.text(0) == "a"; };
    EXPECT_EQ(store.findFrom(0, isA), 0);
    EXPECT_EQ(store.findFrom(1, isA), 2);
    EXPECT_EQ(store.findFrom(3, isA), -1);
    EXPECT_EQ(store.findFrom(10, isA), -1);
}

// Inserts, removals and text changes at random rows against a vector doing
// the same: the remembered block of the last lookup never answers for a row
// that moved, and texts survive the arena's compaction (the long texts set
// over and over leave megabytes of dead ones behind).
TEST(ListItemStore, RandomChangesMatchAVectorOfRows)
{
    std::mt19937 random(11);
    ListItemStore store;
    std::vector<std::vector<std::string>> model;
    auto textOf = [](int step) { return step % 3 == 0 ? std::string(400, char('a' + step % 26)) : std::to_string(step); };
    for (int step = 0; step < 20000; ++step) {
        const int count = int(model.size());
        const int at = int(random() % std::uint32_t(count + 1));
        const unsigned op = random() % 8;
        if (op < 3 || count == 0) {
            ListItem it;
            it.texts.push_back(textOf(step), &store.textArena());
            ASSERT_EQ(store.insert(at, std::move(it)), at);
            model.insert(model.begin() + at, {textOf(step)});
        } else if (op == 3) {
            ASSERT_TRUE(store.remove(at % count));
            model.erase(model.begin() + at % count);
        } else {
            const int row = at % count;
            const int subItem = int(random() % 3);
            ASSERT_TRUE(store.setText(row, subItem, textOf(step)));
            if (model[std::size_t(row)].size() <= std::size_t(subItem))
                model[std::size_t(row)].resize(std::size_t(subItem) + 1);
            model[std::size_t(row)][std::size_t(subItem)] = textOf(step);
        }
        const int probe = model.empty() ? 0 : int(random() % model.size());
        if (!model.empty())
            for (std::size_t s = 0; s < 3; ++s) {
                const auto& texts = model[std::size_t(probe)];
                ASSERT_EQ(store.item(probe)->text(int(s)), s < texts.size() ? texts[s] : "") << "step " << step;
            }
    }
    ASSERT_EQ(store.count(), int(model.size()));
    store.forEach([&](int index, const ListItem& it) {
        for (std::size_t s = 0; s < model[std::size_t(index)].size(); ++s)
            EXPECT_EQ(it.text(int(s)), model[std::size_t(index)][s]) << index;
        return !::testing::Test::HasFailure();
    });
    expectIndexLookupMatchesWalk(store);
    const ListTextArena& arena = store.textArena();
    EXPECT_LT(arena.deadBytes(), std::max<std::size_t>(arena.usedBytes() - arena.deadBytes(), 1u << 20) + 1000)
        << "compacted when the dead texts outweighed the live ones";
}

// The work of an interleaved fill, counted by the store: element moves and
// tree steps. A flat array would move about n*n/4 items for this pattern.
// Every folderEvery-th entry is a folder.
std::uint64_t interleavedFillWork(int n, int folderEvery = 2)
{
    ListItemStore store;
    int folders = 0;
    for (int i = 0; i < n; ++i) {
        if (i % folderEvery == 0)
            store.insert(folders++, ListItem{});
        else
            store.insert(store.count(), ListItem{});
    }
    EXPECT_EQ(store.count(), n);
    return store.work();
}

// Folders keep going in at the same place, the end of the folders: once
// that place is a block's end, an insert there shifts no files, whatever
// share of the entries the folders are.
TEST(ListItemStore, FolderFirstFillShiftsAlmostNothing)
{
    constexpr int n = 100000;
    for (int folderEvery : {2, 10, 100, 1000}) {
        const std::uint64_t work = interleavedFillWork(n, folderEvery);
        EXPECT_LT(work / std::uint64_t(n), 40u) << "one folder in " << folderEvery;
    }
}

TEST(ListItemStore, InterleavedFillCostGrowsNearlyLinearly)
{
    constexpr int n = 200000;
    std::uint64_t full = interleavedFillWork(n);
    std::uint64_t half = interleavedFillWork(n / 2);
    // Bounded work per item, far below the n/4 a flat array would need.
    EXPECT_LT(full / std::uint64_t(n), 400u);
    // Doubling the items about doubles the work (quadratic would quadruple).
    EXPECT_LT(double(full) / double(half), 2.6);
}

}  // namespace
