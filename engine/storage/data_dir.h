#pragma once
// Where the game keeps its preferences and record files, and the lock that gives one game at a
// time the right to write there.
#include <filesystem>
#include <memory>
#include <string>

namespace sky {

/// `$XDG_DATA_HOME/skyport`, or `~/.local/share/skyport` when XDG_DATA_HOME is unset, empty or
/// relative; `./skyport-data` when HOME is unset too. Never creates the folder.
std::filesystem::path defaultDataDirectory();

/// File name of the lock inside the data directory.
inline constexpr std::string_view kDataDirLockName = "skyport.lock";

/// An advisory lock (flock) on a data folder, held while the object lives; the system drops it
/// when the process ends in any way, a kill included. Readers need no lock.
class DataDirLock {
public:
    /// The lock of `dir`, or null and `why` (one line) when another process holds it or the lock
    /// file cannot be opened. Never waits. Something in the lock file's place that is not a
    /// regular file (a folder, a link, a FIFO) is kept aside (keepAsCorrupt, one line) and a fresh
    /// lock file is made.
    static std::unique_ptr<DataDirLock> acquire(const std::filesystem::path& dir, std::string& why);
    /// Owns `fd`, a descriptor already locked.
    explicit DataDirLock(int fd) : fd_(fd) {}
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

private:
    int fd_;
};

}  // namespace sky
