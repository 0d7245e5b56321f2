/*
 * Tests the profile store, which keeps section, entry and value triples in a .conf file below
 * XDG_CONFIG_HOME. The fixture gives each test a temporary config folder. Tests write through the
 * win:: calls or the classic Win32 ones, flush to bring the data to disk, and reopen the store so
 * that later reads come from the file and not from memory. The later tests put damaged, blocked or
 * read-only paths in the way, and the last one lets several processes update the same file.
 */
#include "win/Profile.h"
#include "win/Win32.h"

#include "support/AsUnprivilegedUser.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>
#include <unistd.h>

namespace {

// The folder between the config folder and the application's file. With an empty key the file lies
// directly in the config folder.
constexpr const char* key = "Local AppWizard-Generated Applications";

// Points the store at a fresh config folder for each test.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old value is copied because setenv may invalidate the pointer that getenv returned.
        // The separate flag tells an unset variable from an empty one, so TearDown can restore
        // either state.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_oldConfig = old ? old : "";
        m_hadConfig = old != nullptr;
        ::setenv("XDG_CONFIG_HOME", configFolder().c_str(), 1);
        // The variable must be set first, or the store could resolve its path in the user's real
        // config folder.
        win::setProfileLocation(key, "Ferngrove");
    }
    void TearDown() override
    {
        // Moves the store off the test's file while the variable still names the temporary folder,
        // which is removed later, when m_dir is destroyed.
        win::setProfileLocation("", "profile-test-unused");
        if (m_hadConfig)
            ::setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

    std::string configFolder() const { return m_dir.path().toStdString(); }
    std::string filePath() const { return configFolder() + "/" + key + "/Ferngrove.conf"; }

    // Drops the open store so the next call reads the file from disk.
    void reopen() const
    {
        win::setProfileLocation("", "profile-test-other");
        win::setProfileLocation(key, "Ferngrove");
    }

    std::string fileText() const
    {
        // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty
        // string.
        std::ifstream in(filePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    QTemporaryDir m_dir;
    std::string m_oldConfig;
    bool m_hadConfig = false;
};

}  // namespace

TEST_F(ProfileTest, TheKeyAndApplicationSelectTheFile)
{
    EXPECT_EQ(win::profilePath(), filePath());
    EXPECT_TRUE(win::writeProfileString("Recent File List", "File1", "/home/u/a.fern"));
    EXPECT_TRUE(win::flushProfile());
    EXPECT_NE(fileText().find("/home/u/a.fern"), std::string::npos);

    // The same section and entry under another application name must not see the value written
    // above.
    win::setProfileLocation("", "Knobwell");
    EXPECT_EQ(win::profilePath(), configFolder() + "/Knobwell.conf");
    EXPECT_EQ(win::getProfileString("Recent File List", "File1", "none"), "none");
}

TEST_F(ProfileTest, ValuesAndNamesRoundTripThroughTheFile)
{
    // The rows hold text that an INI file or Qt's settings format gives a meaning to: commas make
    // lists, a leading @ marks typed values, a semicolon starts a comment, a slash separates
    // groups and a percent sign starts an escape. The Latin1 row is not valid UTF-8 and must come
    // back byte for byte. The Utf8 literal is split before its last letter because a hex escape
    // would take that "e" as another digit.
    struct Case {
        std::string section;
        std::string entry;
        std::string value;
    } cases[] = {
        {"Recent File List", "File1", "/home/u/R&D 100%/plan.fern"},
        {"Settings", "List", "a, b, c"},
        {"Settings", "Quoted", "\"quoted\" = 'text' ; not a comment"},
        {"Settings", "At", "@ByteArray(not really)"},
        {"Settings", "Empty", ""},
        {"Settings", "Spaces", "  padded  "},
        {"Settings", "Utf8", "Gr\xc3\xbc\xc3\x9f" "e"},
        {"Settings", "Latin1", "caf\xe9 na\xefve"},
        {"Settings", "Newline", "line1\nline2"},
        {"With/Slash", "back\\slash entry", "x"},
        {"General", "entry", "in the section Qt treats specially"},
        {"Per%cent", "a=b", "y"},
    };
    // Everything is written before anything is read, so an entry that overwrote another one would
    // show up.
    for (const Case& c : cases)
        ASSERT_TRUE(win::writeProfileString(c.section, c.entry.c_str(), c.value.c_str())) << c.entry;
    ASSERT_TRUE(win::flushProfile());
    reopen();
    for (const Case& c : cases)
        EXPECT_EQ(win::getProfileString(c.section, c.entry, "<missing>"), c.value) << c.section << "/" << c.entry;
    // Escaped names do not collide with the nested names they resemble.
    EXPECT_EQ(win::getProfileString("With", "Slash/back\\slash entry", "<missing>"), "<missing>");
}

TEST_F(ProfileTest, IntegersReadTheLeadingNumber)
{
    win::writeProfileInt("Settings", "Negative", -42);
    // The text serves as entry name and as value. "abc" gives 0 and not the default -1: the
    // default is for a missing entry, not for one without a number.
    struct Case {
        const char* text;
        int expected;
    } cases[] = {{"17", 17}, {"  8", 8}, {"+3", 3}, {"12abc", 12}, {"abc", 0}};
    for (const Case& c : cases)
        win::writeProfileString("Numbers", c.text, c.text);
    for (const Case& c : cases)
        EXPECT_EQ(win::getProfileInt("Numbers", c.text, -1), c.expected) << c.text;
    EXPECT_EQ(win::getProfileInt("Settings", "Negative", 0), -42);
    EXPECT_EQ(win::getProfileInt("Settings", "Missing", 99), 99);
    // The classic call returns an unsigned value, so -42 comes back as 4294967254, and converting
    // it to int restores it.
    EXPECT_EQ(GetProfileInt("Settings", "Negative", 0), UINT(-42));
}

TEST_F(ProfileTest, NullRemovesAnEntryOrASection)
{
    win::writeProfileString("Recent File List", "File1", "a");
    win::writeProfileString("Recent File List", "File2", "b");
    win::writeProfileString("Other", "Keep", "c");
    EXPECT_TRUE(win::writeProfileString("Recent File List", "File1", nullptr));
    EXPECT_EQ(win::getProfileString("Recent File List", "File1", "gone"), "gone");
    EXPECT_EQ(win::getProfileString("Recent File List", "File2"), "b");
    // A null entry name removes the whole section, where a null value above removed a single
    // entry. The reopen then checks that both removals reached the file.
    EXPECT_TRUE(win::writeProfileString("Recent File List", nullptr, nullptr));
    ASSERT_TRUE(win::flushProfile());
    reopen();
    EXPECT_EQ(win::getProfileString("Recent File List", "File2", "gone"), "gone");
    EXPECT_EQ(win::getProfileString("Other", "Keep"), "c");
}

TEST_F(ProfileTest, TheClassicCallsCopyAndListNames)
{
    WriteProfileString("Recent File List", "File1", "/a/first");
    WriteProfileString("Recent File List", "File/2", "/b");
    char buffer[64];
    // The result counts characters without the terminator: 8 for "/a/first". With a buffer of 4
    // there is room for 3 characters and the terminator, so the result is 3.
    EXPECT_EQ(GetProfileString("Recent File List", "File1", "", buffer, sizeof buffer), 8u);
    EXPECT_STREQ(buffer, "/a/first");
    EXPECT_EQ(GetProfileString("Recent File List", "File1", "", buffer, 4), 3u);  // truncated
    EXPECT_STREQ(buffer, "/a/");
    EXPECT_EQ(GetProfileString("Recent File List", "Nope", "dflt", buffer, sizeof buffer), 4u);
    EXPECT_STREQ(buffer, "dflt");

    // A null entry name asks for the list of names, each with its terminator: 5 + 1 for File1 and
    // 6 + 1 for File/2 make 13. The extra terminator that ends the list is not counted and sits at
    // buffer[13].
    DWORD n = GetProfileString("Recent File List", nullptr, "", buffer, sizeof buffer);
    ASSERT_EQ(n, 13u);
    EXPECT_EQ(buffer[n], '\0');  // the list's closing terminator
    // A set, because the order of the names is not part of the check.
    std::set<std::string> names;
    for (const char* p = buffer; *p; p += std::strlen(p) + 1)
        names.insert(p);
    EXPECT_EQ(names, (std::set<std::string>{"File1", "File/2"}));
}

TEST_F(ProfileTest, ADamagedFileReadsAsDefaultsAndIsReplacedOnWrite)
{
    // Nothing has been written through the store yet, so the test makes the folder itself before
    // placing the file.
    ASSERT_EQ(::mkdir((configFolder() + "/" + key).c_str(), 0700), 0);
    const char raw[] = "\xff\xfe\x00\x01[broken\n\x80\x81 no equals sign\n[Recent";
    // The bytes include a zero, so the length is passed explicitly; minus 1 drops just the
    // literal's own terminator.
    const std::string garbage(raw, sizeof raw - 1);
    std::ofstream(filePath(), std::ios::binary) << garbage;
    reopen();
    EXPECT_EQ(win::getProfileString("Recent File List", "File1", "dflt"), "dflt");
    EXPECT_EQ(win::getProfileInt("Settings", "PreviewPages", 1), 1);

    EXPECT_TRUE(win::writeProfileString("Recent File List", "File1", "/x"));
    EXPECT_TRUE(win::flushProfile());
    reopen();
    EXPECT_EQ(win::getProfileString("Recent File List", "File1"), "/x");
    EXPECT_EQ(fileText().find('\x80'), std::string::npos);  // the garbage is gone
}

TEST_F(ProfileTest, ADirectoryInPlaceOfTheFileFailsQuietly)
{
    ASSERT_EQ(::mkdir((configFolder() + "/" + key).c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(filePath().c_str(), 0700), 0);
    reopen();
    EXPECT_EQ(win::getProfileString("Recent File List", "File1", "dflt"), "dflt");
    EXPECT_FALSE(win::writeProfileString("Recent File List", "File1", "/x"));
    EXPECT_FALSE(win::writeProfileInt("Settings", "n", 1));
    EXPECT_FALSE(win::flushProfile());
    // The refused value must not linger in memory and be read back as if it had been stored.
    EXPECT_EQ(win::getProfileString("Recent File List", "File1", "dflt"), "dflt");
}

TEST_F(ProfileTest, AnUnwritableFolderFailsQuietly)
{
    // Temporary folders are private to their owner. Another user needs search permission here to
    // reach the read-only folder inside.
    ASSERT_EQ(::chmod(configFolder().c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((configFolder() + "/" + key).c_str(), 0555), 0);
    reopen();
    // Root ignores the permission bits, so under root the write would succeed and the check would
    // mean nothing.
    testsupport::expectAsUnprivilegedUser([] {
        return win::getProfileString("Recent File List", "File1", "dflt") == "dflt" &&
               !win::writeProfileString("Recent File List", "File1", "/x") && !win::flushProfile();
    });
    ::chmod((configFolder() + "/" + key).c_str(), 0755);
}

// Read-modify-write cycles of several processes at once: each process adds
// one to a stored count many times, and no addition is lost.
TEST_F(ProfileTest, UpdatesFromSeveralProcessesDoNotInterleave)
{
    constexpr int processes = 4;
    constexpr int rounds = 30;
    ASSERT_TRUE(win::writeProfileInt("Counts", "n", 0));
    // The starting count has to be on disk before the fork, since the file is what the processes
    // share.
    ASSERT_TRUE(win::flushProfile());
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit, so it never returns into the test framework or destroys
        // the fixture, which would delete the folder under the other processes.
        if (child == 0) {
            bool written = true;
            for (int i = 0; i < rounds; ++i)
                written &= win::updateProfile([] {
                    // Read and write sit in one updateProfile call; as separate calls, two
                    // processes could read the same count and lose an addition. The default -1000
                    // makes a missed read spoil the total visibly.
                    win::writeProfileInt("Counts", "n", win::getProfileInt("Counts", "n", -1000) + 1);
                });
            ::_exit(written ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The parent's store dates from before the children's work, so it is dropped first. The file
    // must then hold 4 * 30 = 120.
    reopen();
    EXPECT_EQ(win::getProfileInt("Counts", "n", -1), processes * rounds);
}
