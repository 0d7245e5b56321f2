// Shell information about one file-system entry: its display name, size
// text, type description, modified time and icon in the program's shared
// system image lists. Made from a finder standing on an entry it reads
// only what the finder already holds; nothing opens or reads the file.
#pragma once

#include "framework/CString.h"

#include <cstdint>

class CFileFind;
class CImageList;

class CSHFileInfo {
public:
    // A null or empty path describes nothing, which is enough for
    // GetSystemImageList. Any other path is looked up once (stat).
    explicit CSHFileInfo(LPCTSTR path);
    explicit CSHFileInfo(CFileFind& finder);
    CSHFileInfo(const CSHFileInfo&) = delete;
    CSHFileInfo& operator=(const CSHFileInfo&) = delete;

    // Attaches the shared 16x16 and 32x32 file-icon lists. The lists belong
    // to the program and live until it exits: borrowers detach, never
    // destroy them. Either pointer may be null.
    void GetSystemImageList(CImageList* small, CImageList* large);

    // The entry's icon in those lists; one image per file type, added the
    // first time the type is seen.
    int GetIconIndex();
    // The file name, bytes as they are; valid while this object lives.
    const CString& GetDisplayName() const;
    // The size as "n KB", rounded up to whole kilobytes, grouped by locale.
    CString GetFileSize() const;
    // The file type's description ("File Folder" for folders), by the
    // name and the mode alone (see FileType); the text lives as long as the
    // program, so a listing copies nothing per row.
    const CString& GetDescription();
    // The modified time in the locale's short date and time; empty when the
    // entry has no time that the framework's time types can hold.
    CString GetLastWriteTime() const;

    // The "n KB" text of a byte count.
    static CString FormatKilobytes(std::uint64_t bytes);

private:
    void resolveType();

    CString m_name;                   // the file name (the last path component)
    bool m_isFolder = false;
    bool m_exists = false;            // a finder entry or a path that stat found
    std::uint64_t m_size = 0;
    unsigned m_mode = 0;              // the POSIX mode bits, 0 when unknown
    bool m_hasTime = false;           // the entry has a time the file-time type holds
    std::int64_t m_modified = 0;      // seconds since 1970-01-01 UTC
    // The type, looked up on first use: the cache's description lives as
    // long as the program.
    const CString* m_description = nullptr;
    int m_iconIndex = -1;
};
