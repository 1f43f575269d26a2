#include "engine/storage/data_dir.h"

#include "engine/storage/atomic_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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

namespace {

// Opens the lock file for writing without following a link: 0 and the descriptor in `fd`, or
// the errno of the failure. What stands there but is not a regular file gives ENOTSUP.
int openLockFile(const std::filesystem::path& file, int& fd) {
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return 0;
    ::close(fd);
    fd = -1;
    return ENOTSUP;
}

}  // namespace

std::unique_ptr<DataDirLock> DataDirLock::acquire(const std::filesystem::path& dir, std::string& why) {
    const auto file = dir / kDataDirLockName;
    int fd = -1;
    int err = openLockFile(file, fd);
    // A folder, a link (dangling or to a device), a FIFO in the lock's place holds no lock of a
    // game's: it is kept aside and a fresh lock file made, so saving is not stopped for good.
    // Two games doing this at once each end with the one regular file, and flock decides.
    for (int attempt = 0; attempt < 3 && (err == ENOTSUP || err == ELOOP || err == EISDIR || err == EMLINK); ++attempt) {
        std::error_code ec;
        const bool there = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
        const bool moved = !there || keepAsCorrupt(file, "not a regular file, so it cannot hold the lock");
        err = openLockFile(file, fd);  // another game may have made the fresh one meanwhile
        if (!moved) break;
    }
    if (fd < 0) {
        why = fmt::format("cannot lock the data folder {}: {}", dir.string(), std::strerror(err));
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // A page's files are its own copy: whether another tab of the game holds the folder is the
    // browser's to say (the page asks Web Locks before the game starts).
    if (EM_ASM_INT({ return Module.skyportDataTaken ? 1 : 0; })) {
        ::close(fd);
        why = fmt::format("another game is using the data folder {}", dir.string());
        return nullptr;
    }
#endif
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int lockErr = errno;
        ::close(fd);
        why = lockErr == EWOULDBLOCK ? fmt::format("another game is using the data folder {}", dir.string())
                                     : fmt::format("cannot lock the data folder {}: {}", dir.string(), std::strerror(lockErr));
        return nullptr;
    }
    return std::make_unique<DataDirLock>(fd);
}

DataDirLock::~DataDirLock() { ::close(fd_); }

}  // namespace sky
