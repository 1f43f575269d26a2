/*
 * Collects a script's text through one read loop shared by files, pipes and standard input. The
 * size is checked after each piece, so the text grows at most one buffer past kMaxScriptBytes
 * before the read is given up. Failures set why and return nullopt, dropping what was read so far.
 */
#include "app/script/source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

std::optional<std::string> readScriptSource(const std::string& file, std::string& why) {
    const bool stdinput = file == "-";
    const int fd = stdinput ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return why = std::string("cannot read it: ") + std::strerror(errno), std::nullopt;
    // Closes the descriptor on each way out, but leaves standard input open because it was not
    // opened here.
    struct Closer {
        int fd;
        bool own;
        ~Closer() {
            if (own) ::close(fd);
        }
    } closer{fd, !stdinput};
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return why = "it is a folder, not a script", std::nullopt;
    std::string text;
    std::size_t lineStart = 0;
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the read before it delivered data, so trying again loses
            // nothing.
            if (errno == EINTR) continue;
            return why = std::string("cannot read it: ") + std::strerror(errno), std::nullopt;
        }
        if (n == 0) break;
        const std::size_t from = text.size();
        text.append(buf, static_cast<std::size_t>(n));
        if (text.size() > kMaxScriptBytes)
            return why = "longer than " + std::to_string(kMaxScriptBytes) + " bytes, the most a script holds", std::nullopt;
        // Scans just the new bytes; lineStart carries over between reads.
        for (std::size_t i = from; i < text.size(); ++i)
            if (text[i] == '\n') lineStart = i + 1;
        if (text.size() - lineStart > kMaxScriptLineBytes) {
            const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(lineStart), '\n') + 1;
            return why = "line " + std::to_string(line) + " is longer than " + std::to_string(kMaxScriptLineBytes) +
                         " bytes, the most a script line holds",
                   std::nullopt;
        }
    }
    return text;
}

}  // namespace app
