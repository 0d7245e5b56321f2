// The shell namespace on a generated folder tree: which entries count as
// subfolders and in what order, what their link counts tell of their own
// subfolders (without reading them), unreadable folders, the top level for
// a given home and desktop, volumes from a mounts file, and path prefixes.
#include "support/AsUnprivilegedUser.h"
#include "tarn/ShellNamespace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using tarn::ShellFolder;
using tarn::ShellNamespace;

class ShellNamespaceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::string path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
    void makeFolder(const std::string& name) { ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path(name)))); }
    void makeFile(const std::string& name, const QByteArray& contents = "x")
    {
        QFile file(QString::fromStdString(path(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    // Whether the test's file system is one whose folder link counts are
    // trusted; elsewhere every folder's subfolders are unknown.
    bool keepsLinkCounts() const
    {
        const int folder = ::open(dir.path().toUtf8().constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const bool keeps = folder >= 0 && ShellNamespace::countsFolderLinks(folder);
        if (folder >= 0)
            ::close(folder);
        return keeps;
    }

    static std::vector<std::string> names(const std::vector<ShellFolder>& folders)
    {
        std::vector<std::string> out;
        for (const ShellFolder& f : folders)
            out.push_back(f.name);
        return out;
    }

    QTemporaryDir dir;
};

// A file system that does not count folder links: every folder reports 1.
int statWithoutFolderLinks(int folder, const char* name, struct stat* info)
{
    const int result = ::fstatat(folder, name, info, 0);
    if (result == 0 && S_ISDIR(info->st_mode))
        info->st_nlink = 1;
    return result;
}

// "nested" as a mount point: on a device of its own.
int statWithNestedMounted(int folder, const char* name, struct stat* info)
{
    const int result = ::fstatat(folder, name, info, 0);
    if (result == 0 && std::string(name) == "nested")
        ++info->st_dev;
    return result;
}

bool setAccessTimeLongAgo(const std::string& path)
{
    const timespec times[2] = {{946684800, 0}, {0, UTIME_OMIT}};  // 2000-01-01, modification time kept
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

::time_t accessTime(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_atim.tv_sec : 0;
}

TEST_F(ShellNamespaceTest, SubfoldersAreVisibleFoldersAndLinksToFoldersSortedWithoutCase)
{
    for (const char* name : {"d", "C", "b", ".hidden", "a folder/inner"})
        makeFolder(name);
    makeFile("aaa.txt");
    makeFile(".profile");
    ASSERT_EQ(::symlink(path("d").c_str(), path("Link").c_str()), 0);
    ASSERT_EQ(::symlink(path("aaa.txt").c_str(), path("file-link").c_str()), 0);
    ASSERT_EQ(::symlink(path("missing").c_str(), path("dangling").c_str()), 0);

    const std::vector<ShellFolder> children = ShellNamespace::subfolders(dir.path().toStdString());
    EXPECT_EQ(names(children), (std::vector<std::string>{"a folder", "b", "C", "d", "Link"}));
    for (const ShellFolder& child : children) {
        EXPECT_TRUE(child.isFileSystemFolder);
        EXPECT_EQ(child.path, path(child.name));
    }
    // Children are one level deep only.
    EXPECT_EQ(names(ShellNamespace::subfolders(path("a folder"))), std::vector<std::string>{"inner"});
}

TEST_F(ShellNamespaceTest, NamesEqualButForCaseAndLongCommonStartsKeepAFixedOrder)
{
    const std::vector<std::string> made{"b", "B", "ab", "AB", "a", "A b", "a_", "folder 10", "Folder 1", "folder 2",
                                        "FOLDER 100", "Folder 10", "abcdefgh", "ABCDEFGHi", "abcdefgh1", "abcdefgZ"};
    for (const std::string& name : made)
        makeFolder(name);
    // '_' sorts before letters: case is folded down, not up.
    EXPECT_EQ(names(ShellNamespace::subfolders(dir.path().toStdString())),
              (std::vector<std::string>{"a", "A b", "a_", "AB", "ab", "abcdefgh", "abcdefgh1", "ABCDEFGHi", "abcdefgZ",
                                        "B", "b", "Folder 1", "Folder 10", "folder 10", "FOLDER 100", "folder 2"}));
}

// Each subfolder's link count tells whether it has subfolders of its own:
// 2 none, more some. Files and hidden folders inside do not count as
// subfolders to show, but a hidden folder raises the count (the expander
// then goes when the folder is opened).
TEST_F(ShellNamespaceTest, LinkCountsTellWhichSubfoldersHaveSubfolders)
{
    if (!keepsLinkCounts())
        GTEST_SKIP() << "the test folder's file system is not one whose link counts are trusted";
    for (const char* name : {"empty", "nested/inner", "files", "two/x", "two/y", "hiding/.git", "target/inside"})
        makeFolder(name);
    makeFile("files/a.txt");
    makeFile("files/b.txt");
    ASSERT_EQ(::symlink(path("target").c_str(), path("via link").c_str()), 0);

    std::vector<std::pair<std::string, tarn::Subfolders>> got;
    for (const ShellFolder& folder : ShellNamespace::subfolders(dir.path().toStdString()))
        got.emplace_back(folder.name, folder.subfolders);
    using S = tarn::Subfolders;
    const std::vector<std::pair<std::string, tarn::Subfolders>> expected{
        {"empty", S::None}, {"files", S::None}, {"hiding", S::Some}, {"nested", S::Some},
        {"target", S::Some}, {"two", S::Some},   {"via link", S::Some}};
    EXPECT_EQ(got, expected);

    // Where the file system does not count them, nothing is known; nor of
    // a folder on a file system of its own.
    for (const ShellFolder& folder : ShellNamespace::subfolders(dir.path().toStdString(), &statWithoutFolderLinks))
        EXPECT_EQ(folder.subfolders, S::Unknown) << folder.name;
    for (const ShellFolder& folder : ShellNamespace::subfolders(dir.path().toStdString(), &statWithNestedMounted)) {
        if (folder.name == "nested" || folder.name == "empty") {
            EXPECT_EQ(folder.subfolders, folder.name == "nested" ? S::Unknown : S::None) << folder.name;
        }
    }

    EXPECT_EQ(ShellNamespace::subfoldersOf(path("nested")), S::Some);
    EXPECT_EQ(ShellNamespace::subfoldersOf(path("empty")), S::None);
    EXPECT_EQ(ShellNamespace::subfoldersOf(path("files/a.txt")), S::Unknown);
    EXPECT_EQ(ShellNamespace::subfoldersOf(path("missing")), S::Unknown);
}

// A folder of thousands is stat'ed on several threads: every folder comes
// back once, in order, with what its own link count says.
TEST_F(ShellNamespaceTest, AFolderOfThousandsComesBackWholeAndInOrder)
{
    constexpr int count = 7000;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%c%05d", "nN"[(i / 3) % 2], i);
        ASSERT_EQ(::mkdir(path(name).c_str(), 0755), 0);
        if (i % 7 == 0) {
            ASSERT_EQ(::mkdir((path(name) + "/inner").c_str(), 0755), 0);
        }
    }
    makeFile("a file");
    const std::vector<ShellFolder> folders = ShellNamespace::subfolders(dir.path().toStdString());
    const bool counted = keepsLinkCounts();
    ASSERT_EQ(folders.size(), size_t(count));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(folders[size_t(i)].name);
        EXPECT_EQ(std::atoi(folders[size_t(i)].name.c_str() + 1), i);
        EXPECT_EQ(folders[size_t(i)].subfolders, !counted     ? tarn::Subfolders::Unknown
                                                 : i % 7 == 0 ? tarn::Subfolders::Some
                                                              : tarn::Subfolders::None);
        EXPECT_EQ(folders[size_t(i)].path, path(folders[size_t(i)].name));
    }
}

// Reading a level stats its subfolders and reads none of them: a big
// folder below costs nothing. Seen in the access times, where the file
// system keeps them (a relatime mount updates one older than the folder's
// modification).
TEST_F(ShellNamespaceTest, ReadingALevelReadsNoSubfolder)
{
    makeFolder("level/big");
    makeFolder("level/nested/inner");
    makeFolder("control");
    makeFile("level/big/one.txt");
    makeFile("control/one.txt");
    for (const char* name : {"level/big", "level/nested", "control"})
        ASSERT_TRUE(setAccessTimeLongAgo(path(name)));
    ShellNamespace::subfolders(path("control"));
    if (accessTime(path("control")) == 946684800)
        GTEST_SKIP() << "this file system keeps no access times";

    EXPECT_EQ(ShellNamespace::subfolders(path("level")).size(), 2u);
    EXPECT_EQ(accessTime(path("level/big")), 946684800);
    EXPECT_EQ(accessTime(path("level/nested")), 946684800);
}

TEST_F(ShellNamespaceTest, MissingEmptyAndUnreadableFoldersHaveNoSubfolders)
{
    makeFolder("empty");
    makeFolder("locked/inside");
    makeFolder("open/inside");
    EXPECT_TRUE(ShellNamespace::subfolders(path("empty")).empty());
    EXPECT_TRUE(ShellNamespace::subfolders(path("nowhere")).empty());

    // As root the check runs as "nobody", who must reach the test folder.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                      | QFileDevice::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(path("locked")), QFileDevice::Permissions()));
    const std::string locked = path("locked"), open = path("open");
    testsupport::expectAsUnprivilegedUser([&] {
        return ShellNamespace::subfolders(open).size() == 1 && ShellNamespace::subfolders(locked).empty();
    });
    QFile::setPermissions(QString::fromStdString(locked), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                              | QFileDevice::ExeOwner);
}

TEST_F(ShellNamespaceTest, TopLevelHoldsHomeDesktopWhereItExistsAndComputer)
{
    makeFolder("home/Desktop");
    const std::string home = path("home");
    struct Case {
        std::string desktop;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {path("home/Desktop"), {"Home", "Desktop", "Computer"}},
        {path("home/Missing"), {"Home", "Computer"}},
        {home, {"Home", "Computer"}},
        {home + "/", {"Home", "Computer"}},
        {"", {"Home", "Computer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        const std::vector<ShellFolder> roots = ShellNamespace(home, c.desktop, path("no-mounts")).roots();
        EXPECT_EQ(names(roots), c.expected);
        EXPECT_EQ(roots.front().path, home);
        EXPECT_TRUE(roots.front().isFileSystemFolder);
        EXPECT_FALSE(roots.back().isFileSystemFolder);
        EXPECT_TRUE(roots.back().path.empty());
    }
}

TEST_F(ShellNamespaceTest, ComputerHoldsTheFileSystemAndTheRecognisedVolumes)
{
    makeFile("mounts", "proc /proc proc rw 0 0\n"
                       "/dev/sda1 / ext4 rw 0 0\n"
                       "/dev/sdb1 /media/ann/USB\\040STICK vfat rw 0 0\n"
                       "/dev/sdc1 /mnt/backup ext4 rw 0 0\n"
                       "/dev/sdc1 /mnt/backup ext4 rw 0 0\n"
                       "/dev/sdd1 /run/media/ann/CARD exfat rw 0 0\n"
                       "tmpfs /run/user/1000 tmpfs rw 0 0\n"
                       "/dev/sde1 /mntx ext4 rw 0 0\n"
                       "/dev/sdf1 /home ext4 rw 0 0\n"
                       "garbage\n");
    EXPECT_EQ(ShellNamespace::volumes(path("mounts")),
              (std::vector<std::string>{"/media/ann/USB STICK", "/mnt/backup", "/run/media/ann/CARD"}));

    const ShellFolder computer = ShellNamespace(dir.path().toStdString(), "", path("mounts")).roots().back();
    EXPECT_EQ(names(computer.children), (std::vector<std::string>{"File System", "USB STICK", "backup", "CARD"}));
    EXPECT_EQ(computer.children.front().path, "/");
    EXPECT_EQ(computer.children[1].path, "/media/ann/USB STICK");
    EXPECT_TRUE(ShellNamespace::volumes(path("no-such-file")).empty());
}

TEST(ShellNamespacePaths, PrefixesCompareWholeComponents)
{
    struct Case {
        const char* prefix;
        const char* path;
        bool expected;
    };
    const Case cases[] = {
        {"/home/ann", "/home/ann/x", true},  {"/home/ann", "/home/ann", true},
        {"/home/ann/", "/home/ann", true},   {"/home/ann", "/home//ann/x/", true},
        {"/home/ann", "/home/annex", false}, {"/home/ann/x", "/home/ann", false},
        {"/", "/etc", true},                 {"/", "/", true},
        {"", "/etc", false},                 {"/media", "/mnt", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShellNamespace::isPathPrefix(c.prefix, c.path), c.expected) << c.prefix << " / " << c.path;
    EXPECT_EQ(ShellNamespace::normalized("//a//b/"), "/a/b");
    EXPECT_EQ(ShellNamespace::normalized("/"), "/");
    EXPECT_EQ(ShellNamespace::childPath("/", "etc"), "/etc");
    EXPECT_EQ(ShellNamespace::childPath("/etc", "x"), "/etc/x");
}

}  // namespace
