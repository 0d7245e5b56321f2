/*
 * Implements file access over POSIX descriptors, turning mode bits into open flags and an flock,
 * and system errors into CFileException. Open either succeeds completely or closes the descriptor
 * again and reports through its error argument, while reading, writing and seeking throw. The
 * calls share m_hFile, which is hFileNull when nothing is open, and m_bCloseOnDelete, which tells
 * whether the destructor closes it.
 */
#include "framework/CFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr UINT accessMask = 0x0003;
constexpr UINT shareMask = 0x0070;

// Access bits that match none of the three modes give -1, which Open rejects before it touches the
// disk.
int accessFlags(UINT openFlags)
{
    switch (openFlags & accessMask) {
    case CFile::modeRead: return O_RDONLY;
    case CFile::modeWrite: return O_WRONLY;
    case CFile::modeReadWrite: return O_RDWR;
    default: return -1;
    }
}

// The advisory lock a share mode asks for; 0 for none.
int lockFor(UINT openFlags)
{
    // flock knows only shared and exclusive locks. Two shareDenyWrite openers can hold the file
    // together, while shareExclusive conflicts with both kinds. Openers that take no lock are not
    // held back.
    switch (openFlags & shareMask) {
    case CFile::shareExclusive:
    case CFile::shareDenyRead: return LOCK_EX;
    case CFile::shareDenyWrite: return LOCK_SH;
    default: return 0;
    }
}

// The path made absolute against the current folder, without touching links.
CString absolutePath(LPCTSTR path)
{
    CString result(path);
    if (result.IsEmpty() || result[0] == '/')
        return result;
    char cwd[MAX_PATH];
    if (!::getcwd(cwd, sizeof cwd))
        return result;
    CString folder(cwd);
    // The root folder already ends in a slash, so "a" there becomes "/a" and not "//a".
    if (folder.Right(1) != "/")
        folder += '/';
    return folder + result;
}

void fillError(CFileException* error, int osError, LPCTSTR fileName)
{
    if (!error)
        return;
    error->m_cause = CFileException::ErrnoToException(osError);
    error->m_lOsError = osError;
    error->m_strFileName = fileName;
}

}  // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// An attached descriptor is left open by the destructor; an explicit Close or Abort still closes
// it.
CFile::CFile(int fd) : m_hFile(fd), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR fileName, UINT openFlags) : CFile()
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    // Abort is used because Close can throw, which a destructor must not do.
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    if (m_hFile != hFileNull)
        Abort();
    m_strFileName = absolutePath(fileName);
    int flags = accessFlags(openFlags);
    if (!fileName || !*fileName || flags < 0) {
        fillError(error, EINVAL, fileName);
        // The cause becomes generic, while m_lOsError keeps EINVAL.
        if (error)
            error->m_cause = CFileException::generic;
        return FALSE;
    }
    // The open itself never waits: a FIFO without a writer would block it
    // for good. Reads and writes block as usual once it is open.
    flags |= O_CLOEXEC | O_NONBLOCK;
    if (openFlags & modeCreate)
        flags |= O_CREAT;
    int fd = ::open(fileName, flags, 0666);
    if (fd < 0) {
        fillError(error, errno, m_strFileName);
        return FALSE;
    }
    // A folder opens on POSIX but is no file to read or write.
    struct stat info;
    // Holds the first error. Each later step runs only while it is 0, so a failed lock also
    // prevents the truncation.
    int failure = 0;
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
        failure = EISDIR;
    if (!failure && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        failure = errno;
    // Take the share lock before truncating, so a file that another opener
    // holds keeps its contents.
    int lock = lockFor(openFlags);
    // LOCK_NB makes a conflicting lock fail at once instead of waiting for the other holder.
    if (!failure && lock && ::flock(fd, lock | LOCK_NB) != 0)
        failure = errno;
    bool truncate = (openFlags & modeCreate) && !(openFlags & modeNoTruncate);
    if (!failure && truncate && ::ftruncate(fd, 0) != 0)
        failure = errno;
    if (failure) {
        ::close(fd);
        fillError(error, failure, m_strFileName);
        return FALSE;
    }
    m_hFile = fd;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

void CFile::throwIfClosed() const
{
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
}

// Repeats short reads until count bytes or the end of the file: asking for 100 with 60 left
// returns 60. Callers must check the result, since the end of the file does not throw.
UINT CFile::Read(void* buffer, UINT count)
{
    throwIfClosed();
    auto* out = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t n = ::read(m_hFile, out + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            CFileException::ThrowErrno(errno, m_strFileName);
        if (n == 0)
            break;
        done += UINT(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    throwIfClosed();
    const auto* in = static_cast<const char*>(buffer);
    UINT done = 0;
    // One write may take only part of the data, so the loop continues from what was accepted; an
    // interrupted call is repeated.
    while (done < count) {
        ssize_t n = ::write(m_hFile, in + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            CFileException::ThrowErrno(errno, m_strFileName);
        done += UINT(n);
    }
}

LONG CFile::Seek(LONG offset, UINT from)
{
    throwIfClosed();
    // A value other than current or end counts from the beginning.
    int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    off_t position = ::lseek(m_hFile, offset, whence);
    if (position < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return LONG(position);
}

DWORD CFile::SeekToEnd() { return DWORD(Seek(0, end)); }

void CFile::SeekToBegin() { Seek(0, begin); }

DWORD CFile::GetPosition() const
{
    throwIfClosed();
    off_t position = ::lseek(m_hFile, 0, SEEK_CUR);
    if (position < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return DWORD(position);
}

DWORD CFile::GetLength() const
{
    throwIfClosed();
    struct stat info;
    if (::fstat(m_hFile, &info) != 0)
        CFileException::ThrowErrno(errno, m_strFileName);
    return DWORD(info.st_size);
}

// Growing the file fills the new part with zeros. The file position does not move.
void CFile::SetLength(DWORD newLength)
{
    throwIfClosed();
    if (::ftruncate(m_hFile, off_t(newLength)) != 0)
        CFileException::ThrowErrno(errno, m_strFileName);
}

void CFile::Flush()
{
    if (m_hFile == hFileNull)
        return;
    // fsync gives EINVAL for descriptors that cannot be synchronized, such as pipes; that is not
    // treated as a failure.
    if (::fsync(m_hFile) != 0 && errno != EINVAL)
        CFileException::ThrowErrno(errno, m_strFileName);
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    int result = ::close(m_hFile);
    // errno is saved and the members are reset before a throw, so a failed close leaves the object
    // closed and the descriptor is not closed twice.
    int error = errno;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    if (result != 0 && error != EINTR)
        CFileException::ThrowErrno(error, m_strFileName);
}

// Closes like Close but ignores errors, so it suits cleanup after a failure.
void CFile::Abort()
{
    if (m_hFile != hFileNull)
        ::close(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}

CString CFile::GetFileName() const
{
    // For "/tmp/a.txt" the last slash is at 4, so the name starts at 5. Without a slash, -1 + 1
    // takes the whole string.
    return m_strFileName.Mid(m_strFileName.ReverseFind('/') + 1);
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // A dot in first place does not start an extension: ".profile" stays whole, while "a.tar.gz"
    // gives "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

CString CFile::GetFilePath() const { return m_strFileName; }

// Changes only the stored name; the open file stays the same and nothing is renamed on disk.
void CFile::SetFilePath(LPCTSTR newName) { m_strFileName = newName; }

void CFile::Rename(LPCTSTR oldName, LPCTSTR newName)
{
    // An existing file at newName is replaced, as POSIX rename does.
    if (::rename(oldName, newName) != 0)
        CFileException::ThrowErrno(errno, oldName);
}

void CFile::Remove(LPCTSTR fileName)
{
    if (::unlink(fileName) != 0)
        CFileException::ThrowErrno(errno, fileName);
}
