#include "tarn/SubfolderReader.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <string_view>
#include <system_error>
#include <thread>
#include <sys/stat.h>

namespace tarn {
namespace {

char foldedAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// A name's place in the order: the name without ASCII case, a 0 byte (no
// name holds one, so a name sorts before any longer name it begins), then
// the name itself, so names equal but for case keep a fixed order: by
// their bytes. The first sixteen bytes, big-endian in two words, settle
// most comparisons without reaching the text.
struct SortKey {
    std::uint64_t head[2] = {0, 0};
    std::string_view text;
    std::uint32_t entry = 0;

    bool operator<(const SortKey& other) const
    {
        if (head[0] != other.head[0])
            return head[0] < other.head[0];
        if (head[1] != other.head[1])
            return head[1] < other.head[1];
        return text < other.text;
    }
};

std::uint64_t bigEndianWord(std::string_view text, std::size_t from)
{
    std::uint64_t word = 0;
    for (std::size_t i = from; i < from + 8; ++i)
        word = (word << 8) | (i < text.size() ? std::uint8_t(text[i]) : 0);
    return word;
}

}  // namespace

std::vector<ShellFolder> SubfolderReader::read(const std::string& path)
{
    m_names.clear();
    m_entries.clear();
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return {};
    while (const dirent* entry = ::readdir(dir))
        addCandidate(entry->d_name, entry->d_type);
    const int fd = ::dirfd(dir);
    struct stat self {};
    m_countsLinks = ::fstat(fd, &self) == 0 && ShellNamespace::countsFolderLinks(fd);
    m_device = self.st_dev;
    std::vector<std::thread> helpers;
    struct JoinOnExit {
        std::vector<std::thread>& threads;
        ~JoinOnExit()
        {
            for (std::thread& thread : threads)
                if (thread.joinable())
                    thread.join();
        }
    } joinOnExit{helpers};
    const std::size_t left = startHelpers(fd, helpers);

    // The order needs the names only: it is made while the helpers stat.
    const std::vector<std::uint32_t> order = nameOrder();
    std::vector<ShellFolder> folders(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Entry& entry = m_entries[order[i]];
        folders[i].name.assign(nameOf(entry), entry.length);
        folders[i].path = ShellNamespace::childPath(path, std::string_view(nameOf(entry), entry.length));
    }
    statEntries(fd, left, m_entries.size());
    for (std::thread& helper : helpers)
        helper.join();
    helpers.clear();
    ::closedir(dir);
    keepFolders(order, folders);
    return folders;
}

// Hidden names ('.' first) are left out, and so are entries typed as
// anything but a folder, a link or unknown: only those may be folders.
void SubfolderReader::addCandidate(const char* name, unsigned char type)
{
    if (name[0] == '\0' || name[0] == '.')
        return;
    if (type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN)
        return;
    const std::size_t length = std::strlen(name);
    Entry entry;
    entry.name = std::uint32_t(m_names.size());
    entry.length = std::uint32_t(length);
    entry.type = type;
    m_names.append(name, length + 1);
    m_entries.push_back(entry);
}

// A big folder's entries are stat'ed on a few threads at once, each over
// a share of them: the kernel looks names up in parallel, and the stats
// are most of what reading a level costs. Answers where the entries no
// helper took begin: the caller stats those.
std::size_t SubfolderReader::startHelpers(int folder, std::vector<std::thread>& helpers)
{
    const std::size_t count = m_entries.size();
    const std::size_t hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads = std::min({count / kEntriesPerThread, kMaxThreads, hardware});
    if (threads < 2)
        return 0;
    const std::size_t share = (count + threads - 1) / threads;
    helpers.reserve(threads);
    for (std::size_t begin = 0; begin < count; begin += share) {
        const std::size_t end = std::min(count, begin + share);
        try {
            helpers.emplace_back([this, folder, begin, end] { statEntries(folder, begin, end); });
        } catch (const std::system_error&) {
            return begin;  // no more threads
        }
    }
    return count;
}

// The entry type says nothing about where a link points; stat does, and
// its link count tells whether the folder has subfolders. A folder that
// cannot be stat'ed (no search right) is still listed; a link that cannot
// be followed is not.
void SubfolderReader::statEntries(int folder, std::size_t begin, std::size_t end)
{
    for (std::size_t i = begin; i < end; ++i) {
        Entry& entry = m_entries[i];
        struct stat info {};
        if (m_stat(folder, nameOf(entry), &info) == 0) {
            entry.isFolder = S_ISDIR(info.st_mode);
            // A folder mounted here (or reached through a link) lives on a
            // file system of its own, which may not count folder links.
            if (entry.isFolder && m_countsLinks && info.st_dev == m_device)
                entry.below = ShellNamespace::subfoldersFromLinkCount(info.st_nlink);
        } else {
            entry.isFolder = entry.type == DT_DIR;
        }
    }
}

std::vector<std::uint32_t> SubfolderReader::nameOrder() const
{
    std::size_t total = 0;
    for (const Entry& entry : m_entries)
        total += 2 * std::size_t(entry.length) + 1;
    std::string text(total, '\0');
    std::vector<SortKey> keys;
    keys.reserve(m_entries.size());
    char* out = text.data();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        const char* name = nameOf(entry);
        char* start = out;
        for (std::uint32_t c = 0; c < entry.length; ++c)
            *out++ = foldedAscii(name[c]);
        *out++ = '\0';
        out = std::copy(name, name + entry.length, out);
        SortKey& key = keys.emplace_back();
        key.text = std::string_view(start, std::size_t(out - start));
        key.head[0] = bigEndianWord(key.text, 0);
        key.head[1] = bigEndianWord(key.text, 8);
        key.entry = std::uint32_t(i);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<std::uint32_t> order;
    order.reserve(keys.size());
    for (const SortKey& key : keys)
        order.push_back(key.entry);
    return order;
}

// Drops the entries the stats found not to be folders (links to files,
// dangling links) and gives the others what their link counts say.
void SubfolderReader::keepFolders(const std::vector<std::uint32_t>& order, std::vector<ShellFolder>& folders) const
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Entry& entry = m_entries[order[i]];
        if (!entry.isFolder)
            continue;
        if (kept != i)
            folders[kept] = std::move(folders[i]);
        folders[kept].subfolders = entry.below;
        ++kept;
    }
    folders.resize(kept);
}

}  // namespace tarn
