#include "engine/storage/atomic_file.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace sky {
namespace {

namespace fs = std::filesystem;

// Closes a POSIX descriptor on every path out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    int close() {
        int rc = 0;
        if (fd_ >= 0) rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

fs::path folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// fsync of a folder, so the entries just made or renamed in it are on disk. Some file systems
// cannot sync a folder at all (EINVAL); there is nothing more to do there.
int syncFolder(const fs::path& dir) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.ok()) return errno;
    if (::fsync(fd.get()) != 0 && errno != EINVAL) return errno;
    return 0;
}

// "<name>.<pid>-<8 hex digits>.tmp": unique per writer and per write.
fs::path uniqueTempPath(const fs::path& file) {
    static thread_local std::mt19937 rng{std::random_device{}()};
    fs::path p = file;
    p += fmt::format(".{}-{:08x}.tmp", ::getpid(), static_cast<std::uint32_t>(rng()));
    return p;
}

}  // namespace

fs::path corruptPath(const fs::path& file) {
    fs::path p = file;
    p += ".corrupt";
    return p;
}

namespace {

// The number of an aside copy's name: 1 for `<name>.corrupt`, N for `<name>.corrupt.N`, 0 when
// `entry` is not one of `file`'s copies.
long copyNumber(const std::string& entry, const std::string& first) {
    if (entry == first) return 1;
    if (entry.size() <= first.size() + 1 || entry.compare(0, first.size(), first) != 0 || entry[first.size()] != '.') return 0;
    const char* digits = entry.c_str() + first.size() + 1;
    if (*digits < '1' || *digits > '9') return 0;
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(digits, &end, 10);
    return *end == '\0' && errno == 0 && n >= 2 ? n : 0;
}

std::vector<std::pair<long, fs::path>> numberedCopies(const fs::path& file) {
    const std::string first = corruptPath(file).filename().string();
    std::vector<std::pair<long, fs::path>> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folderOf(file), ec))
        if (const long n = copyNumber(entry.path().filename().string(), first)) out.emplace_back(n, entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::vector<fs::path> corruptCopies(const fs::path& file) {
    std::vector<fs::path> out;
    for (auto& [n, p] : numberedCopies(file)) out.push_back(std::move(p));
    return out;
}

bool isTempFileName(std::string_view name) {
    // "<name>.<pid>-<8 hex>.tmp", as uniqueTempPath makes them.
    constexpr std::string_view kSuffix = ".tmp";
    if (!name.ends_with(kSuffix)) return false;
    name.remove_suffix(kSuffix.size());
    const auto dash = name.rfind('-');
    const auto dot = name.rfind('.', dash == std::string_view::npos ? 0 : dash);
    if (dash == std::string_view::npos || dot == std::string_view::npos || dot == 0 || dot + 1 == dash) return false;
    const std::string_view pid = name.substr(dot + 1, dash - dot - 1), hex = name.substr(dash + 1);
    auto all = [](std::string_view s, auto pred) { return std::all_of(s.begin(), s.end(), pred); };
    return hex.size() == 8 && all(pid, [](char c) { return c >= '0' && c <= '9'; }) &&
           all(hex, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool createFolder(const fs::path& dir, std::string& why) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        why = fmt::format("{} is not a folder", dir.string());
        return false;
    }
    const fs::path parent = dir.has_parent_path() && dir.parent_path() != dir ? dir.parent_path() : fs::path(".");
    if (dir.has_parent_path() && dir.parent_path() != dir && !createFolder(parent, why)) return false;
    if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
        why = fmt::format("cannot create folder {}: {}", dir.string(), std::strerror(errno));
        return false;
    }
    // The new folder only survives a power cut once its parent's entry is on disk.
    if (const int err = syncFolder(parent); err != 0) {
        why = fmt::format("cannot sync folder {}: {}", parent.string(), std::strerror(err));
        return false;
    }
    return true;
}

WriteResult writeFileAtomic(const fs::path& file, std::string_view bytes, std::optional<WriteFault> fault) {
    const fs::path dir = folderOf(file);
    WriteResult result;
    if (!createFolder(dir, result.error)) {
        result.error = fmt::format("cannot save {}: {}", file.string(), result.error);
        return result;
    }
    // True when the seam asks this step to fail (errno set as the system call would) or stop.
    auto faultAt = [&](WriteStep step) {
        if (!fault || fault->step != step) return false;
        errno = EIO;
        return true;
    };
    auto stopped = [&](WriteStep step) { return faultAt(step) && fault->stop; };
    const char* const kStepNames[] = {"create", "write", "fsync", "rename", "folder sync"};
    auto stopResult = [&](WriteStep step) {
        return WriteResult{fmt::format("cannot save {}: stopped at {}", file.string(), kStepNames[int(step)])};
    };
    fs::path tmp;
    auto fail = [&](WriteStep step, bool removeTemp = true) {
        const int err = errno;
        if (removeTemp) ::unlink(tmp.c_str());  // a torn temp file is harmless, but don't leave litter
        return WriteResult{fmt::format("cannot save {}: {} failed: {}", file.string(), kStepNames[int(step)], std::strerror(err))};
    };

    if (stopped(WriteStep::Create)) return stopResult(WriteStep::Create);
    int raw = -1;
    for (int attempt = 0; attempt < 8 && raw < 0; ++attempt) {
        tmp = uniqueTempPath(file);
        raw = faultAt(WriteStep::Create) ? -1 : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (raw < 0 && errno != EEXIST) break;
    }
    Fd fd(raw);
    if (!fd.ok()) return fail(WriteStep::Create, false);

    if (faultAt(WriteStep::Write)) {
        writeAll(fd.get(), bytes.substr(0, bytes.size() / 2));
        if (fault->stop) return stopResult(WriteStep::Write);
        errno = EIO;
        return fail(WriteStep::Write);
    }
    if (!writeAll(fd.get(), bytes)) return fail(WriteStep::Write);
    if (stopped(WriteStep::Fsync)) return stopResult(WriteStep::Fsync);
    if (faultAt(WriteStep::Fsync) || ::fsync(fd.get()) != 0) return fail(WriteStep::Fsync);
    if (fd.close() != 0) return fail(WriteStep::Fsync);
    if (stopped(WriteStep::Rename)) return stopResult(WriteStep::Rename);
    if (faultAt(WriteStep::Rename) || ::rename(tmp.c_str(), file.c_str()) != 0) return fail(WriteStep::Rename);
    // The rename itself is only durable once the folder's entry is on disk. The new file is in
    // place either way, so a failure here is reported but leaves nothing to clean up.
    if (stopped(WriteStep::DirSync)) return stopResult(WriteStep::DirSync);
    int err = faultAt(WriteStep::DirSync) ? EIO : syncFolder(dir);
    if (err != 0) {
        errno = err;
        return fail(WriteStep::DirSync, false);
    }
    return result;
}

void removeStaleTempFiles(const fs::path& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!isTempFileName(entry.path().filename().string()) || !entry.is_regular_file(ec)) continue;
        if (fs::remove(entry.path(), ec)) logDebug("removed {} left by an interrupted save", entry.path().string());
    }
}

FileRead readFileLimited(const fs::path& file, std::uintmax_t maxBytes) {
    FileRead r;
    auto failed = [&](int err) {
        r.status = FileRead::Status::Failed;
        r.why = std::strerror(err);
        return r;
    };
    // O_NONBLOCK: a FIFO with no writer (or a device) must not hang the open; the type check
    // below turns it away before any read.
    Fd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.ok()) {
        if (errno == ENOENT || errno == ENOTDIR) {
            r.status = FileRead::Status::Missing;
            return r;
        }
        return failed(errno);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return failed(errno);
    if (!S_ISREG(st.st_mode)) {
        r.status = FileRead::Status::NotAFile;
        return r;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        r.status = FileRead::Status::TooLarge;
        return r;
    }
    // One byte more than the size: a read that comes back short has reached the end, so the
    // usual extra read that returns 0 is not needed. A file that grew meanwhile keeps reading.
    std::string out(static_cast<std::size_t>(st.st_size) + 1, '\0');
    size_t got = 0;
    for (;;) {
        ssize_t n = ::read(fd.get(), out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(errno);
        }
        got += static_cast<size_t>(n);
        if (n == 0 || got < out.size()) break;
        if (got > maxBytes) {
            r.status = FileRead::Status::TooLarge;
            return r;
        }
        out.resize(out.size() * 2);
    }
    out.resize(got);
    r.status = FileRead::Status::Ok;
    r.bytes = std::move(out);
    return r;
}

bool keepAsCorrupt(const fs::path& file, std::string_view why, LogLevel level) {
    // One past the newest copy: an older copy is never replaced by a newer bad file.
    auto copies = numberedCopies(file);
    fs::path dest = corruptPath(file);
    if (!copies.empty()) dest += fmt::format(".{}", copies.back().first + 1);
    const std::string reason = why.empty() ? std::string("unreadable") : std::string(why);
    if (::rename(file.c_str(), dest.c_str()) != 0) {
        const int err = errno;
        logError("{} could not be read ({}) and cannot be kept aside as {} ({}); it is left as it is and not written over", file.string(), reason,
                 dest.string(), std::strerror(err));
        return false;
    }
    // A bounded number is kept: the oldest go first, and only once the new copy is in place.
    copies.emplace_back(0, dest);
    std::string dropped;
    for (std::size_t i = 0; i + kMaxCorruptCopies < copies.size(); ++i) {
        std::error_code ec;
        if (fs::remove(copies[i].second, ec))  // a folder with something in it stays
            dropped += (dropped.empty() ? "" : ", ") + copies[i].second.filename().string();
    }
    if (!dropped.empty()) dropped = fmt::format(" (the oldest aside, {}, removed: {} copies are kept)", dropped, kMaxCorruptCopies);
    // Without the folder sync a power cut could bring the bad file back under its own name.
    if (const int err = syncFolder(folderOf(file)); err != 0)
        logError("{} could not be read ({}); kept as {}{}, but the folder cannot be synced: {}", file.string(),
                 reason, dest.string(), dropped, std::strerror(err));
    else
        log(level, "{} could not be read ({}); kept as {}{}", file.string(), reason, dest.string(), dropped);
    return true;
}

}  // namespace sky
