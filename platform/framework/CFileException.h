// A failed file operation: the classic cause code, the operating system's
// error number (errno here) and the file's name.
#pragma once

#include "framework/CException.h"
#include "framework/CString.h"

class CFileException : public CException {
public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr);

    BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr) override;

    // The cause that matches an errno value.
    static int ErrnoToException(int error);
    static int OsErrorToException(LONG osError) { return ErrnoToException(int(osError)); }
    // Throw a new CFileException* for an errno value.
    [[noreturn]] static void ThrowErrno(int error, LPCTSTR fileName = nullptr);
    [[noreturn]] static void ThrowOsError(LONG osError, LPCTSTR fileName = nullptr) { ThrowErrno(int(osError), fileName); }

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCTSTR fileName = nullptr);
