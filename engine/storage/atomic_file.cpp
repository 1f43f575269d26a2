#include "engine/storage/atomic_file.h"

#include "engine/core/log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace sky {
namespace {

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

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path p = file;
    p += std::string(suffix);
    return p;
}

}  // namespace

std::filesystem::path atomicTempPath(const std::filesystem::path& file) { return withSuffix(file, ".tmp"); }
std::filesystem::path corruptPath(const std::filesystem::path& file) { return withSuffix(file, ".corrupt"); }

bool writeFileAtomic(const std::filesystem::path& file, std::string_view bytes) {
    namespace fs = std::filesystem;
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        logError("cannot save {}: cannot create folder {}: {}", file.string(), dir.string(), ec.message());
        return false;
    }
    const fs::path tmp = atomicTempPath(file);
    auto fail = [&](const char* step) {
        const int err = errno;
        ::unlink(tmp.c_str());  // a torn temp file is harmless, but don't leave litter
        logError("cannot save {}: {} failed: {}", file.string(), step, std::strerror(err));
        return false;
    };
    {
        // O_TRUNC: a temp file left by a write that was interrupted is simply overwritten.
        Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (!fd.ok()) {
            const int err = errno;
            logError("cannot save {}: cannot create {}: {}", file.string(), tmp.string(), std::strerror(err));
            return false;
        }
        if (!writeAll(fd.get(), bytes)) return fail("write");
        if (::fsync(fd.get()) != 0) return fail("fsync");
        if (fd.close() != 0) return fail("close");
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) return fail("rename");
    // The rename itself is only durable once the folder's entry is on disk.
    Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.ok()) ::fsync(dirFd.get());
    return true;
}

FileRead readFileLimited(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    FileRead r;
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.ok()) {
        r.status = errno == ENOENT || errno == ENOTDIR ? FileRead::Status::Missing : FileRead::Status::Failed;
        return r;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return r;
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
            return r;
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

std::optional<std::string> readFile(const std::filesystem::path& file) {
    FileRead r = readFileLimited(file, std::numeric_limits<std::uintmax_t>::max() / 4);
    if (r.status != FileRead::Status::Ok) return std::nullopt;
    return std::move(r.bytes);
}

bool keepAsCorrupt(const std::filesystem::path& file, std::string_view why) {
    const std::filesystem::path dest = corruptPath(file);
    if (::rename(file.c_str(), dest.c_str()) != 0) {
        const int err = errno;
        logError("{} could not be read ({}) and cannot be kept aside as {}: {}", file.string(),
                 why.empty() ? "unreadable" : why, dest.string(), std::strerror(err));
        return false;
    }
    if (why.empty())
        logWarning("{} could not be read; kept as {}", file.string(), dest.string());
    else
        logWarning("{} could not be read ({}); kept as {}", file.string(), why, dest.string());
    return true;
}

}  // namespace sky
