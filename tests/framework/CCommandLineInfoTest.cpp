/*
 * Checks how program arguments become a command-line record. The table test passes each argument
 * list through parse, which builds an argv as main would get it, and compares every field of the
 * record with the expected one. A second test uses a subclass that logs each ParseParam call
 * before handing it to the base class, so the flag and last markers can be checked as well as the
 * outcome.
 */
#include "framework/CCommandLineInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The defaults describe a plain start, so a row in the table names only the leading fields up to
// the last one that differs.
struct Expected {
    int command;
    const char* file = "";
    const char* printer = "";
    const char* driver = "";
    const char* port = "";
    bool splash = true;
    bool embedded = false;
    bool automated = false;
};

struct Case {
    std::vector<std::string> args;  // without the program name
    Expected expected;
};

CCommandLineInfo parse(const std::vector<std::string>& args)
{
    std::vector<std::string> storage = {"ferngrove"};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings in storage, so storage must be complete before this loop:
    // a later insertion could move the strings and leave the pointers dangling.
    for (std::string& s : storage)
        argv.push_back(s.data());
    // Ends the array as main's argv does. The count passed on comes from storage and leaves this
    // entry out.
    argv.push_back(nullptr);
    CCommandLineInfo info;
    ParseCommandLineArgs(info, int(storage.size()), argv.data());
    return info;
}

// Records every call, to check the flag and last-argument markers.
class RecordingInfo : public CCommandLineInfo {
public:
    void ParseParam(const char* param, BOOL flag, BOOL last) override
    {
        calls.push_back(std::string(param) + (flag ? "|flag" : "") + (last ? "|last" : ""));
        CCommandLineInfo::ParseParam(param, flag, last);
    }
    std::vector<std::string> calls;
};

}  // namespace

TEST(CCommandLineInfoTest, StandardFormsFillTheRecord)
{
    using C = CCommandLineInfo;
    // After "-pt" the plain arguments fill file, printer, driver and port in turn; otherwise the
    // first one is the file and later ones are ignored. The print flag may come before or after
    // the file name.
    const Case cases[] = {
        {{}, {C::FileNew}},
        {{"/home/u/notes.fern"}, {C::FileOpen, "/home/u/notes.fern"}},
        {{"relative name.fern"}, {C::FileOpen, "relative name.fern"}},
        {{"-p", "doc.fern"}, {C::FilePrint, "doc.fern"}},
        {{"doc.fern", "-p"}, {C::FilePrint, "doc.fern"}},
        {{"--p", "doc.fern"}, {C::FilePrint, "doc.fern"}},
        {{"-pt", "doc.fern", "Laser", "drv", "lpt1"}, {C::FilePrintTo, "doc.fern", "Laser", "drv", "lpt1"}},
        {{"-pt", "doc.fern", "Laser"}, {C::FilePrintTo, "doc.fern", "Laser"}},
        {{"-P", "doc.fern"}, {C::FileOpen, "doc.fern"}},  // shell flags are case-sensitive
        {{"-dde"}, {C::FileDDE}},
        {{"-Unregister"}, {C::AppUnregister}},
        {{"-UNREGSERVER"}, {C::AppUnregister}},
        {{"-Embedding"}, {C::FileNew, "", "", "", "", false, true}},
        {{"-automation", "doc.fern"}, {C::FileOpen, "doc.fern", "", "", "", false, false, true}},
        {{"-unknown", "doc.fern"}, {C::FileOpen, "doc.fern"}},
        {{"first.fern", "second.fern"}, {C::FileOpen, "first.fern"}},
        {{"--", "-p"}, {C::FileOpen, "-p"}},  // after "--" nothing is an option
        {{"-p", "--", "-odd name"}, {C::FilePrint, "-odd name"}},
        {{"-"}, {C::FileOpen, "-"}},
        {{"--"}, {C::FileNew}},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const std::string& a : c.args)
            label += "[" + a + "]";
        CCommandLineInfo info = parse(c.args);
        EXPECT_EQ(info.m_nShellCommand, c.expected.command) << label;
        EXPECT_EQ(info.m_strFileName, c.expected.file) << label;
        EXPECT_EQ(info.m_strPrinterName, c.expected.printer) << label;
        EXPECT_EQ(info.m_strDriverName, c.expected.driver) << label;
        EXPECT_EQ(info.m_strPortName, c.expected.port) << label;
        EXPECT_EQ(bool(info.m_bShowSplash), c.expected.splash) << label;
        EXPECT_EQ(bool(info.m_bRunEmbedded), c.expected.embedded) << label;
        EXPECT_EQ(bool(info.m_bRunAutomated), c.expected.automated) << label;
    }
}

TEST(CCommandLineInfoTest, EachArgumentIsParsedOnceAndTheLastIsMarked)
{
    std::vector<std::string> storage = {"prog", "-p", "a.fern", "--", "-x", "--"};
    std::vector<char*> argv;
    for (std::string& s : storage)
        argv.push_back(s.data());
    RecordingInfo info;
    ParseCommandLineArgs(info, int(argv.size()), argv.data());
    // The dash is stripped from "p" because it is a flag. The first "--" gets no call of its own;
    // after it "-x" and even a second "--" arrive whole, as plain arguments.
    EXPECT_EQ(info.calls, (std::vector<std::string>{"p|flag", "a.fern", "-x", "--|last"}));
}
