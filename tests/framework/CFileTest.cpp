/*
 * Checks CFile and CArchive against real files in a temporary folder. Files are prepared and
 * inspected through standard streams, so the bytes on disk are judged independently of the classes
 * under test. Failures arrive as exceptions thrown by pointer, which two helpers turn into plain
 * cause codes. A CArchive works on top of an open CFile and buffers its data, so the file is
 * declared first and outlives the archive, whose Close or destructor hands over what is still
 * buffered.
 */
#include "framework/CArchive.h"
#include "framework/CFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class CFileTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return m_dir.path().toStdString() + "/" + name; }

    void writeRaw(const char* name, const std::string& bytes) const
    {
        // The stream is a temporary and closes here, so the bytes can be read back at once. An
        // existing file is replaced.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    std::string readRaw(const char* name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    QTemporaryDir m_dir;
};

// Runs 'body' and returns the cause of the CFileException* it throws, or -1.
template <typename Body>
int fileExceptionCause(Body body)
{
    // Exceptions of other types pass through and fail the calling test, so -1 means that the body
    // finished without throwing.
    try {
        body();
    } catch (CFileException* e) {
        // The cause is copied before Delete, after which the exception object must not be touched.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// Same scheme for the archive's exception type. A CFileException raised underneath an archive is
// not turned into a cause here.
template <typename Body>
int archiveExceptionCause(Body body)
{
    try {
        body();
    } catch (CArchiveException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

}  // namespace

TEST_F(CFileTest, OpenFailuresReportTheClassicCause)
{
    writeRaw("plain", "x");
    ASSERT_EQ(::mkdir(path("folder").c_str(), 0755), 0);
    // POSIX reports a missing folder and a missing file with the same error, so both give
    // fileNotFound, while using the regular file "plain" as a folder gives badPath. Opening a
    // folder for reading succeeds at the system level, so CFile has to refuse it itself with
    // accessDenied.
    struct Case {
        const char* name;
        UINT flags;
        int cause;
    } cases[] = {
        {"missing", CFile::modeRead, CFileException::fileNotFound},
        {"no-such-folder/file", CFile::modeCreate | CFile::modeWrite, CFileException::fileNotFound},
        {"plain/inside", CFile::modeRead, CFileException::badPath},
        {"folder", CFile::modeRead, CFileException::accessDenied},
        {"folder", CFile::modeReadWrite, CFileException::accessDenied},
    };
    for (const Case& c : cases) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(path(c.name).c_str(), c.flags, &error)) << c.name;
        EXPECT_EQ(error.m_cause, c.cause) << c.name;
        // A system error code is expected for the folder opened for reading too, where the open
        // call alone would supply none.
        EXPECT_NE(error.m_lOsError, 0) << c.name;
        EXPECT_EQ(error.m_strFileName, path(c.name).c_str()) << c.name;
        EXPECT_EQ(file.m_hFile, CFile::hFileNull) << c.name;
    }
    // The throwing constructor carries the same cause.
    EXPECT_EQ(fileExceptionCause([&] { CFile file(path("missing").c_str(), CFile::modeRead); }),
              CFileException::fileNotFound);
}

TEST_F(CFileTest, CreateTruncatesUnlessNoTruncate)
{
    writeRaw("doc", "old contents");
    {
        // The block closes the file before its contents are compared.
        CFile file;
        // With modeNoTruncate the 12 bytes of "old contents" survive modeCreate, and the "!" goes
        // after them.
        ASSERT_TRUE(file.Open(path("doc").c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
        EXPECT_EQ(file.GetLength(), 12u);
        file.SeekToEnd();
        file.Write("!", 1);
    }
    EXPECT_EQ(readRaw("doc"), "old contents!");
    {
        CFile file;
        ASSERT_TRUE(file.Open(path("doc").c_str(), CFile::modeCreate | CFile::modeWrite));
        EXPECT_EQ(file.GetLength(), 0u);
    }
    EXPECT_EQ(readRaw("doc"), "");
}

TEST_F(CFileTest, ReadWriteSeekAndPosition)
{
    CFile file;
    ASSERT_TRUE(file.Open(path("data").c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary));
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetPosition(), 10u);
    // Counted from the end: 10 - 4 = 6, so the next read starts at "6".
    EXPECT_EQ(file.Seek(-4, CFile::end), 6);
    // Zero-filled, so that after a read of 4 bytes the fifth is still a terminator and the buffer
    // compares as a C string.
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 8), 4u);  // short read at the end, no exception
    EXPECT_STREQ(buffer, "6789");
    // At the end of the file a read reports 0 bytes instead of throwing.
    EXPECT_EQ(file.Read(buffer, 8), 0u);
    file.SeekToBegin();
    // From the beginning, 0 + 2 = 2, and the three bytes read there are "234".
    EXPECT_EQ(file.Seek(2, CFile::current), 2);
    EXPECT_EQ(file.Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "234");
    // Cuts the ten digits down to "01234", which the last line of the test finds on disk.
    file.SetLength(5);
    EXPECT_EQ(file.GetLength(), 5u);
    file.Flush();

    EXPECT_EQ(fileExceptionCause([&] { file.Seek(-1, CFile::begin); }), CFileException::badSeek);
    file.Close();
    // After Close the object no longer has a file, so reads and writes throw invalidFile.
    EXPECT_EQ(fileExceptionCause([&] { file.Read(buffer, 1); }), CFileException::invalidFile);
    EXPECT_EQ(fileExceptionCause([&] { file.Write("x", 1); }), CFileException::invalidFile);
    EXPECT_EQ(readRaw("data"), "01234");
}

TEST_F(CFileTest, WritingAReadOnlyDescriptorThrows)
{
    writeRaw("ro", "abc");
    CFile file;
    ASSERT_TRUE(file.Open(path("ro").c_str(), CFile::modeRead));
    // The descriptor is valid but not open for writing, and the cause is the same as for a closed
    // file.
    EXPECT_EQ(fileExceptionCause([&] { file.Write("x", 1); }), CFileException::invalidFile);
}

TEST_F(CFileTest, ShareModesExcludeEachOtherWithoutTruncating)
{
    writeRaw("shared", "precious");
    CFile owner;
    // Both opens happen in one process, so the exclusion has to work per open file. Locks owned by
    // the process, such as fcntl record locks, would not conflict here.
    ASSERT_TRUE(owner.Open(path("shared").c_str(), CFile::modeReadWrite | CFile::shareExclusive));

    CFile other;
    CFileException error;
    // modeCreate would empty the file, so the sharing check must come before truncation.
    // Truncating first would destroy the owner's data even though the open then fails.
    EXPECT_FALSE(other.Open(path("shared").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    // A plain stream can read the file while the owner holds it exclusively: share modes bind
    // CFile users, not other readers.
    EXPECT_EQ(readRaw("shared"), "precious");

    owner.Close();
    EXPECT_TRUE(other.Open(path("shared").c_str(), CFile::modeRead | CFile::shareDenyWrite));
    CFile reader;
    // Two readers that each deny writing can hold the file together.
    EXPECT_TRUE(reader.Open(path("shared").c_str(), CFile::modeRead | CFile::shareDenyWrite));
}

TEST_F(CFileTest, NamesComeFromTheAbsolutePath)
{
    writeRaw("report.final.txt", "");
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(m_dir.path().toLocal8Bit().constData()), 0);
    CFile file;
    // Opened by a relative name, the file must still report its full path, worked out from the
    // folder that is current at this moment.
    ASSERT_TRUE(file.Open("report.final.txt", CFile::modeRead));
    EXPECT_EQ(file.GetFilePath(), path("report.final.txt").c_str());
    EXPECT_EQ(file.GetFileName(), "report.final.txt");
    EXPECT_EQ(file.GetFileTitle(), "report.final");
    ASSERT_EQ(::chdir(previous), 0);
}

TEST_F(CFileTest, RenameAndRemoveThrowOnFailure)
{
    writeRaw("a", "1");
    CFile::Rename(path("a").c_str(), path("b").c_str());
    EXPECT_EQ(readRaw("b"), "1");
    CFile::Remove(path("b").c_str());
    // The file was just removed, so removing it again, or renaming it, must throw. Unlike Open,
    // these static calls return no failure flag.
    EXPECT_EQ(fileExceptionCause([&] { CFile::Remove(path("b").c_str()); }), CFileException::fileNotFound);
    EXPECT_EQ(fileExceptionCause([&] { CFile::Rename(path("b").c_str(), path("c").c_str()); }),
              CFileException::fileNotFound);
}

TEST_F(CFileTest, ExceptionMessagesNameTheFile)
{
    CFileException error(CFileException::fileNotFound, 2, "/tmp/x.fern");
    char text[128];
    ASSERT_TRUE(error.GetErrorMessage(text, sizeof text));
    EXPECT_STREQ(text, "/tmp/x.fern was not found.");
    // Five bytes hold four characters and the terminator, so the message is cut to "/tmp" and the
    // call still succeeds.
    char tiny[5];
    ASSERT_TRUE(error.GetErrorMessage(tiny, sizeof tiny));
    EXPECT_STREQ(tiny, "/tmp");
}

TEST_F(CFileTest, ArchiveRoundTripsEveryValueType)
{
    {
        CFile file(path("values").c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        EXPECT_TRUE(ar.IsStoring());
        // LONG and DWORD must take 4 bytes even where the platform's long has 8, or the file
        // layout would change.
        ar << BYTE(0xAB) << 'c' << WORD(0xBEEF) << SHORT(-2) << LONG(-123456) << DWORD(0xDEADBEEF) << 1.5f
           << -0.25 << CString("caf\xe9") << 42;
        // Empties the archive's buffer into the file while the file is still open.
        ar.Close();
    }
    std::string raw = readRaw("values");
    // In the order written: BYTE, char, WORD, SHORT, LONG, DWORD, float, double, string, int. The
    // string takes 5 bytes, one for its length and four for its text, and the total is 35.
    ASSERT_EQ(raw.size(), 1u + 1 + 2 + 2 + 4 + 4 + 4 + 8 + 5 + 4);
    // Little-endian at Win32 widths.
    EXPECT_EQ(raw.substr(2, 2), "\xEF\xBE");
    // The DWORD starts after 1 + 1 + 2 + 2 + 4 = 10 bytes.
    EXPECT_EQ(raw.substr(10, 4), "\xEF\xBE\xAD\xDE");

    CFile file(path("values").c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    EXPECT_TRUE(ar.IsLoading());
    BYTE b;
    char c;
    WORD w;
    SHORT sh;
    LONG l;
    DWORD dw;
    float f;
    double d;
    CString s;
    int i;
    // The stream holds no type tags, so values must be read with the same types and in the same
    // order as they were written.
    ar >> b >> c >> w >> sh >> l >> dw >> f >> d >> s >> i;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(c, 'c');
    EXPECT_EQ(w, 0xBEEF);
    EXPECT_EQ(sh, -2);
    EXPECT_EQ(l, -123456);
    EXPECT_EQ(dw, 0xDEADBEEFu);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -0.25);
    EXPECT_EQ(s, "caf\xe9");
    EXPECT_EQ(i, 42);
    // The 35 bytes are used up, so one more read has to throw instead of leaving the variable
    // unset.
    EXPECT_EQ(archiveExceptionCause([&] { ar >> b; }), CArchiveException::endOfFile);
}

TEST_F(CFileTest, ArchiveStringLengthPrefixes)
{
    // Lengths up to 254 take one byte. From 255 the byte 0xFF announces a WORD, and from 0xFFFE a
    // WORD of 0xFFFF announces a DWORD. 70000 is 0x11170, stored as 70 11 01 00. The length 0xFFFE
    // cannot use the WORD form, because its bytes FF FE FF are the marker of a wide string.
    // Prefixes containing zero bytes are built with an explicit size, since a bare literal would
    // end at the first zero.
    struct Case {
        DWORD length;
        std::string prefix;
    } cases[] = {
        {0, std::string(1, '\0')},
        {254, "\xFE"},
        {255, std::string("\xFF\xFF\x00", 3)},
        {0xFFFD, "\xFF\xFD\xFF"},
        {0xFFFE, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
        {70000, std::string("\xFF\xFF\xFF\x70\x11\x01\x00", 7)},
    };
    for (const Case& c : cases) {
        std::string text(c.length, 'q');
        {
            CFile file(path("string").c_str(), CFile::modeCreate | CFile::modeWrite);
            // With a 512-byte buffer the long strings have to pass through it in many pieces.
            CArchive ar(&file, CArchive::store, 512);
            ar << CString(text);
        }  // the destructor flushes
        std::string raw = readRaw("string");
        EXPECT_EQ(raw.substr(0, c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(raw.size(), c.prefix.size() + c.length) << c.length;

        CFile file(path("string").c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load, 512);
        CString back;
        ar >> back;
        EXPECT_EQ(back.GetLength(), int(c.length)) << c.length;
        // Compared as a plain condition, so that a mismatch does not print up to 70000 characters.
        EXPECT_TRUE(back.str() == text) << c.length;
    }
}

TEST_F(CFileTest, ArchiveRejectsDamagedStrings)
{
    // "\x05" and "abc" are separate literals because a, b and c are hex digits and would be taken
    // into the escape. The third case claims 0x7FFFFFFF bytes with none following, which must end
    // as endOfFile and not as a failed allocation. The last holds the marker FF FE FF, which is
    // refused as badSchema.
    struct Case {
        const char* name;
        std::string bytes;
        int cause;
    } cases[] = {
        {"data shorter than its length", std::string("\x05" "abc"), CArchiveException::endOfFile},
        {"cut inside the WORD prefix", std::string("\xFF\x01"), CArchiveException::endOfFile},
        {"huge DWORD length, no data", std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F"), CArchiveException::endOfFile},
        {"wide-string marker", std::string("\xFF\xFE\xFF\x01" "a\0", 6), CArchiveException::badSchema},
    };
    for (const Case& c : cases) {
        writeRaw("bad", c.bytes);
        CFile file(path("bad").c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        CString s;
        EXPECT_EQ(archiveExceptionCause([&] { ar >> s; }), c.cause) << c.name;
    }
}

TEST_F(CFileTest, ArchiveDirectionIsEnforced)
{
    writeRaw("dir", "abcd");
    // Opened for both directions, so it is the archive and not the file that refuses the wrong
    // operator.
    CFile file(path("dir").c_str(), CFile::modeReadWrite);
    {
        // The block ends this archive before another is attached to the same file.
        CArchive loading(&file, CArchive::load);
        EXPECT_EQ(archiveExceptionCause([&] { loading << BYTE(1); }), CArchiveException::readOnly);
    }
    CArchive storing(&file, CArchive::store);
    BYTE b;
    EXPECT_EQ(archiveExceptionCause([&] { storing >> b; }), CArchiveException::writeOnly);
    storing.Abort();
}

TEST_F(CFileTest, ArchiveBuffersAcrossItsBoundaryAndGivesBackUnreadBytes)
{
    // Writes of every size around a small buffer must come out in order.
    std::string expected;
    {
        CFile file(path("chunks").c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store, 128);
        // The sizes sit around the buffer of 128: 1 + 127 fills it exactly, 128 is one whole
        // buffer, 129 is one byte over, 300 spans more than two, and 5 leaves a partial tail. Each
        // size gives a different letter, so swapped or lost chunks show up in the comparison.
        for (int size : {1, 127, 128, 129, 300, 5}) {
            std::string chunk(std::size_t(size), char('a' + size % 26));
            ar.Write(chunk.data(), UINT(size));
            expected += chunk;
        }
        // Flush must bring the file to its full 690 bytes while the archive is still open.
        ar.Flush();
        EXPECT_EQ(file.GetLength(), expected.size());
        ar.Close();
        // Close detaches the archive from its file.
        EXPECT_EQ(ar.GetFile(), nullptr);
    }
    EXPECT_EQ(readRaw("chunks"), expected);

    CFile file(path("chunks").c_str(), CFile::modeRead);
    {
        CArchive ar(&file, CArchive::load, 128);
        std::vector<char> got(expected.size() + 10);
        EXPECT_EQ(ar.Read(got.data(), 10), 10u);
        EXPECT_EQ(std::string(got.data(), 10), expected.substr(0, 10));
        // Reading 10 bytes may have pulled up to 128 into the buffer, so Flush has to move the
        // file position back over the unread ones.
        ar.Flush();  // the file now stands right after what was read
        EXPECT_EQ(file.GetPosition(), 10u);
        // 700 bytes are asked for and 680 remain. Read returns the short count, where the >>
        // operators would throw.
        EXPECT_EQ(ar.Read(got.data(), UINT(got.size())), expected.size() - 10);
    }
}

TEST_F(CFileTest, ArchiveReadsTextLines)
{
    // "\r\n" and a lone "\n" both end a line. The blank line comes back as an empty string with a
    // true result, so the return value and not an empty line marks the end. The last line counts
    // although nothing terminates it.
    writeRaw("lines", "first\r\nsecond\n\nlast");
    CFile file(path("lines").c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    CString line;
    std::vector<std::string> lines;
    while (ar.ReadString(line))
        lines.push_back(line.str());
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "", "last"}));
}
