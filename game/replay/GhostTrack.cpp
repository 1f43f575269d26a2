/*
 * Stores the path of a best run as evenly spaced position and rotation samples and reads poses
 * back from it. encodeGhost puts a magic, version and checksum in front of the samples, and
 * decodeGhost checks these in that order before it parses anything. loadGhost reads a level's run
 * and ghost files and returns the track only if its runHash matches the hash of the run's bytes
 * and that run came from the current build. pose then interpolates the track at a given time.
 */
#include "game/replay/GhostTrack.h"

#include <cmath>

#include "engine/core/saturate.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/byte_codec.h"
#include "game/replay/BuildId.h"
#include "game/replay/RunRecording.h"
#include "game/replay/RunStore.h"

namespace replay {

namespace {
constexpr std::string_view kMagic = "SKYPORT-GHOST\n";
constexpr std::size_t kHeader = kMagic.size() + 8;
constexpr std::uintmax_t kMaxGhostBytes = 64 + kMaxGhostSamples * 28 + 16;
}  // namespace

bool GhostTrack::pose(float t, glm::vec3& position, glm::quat& rotation) const {
    // Written as !(t >= 0) so that a NaN time is refused as well.
    if (positions.empty() || !(t >= 0.0f) || t > duration() || interval <= 0.0f) return false;
    const float at = t / interval;
    // With samples 0.1 s apart, t = 0.25 gives at = 2.5, so samples 2 and 3 are mixed half and
    // half. At the last sample i and j are equal, so nothing past the end is read.
    const std::size_t i = std::min(sky::saturateCast<std::size_t>(at), positions.size() - 1);
    const std::size_t j = std::min(i + 1, positions.size() - 1);
    const float f = at - float(i);
    position = glm::mix(positions[i], positions[j], f);
    rotation = glm::slerp(rotations[i], rotations[j], f);
    return true;
}

std::uint64_t runFileHash(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : bytes) h = (h ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
    return h;
}

std::string encodeGhost(const GhostTrack& t) {
    sky::ByteWriter w;
    w.u64(t.runHash);
    w.svarint(t.plane);
    w.f32(t.interval);
    w.f32(t.finishTime);
    w.varint(t.positions.size());
    // rotations must have an entry for each position, as only the position count is stored.
    for (std::size_t i = 0; i < t.positions.size(); ++i) {
        for (int k = 0; k < 3; ++k) w.f32(t.positions[i][k]);
        const glm::quat& q = t.rotations[i];
        for (const float v : {q.w, q.x, q.y, q.z}) w.f32(v);
    }
    sky::ByteWriter file;
    file.bytes.append(kMagic);
    file.u32(kGhostFormatVersion);
    file.u32(crc32(w.bytes));
    file.bytes.append(w.bytes);
    return std::move(file.bytes);
}

std::optional<GhostTrack> decodeGhost(std::string_view bytes, std::string& why) {
    if (bytes.substr(0, kMagic.size()) != kMagic) return why = "not a ghost", std::nullopt;
    // substr throws when it starts past the end, so the length is checked before the payload is
    // cut out.
    if (bytes.size() < kHeader) return why = "truncated", std::nullopt;
    sky::ByteReader header(bytes.substr(kMagic.size(), 8));
    if (header.u32() != kGhostFormatVersion) return why = "another ghost format", std::nullopt;
    const std::string_view payload = bytes.substr(kHeader);
    if (header.u32() != crc32(payload)) return why = "damaged", std::nullopt;
    sky::ByteReader r(payload);
    GhostTrack t;
    t.runHash = r.u64();
    t.plane = static_cast<int>(r.svarint());
    t.interval = r.f32();
    t.finishTime = r.f32();
    const std::uint64_t n = r.count(kMaxGhostSamples);
    // The samples must fill exactly what is left, at seven 4-byte floats each, so the loop below
    // reads them without testing r.ok() again.
    if (!r.ok() || n * 28 != r.left() || !(t.interval > 0.0f) || !std::isfinite(t.interval)) return why = "malformed", std::nullopt;
    for (std::uint64_t i = 0; i < n; ++i) {
        glm::vec3 p;
        for (int k = 0; k < 3; ++k) p[k] = r.f32();
        const float qw = r.f32(), qx = r.f32(), qy = r.f32(), qz = r.f32();
        const glm::quat q(qw, qx, qy, qz);
        // One NaN or infinite component makes the whole sum non-finite, so a single test covers
        // them all.
        if (!std::isfinite(p.x + p.y + p.z) || !std::isfinite(qw + qx + qy + qz)) return why = "malformed", std::nullopt;
        t.positions.push_back(p);
        // slerp in pose expects unit rotations; one of zero length has no direction and becomes
        // the identity.
        t.rotations.push_back(glm::length(q) > 0.0f ? glm::normalize(q) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    return t;
}

std::filesystem::path ghostPath(const std::filesystem::path& dataDir, int level) {
    return dataDir / kReplayFolder / ("quick-" + std::to_string(level) + ".ghost");
}

std::optional<GhostTrack> loadGhost(const std::filesystem::path& dataDir, int level) {
    const sky::FileRead run = sky::readFileLimited(bestRunPath(dataDir, level), kMaxRunBytes);
    const sky::FileRead ghost = sky::readFileLimited(ghostPath(dataDir, level), kMaxGhostBytes);
    if (run.status != sky::FileRead::Status::Ok || ghost.status != sky::FileRead::Status::Ok) return std::nullopt;
    std::string why;
    auto track = decodeGhost(ghost.bytes, why);
    if (!track || track->runHash != runFileHash(run.bytes)) return std::nullopt;
    // A best run of another build flew courses or planes that may since have changed.
    const auto best = decodeRun(run.bytes, why);
    if (!best || best->gameVersion != gameVersion() || best->contentHash != contentHash()) return std::nullopt;
    return track;
}

}  // namespace replay
