/*
 * Gathers what is known of one file-system entry when the object is made, from a stat call or from
 * a finder, and turns it into display text on request. The type's description and icon index wait
 * until one of them is asked for; a single lookup in the type cache then fills both. The image
 * lists come from that same cache.
 */
#include "tarn/SHFileInfo.h"

#include "framework/CFileFind.h"
#include "framework/CImageList.h"
#include "tarn/FileTypeCache.h"
#include "win/FileFind.h"
#include "win/LocaleText.h"

#include <string>

#include <sys/stat.h>

namespace {

constexpr std::uint64_t bytesPerKilobyte = 1024;

// Trailing slashes go first, so "/usr/lib/" gives "lib"; the root, even written "//", gives "/".
CString lastComponent(const CString& path)
{
    CString trimmed = path;
    while (trimmed.GetLength() > 1 && trimmed.Right(1) == "/")
        trimmed = trimmed.Left(trimmed.GetLength() - 1);
    int slash = trimmed.ReverseFind('/');
    if (slash < 0 || trimmed == "/")
        return trimmed;
    return trimmed.Mid(slash + 1);
}

}  // namespace

CSHFileInfo::CSHFileInfo(LPCTSTR path)
{
    if (!path || !*path)
        return;
    // Set before the stat, so a path that is not found still has a name to show and to look its
    // type up by.
    m_name = lastComponent(path);
    struct stat info{};
    if (::stat(path, &info) != 0)
        return;
    m_exists = true;
    m_isFolder = S_ISDIR(info.st_mode);
    m_mode = unsigned(info.st_mode);
    m_size = m_isFolder ? 0 : std::uint64_t(info.st_size);
    // A time the framework's file times cannot hold shows as no time, as
    // it does through a finder.
    m_hasTime = !win::isNoFileTime(win::unixTimeToFileTime(info.st_mtime));
    m_modified = info.st_mtime;
}

CSHFileInfo::CSHFileInfo(CFileFind& finder)
    : m_name(finder.GetFileName()),
      m_isFolder(finder.IsDirectory()),
      m_exists(true),
      m_size(finder.GetLength64()),
      m_mode(unsigned(finder.GetUnixMode()))
{
    m_hasTime = finder.GetLastWriteTime(m_modified) != FALSE;
}

void CSHFileInfo::GetSystemImageList(CImageList* small, CImageList* large)
{
    FileTypeCache& types = FileTypeCache::instance();
    if (small)
        small->Attach(types.smallImages());
    if (large)
        large->Attach(types.largeImages());
}

// Types go by the name and the mode alone; nothing reads the file.
void CSHFileInfo::resolveType()
{
    // The pointer doubles as the mark that the lookup is done.
    if (m_description)
        return;
    const FileTypeCache::Entry& type = FileTypeCache::instance().typeOf(m_name.str(), m_isFolder, m_mode);
    m_description = &type.description;
    m_iconIndex = type.iconIndex;
}

int CSHFileInfo::GetIconIndex()
{
    resolveType();
    return m_iconIndex;
}

const CString& CSHFileInfo::GetDisplayName() const { return m_name; }

CString CSHFileInfo::GetFileSize() const { return FormatKilobytes(m_size); }

const CString& CSHFileInfo::GetDescription()
{
    resolveType();
    return *m_description;
}

CString CSHFileInfo::GetLastWriteTime() const
{
    if (!m_exists || !m_hasTime)
        return CString();
    return CString(win::localeDateTimeText(m_modified));
}

CString CSHFileInfo::FormatKilobytes(std::uint64_t bytes)
{
    // The remainder decides the rounding, as adding 1023 first could overflow near the top of the
    // range: 1025 bytes give 1 + 1 = 2, 1024 give 1 and 0 give 0.
    const std::uint64_t kilobytes = bytes / bytesPerKilobyte + (bytes % bytesPerKilobyte ? 1 : 0);
    return CString(win::localeNumberText(kilobytes) + " KB");
}
