#include "tarn/SHFileInfo.h"

#include "framework/CFileFind.h"
#include "framework/CImageList.h"
#include "tarn/FileTypeCache.h"
#include "tarn/LocalTimeFormatter.h"
#include "win/FileFind.h"

#include <QLocale>

#include <string>

#include <sys/stat.h>

namespace {

constexpr std::uint64_t bytesPerKilobyte = 1024;

std::string utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// "n KB" with the locale's group separator every three digits, written by
// hand; locales that group otherwise or use other digits go through QLocale.
class KilobyteFormatter {
public:
    KilobyteFormatter() : m_locale(QLocale::system())
    {
        m_locale.setNumberOptions(QLocale::DefaultNumberOptions);
        m_separator = utf8(m_locale.groupSeparator());
        // Every length of number up to thirteen digits: some locales leave
        // four-digit numbers ungrouped, some group by two after the first three.
        m_fast = true;
        std::uint64_t probe = 0;
        for (int digits = 1; digits <= 13 && m_fast; ++digits) {
            probe = probe * 10 + std::uint64_t(digits % 10);
            m_fast = utf8(m_locale.toString(qulonglong(probe))) == grouped(probe);
        }
    }

    std::string format(std::uint64_t kilobytes) const
    {
        std::string text = m_fast ? grouped(kilobytes) : utf8(m_locale.toString(qulonglong(kilobytes)));
        text += " KB";
        return text;
    }

private:
    std::string grouped(std::uint64_t value) const
    {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value);
        std::string out;
        out.reserve(std::size_t(n) + std::size_t(n / 3) * m_separator.size() + 3);
        for (int i = n - 1; i >= 0; --i) {
            out += digits[i];
            if (i > 0 && i % 3 == 0)
                out += m_separator;
        }
        return out;
    }

    QLocale m_locale;
    std::string m_separator;
    bool m_fast = false;
};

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

CString CSHFileInfo::GetDisplayName() const { return m_name; }

CString CSHFileInfo::GetFileSize() const { return FormatKilobytes(m_size); }

CString CSHFileInfo::GetDescription()
{
    resolveType();
    return *m_description;
}

CString CSHFileInfo::GetLastWriteTime() const
{
    if (!m_exists || !m_hasTime)
        return CString();
    return CString(LocalTimeFormatter::shared().format(m_modified));
}

CString CSHFileInfo::FormatKilobytes(std::uint64_t bytes)
{
    static const KilobyteFormatter formatter;
    const std::uint64_t kilobytes = bytes / bytesPerKilobyte + (bytes % bytesPerKilobyte ? 1 : 0);
    return CString(formatter.format(kilobytes));
}
