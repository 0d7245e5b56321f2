// Reads the subfolders of one folder for the shell namespace: the entries
// once (readdir), every entry that may be a folder stat'ed once relative to
// the open folder (following links), and the folders put in name order
// without regard to ASCII case. The stat's link count tells each folder's
// own subfolders; no subfolder is opened. A big folder's stats run on a
// few threads while this one sorts the names, so the stat function must be
// safe to call from several. The names are kept in one block until the
// order is known, so a level of many thousands of folders costs little
// beyond the system calls.
#pragma once

#include "tarn/ShellNamespace.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace tarn {

class SubfolderReader {
public:
    explicit SubfolderReader(ShellNamespace::EntryStat stat) : m_stat(stat) {}

    // The visible subfolders of path, sorted; none for a folder that cannot
    // be read.
    std::vector<ShellFolder> read(const std::string& path);

private:
    struct Entry {
        std::uint32_t name = 0;    // offset of the name in m_names (0-terminated there)
        std::uint32_t length = 0;  // its length
        unsigned char type = 0;    // readdir's d_type
        // Written by the stat, on a helper thread for a big folder.
        bool isFolder = false;     // stat'ed as a folder (or typed one where stat failed)
        Subfolders below = Subfolders::Unknown;
    };

    // Entries a thread stats at the least, and the most threads.
    static constexpr std::size_t kEntriesPerThread = 2048;
    static constexpr std::size_t kMaxThreads = 4;

    void addCandidate(const char* name, unsigned char type);
    std::size_t startHelpers(int folder, std::vector<std::thread>& helpers);
    void statEntries(int folder, std::size_t begin, std::size_t end);
    std::vector<std::uint32_t> nameOrder() const;
    void keepFolders(const std::vector<std::uint32_t>& order, std::vector<ShellFolder>& folders) const;
    const char* nameOf(const Entry& entry) const { return m_names.data() + entry.name; }

    ShellNamespace::EntryStat m_stat;
    bool m_countsLinks = false;  // the folder's file system counts folder links
    dev_t m_device = 0;          // ... and is this device
    std::string m_names;          // every candidate's name, each followed by a 0 byte
    std::vector<Entry> m_entries;  // the entries that may be folders, in readdir order
};

}  // namespace tarn
