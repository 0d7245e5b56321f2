/*
 * Builds the exception that archive code throws and turns its cause into readable text.
 * AfxThrowArchiveException allocates the object and throws the pointer, so a handler that ends the
 * exception must call Delete on it, as CArchive's destructor does. The message is made only on
 * request, from the stored cause and file name.
 */
#include "framework/CArchiveException.h"

#include <cstring>

namespace {

// The framework's classic messages, one per cause; %1 is the archive's file.
const char* messageFor(int cause)
{
    switch (cause) {
    case CArchiveException::none: return "No error occurred.";
    case CArchiveException::readOnly: return "Tried to write to %1 while it was being read.";
    case CArchiveException::endOfFile: return "An attempt was made to access %1 past its end.";
    case CArchiveException::writeOnly: return "Tried to read from %1 while it was being written.";
    case CArchiveException::badIndex: return "%1 has a bad format.";
    case CArchiveException::badClass: return "%1 contained an unexpected object.";
    case CArchiveException::badSchema: return "%1 contains an incorrect schema.";
    // Covers generic as well as values outside the enum.
    default: return "An unexpected error occurred while accessing %1.";
    }
}

}  // namespace

CArchiveException::CArchiveException(int cause, LPCTSTR archiveName)
    : m_cause(cause), m_strFileName(archiveName)
{
}

BOOL CArchiveException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext)
{
    if (helpContext)
        *helpContext = 0;
    if (!error || maxError == 0)
        return FALSE;
    CString text(messageFor(m_cause));
    text.Replace("%1", m_strFileName.IsEmpty() ? "an unnamed file" : LPCTSTR(m_strFileName));
    // strncpy adds no terminator when the text fills the space, hence the explicit one. A maxError
    // of 10 yields at most 9 characters.
    std::strncpy(error, text, maxError - 1);
    error[maxError - 1] = '\0';
    return TRUE;
}

void AfxThrowArchiveException(int cause, LPCTSTR archiveName)
{
    throw new CArchiveException(cause, archiveName);
}
