#pragma once
// The path of a quick level's best run, for its ghost: the plane's pose every `interval` seconds
// of game time from the run's first frame, kept beside the best run as "quick-N.ghost". It is what
// re-simulating that run yields, taken while it was flown (a game world holds one level at a
// time, so the ghost cannot be re-simulated beside the player). It names the run it belongs to by
// a hash of the run's file; a ghost of any other run is not shown.
//
// The file: "SKYPORT-GHOST\n", u32 version, u32 CRC-32 of the rest, then u64 run hash, svarint
// plane, f32 interval, f32 finish time, varint n, n x (3 f32 position, 4 f32 rotation w x y z).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace replay {

inline constexpr std::uint32_t kGhostFormatVersion = 1;
/// An hour of samples at ten a second, at most.
inline constexpr std::size_t kMaxGhostSamples = 36000;

struct GhostTrack {
    std::uint64_t runHash = 0;
    int plane = 0;
    float interval = 0.1f;   // seconds of game time between samples
    float finishTime = 0.0f; // the level's clock when the best run finished
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;

    /// Game seconds the track covers.
    float duration() const { return positions.empty() ? 0.0f : interval * float(positions.size() - 1); }
    /// The pose `t` seconds into the run (between samples: interpolated); false past the end.
    bool pose(float t, glm::vec3& position, glm::quat& rotation) const;
};

/// A hash of a run file's bytes (what a ghost names its run by).
std::uint64_t runFileHash(std::string_view bytes);

std::string encodeGhost(const GhostTrack& track);
/// nullopt and `why` when `bytes` is not a ghost file of this version.
std::optional<GhostTrack> decodeGhost(std::string_view bytes, std::string& why);

/// "quick-N.ghost" in the data folder's replays/.
std::filesystem::path ghostPath(const std::filesystem::path& dataDir, int level);

/// The ghost of quick level `level`'s best run, if both files are there and belong together.
std::optional<GhostTrack> loadGhost(const std::filesystem::path& dataDir, int level);

}  // namespace replay
