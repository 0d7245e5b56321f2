#include "win/FileFind.h"
#include "win/Win32.h"

#include "support/AsUnprivilegedUser.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileFindTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return m_dir.path().toStdString() + "/" + name; }
    void makeFile(const std::string& name, std::size_t size = 0) const
    {
        std::ofstream(path(name), std::ios::binary) << std::string(size, 'x');
    }
    void makeFolder(const std::string& name) const { ASSERT_EQ(::mkdir(path(name).c_str(), 0755), 0); }

    // Every name a search of 'mask' reports, closing the search.
    std::set<std::string> namesFound(const std::string& mask) const
    {
        std::set<std::string> names;
        WIN32_FIND_DATA data;
        HANDLE find = FindFirstFile(path(mask).c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        do
            names.insert(data.cFileName);
        while (FindNextFile(find, &data));
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindClose(find));
        return names;
    }

    QTemporaryDir m_dir;
};

}  // namespace

TEST(FindMaskTest, MatchesAsTheClassicFinderDoes)
{
    struct Case {
        const char* mask;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.*", "readme.txt", true},
        {"*.*", "Makefile", true},  // "*.*" takes names without a dot too
        {"*.*", ".hidden", true},
        {"*.*", ".", true},
        {"*", "anything.at.all", true},
        {"*.txt", "notes.txt", true},
        {"*.txt", "notes.txt.bak", false},
        {"*.txt", "notes.TXT", false},  // POSIX names are case-sensitive
        {"?.c", "a.c", true},
        {"?.c", "ab.c", false},
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},
        {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},  // backtracking stays cheap
        {"report.*", "report", true},  // a trailing ".*" also takes no extension
        {"report.*", "report.doc", true},
        {"report.*", "reports", false},
        {"exact", "exact", true},
        {"exact", "exactly", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win::matchesFindMask(c.mask, c.name), c.matches) << c.mask << " vs " << c.name;
}

TEST(FileTimeTest, ConvertsBetweenEpochs)
{
    FILETIME epoch = win::unixTimeToFileTime(0);
    std::uint64_t ticks = (std::uint64_t(epoch.dwHighDateTime) << 32) | epoch.dwLowDateTime;
    EXPECT_EQ(ticks, 116444736000000000ULL);
    EXPECT_EQ(win::fileTimeToUnixTime(win::unixTimeToFileTime(1700000000, 999999999)), 1700000000);
    // 1601 is the first time a file time holds; before it, or past its
    // range, there is no time (and no overflow).
    EXPECT_FALSE(win::isNoFileTime(win::unixTimeToFileTime(-win::fileTimeEpochOffset + 1)));
    EXPECT_TRUE(win::isNoFileTime(win::unixTimeToFileTime(-win::fileTimeEpochOffset - 1)));
    EXPECT_TRUE(win::isNoFileTime(win::unixTimeToFileTime(std::int64_t(1) << 62)));
}

// Times that a FILETIME cannot hold convert to "no time" without any
// arithmetic overflowing; those at the edges of its range keep their value.
TEST(FileTimeTest, TimesOutsideTheRangeHaveNoFileTime)
{
    constexpr std::int64_t firstSecond = -win::fileTimeEpochOffset;  // 1601-01-01
    constexpr std::int64_t lastSecond = INT64_MAX / 10'000'000 - 1 - win::fileTimeEpochOffset;  // year 30828
    const struct {
        std::int64_t seconds;
        long nanoseconds;
        bool held;
    } cases[] = {
        {9'000'000'000'000'000'000, 0, false},
        {INT64_MAX, 999'999'999, false},
        {INT64_MIN, 0, false},
        {lastSecond + 1, 0, false},
        {firstSecond - 1, 999'999'999, false},
        {-20'000'000'000, 0, false},  // the year 1336
        {lastSecond, 999'999'999, true},
        {firstSecond + 1, 0, true},
        {253'402'300'799, 0, true},  // 9999-12-31 23:59:59
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const FILETIME time = win::unixTimeToFileTime(c.seconds, c.nanoseconds);
        EXPECT_EQ(!win::isNoFileTime(time), c.held);
        if (c.held) {
            EXPECT_EQ(win::fileTimeToUnixTime(time), c.seconds);
            EXPECT_LE(time.dwHighDateTime, 0x7FFFFFFFu);
        }
    }
}

TEST_F(FileFindTest, StarDotStarListsEveryEntryWithTheDots)
{
    makeFile("a.txt");
    makeFile("Makefile");
    makeFile(".profile");
    makeFolder("sub");
    EXPECT_EQ(namesFound("*.*"), (std::set<std::string>{".", "..", "a.txt", "Makefile", ".profile", "sub"}));
    EXPECT_EQ(namesFound("*.txt"), (std::set<std::string>{"a.txt"}));
}

TEST_F(FileFindTest, FailuresSetTheLastError)
{
    makeFile("only.txt");
    struct Case {
        std::string pattern;
        DWORD error;
    } cases[] = {
        {path("missing-folder/*.*"), ERROR_PATH_NOT_FOUND},
        {path("only.txt/*.*"), ERROR_PATH_NOT_FOUND},
        {path("*.doc"), ERROR_FILE_NOT_FOUND},
        {path("absent"), ERROR_FILE_NOT_FOUND},
        {m_dir.path().toStdString() + "/", ERROR_FILE_NOT_FOUND},
        {"", ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        WIN32_FIND_DATA data;
        SetLastError(0);
        EXPECT_EQ(FindFirstFile(c.pattern.c_str(), &data), INVALID_HANDLE_VALUE) << c.pattern;
        EXPECT_EQ(GetLastError(), c.error) << c.pattern;
    }
}

TEST_F(FileFindTest, ClosedHandlesAreRefused)
{
    makeFile("x");
    WIN32_FIND_DATA data;
    HANDLE find = FindFirstFile(path("*").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(FindClose(find));
    EXPECT_FALSE(FindNextFile(find, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FindClose(find));
}

TEST_F(FileFindTest, ALiteralNameFindsThatEntryOnly)
{
    makeFile("one.txt", 3);
    makeFile("one.txt.bak");
    EXPECT_EQ(namesFound("one.txt"), (std::set<std::string>{"one.txt"}));
}

TEST_F(FileFindTest, DescribesAttributesSizeAndTime)
{
    makeFile("plain.bin", 5000);
    makeFile(".dotfile");
    makeFolder("folder");
    ASSERT_EQ(::symlink(path("folder").c_str(), path("link-to-folder").c_str()), 0);
    ASSERT_EQ(::symlink(path("gone").c_str(), path("dangling").c_str()), 0);
    struct timespec times[2] = {{1000000000, 0}, {1234567890, 500}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path("plain.bin").c_str(), times, 0), 0);

    auto find = [&](const char* name) {
        WIN32_FIND_DATA data{};
        HANDLE h = FindFirstFile(path(name).c_str(), &data);
        EXPECT_NE(h, INVALID_HANDLE_VALUE) << name;
        if (h != INVALID_HANDLE_VALUE)
            FindClose(h);
        return data;
    };

    WIN32_FIND_DATA plain = find("plain.bin");
    EXPECT_EQ(plain.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(plain.nFileSizeLow, 5000u);
    EXPECT_EQ(plain.nFileSizeHigh, 0u);
    EXPECT_EQ(win::fileTimeToUnixTime(plain.ftLastWriteTime), 1234567890);

    EXPECT_EQ(find(".dotfile").dwFileAttributes, FILE_ATTRIBUTE_HIDDEN);
    WIN32_FIND_DATA folder = find("folder");
    EXPECT_EQ(folder.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(folder.nFileSizeLow, 0u);  // folders report no size
    EXPECT_EQ(find("link-to-folder").dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    // A link to nothing is still listed, described by the link itself.
    EXPECT_STREQ(find("dangling").cFileName, "dangling");
}

// A folder of over a thousand entries is read a run at a time, the later
// runs on the search's own thread: each entry that matches the mask comes
// once, described as a search for its own name describes it, across the
// runs' ends, with non-matching names and dangling links among them; a
// search closed while its thread reads ends cleanly.
TEST_F(FileFindTest, LongFoldersListEveryEntryAsItsOwnSearchDescribesIt)
{
    std::set<std::string> texts;
    for (int i = 0; i < 1300; ++i) {
        const std::string stem = "entry" + std::to_string(i);
        if (i % 10 == 0) {
            makeFolder(stem + ".txt");
        } else if (i % 37 == 0) {
            ASSERT_EQ(::symlink(path("gone").c_str(), path(stem + ".txt").c_str()), 0);
        } else if (i % 3 == 0) {
            makeFile(stem + ".bin", std::size_t(i));
            continue;  // never matches "*.txt"
        } else {
            makeFile(stem + ".txt", std::size_t(i) * 10);
        }
        texts.insert(stem + ".txt");
    }
    const std::set<std::string> found = namesFound("*.txt");
    EXPECT_EQ(found, texts);

    WIN32_FIND_DATA data;
    HANDLE find = FindFirstFile(path("*.txt").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    int described = 0;
    do {
        WIN32_FIND_DATA alone{};
        HANDLE single = FindFirstFile(path(data.cFileName).c_str(), &alone);
        ASSERT_NE(single, INVALID_HANDLE_VALUE) << data.cFileName;
        FindClose(single);
        EXPECT_EQ(data.dwFileAttributes, alone.dwFileAttributes) << data.cFileName;
        EXPECT_EQ(data.nFileSizeLow, alone.nFileSizeLow) << data.cFileName;
        EXPECT_EQ(data.dwReserved0, alone.dwReserved0) << data.cFileName << " mode";
        EXPECT_EQ(win::fileTimeToUnixTime(data.ftLastWriteTime), win::fileTimeToUnixTime(alone.ftLastWriteTime));
        ++described;
    } while (FindNextFile(find, &data));
    EXPECT_TRUE(FindClose(find));
    EXPECT_EQ(described, int(texts.size()));

    for (int taken : {1, 300, 600}) {
        HANDLE partial = FindFirstFile(path("*.txt").c_str(), &data);
        ASSERT_NE(partial, INVALID_HANDLE_VALUE);
        for (int i = 1; i < taken; ++i)
            ASSERT_TRUE(FindNextFile(partial, &data)) << i;
        EXPECT_TRUE(FindClose(partial)) << "closed after " << taken;
    }
}

// The flag comes from the one stat the search makes (mode and owner), and
// says what the kernel's own access check says, for the owner's, the
// group's and the others' bits; as root the table runs as "nobody", with
// files given to nobody or to its group.
TEST_F(FileFindTest, ReadOnlyMeansTheUserCannotWrite)
{
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        mode_t mode;
        bool ownedByNobody;  // as root: the file's owner is the user asking
        bool groupNobody;    // as root: the file's group is the user's group
    } cases[] = {
        {"locked.txt", 0444, false, false},  {"open.txt", 0666, false, false},
        {"others-write.txt", 0646, false, false}, {"group-only.txt", 0664, false, true},
        {"group-denies.txt", 0646, false, true},  {"owner-denies.txt", 0466, true, false},
        {"owner-writes.txt", 0600, true, false},
    };
    for (const auto& c : cases) {
        makeFile(c.name);
        ASSERT_EQ(::chmod(path(c.name).c_str(), c.mode), 0);
        if (root) {
            ASSERT_EQ(::chown(path(c.name).c_str(), c.ownedByNobody ? testsupport::nobodyId : 0,
                              c.groupNobody ? testsupport::nobodyId : 0),
                      0);
        }
    }
    ASSERT_EQ(::chmod(m_dir.path().toLocal8Bit().constData(), 0755), 0);
    auto attributes = [this](const char* name) {
        WIN32_FIND_DATA data{};
        HANDLE h = FindFirstFile(path(name).c_str(), &data);
        if (h == INVALID_HANDLE_VALUE)
            return DWORD(0);
        FindClose(h);
        return data.dwFileAttributes;
    };
    testsupport::expectAsUnprivilegedUser([&] {
        bool agree = attributes("locked.txt") == FILE_ATTRIBUTE_READONLY &&
                     attributes("open.txt") == FILE_ATTRIBUTE_NORMAL;
        for (const auto& c : cases) {
            const bool kernelSaysWritable = ::faccessat(AT_FDCWD, path(c.name).c_str(), W_OK, AT_EACCESS) == 0;
            const bool flagged = (attributes(c.name) & FILE_ATTRIBUTE_READONLY) != 0;
            if (flagged == kernelSaysWritable) {
                std::fprintf(stderr, "%s: read-only %d, kernel allows writing %d\n", c.name, flagged,
                             kernelSaysWritable);
                agree = false;
            }
        }
        return agree;
    });
}

TEST_F(FileFindTest, NamesThatAreNotUtf8KeepTheirBytes)
{
    const std::string latin1 = "caf\xe9.txt";
    makeFile(latin1);
    EXPECT_EQ(namesFound("*.txt"), (std::set<std::string>{latin1}));
    // Qt decodes names as UTF-8 and could not remove this one with the folder.
    EXPECT_EQ(::unlink(path(latin1).c_str()), 0);
}
