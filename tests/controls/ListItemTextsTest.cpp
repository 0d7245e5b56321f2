// The packed sub-item texts against a plain vector of strings doing the
// same, with blocks from the heap and from an arena: appends (the
// listing's path), sets in the middle and past the end, empty and long
// texts, column inserts and removals, copies and a text set from the block
// itself. And the arena: blocks grow in place, stay put, and go at clear.
#include "controls/ListItemTexts.h"
#include "controls/ListTextArena.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using win::ListItemTexts;
using win::ListTextArena;

void expectSame(const ListItemTexts& texts, const std::vector<std::string>& model, const std::string& step)
{
    ASSERT_EQ(texts.size(), model.size()) << step;
    for (std::size_t i = 0; i < model.size(); ++i)
        EXPECT_EQ(texts[i], model[i]) << step << " text " << i;
    EXPECT_EQ(texts[model.size()], "") << step << " past the end";
}

class ListItemTextsModelTest : public ::testing::TestWithParam<bool> {};

TEST_P(ListItemTextsModelTest, BehavesAsAVectorOfStrings)
{
    ListTextArena store;
    ListTextArena* arena = GetParam() ? &store : nullptr;
    std::mt19937 random(7);
    const std::string samples[] = {"", "a", "file0000001.txt", "Plain Text Document", "22 Dec 2026 09:03:34",
                                   std::string(300, 'x'), "caf\xE9"};
    ListItemTexts texts;
    std::vector<std::string> model;
    for (int step = 0; step < 2000; ++step) {
        const std::string& text = samples[random() % std::size(samples)];
        const std::size_t at = random() % (model.size() + 3);
        switch (random() % 6) {
        case 0:
        case 1:
            texts.push_back(text, arena);
            model.push_back(text);
            break;
        case 2:
            texts.set(at, text, arena);
            if (at >= model.size())
                model.resize(at + 1);
            model[at] = text;
            break;
        case 3:
            texts.insertEmpty(at, arena);
            if (at < model.size())
                model.insert(model.begin() + std::ptrdiff_t(at), std::string());
            break;
        case 4:
            texts.erase(at, arena);
            if (at < model.size())
                model.erase(model.begin() + std::ptrdiff_t(at));
            break;
        case 5:
            if (!model.empty()) {
                // A text of the block itself, set elsewhere in it.
                const std::size_t from = random() % model.size();
                texts.set(at, texts[from], arena);
                const std::string copy = model[from];
                if (at >= model.size())
                    model.resize(at + 1);
                model[at] = copy;
            }
            break;
        }
        if (model.size() > 12) {
            texts = ListItemTexts();
            model.clear();
        }
        expectSame(texts, model, "step " + std::to_string(step));
        // A heap copy of an arena's texts reads the same and changes alone.
        if (step % 97 == 0) {
            ListItemTexts copy = texts;
            copy.push_back("copy only");
            model.push_back("copy only");
            expectSame(copy, model, "copy at step " + std::to_string(step));
            model.pop_back();
        }
        if (::testing::Test::HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, ListItemTextsModelTest, ::testing::Bool(),
                         [](const auto& testCase) { return testCase.param ? "Arena" : "Heap"; });

// A row filled column by column stays in one block that grows where it is;
// a text that no longer fits moves the block and leaves the old one dead.
TEST(ListTextArenaTest, LastBlockGrowsInPlaceAndMovedBlocksCountAsDead)
{
    ListTextArena arena;
    ListItemTexts row;
    row.push_back("file0000001.txt", &arena);
    const char* first = row[0].data();
    row.push_back("0 KB", &arena);
    row.push_back("Plain Text Document", &arena);
    row.push_back("22/12/2026 11:26", &arena);
    EXPECT_TRUE(row.inArena());
    EXPECT_EQ(arena.deadBytes(), 0u);
    const std::size_t rowBytes = 4 * 4 + 15 + 4 + 19 + 16;
    EXPECT_EQ(arena.usedBytes(), rowBytes);
    EXPECT_EQ(row[0].data() - first, 12) << "moved up by three ends, not copied elsewhere";

    ListItemTexts next;
    next.push_back("second", &arena);
    row.set(1, "1,024 KB", &arena);  // not the last block any more
    EXPECT_EQ(row[1], "1,024 KB");
    EXPECT_EQ(row[3], "22/12/2026 11:26");
    EXPECT_EQ(arena.deadBytes(), rowBytes);
    next.release(&arena);  // not last either: dead too
    EXPECT_EQ(arena.deadBytes(), rowBytes + 4 + 6);
    row.release(&arena);   // the last block is taken back
    EXPECT_EQ(arena.usedBytes(), rowBytes + 4 + 6);
}

// Blocks handed out never move while others are added, whatever their size,
// and a block larger than a chunk keeps its bytes.
TEST(ListTextArenaTest, BlocksStayValidAcrossChunks)
{
    ListTextArena arena;
    std::vector<ListItemTexts> rows(3000);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].push_back(i % 500 == 0 ? std::string(100000, char('a' + i % 26)) : "row " + std::to_string(i), &arena);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i % 500 == 0)
            ASSERT_EQ(rows[i][0], std::string(100000, char('a' + i % 26))) << i;
        else
            ASSERT_EQ(rows[i][0], "row " + std::to_string(i)) << i;
    }
    arena.clear();
    EXPECT_EQ(arena.usedBytes(), 0u);
}

TEST(ListItemTextsTest, CopiesAreIndependentAndMovesLeaveNothing)
{
    ListItemTexts texts;
    texts.push_back("name");
    texts.push_back("1 KB");
    ListItemTexts copy = texts;
    copy.set(0, "other");
    EXPECT_EQ(texts[0], "name");
    EXPECT_EQ(copy[0], "other");
    ListItemTexts moved = std::move(copy);
    EXPECT_EQ(moved[1], "1 KB");
    EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from object is empty by design
    copy = moved;
    EXPECT_EQ(copy[0], "other");
    ListItemTexts other;
    other.push_back("kept apart");
    other = std::move(copy);
    EXPECT_EQ(other[0], "other");
    EXPECT_EQ(moved[0], "other");
}

}  // namespace
