#pragma once
// The command line of skyport.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::filesystem::path dataDir;   // empty: the default data directory
    std::uint64_t seed = 1;
    std::string script;              // file, "-" for stdin, empty for none
    float frameTime = 1.0f / 60.0f;  // headless frame time in seconds (kMinFrameTime to kMaxFrameTime)
    std::string start;               // "free-flight", "story N", "quick N" (N from 0 to 9)
    int plane = 0;                   // --plane N with --start free-flight
    int weather = -1;                // --weather day|cloudy|night as 0, 1, 2; -1 leaves the menu's
    bool demo = false;               // in a window: the autopilot flies a take-off and a circuit
    std::string screenshot;
    float screenshotAt = 0.0f;
    int windowWidth = 1280, windowHeight = 720;  // --window WxH
    bool gles = false;               // --gles or SKYPORT_GLES=1: an OpenGL ES 3.0 context
    bool verbose = false;
    std::string command;             // "progress", "replay", or "help" / "version" for those flags
    std::string replayFile;          // replay FILE
    float until = -1.0f;             // replay --until T: stop after T seconds of the run (-1: its end)
    bool record = true;              // keep every level run in the data folder (a replay does not)
    /// --pref KEY=VALUE in order: written before the first scene loads.
    struct Pref {
        std::string key, text;
        bool isInt = false;
        int value = 0;
    };
    std::vector<Pref> prefs;
};

/// Bounds of --frame-time, seconds. A wait is bounded in frames as well (kMaxFrames), so a fine
/// frame time cannot make a run take hours.
inline constexpr float kMinFrameTime = 1e-7f;
inline constexpr float kMaxFrameTime = 0.1f;

/// Parses argv; on a bad argument returns nullopt and sets `error` to one line. Each flag is a row
/// of the table in options.cpp, which also writes its line of --help.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

/// Checks the data directory before anything opens: "" or one line saying why it cannot be used
/// (a file stands there; it is missing and cannot be created). With `create` false (a command that
/// only reads) a missing folder is left to the caller.
std::string checkDataDir(const std::filesystem::path& dir, bool create);

/// The usage text printed by --help: every flag and subcommand.
std::string usage();
/// "skyport VERSION\n", printed by --version.
std::string versionLine();

}  // namespace app
