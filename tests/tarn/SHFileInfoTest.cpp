// Shell file information on a generated folder: the size texts, the type
// descriptions by name and mode (never by content), the per-type icon cache in the
// shared image lists with a picture for each kind of entry, byte-exact
// names and the modified time.
#include "framework/CFileFind.h"
#include "framework/CImageList.h"
#include "win/FileType.h"
#include "tarn/FileTypeCache.h"
#include "tarn/SHFileInfo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QMimeDatabase>
#include <QPixmap>
#include <QSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

namespace {

// Makes real files and folders in a temporary directory, reads them back as CSHFileInfo and
// compares the size, type and time texts and the icon indexes with expected values. A test first
// brings an entry to its final content, mode and times, then asks infoOf for it, which goes
// through CFileFind; several tests also construct CSHFileInfo from the path, and both routes must
// agree. Icon tests take the shared small and large image lists through BorrowedLists, where one
// icon index serves both lists. The image lists, the type cache and the TZ variable are not
// private to a test, so tests compare counts relatively and put TZ back.
class SHFileInfoTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Joins plain bytes and leaves the name unconverted, so a name that is not valid UTF-8 can be
    // passed through here.
    std::string path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }

    // The size is a minimum: the file is only ever extended, never cut. A call with size 0 and
    // "text" leaves 4 bytes, while a call with 3000 and no contents gives an empty file extended
    // to 3000. A failed assertion returns from this helper alone, and the test goes on.
    void makeFile(const std::string& name, qint64 size, const QByteArray& contents = {})
    {
        QFile file(QString::fromStdString(path(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        if (size > contents.size()) {
            ASSERT_TRUE(file.resize(size));
        }
    }

    // QDir::mkdir returns false for a folder that already exists, so a name can be made only once
    // per test.
    void makeFolder(const std::string& name) { ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromStdString(name))); }

    // The information of one entry as the finder delivers it.
    std::unique_ptr<CSHFileInfo> infoOf(const std::string& name)
    {
        CFileFind finder;
        if (!finder.FindFile(path(name).c_str()))
            return nullptr;
        // The search has no current entry until this call, so it must come before the finder is
        // read. Its result says whether more entries follow, which does not matter for a search by
        // one exact name.
        finder.FindNextFile();
        // The finder is destroyed when this returns, while callers go on reading the texts and the
        // icon index, so the result has to stand without it.
        return std::make_unique<CSHFileInfo>(finder);
    }

    // gtest builds a new fixture for each test, so names may repeat between tests; the folder is
    // removed with the fixture.
    QTemporaryDir dir;
};

// Borrows the shared lists and gives them back, as the list view does.
struct BorrowedLists {
    // No entry is needed to reach the lists, hence the null argument. The small list comes first,
    // the large one second.
    BorrowedLists() { CSHFileInfo(nullptr).GetSystemImageList(&small, &large); }
    ~BorrowedLists()
    {
        // A CImageList destroys the list it still holds when it goes away. Without both Detach
        // calls the first borrower to end would take the shared lists from everyone else.
        small.Detach();
        large.Detach();
    }
    CImageList small;
    CImageList large;
};

TEST_F(SHFileInfoTest, SizeRoundsUpToWholeKilobytes)
{
    // The separator is taken from the system locale, so the 1 MiB case holds anywhere: 1048576 /
    // 1024 = 1024, which reads "1,024 KB" in the C locale.
    const QString group = QLocale::system().groupSeparator();
    const struct {
        qint64 bytes;
        std::string expected;
    } cases[] = {
        {0, "0 KB"},
        {1, "1 KB"},
        {1023, "1 KB"},
        {1024, "1 KB"},
        {1025, "2 KB"},
        {1048576, ("1" + group + "024 KB").toStdString()},
    };
    for (const auto& c : cases) {
        std::string name = "size" + std::to_string(c.bytes);
        makeFile(name, c.bytes);
        auto info = infoOf(name);
        ASSERT_TRUE(info);
        EXPECT_EQ(std::string(info->GetFileSize()), c.expected) << c.bytes << " bytes";
    }
}

// The Type column from the name and the mode alone.
TEST_F(SHFileInfoTest, TypeTextsFromTheNameAndTheMode)
{
    // The rows pin down which rule wins. A known type keeps its text even with execute bits
    // (run.sh), and so does an unknown extension, shown in capitals (data.Xyz2). Only a name that
    // yields no type falls back on the mode: delp-3.2.2 with 0644 is "File", delp-3.2.3 with 0755
    // is "Program".
    const struct {
        const char* name;
        mode_t mode;  // 0 makes a folder
        const char* expected;
    } cases[] = {
        {"Sub", 0, "File Folder"},
        {"notes.txt", 0644, "Plain Text Document"},
        {"photo.PNG", 0644, "PNG Image"},
        {"backup.tar.gz", 0644, "Tar Archive (Gzip-compressed)"},
        {"main.cpp", 0644, "C++ Source Code"},
        {"Makefile", 0644, "Makefile Build File"},
        {"ls.1", 0644, "Manual Page"},
        {"libfoo.so.1.2.3", 0755, "Shared Library"},
        {"run.sh", 0755, "Shell Script"},
        {"data.xyz", 0644, "XYZ File"},
        {"data.Xyz2", 0755, "XYZ2 File"},
        {"tool", 0755, "Program"},
        {"group-tool", 0710, "Program"},
        {"others-tool", 0701, "Program"},
        {"plain", 0644, "File"},
        {".bashrc", 0644, "File"},
        {".profile-x", 0755, "Program"},
        {"delp-3.2.2", 0644, "File"},
        {"delp-3.2.3", 0755, "Program"},
        {"Meeting. Final draft", 0644, "File"},
        {"ends in a dot.", 0644, "File"},
    };
    for (const auto& c : cases) {
        if (c.mode == 0) {
            makeFolder(c.name);
        } else {
            int fd = ::open(path(c.name).c_str(), O_CREAT | O_WRONLY, c.mode);
            ASSERT_GE(fd, 0) << c.name;
            ::close(fd);
            // The mode given to open is reduced by the process's umask, for example 0755 to 0700
            // under 077. chmod ignores the umask, so the entry gets exactly the mode of its row.
            ASSERT_EQ(::chmod(path(c.name).c_str(), c.mode), 0);
        }
        auto info = infoOf(c.name);
        ASSERT_TRUE(info) << c.name;
        EXPECT_STREQ(info->GetDescription(), c.expected) << c.name;
        // The same entry described from its path must give the same text as through the finder.
        EXPECT_STREQ(CSHFileInfo(path(c.name).c_str()).GetDescription(), c.expected) << c.name << " by path";
    }
}

// With the set-up's icon theme each kind of entry has its own picture, in
// both sizes and with its twice-sized version, and files of one type share
// theirs.
TEST_F(SHFileInfoTest, KindsOfEntriesShowTheirOwnIcons)
{
    BorrowedLists lists;
    makeFolder("Folder");
    makeFile("text.txt", 1);
    makeFile("more.txt", 1);
    makeFile("image.png", 1);
    makeFile("archive.zip", 1);
    makeFile("program", 1);
    // The name has no extension, so the execute bits are what set this entry apart from a plain
    // file.
    ASSERT_EQ(::chmod(path("program").c_str(), 0755), 0);
    std::vector<int> icons;
    for (const char* name : {"Folder", "text.txt", "image.png", "archive.zip", "program"})
        icons.push_back(infoOf(name)->GetIconIndex());
    // icons follows the order of the names above, so index 1 is text.txt.
    EXPECT_EQ(infoOf("more.txt")->GetIconIndex(), icons[1]);
    for (int icon : icons)
        for (HIMAGELIST list : {HIMAGELIST(lists.small), HIMAGELIST(lists.large)})
            EXPECT_TRUE(win::imageListHasSharpImage(list, icon)) << "a picture for screens at 200 %";
    // Compares each pair once: five kinds give 10 pairs, each checked in both lists.
    for (std::size_t i = 0; i < icons.size(); ++i)
        for (std::size_t j = i + 1; j < icons.size(); ++j)
            for (HIMAGELIST list : {HIMAGELIST(lists.small), HIMAGELIST(lists.large)}) {
                // Converted to QImage because its comparison looks at the pixels; different
                // indexes alone would not prove different pictures.
                QImage a = win::imageListPixmap(list, icons[i]).toImage();
                QImage b = win::imageListPixmap(list, icons[j]).toImage();
                // A null image differs from any real picture, so without this check a missing icon
                // would pass the comparison below.
                ASSERT_FALSE(a.isNull() || b.isNull());
                EXPECT_NE(a, b) << "entries " << i << " and " << j << " look alike";
            }
}

// A file whose bytes are a PNG image but whose name says text is text.
TEST_F(SHFileInfoTest, TypeComesFromTheNameNotTheContents)
{
    // The length is given because the data contains zero bytes: 8 bytes of signature, 4 of chunk
    // length and 4 of chunk name make 16. Without it the array would end at the first zero, after
    // 8.
    const QByteArray pngSignature("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    makeFile("looks-like-image.txt", 0, pngSignature);
    makeFile("plain.txt", 0, "text");
    makeFile("real.png", 0, pngSignature);
    auto disguised = infoOf("looks-like-image.txt");
    auto plain = infoOf("plain.txt");
    auto image = infoOf("real.png");
    ASSERT_TRUE(disguised && plain && image);
    EXPECT_STREQ(disguised->GetDescription(), plain->GetDescription());
    // real.png holds the very same bytes, so the name is all that can make the two differ.
    EXPECT_STRNE(disguised->GetDescription(), image->GetDescription());
    EXPECT_EQ(disguised->GetIconIndex(), plain->GetIconIndex());
    EXPECT_NE(disguised->GetIconIndex(), image->GetIconIndex());
}

TEST_F(SHFileInfoTest, SharedListsHoldOneImagePerType)
{
    BorrowedLists lists;
    ASSERT_TRUE(win::isImageList(lists.small) && win::isImageList(lists.large));
    EXPECT_EQ(win::imageListIconSize(lists.small), QSize(16, 16));
    EXPECT_EQ(win::imageListIconSize(lists.large), QSize(32, 32));

    makeFile("first.cpp", 10);
    makeFile("second.cpp", 20);
    makeFile("third.c++", 30);
    int first = infoOf("first.cpp")->GetIconIndex();
    // Counted after the first .cpp file was asked for its icon, since that request may itself add
    // an image. From here on the count must stay still.
    const int count = lists.small.GetImageCount();
    EXPECT_GE(first, 0);
    EXPECT_LT(first, count);
    EXPECT_EQ(lists.large.GetImageCount(), count) << "both lists grow together";
    EXPECT_EQ(infoOf("second.cpp")->GetIconIndex(), first);
    EXPECT_EQ(infoOf("third.c++")->GetIconIndex(), first) << "another extension of the same type";
    EXPECT_EQ(lists.small.GetImageCount(), count) << "a known type adds no image";
    EXPECT_FALSE(win::imageListPixmap(lists.large, first).isNull());
}

TEST_F(SHFileInfoTest, BorrowersLeaveTheSharedListsAlive)
{
    // Plain handles that own nothing, kept to look at the lists after the borrower in the inner
    // block has been destroyed.
    HIMAGELIST small, large;
    {
        BorrowedLists lists;
        small = lists.small;
        large = lists.large;
    }
    EXPECT_TRUE(win::isImageList(small));
    EXPECT_TRUE(win::isImageList(large));
    BorrowedLists again;
    // Equal handles show that a later borrower gets the same lists, not new ones, so icon indexes
    // handed out earlier still fit.
    EXPECT_EQ(HIMAGELIST(again.small), small);
    EXPECT_EQ(HIMAGELIST(again.large), large);
}

TEST_F(SHFileInfoTest, NameThatIsNotUtf8KeepsItsBytes)
{
    // 0xE9 opens a three-byte UTF-8 sequence but a space follows it, and 0xFF occurs nowhere in
    // UTF-8, so the name cannot be decoded.
    const std::string name = "caf\xE9 \xFF.txt";
    // makeFile would pass the name through QString, which replaces the invalid bytes and so
    // creates a file of another name. The system call takes the bytes as they are.
    int fd = ::open(path(name).c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    auto info = infoOf(name);
    ASSERT_TRUE(info);
    EXPECT_EQ(std::string(info->GetDisplayName()), name);
    makeFile("ascii.txt", 0);
    EXPECT_STREQ(info->GetDescription(), infoOf("ascii.txt")->GetDescription()) << "typed by its extension";
    ::unlink(path(name).c_str());  // QTemporaryDir cannot name it to remove it
}

TEST_F(SHFileInfoTest, ModifiedTimeInTheLocalesShortFormat)
{
    makeFile("dated", 1);
    const std::int64_t when = 1700000000;  // 2023-11-14, well away from any epoch edge
    // The pair is access time, then modified time. It is set after makeFile, because writing the
    // file would move the modified time again.
    struct timeval times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimes(path("dated").c_str(), times), 0);
    auto info = infoOf("dated");
    ASSERT_TRUE(info);
    // Built with the same locale and local zone as the running system, so the test does not depend
    // on either.
    QString expected = QLocale::system().toString(QDateTime::fromSecsSinceEpoch(when), QLocale::ShortFormat);
    EXPECT_EQ(std::string(info->GetLastWriteTime()), expected.toStdString());
}

// Modified times that the framework's file times cannot hold show as an
// empty cell, never as a wrong date, whether read through a finder or from
// a path. Such times need a file system that keeps 64-bit times (tmpfs).
TEST_F(SHFileInfoTest, ATimeOutsideTheFileTimeRangeShowsNoDate)
{
    QTemporaryDir wide(QStringLiteral("/dev/shm/shfileinfo-XXXXXX"));
    if (!wide.isValid())
        GTEST_SKIP() << "no tmpfs at /dev/shm";
    // File times start at 1601-01-01 UTC, which is -11,644,473,600 seconds. The last row lies 600
    // seconds after that and must still show a date.
    const struct {
        std::int64_t when;
        bool shown;
    } cases[] = {
        {9'000'000'000'000'000'000, false},
        {1'000'000'000'000'000, false},   // far past the year 30828
        {-20'000'000'000, false},         // the year 1336
        {253'402'300'799, true},          // 9999-12-31
        {-11'644'473'000, true},          // 1601, ten minutes in
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        const std::string file = wide.filePath(QString::number(c.when)).toStdString();
        // The temporary QFile creates the file and closes it at the end of this statement, before
        // the times are set.
        QFile(QString::fromStdString(file)).open(QIODevice::WriteOnly);
        const struct timespec times[2] = {{c.when, 0}, {c.when, 0}};
        struct stat info {};
        // The time is read back because a file system may accept the call and store another value.
        // The skip leaves the whole test, including the rows still to come.
        if (::utimensat(AT_FDCWD, file.c_str(), times, 0) != 0 || ::stat(file.c_str(), &info) != 0 ||
            info.st_mtime != c.when)
            GTEST_SKIP() << "/dev/shm does not keep such times";
        CFileFind finder;
        ASSERT_TRUE(finder.FindFile(file.c_str()));
        finder.FindNextFile();
        const std::string expected =
            c.shown ? QLocale::system().toString(QDateTime::fromSecsSinceEpoch(c.when), QLocale::ShortFormat).toStdString()
                    : std::string();
        EXPECT_EQ(std::string(CSHFileInfo(finder).GetLastWriteTime()), expected);
        EXPECT_EQ(std::string(CSHFileInfo(file.c_str()).GetLastWriteTime()), expected);
    }
}

TEST_F(SHFileInfoTest, MadeFromAPath)
{
    makeFolder("Named");
    makeFile("sized.txt", 3000);
    // A trailing slash is not part of the display name, except for the root, whose name is the
    // slash itself.
    const struct {
        std::string path;
        std::string name;
        bool folder;
    } cases[] = {
        {path("Named"), "Named", true},
        {path("Named") + "/", "Named", true},
        {"/", "/", true},
        {path("sized.txt"), "sized.txt", false},
    };
    for (const auto& c : cases) {
        CSHFileInfo info(c.path.c_str());
        EXPECT_EQ(std::string(info.GetDisplayName()), c.name) << c.path;
        EXPECT_EQ(std::string(info.GetDescription()) == "File Folder", c.folder) << c.path;
        EXPECT_FALSE(std::string(info.GetLastWriteTime()).empty()) << c.path;
    }
    // 3000 bytes are a little under 3 KB and round up.
    EXPECT_STREQ(CSHFileInfo(path("sized.txt").c_str()).GetFileSize(), "3 KB");
    EXPECT_STREQ(CSHFileInfo(path("missing").c_str()).GetLastWriteTime(), "") << "nothing to date";
}

// The three texts of the list's Size, Type and Modified columns for one
// table of entries, in the C locale with the zone fixed: they stay the
// same whatever the speed work below them does.
TEST_F(SHFileInfoTest, ColumnTextsOfATableOfEntries)
{
    // Number grouping and date order come from the locale, so the literal texts below hold only
    // where the system locale is C.
    if (QLocale::system().name() != QLocale::c().name())
        GTEST_SKIP() << "the expected texts are the C locale's";
    const char* oldZone = std::getenv("TZ");
    // Copied because the setenv that follows may invalidate the pointer from getenv. Afterwards
    // oldZone only tells whether the variable was set at all, which an empty string could not.
    const std::string savedZone = oldZone ? oldZone : "";
    ::setenv("TZ", "Europe/Berlin", 1);
    enum class Kind { File, Folder, Executable, Link };
    // 5,368,709,120 bytes, more than 32 bits can hold; divided by 1024 this is the 5,242,880 KB
    // expected below.
    const std::int64_t fiveGiB = 5LL << 30;
    // The times cover both offsets of the zone: the epoch reads 01:00 in winter, one hour ahead of
    // UTC, and July is two hours ahead. 1792890000 is the second at which summer time ends, so the
    // clock goes from 02:59:59 in one row back to 02:00:00 in the next.
    const struct {
        const char* name;
        Kind kind;
        std::int64_t bytes;
        std::int64_t modified;
        const char* size;
        const char* type;
        const char* time;
    } cases[] = {
        {"zero.txt", Kind::File, 0, 0, "0 KB", "Plain Text Document", "1 Jan 1970 01:00:00"},
        {"one.txt", Kind::File, 1, 1767225600, "1 KB", "Plain Text Document", "1 Jan 2026 01:00:00"},
        {"k1023.txt", Kind::File, 1023, 1784563200, "1 KB", "Plain Text Document", "20 Jul 2026 18:00:00"},
        {"k1024.TXT", Kind::File, 1024, 1784563200, "1 KB", "Plain Text Document", "20 Jul 2026 18:00:00"},
        {"k1025.png", Kind::File, 1025, 1792890000 - 1, "2 KB", "PNG Image", "25 Oct 2026 02:59:59"},
        {"huge.tar.gz", Kind::File, fiveGiB, 1792890000, "5,242,880 KB", "Tar Archive (Gzip-compressed)",
         "25 Oct 2026 02:00:00"},
        {"README", Kind::File, 10, 1700000000, "1 KB", "README Document", "14 Nov 2023 23:13:20"},
        {"noextension", Kind::File, 10, 1700000000, "1 KB", "File", "14 Nov 2023 23:13:20"},
        {"tool", Kind::Executable, 4096, 1700000000, "4 KB", "Program", "14 Nov 2023 23:13:20"},
        {"Sub", Kind::Folder, 0, 1700000000, "", "File Folder", "14 Nov 2023 23:13:20"},
        {"link.png", Kind::Link, 1025, 1700000000, "2 KB", "PNG Image", "14 Nov 2023 23:13:20"},
    };
    for (const auto& c : cases) {
        // For a link the size and time go to a separate target file. The row then expects the
        // target's 2 KB and time under the link's own name.
        const std::string target = c.kind == Kind::Link ? std::string("target-of-") + c.name : c.name;
        if (c.kind == Kind::Folder) {
            makeFolder(target);
        } else {
            makeFile(target, c.bytes);
            if (c.kind == Kind::Executable) {
                ASSERT_EQ(::chmod(path(target).c_str(), 0755), 0);
            }
        }
        // Set last, because creating and extending the file would change the modified time.
        const struct timespec times[2] = {{time_t(c.modified), 0}, {time_t(c.modified), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path(target).c_str(), times, 0), 0);
        if (c.kind == Kind::Link) {
            // The target is a bare name, which the system resolves from the folder that holds the
            // link.
            ASSERT_EQ(::symlink(target.c_str(), path(c.name).c_str()), 0);
        }
    }
    for (const auto& c : cases) {
        auto info = infoOf(c.name);
        ASSERT_TRUE(info) << c.name;
        // A folder is not asked for its size; the empty text stands for its blank cell.
        EXPECT_STREQ(c.kind == Kind::Folder ? "" : info->GetFileSize().GetString(), c.size) << c.name;
        EXPECT_STREQ(info->GetDescription(), c.type) << c.name;
        EXPECT_STREQ(info->GetLastWriteTime(), c.time) << c.name;
    }
    // An unset TZ and an empty one mean different zones, so a variable that was not there is
    // removed rather than set to "".
    if (oldZone)
        ::setenv("TZ", savedZone.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

// The type cache types a suffix once, yet gives for every name and mode
// what the type rules say of that name itself: whole-name patterns, hidden
// files, case, multi-part, numbered and version-like suffixes.
TEST_F(SHFileInfoTest, CachedTypesAreTheRulesAnswerForEachName)
{
    // Many names share a suffix on purpose, so an answer stored for one is at hand when the next
    // is asked. CMakeLists.txt after notes.txt, for instance, must still get the answer for its
    // whole name.
    const char* names[] = {
        "notes.txt", "NOTES.TXT", "Notes.Txt", "a.tar.gz", "b.TAR.GZ", "c.tar.bz2", "d.gz", "photo.JPG",
        "x.C", "x.c", "x.h", "x.hpp", "archive.tar.gz.part", "a.b.c", "delp-3.2.2", "delp-3.2", "ls.1",
        "ls1.1", "page.3", "page3.3", "libfoo.so.6", "libfoo.so.1.2.3", "run.sh", "data.xyz", "data.Xyz2",
        "Makefile", "makefile", "GNUmakefile", "Makefile.am", "README", "README.md", "readme.txt",
        "CMakeLists.txt", "meson.build", "core", "notes.txt~", "file,v", "ChangeLog", "INSTALL",
        ".bashrc", ".hidden.txt", ".gz", "noextension", "trailingdot.", "Meeting. Final draft",
        "long.extensionpast10", "caf\xC3\xA9.txt", "\xC3\x89TUDE.PDF", "v\xC3\xA9.2", "entry0000001.txt",
        ".hidden0000007.txt", ".Hidden.TXT", ".tar.gz", ".TAR.GZ", ".a.tar.gz", ".so.1", ".x.so.1", "..x", ".notes.",
        ".v3.2", ".anim3", ".config.xyz", ".\xC3\xA9.txt", ".caf\xC3\xA9.c",
    };
    FileTypeCache& cache = FileTypeCache::instance();
    for (const char* name : names)
        for (unsigned mode : {0100644u, 0100755u, 0100710u, 0u}) {
            // FileType::of is the reference here: it is asked about each name directly, and the
            // cache must give the same text for each of the four modes.
            const std::string expected = win::FileType::of(name, false, mode).description();
            EXPECT_EQ(std::string(cache.typeOf(name, false, mode).description), expected) << name << " " << mode;
        }

    // Makes the first suffix known before counting starts, so that only the second is new to the
    // loop.
    cache.typeOf("first.cachedsuffixone", false, 0644);
    // The cache is shared and has already answered for the names above, so only the difference in
    // lookups means anything.
    const int before = cache.databaseLookups();
    for (int i = 0; i < 500; ++i) {
        const std::string stem = "entry" + std::to_string(i);
        cache.typeOf(stem + ".cachedsuffixone", false, 0644);
        cache.typeOf(stem + ".cachedsuffixtwo", false, 0644);
        cache.typeOf("." + stem + ".cachedsuffixone", false, 0644);
        // Names without any suffix, with and without execute bits in turn; they too must not cost
        // a lookup each.
        cache.typeOf(stem, false, i % 2 ? 0755 : 0644);
    }
    // The loop asks 2000 times, four for each of 500 stems, so a lookup per name would overshoot
    // the limit by far.
    EXPECT_LE(cache.databaseLookups() - before, 2) << "one question per new suffix, none per name, hidden or not";
}

}  // namespace
