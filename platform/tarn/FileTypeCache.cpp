#include "tarn/FileTypeCache.h"

#include "win/Icon.h"
#include "win/ImageList.h"
#include "win/Win32.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>

#include <cctype>
#include <cstring>
#include <fnmatch.h>

namespace {

constexpr int smallIconSize = 16;
constexpr int largeIconSize = 32;
constexpr const char* folderDescription = "Folder";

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

// The theme's icon for a type (a folder when type is null), or a null icon
// when the desktop has none (or there is no GUI application to render one).
QIcon themeIcon(const QMimeType* type)
{
    if (!qGuiApp)
        return QIcon();
    if (!type)
        return QIcon::fromTheme(QStringLiteral("folder"));
    QIcon icon = QIcon::fromTheme(type->iconName(), QIcon::fromTheme(type->genericIconName()));
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("text-x-generic"));
    return icon;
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

int addImage(HIMAGELIST list, const QImage& image)
{
    HICON handle = win::createIconFromImage(image);
    int index = ImageList_AddIcon(list, handle);
    DestroyIcon(handle);
    return index;
}

CString fromQString(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return CString(std::string(bytes.constData(), std::size_t(bytes.size())));
}

unsigned char lowerByte(char c) { return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c))); }

bool isWildcard(char c) { return c == '*' || c == '?' || c == '[' || c == ']'; }

}  // namespace

FileTypeCache& FileTypeCache::instance()
{
    static FileTypeCache cache;
    return cache;
}

FileTypeCache::FileTypeCache()
    : m_small(ImageList_Create(smallIconSize, smallIconSize, ILC_COLOR32 | ILC_MASK, 16, 16)),
      m_large(ImageList_Create(largeIconSize, largeIconSize, ILC_COLOR32 | ILC_MASK, 16, 16))
{
}

FileTypeCache::~FileTypeCache()
{
    ImageList_Destroy(m_small);
    ImageList_Destroy(m_large);
}

QMimeDatabase& FileTypeCache::database()
{
    if (!m_database)
        m_database = std::make_unique<QMimeDatabase>();
    return *m_database;
}

const FileTypeCache::FileType& FileTypeCache::typeOf(std::string_view name, bool folder)
{
    if (folder) {
        if (!m_folder)
            m_folder = &makeType(addIcon(nullptr), CString(folderDescription));
        return *m_folder;
    }
    if (!m_patternsLoaded)
        loadWholeNamePatterns();
    // A leading dot hides a file and may be part of a pattern (".bashrc"):
    // such names are asked about whole.
    if (name.empty() || name.front() == '.' || mayMatchWholeNamePattern(name))
        return typeFromDatabase(name);
    const std::size_t dot = name.find('.');
    return typeOfSuffix(name, dot == std::string_view::npos ? std::string_view() : name.substr(dot));
}

// The suffix stands for every name that has it. A "*.x" pattern matches a
// name exactly when the name ends in ".x", and since the stem holds no
// dot that depends on the suffix alone, so a stand-in name with the same
// suffix gets the same answer. Names without a suffix share the key "".
const FileTypeCache::FileType& FileTypeCache::typeOfSuffix(std::string_view name, std::string_view suffix)
{
    auto found = m_bySuffix.find(suffix);
    if (found != m_bySuffix.end())
        return found->second ? *found->second : typeFromDatabase(name);
    const std::string probe = "x" + std::string(suffix);
    if (mayMatchWholeNamePattern(probe)) {
        // The stand-in would meet a whole-name pattern: ask per name.
        m_bySuffix.emplace(std::string(suffix), nullptr);
        return typeFromDatabase(name);
    }
    const FileType& type = typeFromDatabase(probe);
    m_bySuffix.emplace(std::string(suffix), &type);
    return type;
}

// By name alone (the database's globs); a name that is not UTF-8 is
// converted lossily for the look-up only.
const FileTypeCache::FileType& FileTypeCache::typeFromDatabase(std::string_view name)
{
    ++m_lookups;
    const QString qname = QString::fromUtf8(name.data(), qsizetype(name.size()));
    return knownType(database().mimeTypeForFile(qname, QMimeDatabase::MatchExtension));
}

const FileTypeCache::FileType& FileTypeCache::knownType(const QMimeType& type)
{
    const QByteArray key = type.name().toUtf8();
    const std::string_view keyView(key.constData(), std::size_t(key.size()));
    auto found = m_byMimeName.find(keyView);
    if (found != m_byMimeName.end())
        return *found->second;
    const FileType& made = makeType(addIcon(&type), fromQString(type.comment()));
    m_byMimeName.emplace(std::string(keyView), &made);
    return made;
}

const FileTypeCache::FileType& FileTypeCache::makeType(int iconIndex, CString description)
{
    FileType& type = m_types.emplace_back();
    type.iconIndex = iconIndex;
    type.description = std::move(description);
    return type;
}

// One picture per type, in both lists at the same index.
int FileTypeCache::addIcon(const QMimeType* type)
{
    const QIcon icon = themeIcon(type);
    const bool folder = type == nullptr;
    const int index = addImage(m_small, iconImageAt(icon, folder, smallIconSize));
    addImage(m_large, iconImageAt(icon, folder, largeIconSize));
    return index;
}

// The patterns come from the shared MIME database's glob lists, the files
// the MIME database reads too ("weight:type:pattern[:flags]" lines). When
// none is found, every name is asked about as a whole.
void FileTypeCache::loadWholeNamePatterns()
{
    m_patternsLoaded = true;
    const QStringList files = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("mime/globs2"));
    if (files.isEmpty())
        m_otherPatterns.push_back("*");
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QList<QByteArray> fields = line.split(':');
            if (fields.size() >= 3)
                addWholeNamePattern(fields[2].toLower().toStdString());
        }
    }
}

void FileTypeCache::addWholeNamePattern(std::string pattern)
{
    if (pattern.empty() || pattern.starts_with("*."))
        return;
    const char first = pattern.front();
    const char last = pattern.back();
    // A pattern that begins or ends in a byte that is not ASCII may match
    // names whose case differs there; it is tried on every name.
    if (!isWildcard(first) && static_cast<unsigned char>(first) < 0x80)
        m_patternsByFirst[lowerByte(first)].push_back(std::move(pattern));
    else if (!isWildcard(last) && static_cast<unsigned char>(last) < 0x80)
        m_patternsByLast[lowerByte(last)].push_back(std::move(pattern));
    else
        m_otherPatterns.push_back(std::move(pattern));
}

// A cheap superset of the database's own matching: a name that passes here
// is asked about as a whole.
bool FileTypeCache::mayMatchWholeNamePattern(std::string_view name) const
{
    if (name.empty())
        return false;
    const std::vector<std::string>& byFirst = m_patternsByFirst[lowerByte(name.front())];
    const std::vector<std::string>& byLast = m_patternsByLast[lowerByte(name.back())];
    if (byFirst.empty() && byLast.empty() && m_otherPatterns.empty())
        return false;
    // Non-ASCII bytes at either end may fold differently; ask whole.
    if (static_cast<unsigned char>(name.front()) >= 0x80 || static_cast<unsigned char>(name.back()) >= 0x80)
        return true;
    char buffer[256];
    std::string longName;
    const char* text = buffer;
    if (name.size() < sizeof buffer) {
        std::memcpy(buffer, name.data(), name.size());
        buffer[name.size()] = '\0';
    } else {
        longName.assign(name);
        text = longName.c_str();
    }
    auto matches = [text](const std::vector<std::string>& patterns) {
        for (const std::string& pattern : patterns)
            if (::fnmatch(pattern.c_str(), text, FNM_CASEFOLD) == 0)
                return true;
        return false;
    };
    return matches(byFirst) || matches(byLast) || matches(m_otherPatterns);
}
