/*
 * Walks the entries that match a pattern, holding two records: the current entry and the one read
 * ahead. FindFile opens the search and fills the look-ahead record; FindNextFile makes that record
 * current and reads another. The getters use the current record, so FindNextFile has to run once
 * before they return anything but empty or zero values. Close drops both records and the search
 * handle.
 */
#include "framework/CFileFind.h"

#include "win/FileFind.h"

#include <cstring>
#include <unistd.h>

namespace {

constexpr const char* everyEntry = "*.*";

// The folder part of a pattern, made absolute against the current folder.
CString rootOf(const CString& pattern)
{
    int slash = pattern.ReverseFind('/');
    CString folder = slash < 0 ? CString() : slash == 0 ? CString("/") : pattern.Left(slash);
    if (folder.Left(1) == "/")
        return folder;
    char cwd[MAX_PATH];
    // getcwd fails when the path does not fit in MAX_PATH bytes, among other reasons; the root
    // then stays relative.
    if (!::getcwd(cwd, sizeof cwd))
        return folder.IsEmpty() ? CString(".") : folder;
    CString absolute(cwd);
    if (folder.IsEmpty() || folder == ".")
        return absolute;
    if (absolute.Right(1) != "/")
        absolute += '/';
    return absolute + folder;
}

// Percent-encodes what a file URL cannot hold as it is.
CString urlEncodePath(const CString& path)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    CString out;
    for (int i = 0; i < path.GetLength(); ++i) {
        auto c = static_cast<unsigned char>(path[i]);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     std::strchr("/-._~!$&'()*+,;=:@", c);
        // strchr also matches the terminating zero of its string, so a zero byte counts as plain
        // above and has to be excluded here.
        if (plain && c != 0) {
            out += char(c);
        } else {
            // The high four bits give the first digit and the low four the second: a space, 0x20,
            // becomes "%20".
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

CFileFind::CFileFind() = default;

CFileFind::~CFileFind() { Close(); }

BOOL CFileFind::FindFile(LPCTSTR pattern, DWORD)
{
    // Ends a search still open, so one finder can be used for several patterns in turn.
    Close();
    CString search(pattern && *pattern ? pattern : everyEntry);
    m_next = std::make_unique<WIN32_FIND_DATA>();
    HANDLE context = ::FindFirstFile(search, m_next.get());
    if (context == INVALID_HANDLE_VALUE) {
        m_next.reset();
        return FALSE;
    }
    m_context = context;
    m_hasNext = true;
    m_strRoot = rootOf(search);
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (!m_context || !m_hasNext)
        return FALSE;
    if (!m_found)
        m_found = std::make_unique<WIN32_FIND_DATA>();
    // The swap reuses the two buffers: the old current record becomes the target of the next read.
    // With entries a and b, the first call makes a current and returns TRUE, the second makes b
    // current and returns FALSE, and a third returns FALSE with b still current.
    std::swap(m_found, m_next);
    m_hasNext = ::FindNextFile(m_context, m_next.get()) != FALSE;
    return m_hasNext ? TRUE : FALSE;
}

void CFileFind::Close()
{
    m_found.reset();
    m_next.reset();
    m_hasNext = false;
    m_strRoot.Empty();
    // When Close runs from the destructor, the virtual call reaches CFileFind's own CloseContext,
    // not an override in a derived class.
    if (m_context)
        CloseContext();
}

void CFileFind::CloseContext()
{
    ::FindClose(m_context);
    m_context = nullptr;
}

std::uint64_t CFileFind::GetLength64() const
{
    return m_found ? (std::uint64_t(m_found->nFileSizeHigh) << 32) | m_found->nFileSizeLow : 0;
}

DWORD CFileFind::GetLength() const { return m_found ? m_found->nFileSizeLow : 0; }

CString CFileFind::GetFileName() const { return m_found ? CString(m_found->cFileName) : CString(); }

CString CFileFind::GetFilePath() const
{
    if (!m_found)
        return CString();
    CString path = m_strRoot;
    if (path.Right(1) != "/")
        path += '/';
    return path + m_found->cFileName;
}

CString CFileFind::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // A dot in first place does not start an extension: ".profile" stays whole, while "a.tar.gz"
    // becomes "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

CString CFileFind::GetFileURL() const
{
    return m_found ? "file://" + urlEncodePath(GetFilePath()) : CString();
}

CString CFileFind::GetRoot() const { return m_strRoot; }

BOOL CFileFind::GetLastWriteTime(FILETIME* time) const
{
    if (!m_found || !time)
        return FALSE;
    *time = m_found->ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(FILETIME* time) const
{
    if (!m_found || !time)
        return FALSE;
    *time = m_found->ftLastAccessTime;
    return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* time) const
{
    if (!m_found || !time)
        return FALSE;
    *time = m_found->ftCreationTime;
    return TRUE;
}

BOOL CFileFind::GetLastWriteTime(std::int64_t& secondsSince1970) const
{
    if (!m_found || win::isNoFileTime(m_found->ftLastWriteTime))
        return FALSE;
    secondsSince1970 = win::fileTimeToUnixTime(m_found->ftLastWriteTime);
    return TRUE;
}

BOOL CFileFind::IsDots() const
{
    if (!m_found || !IsDirectory())
        return FALSE;
    const char* name = m_found->cFileName;
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

BOOL CFileFind::MatchesMask(DWORD mask) const { return m_found && (m_found->dwFileAttributes & mask) != 0; }

DWORD CFileFind::GetAttributes() const { return m_found ? m_found->dwFileAttributes : 0; }

DWORD CFileFind::GetUnixMode() const { return m_found ? m_found->dwReserved0 : 0; }
