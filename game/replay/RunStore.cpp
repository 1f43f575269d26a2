/*
 * Writes recordings into the replay folder and reads them back. keepRun saves each run as the last
 * one, then replaces a quick level's best run only if the new run finished and no kept run of the
 * same build is as good. It writes the ghost before the run, so a stop between the two leaves a
 * ghost whose hash does not match the run on disk, which loadGhost refuses.
 */
#include "game/replay/RunStore.h"

#include <charconv>

namespace replay {

std::filesystem::path bestRunPath(const std::filesystem::path& dataDir, int level) {
    return dataDir / kReplayFolder / ("quick-" + std::to_string(level) + ".run");
}

std::filesystem::path lastRunPath(const std::filesystem::path& dataDir) { return dataDir / kReplayFolder / "last.run"; }

std::optional<RunRecording> readRun(const std::filesystem::path& file, std::string& why) {
    sky::FileRead read = sky::readFileLimited(file, kMaxRunBytes);
    switch (read.status) {
        case sky::FileRead::Status::Ok: break;
        case sky::FileRead::Status::Missing: return why = "no such file", std::nullopt;
        case sky::FileRead::Status::NotAFile: return why = "not a regular file", std::nullopt;
        case sky::FileRead::Status::TooLarge: return why = "larger than any recording", std::nullopt;
        case sky::FileRead::Status::Failed: return why = "cannot be read: " + read.why, std::nullopt;
    }
    return decodeRun(read.bytes, why);
}

int quickLevelOf(const std::string& start) {
    constexpr std::string_view kQuick = "quick ";
    if (start.rfind(kQuick, 0) != 0) return -1;
    int n = -1;
    const char* first = start.data() + kQuick.size();
    const auto [end, ec] = std::from_chars(first, start.data() + start.size(), n);
    // The whole rest must be a number: "quick 12" gives 12, while "quick 3x", "quick -2" and a
    // number too large for int give -1.
    return ec == std::errc() && end == start.data() + start.size() && n >= 0 ? n : -1;
}

bool keepRun(const std::filesystem::path& dataDir, const RunRecording& run, std::string& why,
             std::optional<sky::WriteFault> fault, const GhostTrack* ghost) {
    if (!sky::createFolder(dataDir / kReplayFolder, why)) return false;
    // Encoded once, so that last.run, the best run and the ghost's hash all come from the same
    // bytes.
    const std::string bytes = encodeRun(run);
    if (auto r = sky::writeFileAtomic(lastRunPath(dataDir), bytes); !r) return why = r.error, false;
    // Only a finished run is a level's best (it is the ghost raced next time).
    const int level = quickLevelOf(run.start);
    if (level < 0 || !run.outcome.finished) return true;
    const auto best = bestRunPath(dataDir, level);
    std::string unread;
    // A missing or unreadable best run is no error here, so its message is kept out of why.
    const auto kept = readRun(best, unread);
    if (kept && kept->contentHash == run.contentHash && kept->gameVersion == run.gameVersion &&
        !betterRun(run.outcome, kept->outcome))
        return true;
    // Without a new ghost the old file stays, but its hash names the replaced run and loadGhost
    // refuses it.
    if (ghost) {
        GhostTrack named = *ghost;
        named.runHash = runFileHash(bytes);
        named.finishTime = run.outcome.time;
        if (auto r = sky::writeFileAtomic(ghostPath(dataDir, level), encodeGhost(named)); !r) return why = r.error, false;
    }
    if (auto r = sky::writeFileAtomic(best, bytes, fault); !r) return why = r.error, false;
    return true;
}

}  // namespace replay
