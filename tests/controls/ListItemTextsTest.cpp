// The packed sub-item texts against a plain vector of strings doing the
// same: appends (the listing's path), sets in the middle and past the end,
// empty and long texts, column inserts and removals, copies and a text
// set from the block itself.
#include "controls/ListItemTexts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using win::ListItemTexts;

void expectSame(const ListItemTexts& texts, const std::vector<std::string>& model, const std::string& step)
{
    ASSERT_EQ(texts.size(), model.size()) << step;
    for (std::size_t i = 0; i < model.size(); ++i)
        EXPECT_EQ(texts[i], model[i]) << step << " text " << i;
    EXPECT_EQ(texts[model.size()], "") << step << " past the end";
}

TEST(ListItemTextsTest, BehavesAsAVectorOfStrings)
{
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
            texts.push_back(text);
            model.push_back(text);
            break;
        case 2:
            texts.set(at, text);
            if (at >= model.size())
                model.resize(at + 1);
            model[at] = text;
            break;
        case 3:
            texts.insertEmpty(at);
            if (at < model.size())
                model.insert(model.begin() + std::ptrdiff_t(at), std::string());
            break;
        case 4:
            texts.erase(at);
            if (at < model.size())
                model.erase(model.begin() + std::ptrdiff_t(at));
            break;
        case 5:
            if (!model.empty()) {
                // A text of the block itself, set elsewhere in it.
                const std::size_t from = random() % model.size();
                texts.set(at, texts[from]);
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
        if (::testing::Test::HasFailure())
            return;
    }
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
