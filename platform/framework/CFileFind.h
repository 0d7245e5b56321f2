// The classic file finder over FindFirstFile/FindNextFile. It looks one
// entry ahead: FindNextFile moves to the next entry and returns FALSE when
// that entry is the last one, which is still valid to read. Paths use '/';
// the root is the pattern's folder made absolute.
#pragma once

#include "framework/CString.h"

#include <cstdint>
#include <memory>

class CFileFind {
public:
    CFileFind();
    virtual ~CFileFind();
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // A null pattern searches "*.*" in the current folder.
    virtual BOOL FindFile(LPCTSTR pattern = nullptr, DWORD unused = 0);
    virtual BOOL FindNextFile();
    void Close();

    // The current entry. Before the first FindNextFile these are empty/zero;
    // GetRoot, the searched folder, is known from FindFile on.
    DWORD GetLength() const;
    std::uint64_t GetLength64() const;
    virtual CString GetFileName() const;
    virtual CString GetFilePath() const;
    virtual CString GetFileTitle() const;
    virtual CString GetFileURL() const;
    virtual CString GetRoot() const;

    virtual BOOL GetLastWriteTime(FILETIME* time) const;
    virtual BOOL GetLastAccessTime(FILETIME* time) const;
    virtual BOOL GetCreationTime(FILETIME* time) const;
    // The same, as seconds since 1970-01-01 UTC (time_t), for formatting;
    // FALSE when the entry has no time the file-time type can hold.
    BOOL GetLastWriteTime(std::int64_t& secondsSince1970) const;

    BOOL IsDots() const;
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsCompressed() const { return FALSE; }
    BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    BOOL IsTemporary() const { return FALSE; }
    BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }
    BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }
    virtual BOOL MatchesMask(DWORD mask) const;
    DWORD GetAttributes() const;
    // The entry's POSIX mode (type and permission bits), 0 before the first
    // entry.
    DWORD GetUnixMode() const;

protected:
    virtual void CloseContext();

private:
    std::unique_ptr<WIN32_FIND_DATA> m_found;  // the current entry, once there is one
    std::unique_ptr<WIN32_FIND_DATA> m_next;   // the entry FindNextFile moves to
    HANDLE m_context = nullptr;                // the search, null when closed
    bool m_hasNext = false;                    // m_next holds a valid entry
    CString m_strRoot;
};
