/*
 * Maps errno values to the classic cause codes, and cause codes to message text. ThrowErrno runs
 * the number through ErrnoToException and throws an exception holding both the cause and the raw
 * number. GetErrorMessage later chooses its text from the cause alone, so errno values that share
 * a cause also share a message.
 */
#include "framework/CFileException.h"

#include <cerrno>
#include <cstring>

namespace {

// The framework's classic messages, one per cause; %1 is the file name.
const char* messageFor(int cause)
{
    switch (cause) {
    case CFileException::none: return "No error occurred.";
    case CFileException::fileNotFound: return "%1 was not found.";
    case CFileException::badPath: return "%1 contains an incorrect path.";
    case CFileException::tooManyOpenFiles: return "%1 could not be opened because there are too many open files.";
    case CFileException::accessDenied: return "Access to %1 was denied.";
    case CFileException::invalidFile: return "An incorrect file handle was associated with %1.";
    case CFileException::removeCurrentDir: return "%1 could not be removed because it is the current directory.";
    case CFileException::directoryFull: return "%1 could not be created because the directory is full.";
    case CFileException::badSeek: return "Seek failed on %1.";
    case CFileException::hardIO: return "A hardware I/O error was reported while accessing %1.";
    case CFileException::sharingViolation: return "A sharing violation occurred while accessing %1.";
    case CFileException::lockViolation: return "A locking violation occurred while accessing %1.";
    case CFileException::diskFull: return "Disk full while accessing %1.";
    case CFileException::endOfFile: return "An attempt was made to access %1 past its end.";
    default: return "An unexpected error occurred while accessing %1.";
    }
}

}  // namespace

CFileException::CFileException(int cause, LONG osError, LPCTSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
{
}

BOOL CFileException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext)
{
    // The help context is cleared before the buffer is checked, so it becomes 0 even when the call
    // returns FALSE.
    if (helpContext)
        *helpContext = 0;
    if (!error || maxError == 0)
        return FALSE;
    CString text(messageFor(m_cause));
    // Cause fileNotFound with the name "a.txt" gives "a.txt was not found."; without a name it
    // reads "an unnamed file was not found."
    text.Replace("%1", m_strFileName.IsEmpty() ? "an unnamed file" : LPCTSTR(m_strFileName));
    // strncpy adds no terminator when the text fills the space, so the last byte is set by hand:
    // with maxError 8, seven characters and a zero remain.
    std::strncpy(error, text, maxError - 1);
    error[maxError - 1] = '\0';
    return TRUE;
}

int CFileException::ErrnoToException(int error)
{
    switch (error) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return removeCurrentDir;
    case EMLINK: return directoryFull;
    case ESPIPE:
    case EINVAL:
    case EOVERFLOW: return badSeek;
    case EIO: return hardIO;
    // A non-blocking flock() that meets a conflicting lock fails with EWOULDBLOCK, so a refused
    // lock is reported as a sharing violation.
    case ETXTBSY:
    case EWOULDBLOCK: return sharingViolation;
    case EDEADLK:
    case ENOLCK: return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    default: return generic;
    }
}

void CFileException::ThrowErrno(int error, LPCTSTR fileName)
{
    // Thrown by pointer from the heap, so whoever catches it has to dispose of it.
    throw new CFileException(ErrnoToException(error), error, fileName);
}

void AfxThrowFileException(int cause, LONG osError, LPCTSTR fileName)
{
    throw new CFileException(cause, osError, fileName);
}
