#pragma once
// The command line of skyport.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::filesystem::path dataDir;   // empty: the default data directory
    std::uint64_t seed = 1;
    std::string script;              // file, "-" for stdin, empty for none
    float frameTime = 1.0f / 60.0f;  // headless frame time in seconds
    std::string start;               // "free-flight", "story N", "quick N"
    int plane = 0;                   // --plane N with --start free-flight
    bool demo = false;               // in a window: the autopilot flies a take-off and a circuit
    std::string screenshot;
    float screenshotAt = 0.0f;
    int windowWidth = 1280, windowHeight = 720;  // --window WxH
    bool gles = false;               // --gles or SKYPORT_GLES=1: an OpenGL ES 3.0 context
    bool verbose = false;
    std::string command;             // a sub-command such as "progress"
};

/// Parses argv; on a bad argument returns nullopt and sets `error` to one line.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

/// The usage text printed by --help.
std::string usage();

}  // namespace app
