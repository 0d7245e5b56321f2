// Watches folders for changes to their entries (an entry made, removed or
// renamed) through the desktop's file-system watcher, and reports each
// changed folder once per short burst of changes, on the interface
// thread. Watches are counted, so two users of one folder share a watch.
// The number of folders is bounded: past the limit, or where the system
// refuses a watch (its own limit reached, the folder gone), watch() says
// no and nothing is reported for that folder.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace win {

class FolderWatcher {
public:
    static constexpr std::size_t kDefaultLimit = 3000;
    // How long a burst of changes gathers before it is reported.
    static constexpr int kSettleMilliseconds = 100;

    using ChangeHandler = std::function<void(const std::string& folder)>;

    explicit FolderWatcher(ChangeHandler changed, std::size_t limit = kDefaultLimit);
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Adds one use of a watch on the folder; false when it cannot be made.
    bool watch(const std::string& folder);
    // Drops one use; the watch ends with its last use.
    void unwatch(const std::string& folder);
    bool isWatching(const std::string& folder) const;
    // Folders watched now.
    std::size_t count() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace win
