#pragma once
// A recorded level run: how it started, what the player's hands did each frame, and how it ended.
// A replay re-simulates the run from this alone; the state hashes only say where a replay first
// went another way.
//
// The file (".run"), all integers little-endian, varints unsigned LEB128, svarints zig-zag:
//   "SKYPORT-RUN\n"                     12 bytes of magic
//   u32 format version                  kRunFormatVersion; any other is refused
//   u32 payload size, u32 CRC-32        of the payload that follows, which is the rest of the file
//   payload:
//     str game version, str content hash   the build that made it (a replay needs the same)
//     str start, svarint plane, svarint weather   "quick N", "story N" or "free-flight"
//     u64 world seed, u64 seed, u64 physics carry (double bits)   the game's --seed; the run's
//                                          random source and step phase at its first frame
//     varint n, n x (str key, u8 0 + svarint | u8 1 + str)   the preferences the run started from
//     varint target count, str paths       the controls the events move, by object path
//     varint frame count, then records until that many frames:
//       varint head: bit 0 frame time changes (varint: its bits XOR the last's), bit 1 input
//       changes (str: Input::saveState), bit 2 events follow, head >> 3 = repeats of this frame - 1
//       events: varint n, n x (u8 kind | 0x80 when done before the frame, varint target, then
//       Slider: varint value bits XOR the last slider's; Stick: two such for x and y; Type: str)
//     varint hash interval (physics steps), varint n, n x u64 state hash
//     outcome: u8 finished, str reason, u32 time bits, svarint rings, svarint reward
// Every count is bounded and the whole file is at most kMaxRunBytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/preference_store.h"
#include "engine/ui/ui_automation.h"

namespace replay {

inline constexpr std::uint32_t kRunFormatVersion = 1;
/// A larger file is not a recording (an hour of play is a few megabytes).
inline constexpr std::uintmax_t kMaxRunBytes = 16u << 20;
/// Frames a recording holds at most: an hour at 120 frames a second.
inline constexpr std::size_t kMaxRunFrames = 120u * 3600u;
inline constexpr std::size_t kMaxRunTargets = 256, kMaxRunPrefs = 4096, kMaxRunText = 4096;
inline constexpr std::size_t kMaxEventsPerFrame = 64;

/// A control moved by a bot or a script: before the frame (a script's command) or during it (a
/// bot's hands, after the UI's input phase).
struct RunEvent {
    sky::AutomationEvent::Kind kind = sky::AutomationEvent::Kind::Click;
    bool beforeFrame = false;
    std::uint32_t target = 0;  // index into RunRecording::targets
    float x = 0.0f, y = 0.0f;
    std::string text;
};

/// One frame: its real seconds, its input state and its events (a range of RunRecording::events,
/// so recording a frame allocates nothing).
struct RunFrame {
    float frameTime = 0.0f;
    std::uint32_t input = 0;  // index into RunRecording::inputs
    std::uint32_t firstEvent = 0, eventCount = 0;
};

/// How a run ended, as the level itself decided it.
struct RunOutcome {
    bool finished = false;  // completed (false: failed, or left undecided)
    std::string reason;     // the failure's text
    float time = 0.0f;      // seconds the level's own clock showed at the decision
    int rings = 0;
    int reward = 0;         // coins credited
    friend bool operator==(const RunOutcome&, const RunOutcome&) = default;
};

struct RunRecording {
    std::string gameVersion, contentHash;
    std::string start;
    int plane = 0, weather = 0;
    std::uint64_t worldSeed = 1, seed = 0;
    double physicsCarry = 0.0;
    sky::PreferenceValues prefs;
    std::vector<std::string> targets;
    std::vector<std::string> inputs;  // each frame's input state, a new entry only on a change
    std::vector<RunFrame> frames;
    std::vector<RunEvent> events;
    std::uint32_t hashInterval = 10;
    std::vector<std::uint64_t> stateHashes;  // after every hashInterval physics steps
    RunOutcome outcome;
};

/// The file's bytes.
std::string encodeRun(const RunRecording& run);
/// The recording in `bytes`; nullopt and `why` (one line) when it is not one of this format.
std::optional<RunRecording> decodeRun(std::string_view bytes, std::string& why);
/// The payload alone, past the header and its checksum (what the fuzz target feeds).
std::optional<RunRecording> decodeRunPayload(std::string_view payload, std::string& why);
/// Bytes of the header before the payload.
inline constexpr std::size_t kRunHeaderBytes = 24;

/// CRC-32 (the zlib polynomial) of `bytes`: the checksum of the game's own replay files.
std::uint32_t crc32(std::string_view bytes);

/// "finished in 41.3 s, 12 rings, 6180 coins" or "failed (You Crashed) after 9.0 s, 2 rings, 0 coins".
std::string describeOutcome(const RunOutcome& o);
/// True when `a` is a better run of a level than `b`: finished beats failed, then the shorter time.
bool betterRun(const RunOutcome& a, const RunOutcome& b);

}  // namespace replay
