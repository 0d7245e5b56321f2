#include "tarn/ShellNamespace.h"

#include "win/StandardPaths.h"

#include <algorithm>
#include <cstdint>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string_view>
#include <sys/stat.h>

namespace tarn {

namespace {

constexpr const char* volumeParents[] = {"/media", "/mnt", "/run/media"};

bool isFolder(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string lastComponent(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

// The mounts file writes blanks, tabs, newlines and backslashes in paths
// as three octal digits after a backslash.
std::string unescapeMountPoint(const std::string& field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctalDigit(field[i + 1]) && isOctalDigit(field[i + 2])
            && isOctalDigit(field[i + 3])) {
            out += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

char foldedAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// A name's place in the order: the name without ASCII case, a 0 byte (no
// name holds one, so a name sorts before any longer name it begins), then
// the name itself, so names equal but for case keep a fixed order: by
// their bytes. The first eight bytes, big-endian in one word, settle most
// comparisons without reaching the text.
struct SortKey {
    std::uint64_t head = 0;
    std::string_view key;
    std::uint32_t index = 0;

    bool operator<(const SortKey& other) const
    {
        if (head != other.head)
            return head < other.head;
        return key < other.key;
    }
};

// Puts folders in name order without regard to ASCII case. Sorting small
// keys over one block of text costs a fraction of comparing the names
// through tolower and moving the folders at each step.
void sortByName(std::vector<ShellFolder>& folders)
{
    std::size_t total = 0;
    for (const ShellFolder& folder : folders)
        total += 2 * folder.name.size() + 1;
    std::string text(total, '\0');
    std::vector<SortKey> keys(folders.size());
    char* out = text.data();
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string& name = folders[i].name;
        char* start = out;
        for (char c : name)
            *out++ = foldedAscii(c);
        *out++ = '\0';
        out = std::copy(name.begin(), name.end(), out);
        SortKey& key = keys[i];
        key.key = std::string_view(start, std::size_t(out - start));
        for (std::size_t b = 0; b < 8; ++b)
            key.head = (key.head << 8) | (b < key.key.size() ? std::uint8_t(key.key[b]) : 0);
        key.index = std::uint32_t(i);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<ShellFolder> sorted;
    sorted.reserve(folders.size());
    for (const SortKey& key : keys)
        sorted.push_back(std::move(folders[key.index]));
    folders = std::move(sorted);
}

}  // namespace

ShellNamespace::ShellNamespace(std::string home, std::string desktop, std::string mountsFile)
    : m_home(normalized(home)), m_desktop(normalized(desktop)), m_mountsFile(std::move(mountsFile))
{
}

ShellNamespace ShellNamespace::fromEnvironment()
{
    return ShellNamespace(win::homeFolder(), win::desktopFolder());
}

std::vector<ShellFolder> ShellNamespace::roots() const
{
    std::vector<ShellFolder> result;
    result.push_back({"Home", m_home, true, {}});
    if (!m_desktop.empty() && m_desktop != m_home && isFolder(m_desktop))
        result.push_back({lastComponent(m_desktop), m_desktop, true, {}});

    ShellFolder computer{"Computer", {}, false, {}};
    computer.children.push_back({"File System", "/", true, {}});
    for (const std::string& mount : volumes(m_mountsFile))
        computer.children.push_back({lastComponent(mount), mount, true, {}});
    result.push_back(std::move(computer));
    return result;
}

int ShellNamespace::statEntry(int folder, const char* name, struct stat* info)
{
    return ::fstatat(folder, name, info, 0);
}

Subfolders ShellNamespace::subfoldersFromLinkCount(nlink_t links)
{
    if (links == 2)
        return Subfolders::None;
    return links > 2 ? Subfolders::Some : Subfolders::Unknown;
}

Subfolders ShellNamespace::subfoldersOf(const std::string& path)
{
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return Subfolders::Unknown;
    return subfoldersFromLinkCount(info.st_nlink);
}

std::vector<ShellFolder> ShellNamespace::subfolders(const std::string& path, EntryStat stat)
{
    std::vector<ShellFolder> result;
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return result;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '\0' || name[0] == '.')
            continue;
        // The entry type says nothing about where a link points; stat does,
        // and its link count tells whether the folder has subfolders.
        const unsigned char type = entry->d_type;
        if (type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN)
            continue;
        struct stat info {};
        Subfolders below = Subfolders::Unknown;
        if (stat(fd, name, &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                continue;
            below = subfoldersFromLinkCount(info.st_nlink);
        } else if (type != DT_DIR) {
            continue;  // a dangling link, or one that cannot be followed
        }
        result.push_back({name, childPath(path, name), true, {}, below});
    }
    ::closedir(dir);
    sortByName(result);
    return result;
}

std::vector<std::string> ShellNamespace::volumes(const std::string& mountsFile)
{
    std::vector<std::string> result;
    std::ifstream file(mountsFile);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint;
        if (!(fields >> device >> mountPoint))
            continue;
        mountPoint = normalized(unescapeMountPoint(mountPoint));
        const bool recognised = std::any_of(std::begin(volumeParents), std::end(volumeParents),
                                            [&](const char* parent) { return isPathPrefix(parent, mountPoint); });
        if (recognised && std::find(result.begin(), result.end(), mountPoint) == result.end())
            result.push_back(mountPoint);
    }
    return result;
}

std::string ShellNamespace::normalized(const std::string& path)
{
    std::string out;
    for (char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out += c;
    }
    if (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

bool ShellNamespace::isPathPrefix(const std::string& prefix, const std::string& path)
{
    const std::string p = normalized(prefix);
    const std::string full = normalized(path);
    if (p.empty() || full.compare(0, p.size(), p) != 0)
        return false;
    return full.size() == p.size() || p == "/" || full[p.size()] == '/';
}

std::string ShellNamespace::childPath(const std::string& parent, const std::string& name)
{
    return parent.empty() || parent.back() == '/' ? parent + name : parent + "/" + name;
}

}  // namespace tarn
