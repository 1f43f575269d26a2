/*
 * Picks the folder the game stores its files in and guards it with an flock on a file inside it.
 * The folder must exist before the lock is taken, since O_CREAT makes the lock file but not its
 * parents.
 */
#include "engine/storage/data_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

namespace sky {

std::filesystem::path defaultDataDirectory() {
    namespace fs = std::filesystem;
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "skyport";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "skyport";
    return fs::path("skyport-data");
}

std::unique_ptr<DataDirLock> DataDirLock::acquire(const std::filesystem::path& dir, std::string& why) {
    const auto file = dir / kDataDirLockName;
    // O_NONBLOCK keeps the open from hanging on a FIFO of this name, and O_CLOEXEC keeps an exec'd
    // child from inheriting the descriptor and so the lock.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = fmt::format("cannot lock the data folder {}: {}", dir.string(), std::strerror(errno));
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close() may overwrite errno.
        const int err = errno;
        ::close(fd);
        why = err == EWOULDBLOCK ? fmt::format("another game is using the data folder {}", dir.string())
                                 : fmt::format("cannot lock the data folder {}: {}", dir.string(), std::strerror(err));
        return nullptr;
    }
    return std::make_unique<DataDirLock>(fd);
}

DataDirLock::~DataDirLock() { ::close(fd_); }

}  // namespace sky
