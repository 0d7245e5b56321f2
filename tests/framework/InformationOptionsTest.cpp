/*
 * Checks which command lines afx::answerInformationOption answers itself and which it leaves to a
 * normal start. A helper builds the argument vector, captures the output in a temporary file and
 * returns it with the status, and one table-driven test compares both.
 */
#include "framework/InformationOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Answer {
    std::optional<int> status;
    std::string printed;
};

Answer answer(std::vector<std::string> args)
{
    args.insert(args.begin(), "/opt/bin/Program");
    std::vector<char*> argv;
    for (std::string& s : args)
        argv.push_back(s.data());
    // The vector ends in a null pointer, as main's does, while the count passed on leaves it out.
    argv.push_back(nullptr);
    std::FILE* out = std::tmpfile();
    Answer result{afx::answerInformationOption(int(args.size()), argv.data(), out), {}};
    // The stream must be repositioned between writing and reading; without it the read would not
    // begin at the printed text.
    std::rewind(out);
    char buffer[4096];
    result.printed.assign(buffer, std::fread(buffer, 1, sizeof buffer, out));
    std::fclose(out);
    return result;
}

struct Case {
    std::vector<std::string> args;
    const char* begins;  // null: not answered, the program starts
};

TEST(InformationOptionsTest, AnswersHelpAndVersionBeforeTheOptionsEnd)
{
    const Case cases[] = {
        {{}, nullptr},
        {{"file.txt"}, nullptr},
        {{"--helpme"}, nullptr},
        {{"-help"}, nullptr},
        {{"--", "--help"}, nullptr},
        {{"--help"}, "Usage: Program [FILE]\n"},
        {{"file.txt", "--help"}, "Usage: Program [FILE]\n"},
        {{"--version"}, "Program "},
        {{"--version", "--help"}, "Program "},
    };
    for (const Case& c : cases) {
        Answer a = answer(c.args);
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.back());
        if (!c.begins) {
            EXPECT_FALSE(a.status.has_value());
            EXPECT_EQ(a.printed, "");
            continue;
        }
        EXPECT_EQ(a.status, std::optional<int>(0));
        // rfind from position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(a.printed.rfind(c.begins, 0), 0u) << a.printed;
        EXPECT_EQ(a.printed.back(), '\n');
    }
}

}  // namespace
