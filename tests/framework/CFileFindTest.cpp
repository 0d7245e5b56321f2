/*
 * Runs CFileFind over real files and folders in temporary directories and checks what it reports.
 * A search starts with FindFile, and FindNextFile must then be called before the getters describe
 * an entry. FindNextFile returns FALSE while moving onto the last entry, so the loops here advance
 * first and test the result afterwards. A failed FindFile leaves the finder without a current
 * entry, whatever the search before it had found.
 */
#include "framework/CFileFind.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder, which
// QTemporaryDir deletes when the fixture goes.
class CFileFindTest : public ::testing::Test {
protected:
    std::string root() const { return m_dir.path().toStdString(); }
    std::string path(const std::string& name) const { return root() + "/" + name; }
    void makeFile(const std::string& name, std::size_t size = 0) const
    {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before a search looks at the file.
        std::ofstream(path(name), std::ios::binary) << std::string(size, 'x');
    }
    void makeFolder(const std::string& name) const { ASSERT_EQ(::mkdir(path(name).c_str(), 0755), 0); }

    QTemporaryDir m_dir;
};

struct Step {
    std::string name;
    bool more;  // what FindNextFile returned on moving to this entry
};

// The classic loop of a folder listing: advance, then read the entry.
std::vector<Step> walk(CFileFind& finder)
{
    std::vector<Step> steps;
    // The flag is tested after the body, so the entry reached with FALSE is recorded too. Three
    // files give TRUE, TRUE, FALSE and three steps. The body runs at least once, so call this only
    // after FindFile has succeeded.
    for (BOOL more = TRUE; more;) {
        more = finder.FindNextFile();
        steps.push_back({finder.GetFileName().str(), more == TRUE});
    }
    return steps;
}

}  // namespace

TEST_F(CFileFindTest, LooksOneEntryAheadAndStillShowsTheLast)
{
    struct Case {
        std::vector<std::string> files;
    } cases[] = {{{}}, {{"one.txt"}}, {{"a.txt", "b.txt", "c.txt"}}};
    for (const Case& c : cases) {
        // A folder per case keeps the files of one case out of the next case's matches.
        QTemporaryDir dir;
        for (const std::string& name : c.files)
            std::ofstream(dir.path().toStdString() + "/" + name) << "";
        CFileFind finder;
        BOOL started = finder.FindFile((dir.path().toStdString() + "/*.txt").c_str());
        if (c.files.empty()) {
            EXPECT_FALSE(started);
            EXPECT_FALSE(finder.FindNextFile());
            continue;
        }
        ASSERT_TRUE(started) << c.files.size();
        std::vector<Step> steps = walk(finder);
        ASSERT_EQ(steps.size(), c.files.size());
        // A set is compared because the order of directory entries is not fixed.
        std::set<std::string> seen;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].more, i + 1 < steps.size()) << i;
            seen.insert(steps[i].name);
        }
        EXPECT_EQ(seen, std::set<std::string>(c.files.begin(), c.files.end()));
        // The last entry stays current after the FALSE.
        EXPECT_EQ(finder.GetFileName().str(), steps.back().name);
        // Stepping past the end fails again but must not clear the current entry.
        EXPECT_FALSE(finder.FindNextFile());
        EXPECT_EQ(finder.GetFileName().str(), steps.back().name);
    }
}

TEST_F(CFileFindTest, AFolderListingSkipsOnlyTheDots)
{
    makeFile("file.txt", 12);
    makeFile(".hidden");
    makeFolder("child");
    CFileFind finder;
    // The pattern "*.*" has to match names without a dot as well, such as "child".
    ASSERT_TRUE(finder.FindFile((root() + "/*.*").c_str()));
    std::set<std::string> folders, files, dots;
    for (BOOL more = TRUE; more;) {
        more = finder.FindNextFile();
        std::string name = finder.GetFileName().str();
        // IsDots is asked first because "." and ".." are folders too and would otherwise be
        // counted with "child".
        if (finder.IsDots())
            dots.insert(name);
        else if (finder.IsDirectory())
            folders.insert(name);
        else
            files.insert(name);
    }
    finder.Close();
    EXPECT_EQ(dots, (std::set<std::string>{".", ".."}));
    EXPECT_EQ(folders, (std::set<std::string>{"child"}));
    EXPECT_EQ(files, (std::set<std::string>{"file.txt", ".hidden"}));
}

TEST_F(CFileFindTest, DescribesTheCurrentEntry)
{
    makeFile("notes.final.txt", 4321);
    makeFile(".config");
    makeFolder("dir");
    // utimensat takes the access time first and the modification time second, so the second
    // element is what GetLastWriteTime must return.
    struct timespec times[2] = {{0, 0}, {1600000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path("notes.final.txt").c_str(), times, 0), 0);

    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(path("notes.final.txt").c_str()));
    EXPECT_TRUE(finder.GetFileName().IsEmpty());  // nothing current before the first step
    EXPECT_EQ(finder.GetRoot(), root().c_str());
    EXPECT_FALSE(finder.FindNextFile());          // the only entry is also the last
    EXPECT_EQ(finder.GetFileName(), "notes.final.txt");
    // The title loses only the last extension: "notes.final.txt" becomes "notes.final".
    EXPECT_EQ(finder.GetFileTitle(), "notes.final");
    EXPECT_EQ(finder.GetFilePath(), path("notes.final.txt").c_str());
    EXPECT_EQ(finder.GetRoot(), root().c_str());
    EXPECT_EQ(finder.GetLength(), 4321u);
    EXPECT_EQ(finder.GetLength64(), 4321u);
    EXPECT_TRUE(finder.IsNormal());
    EXPECT_FALSE(finder.IsDirectory());
    EXPECT_FALSE(finder.IsHidden());
    EXPECT_FALSE(finder.IsDots());
    std::int64_t seconds = 0;
    EXPECT_TRUE(finder.GetLastWriteTime(seconds));
    EXPECT_EQ(seconds, 1600000000);
    FILETIME ft;
    EXPECT_TRUE(finder.GetLastWriteTime(&ft));
    EXPECT_EQ(finder.GetFileURL(), ("file://" + path("notes.final.txt")).c_str());

    // The same finder starts a new search without Close, so FindFile has to replace the earlier
    // one.
    ASSERT_TRUE(finder.FindFile(path(".config").c_str()));
    finder.FindNextFile();
    EXPECT_TRUE(finder.IsHidden());
    // One matching bit is enough: ".config" is hidden but no folder, and the combined mask still
    // matches.
    EXPECT_TRUE(finder.MatchesMask(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_FALSE(finder.IsNormal());

    ASSERT_TRUE(finder.FindFile(path("dir").c_str()));
    finder.FindNextFile();
    EXPECT_TRUE(finder.IsDirectory());
    EXPECT_FALSE(finder.IsDots());
    EXPECT_EQ(finder.GetAttributes(), FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(CFileFindTest, RelativeAndNullPatternsUseTheCurrentFolder)
{
    makeFile("here.txt");
    makeFolder("sub");
    std::ofstream(path("sub/deep.txt")) << "";
    // The current folder belongs to the whole process, so it is saved here and put back at the end
    // for the tests that follow.
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(root().c_str()), 0);

    CFileFind finder;
    ASSERT_TRUE(finder.FindFile());  // "*.*" here
    std::set<std::string> names;
    for (BOOL more = TRUE; more;) {
        more = finder.FindNextFile();
        names.insert(finder.GetFileName().str());
        EXPECT_EQ(finder.GetRoot(), root().c_str());
    }
    // "deep.txt" is absent because a search does not descend into subfolders.
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "here.txt", "sub"}));

    ASSERT_TRUE(finder.FindFile("sub/*.txt"));
    finder.FindNextFile();
    EXPECT_EQ(finder.GetFilePath(), path("sub/deep.txt").c_str());
    ASSERT_EQ(::chdir(previous), 0);
}

TEST_F(CFileFindTest, TheFileSystemRootJoinsPathsWithOneSlash)
{
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile("/*.*"));
    finder.FindNextFile();
    EXPECT_EQ(finder.GetRoot(), "/");
    // Joining the root "/" and a name with another slash would give "//name".
    EXPECT_EQ(finder.GetFilePath(), "/" + finder.GetFileName());
}

TEST_F(CFileFindTest, AFailedSearchLeavesNothingCurrent)
{
    makeFile("a.txt");
    CFileFind finder;
    // A successful search comes first so that the failing one has a current entry and a root to
    // clear.
    ASSERT_TRUE(finder.FindFile(path("a.txt").c_str()));
    finder.FindNextFile();
    EXPECT_FALSE(finder.FindFile(path("missing/*.*").c_str()));
    EXPECT_TRUE(finder.GetFileName().IsEmpty());
    EXPECT_TRUE(finder.GetRoot().IsEmpty());
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_FALSE(finder.IsDirectory());
}
