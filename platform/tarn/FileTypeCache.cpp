#include "tarn/FileTypeCache.h"

#include "win/FileType.h"
#include "win/ImageList.h"
#include "win/StandardPaths.h"
#include "win/ThemeIcons.h"
#include "win/Win32.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <fnmatch.h>
#include <sys/stat.h>

using win::FileType;

namespace {

constexpr int smallIconSize = 16;
constexpr int largeIconSize = 32;
constexpr unsigned executableBits = S_IXUSR | S_IXGRP | S_IXOTH;

// Adds the type's picture at the list's size and at twice it, for
// screens at 200 %.
int addIcon(HIMAGELIST list, const std::string& themeName, bool folder, int size)
{
    HICON icon = win::fileIcon(themeName, folder, size);
    int index = ImageList_AddIcon(list, icon);
    DestroyIcon(icon);
    return index;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

unsigned char lowerByte(char c) { return static_cast<unsigned char>(asciiLower(c)); }

bool isWildcard(char c) { return c == '*' || c == '?' || c == '[' || c == ']'; }

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string trimmed(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isAsciiSpace(text[begin]))
        ++begin;
    while (end > begin && isAsciiSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Every field between the separators, empty ones too.
std::vector<std::string> splitFields(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        fields.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    fields.push_back(text.substr(start));
    return fields;
}

std::string asciiLower(std::string text)
{
    for (char& c : text)
        c = asciiLower(c);
    return text;
}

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
// than the character before the last dot. A hidden name's leading dot
// belongs to its stem, but a "*.x" pattern may also take the whole name
// (".tar.gz" is "*.tar.gz" with nothing before the dot), so such a name
// and one with no other dot are asked about alone, as are stems ending in
// a byte that is not ASCII.
bool FileTypeCache::suffixProbe(std::string_view name, std::string& probe) const
{
    if (name.empty() || mayMatchWholeNamePattern(name))
        return false;
    const bool hidden = name.front() == '.';
    if (hidden && suffixPatternMatchesAll(name.substr(1)))
        return false;
    const std::size_t dot = name.find('.', hidden ? 1 : 0);
    if (dot == std::string_view::npos) {
        if (hidden)
            return false;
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

// Whether some "*.x" pattern matches ".tail" with its star taking nothing.
bool FileTypeCache::suffixPatternMatchesAll(std::string_view tail) const
{
    const std::string lower = asciiLower(std::string(tail));
    if (m_plainSuffixes.find(lower) != m_plainSuffixes.end())
        return true;
    for (const std::string& pattern : m_wildSuffixes)
        if (::fnmatch(pattern.c_str(), lower.c_str(), FNM_CASEFOLD) == 0)
            return true;
    return false;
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
    const std::string themeName = win::firstThemeIconName(type.iconNames());
    const std::string name = !themeName.empty() ? themeName : type.isFolder() ? "(drawn folder)" : "(drawn page)";
    auto found = m_images.find(name);
    if (found != m_images.end())
        return found->second;
    int index = addIcon(m_small, themeName, type.isFolder(), smallIconSize);
    addIcon(m_large, themeName, type.isFolder(), largeIconSize);
    m_images.emplace(name, index);
    return index;
}

// The patterns come from the shared MIME database's glob lists, the files
// the MIME database reads too ("weight:type:pattern[:flags]" lines). When
// none is found, every name is asked about as a whole.
void FileTypeCache::loadWholeNamePatterns()
{
    m_patternsLoaded = true;
    const std::vector<std::string> files = win::sharedDataFiles("mime/globs2");
    if (files.empty())
        m_otherPatterns.push_back("*");
    for (const std::string& path : files) {
        std::ifstream file(path, std::ios::binary);
        std::string line;
        while (std::getline(file, line)) {
            line = trimmed(line);
            if (line.empty() || line.front() == '#')
                continue;
            const std::vector<std::string> fields = splitFields(line, ':');
            if (fields.size() >= 3)
                addWholeNamePattern(asciiLower(fields[2]));
        }
    }
}

void FileTypeCache::addWholeNamePattern(std::string pattern)
{
    if (pattern.empty())
        return;
    if (pattern.starts_with("*.")) {
        std::string suffix = pattern.substr(2);
        if (std::any_of(suffix.begin(), suffix.end(), isWildcard))
            m_wildSuffixes.push_back(std::move(suffix));
        else
            m_plainSuffixes.insert(std::move(suffix));
        return;
    }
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
