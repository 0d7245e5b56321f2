#include "tarn/FileTypeCache.h"

#include "tarn/FileType.h"
#include "win/Icon.h"
#include "win/ImageList.h"
#include "win/Win32.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>

#include <cctype>
#include <cstring>
#include <fnmatch.h>
#include <sys/stat.h>

namespace {

constexpr int smallIconSize = 16;
constexpr int largeIconSize = 32;
constexpr unsigned executableBits = S_IXUSR | S_IXGRP | S_IXOTH;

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

// The icon's picture of size pixels, drawn for that many (a theme's own
// image of the size, where it has one).
QImage iconImageAt(const QIcon& icon, bool folder, int size)
{
    if (!icon.isNull()) {
        QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
        if (!image.isNull()) {
            image.setDevicePixelRatio(1.0);
            return image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
    }
    return folder ? drawnFolder(size) : drawnPage(size);
}

// Adds the picture at the list's size and at twice it, for screens at
// 200 %.
int addImage(HIMAGELIST list, const QIcon& icon, bool folder, int size)
{
    HICON handle = win::createIconFromImages(iconImageAt(icon, folder, size), iconImageAt(icon, folder, 2 * size));
    int index = ImageList_AddIcon(list, handle);
    DestroyIcon(handle);
    return index;
}

unsigned char lowerByte(char c) { return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c))); }

bool isWildcard(char c) { return c == '*' || c == '?' || c == '[' || c == ']'; }

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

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

const FileTypeCache::Entry& FileTypeCache::typeOf(std::string_view name, bool folder, unsigned mode)
{
    if (folder) {
        if (!m_folder)
            m_folder = &entryFor(FileType::of(std::string(), true, 0));
        return *m_folder;
    }
    if (!m_patternsLoaded)
        loadWholeNamePatterns();
    std::string probe;
    if (!suffixProbe(name, probe))
        return typeOfName(name, mode);
    auto found = m_bySuffix.find(probe);
    if (found == m_bySuffix.end())
        found = m_bySuffix.emplace(probe, answerForProbe(probe)).first;
    const SuffixAnswer& answer = found->second;
    if (answer.perName)
        return typeOfName(name, mode);
    if (answer.byMode)
        return typeByMode(mode);
    return *answer.entry;
}

// The name that stands for every name with the same answer: its suffix
// from the first dot on, after one letter, or after one digit when the
// suffix has a single dot and the stem ends in a digit (a version's
// "delp-3.2" reads otherwise than "notes.2"). A "*.x" pattern matches a
// name exactly when the name ends in ".x", and the stem holds no dot, so
// that depends on the suffix alone; the type's rules look no further back
// than the character before the last dot. Hidden names (a leading dot)
// and stems ending in a byte that is not ASCII have no stand-in.
bool FileTypeCache::suffixProbe(std::string_view name, std::string& probe) const
{
    if (name.empty() || name.front() == '.' || mayMatchWholeNamePattern(name))
        return false;
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        probe = "x";
        return true;
    }
    const bool singleDot = name.find('.', dot + 1) == std::string_view::npos;
    const char last = name[dot - 1];
    if (singleDot && static_cast<unsigned char>(last) >= 0x80)
        return false;
    probe.assign(1, singleDot && isAsciiDigit(last) ? '1' : 'x');
    probe.append(name.substr(dot));
    return true;
}

FileTypeCache::SuffixAnswer FileTypeCache::answerForProbe(const std::string& probe)
{
    SuffixAnswer answer;
    if (mayMatchWholeNamePattern(probe)) {
        // The stand-in would meet a whole-name pattern: ask per name.
        answer.perName = true;
        return answer;
    }
    ++m_lookups;
    const FileType type = FileType::of(probe, false, 0);
    if (type.key() == FileType::of(std::string(), false, 0).key())
        answer.byMode = true;  // the name says nothing: the mode decides
    else
        answer.entry = &entryFor(type);
    return answer;
}

const FileTypeCache::Entry& FileTypeCache::typeOfName(std::string_view name, unsigned mode)
{
    ++m_lookups;
    return entryFor(FileType::of(std::string(name), false, mode));
}

const FileTypeCache::Entry& FileTypeCache::typeByMode(unsigned mode)
{
    const bool executable = (mode & executableBits) != 0;
    const Entry*& entry = executable ? m_program : m_plain;
    if (!entry)
        entry = &entryFor(FileType::of(std::string(), false, executable ? executableBits : 0));
    return *entry;
}

const FileTypeCache::Entry& FileTypeCache::entryFor(const FileType& type)
{
    auto found = m_types.find(type.key());
    if (found != m_types.end())
        return found->second;
    Entry entry;
    entry.iconIndex = iconFor(type);
    entry.description = CString(type.description());
    return m_types.emplace(type.key(), std::move(entry)).first->second;
}

// The type's picture in the lists, added the first time it is shown;
// types that show the same icon share its image.
int FileTypeCache::iconFor(const FileType& type)
{
    std::string name;
    const QIcon icon = themeIcon(type.iconNames(), name);
    if (icon.isNull())
        name = type.isFolder() ? "(drawn folder)" : "(drawn page)";
    auto found = m_images.find(name);
    if (found != m_images.end())
        return found->second;
    int index = addImage(m_small, icon, type.isFolder(), smallIconSize);
    addImage(m_large, icon, type.isFolder(), largeIconSize);
    m_images.emplace(name, index);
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
