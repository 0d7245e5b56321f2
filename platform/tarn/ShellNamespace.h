// The shell's folders on Linux as plain data, without windows: the top
// level (the home folder, the desktop folder where it exists and the
// virtual "Computer" with the file system's root and the mounted volumes
// a user would recognise) and the subfolders of a folder, which is all
// the folder tree shows.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

struct stat;

namespace tarn {

// What is known of a folder's subfolders without reading its entries.
enum class Subfolders {
    Unknown,  // the file system does not tell: only reading the folder can
    None,
    Some,
};

// One folder of the namespace. A virtual folder has no path and holds its
// children here; a file-system folder's children are found on demand.
struct ShellFolder {
    std::string name;
    std::string path;                  // empty for a virtual folder
    bool isFileSystemFolder = true;
    std::vector<ShellFolder> children;  // only a virtual folder's
    Subfolders subfolders = Subfolders::Unknown;
};

class ShellNamespace {
public:
    static constexpr const char* defaultMountsFile = "/proc/self/mounts";

    // Roots for this home and desktop folder, volumes read from the mounts
    // file (the /proc/self/mounts format). The desktop is left out when it
    // is empty, missing or the home folder itself.
    ShellNamespace(std::string home, std::string desktop, std::string mountsFile = defaultMountsFile);

    // The namespace of this session: $HOME and the XDG desktop folder.
    static ShellNamespace fromEnvironment();

    std::vector<ShellFolder> roots() const;

    // How an entry of an open folder is stat'ed (following links): ::fstatat
    // by default; tests put in file systems that count links otherwise. A
    // big folder's entries are stat'ed from several threads at once.
    using EntryStat = int (*)(int folder, const char* name, struct stat* info);
    static int statEntry(int folder, const char* name, struct stat* info);

    // The subfolders of a folder (symbolic links to folders count), hidden
    // ones ('.' first) left out, sorted by name without regard to ASCII
    // case. An unreadable or missing folder has none. Each is stat'ed once
    // and what its link count says of its own subfolders is kept; nothing
    // reads a subfolder's entries.
    static std::vector<ShellFolder> subfolders(const std::string& path, EntryStat stat = &statEntry);

    // What a folder's link count says of its subfolders. Each subfolder's
    // ".." links to it, so the usual Linux file systems count 2 for a
    // folder without subfolders and more for one with them; those that do
    // not count folder links report 1.
    static Subfolders subfoldersFromLinkCount(nlink_t links);
    // Whether the file system of an open folder is one known to count
    // folder links so (ext2/3/4, xfs, f2fs, reiserfs, tmpfs, ramfs, vfat,
    // exfat). Others may report any count (FUSE file systems often 2 for
    // every folder), which then says nothing.
    static bool countsFolderLinks(int folder);
    // What a folder's link count says, by path (following links); Unknown
    // when it cannot be stat'ed or its file system does not count.
    static Subfolders subfoldersOf(const std::string& path);

    // Mount points below /media, /mnt and /run/media listed in a mounts
    // file, in the file's order, each once.
    static std::vector<std::string> volumes(const std::string& mountsFile);

    // A path in one form: no repeated or trailing '/' (except the root).
    static std::string normalized(const std::string& path);
    // Whether 'prefix' names 'path' or one of its ancestors, compared by
    // whole components ("/a/b" is a prefix of "/a/b/c", not of "/a/bc").
    static bool isPathPrefix(const std::string& prefix, const std::string& path);
    // The path with a child's name appended.
    static std::string childPath(const std::string& parent, std::string_view name);

private:
    std::string m_home;
    std::string m_desktop;
    std::string m_mountsFile;
};

}  // namespace tarn
