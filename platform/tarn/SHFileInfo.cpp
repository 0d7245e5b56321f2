#include "tarn/SHFileInfo.h"

#include "framework/CFileFind.h"
#include "framework/CImageList.h"
#include "tarn/FileType.h"
#include "win/FileFind.h"
#include "win/Icon.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <sys/stat.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int smallIconSize = 16;
constexpr int largeIconSize = 32;
constexpr std::uint64_t bytesPerKilobyte = 1024;

// A plain folder: a tab and a body in manila, for desktops without a theme.
QImage drawnFolder(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 16.0;
    painter.setPen(QPen(QColor(0x9A, 0x78, 0x22), unit));
    painter.setBrush(QColor(0xE8, 0xC0, 0x50));
    painter.drawRect(QRectF(1.5 * unit, 2.5 * unit, 5 * unit, 2.5 * unit));
    painter.setBrush(QColor(0xF5, 0xD2, 0x6A));
    painter.drawRect(QRectF(1.5 * unit, 4.5 * unit, 13 * unit, 9 * unit));
    return image;
}

// A plain page with a folded corner.
QImage drawnPage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 16.0;
    QPainterPath page;
    page.moveTo(3.5 * unit, 1.5 * unit);
    page.lineTo(9.5 * unit, 1.5 * unit);
    page.lineTo(12.5 * unit, 4.5 * unit);
    page.lineTo(12.5 * unit, 14.5 * unit);
    page.lineTo(3.5 * unit, 14.5 * unit);
    page.closeSubpath();
    painter.setPen(QPen(QColor(0x70, 0x70, 0x70), unit));
    painter.setBrush(Qt::white);
    painter.drawPath(page);
    painter.drawPolyline(QPolygonF({QPointF(9.5 * unit, 1.5 * unit), QPointF(9.5 * unit, 4.5 * unit),
                                    QPointF(12.5 * unit, 4.5 * unit)}));
    return image;
}

// The theme's icon under the first of the names it has, with the name
// found; a null icon when the desktop has none (or there is no GUI
// application to render one).
QIcon themeIcon(const std::vector<std::string>& names, std::string& found)
{
    if (!qGuiApp)
        return QIcon();
    for (const std::string& name : names) {
        const QString themeName = QString::fromStdString(name);
        if (!name.empty() && QIcon::hasThemeIcon(themeName)) {
            found = name;
            return QIcon::fromTheme(themeName);
        }
    }
    return QIcon();
}

QImage iconImageAt(const QIcon& icon, bool folder, int size)
{
    if (!icon.isNull()) {
        QImage image = icon.pixmap(QSize(size, size)).toImage();
        if (!image.isNull())
            return image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return folder ? drawnFolder(size) : drawnPage(size);
}

// What a file type costs to look up once: its icon's index in the shared
// lists and its description.
struct TypeEntry {
    int iconIndex = -1;
    CString description;
};

// The program's shared file-icon lists and the per-type cache over them.
// The two lists grow together, so an index means the same picture in both;
// types that show the same icon share its image. Made on first use; the
// static owner frees the lists at exit, after every borrower is gone.
class SystemImageLists {
public:
    static SystemImageLists& instance()
    {
        static SystemImageLists lists;
        return lists;
    }

    SystemImageLists(const SystemImageLists&) = delete;
    SystemImageLists& operator=(const SystemImageLists&) = delete;

    ~SystemImageLists()
    {
        ImageList_Destroy(m_small);
        ImageList_Destroy(m_large);
    }

    HIMAGELIST small() const { return m_small; }
    HIMAGELIST large() const { return m_large; }

    const TypeEntry& entryFor(const FileType& type)
    {
        auto found = m_types.find(type.key());
        if (found != m_types.end())
            return found->second;
        TypeEntry entry;
        entry.iconIndex = iconFor(type);
        entry.description = CString(type.description());
        return m_types.emplace(type.key(), entry).first->second;
    }

private:
    SystemImageLists()
        : m_small(ImageList_Create(smallIconSize, smallIconSize, ILC_COLOR32 | ILC_MASK, 16, 16)),
          m_large(ImageList_Create(largeIconSize, largeIconSize, ILC_COLOR32 | ILC_MASK, 16, 16))
    {
    }

    // The type's picture in the lists, added the first time it is shown.
    int iconFor(const FileType& type)
    {
        std::string name;
        const QIcon icon = themeIcon(type.iconNames(), name);
        if (icon.isNull())
            name = type.isFolder() ? "(drawn folder)" : "(drawn page)";
        auto found = m_images.find(name);
        if (found != m_images.end())
            return found->second;
        int index = addImage(m_small, iconImageAt(icon, type.isFolder(), smallIconSize));
        addImage(m_large, iconImageAt(icon, type.isFolder(), largeIconSize));
        m_images.emplace(name, index);
        return index;
    }

    static int addImage(HIMAGELIST list, const QImage& image)
    {
        HICON handle = win::createIconFromImage(image);
        int index = ImageList_AddIcon(list, handle);
        DestroyIcon(handle);
        return index;
    }

    HIMAGELIST m_small;
    HIMAGELIST m_large;
    std::unordered_map<std::string, TypeEntry> m_types;  // by type key
    std::unordered_map<std::string, int> m_images;       // by icon name
};

// The locale's number format with its group separators, which the C
// locale leaves out by default.
QLocale groupingLocale()
{
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale;
}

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
    m_size = m_isFolder ? 0 : std::uint64_t(info.st_size);
    m_modified = info.st_mtime;
    m_hasModified = win::hasFileTime(m_modified);
    m_mode = info.st_mode;
}

CSHFileInfo::CSHFileInfo(CFileFind& finder)
    : m_name(finder.GetFileName()),
      m_isFolder(finder.IsDirectory()),
      m_exists(true),
      m_size(finder.GetLength64()),
      m_mode(finder.GetUnixMode())
{
    m_hasModified = finder.GetLastWriteTime(m_modified);
}

void CSHFileInfo::GetSystemImageList(CImageList* small, CImageList* large)
{
    SystemImageLists& lists = SystemImageLists::instance();
    if (small)
        small->Attach(lists.small());
    if (large)
        large->Attach(lists.large());
}

// Types go by the name and the mode alone.
void CSHFileInfo::resolveType()
{
    if (m_typeResolved)
        return;
    m_typeResolved = true;
    const FileType type =
        FileType::of(std::string(m_name.GetString(), std::size_t(m_name.GetLength())), m_isFolder, m_mode);
    const TypeEntry& entry = SystemImageLists::instance().entryFor(type);
    m_iconIndex = entry.iconIndex;
    m_description = entry.description;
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
    return m_description;
}

CString CSHFileInfo::GetLastWriteTime() const
{
    if (!m_exists || !m_hasModified)
        return CString();
    static const QLocale locale = QLocale::system();
    QDateTime time = QDateTime::fromSecsSinceEpoch(m_modified);
    return CString(locale.toString(time, QLocale::ShortFormat).toStdString());
}

CString CSHFileInfo::FormatKilobytes(std::uint64_t bytes)
{
    static const QLocale locale = groupingLocale();
    const std::uint64_t kilobytes = bytes / bytesPerKilobyte + (bytes % bytesPerKilobyte ? 1 : 0);
    return CString((locale.toString(qulonglong(kilobytes)) + QStringLiteral(" KB")).toStdString());
}
