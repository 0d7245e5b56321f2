/*
 * Builds the folder tree's data from the session's folders, the mounts file and the file system.
 * The home, desktop and mount paths are brought into one normal form first, so that they can be
 * compared as plain strings. The volumes found in the mounts file go under the virtual "Computer"
 * entry, while reading a real folder's entries is left to SubfolderReader. By path, a folder's
 * link count is used only once its file system is known to count folder links; otherwise the
 * answer stays Unknown.
 */
#include "tarn/ShellNamespace.h"

#include "tarn/SubfolderReader.h"
#include "win/StandardPaths.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace tarn {

namespace {

constexpr const char* volumeParents[] = {"/media", "/mnt", "/run/media"};

bool isFolder(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Expects a normalized path: a trailing slash would make the result empty.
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
        // A backslash without three octal digits behind it is copied as it stands. "\040" gives 0
        // * 64 + 4 * 8 + 0 = 32, a blank.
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
    // Both paths were normalized by the constructor, so this also catches a desktop that differs
    // from home only in extra slashes.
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
    // Counts of 0 and 1 both end as Unknown; 5 gives Some.
    if (links == 2)
        return Subfolders::None;
    return links > 2 ? Subfolders::Some : Subfolders::Unknown;
}

bool ShellNamespace::countsFolderLinks(int folder)
{
    struct statfs fileSystem {};
    if (::fstatfs(folder, &fileSystem) != 0)
        return false;
    // The type of f_type varies by platform and may be signed; as unsigned, a magic number with
    // its top bit set still matches its case.
    switch (static_cast<unsigned long>(fileSystem.f_type)) {
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case REISERFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC: return true;
    default: return false;
    }
}

Subfolders ShellNamespace::subfoldersOf(const std::string& path)
{
    // O_PATH needs no read permission on the folder itself, and one descriptor makes both queries
    // below answer for the same folder even if the path is replaced meanwhile.
    const int folder = path.empty() ? -1 : ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return Subfolders::Unknown;
    struct stat info {};
    const bool counted = ::fstat(folder, &info) == 0 && countsFolderLinks(folder);
    ::close(folder);
    return counted ? subfoldersFromLinkCount(info.st_nlink) : Subfolders::Unknown;
}

std::vector<ShellFolder> ShellNamespace::subfolders(const std::string& path, EntryStat stat)
{
    return SubfolderReader(stat).read(path);
}

std::vector<std::string> ShellNamespace::volumes(const std::string& mountsFile)
{
    std::vector<std::string> result;
    std::ifstream file(mountsFile);
    std::string line;
    // A file that cannot be opened yields no lines and so no volumes.
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint;
        if (!(fields >> device >> mountPoint))
            continue;
        // Unescaped only after the split, since a decoded blank would have cut the path in two.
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
        // "//a///b/" becomes "/a/b" by this and the trim below. "." and ".." components and links
        // stay as written, and an empty path stays empty.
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
    // The character after the prefix must start a new component: for "/a/b" against "/a/bc" it is
    // 'c', so there is no match. The root already ends in its slash and needs its own case.
    return full.size() == p.size() || p == "/" || full[p.size()] == '/';
}

std::string ShellNamespace::childPath(const std::string& parent, std::string_view name)
{
    // "/" and "usr" give "/usr", not "//usr"; an empty parent gives the bare name.
    const bool slash = !parent.empty() && parent.back() != '/';
    std::string path;
    path.reserve(parent.size() + (slash ? 1 : 0) + name.size());
    path += parent;
    if (slash)
        path += '/';
    path += name;
    return path;
}

}  // namespace tarn
