#include "app/options.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace app {

namespace {
template <class T>
bool parseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::string usage() {
    return "usage: skyport [FLAG...]                  play (in a window when a display is present)\n"
           "       skyport progress [--data-dir DIR]   print what a save holds, as JSON\n"
           "       skyport replay FILE [FLAG...]       play a recorded run back\n"
           "\n"
           "flags:\n"
           "  --headless                 no window, no audio device, fixed frame time\n"
           "  --data-dir DIR             where preferences and record files live\n"
           "                             (default: $XDG_DATA_HOME/skyport)\n"
           "  --seed N                   every random draw reproducible\n"
           "  --script FILE|-            run automation commands (- reads them from stdin), then quit\n"
           "  --frame-time SECONDS       headless frame time, 0.0000001 to 0.1 (default 1/60)\n"
           "  --start NAME               skip the menus: free-flight, story N, quick N (N from 0 to 9)\n"
           "  --plane N                  the plane for --start free-flight\n"
           "  --weather day|cloudy|night the weather of a --start (default: day)\n"
           "  --pref KEY=VALUE           set a preference before the first scene loads (repeatable)\n"
           "  --screenshot FILE --at T   write a PNG of the window after T seconds of game time\n"
           "  --window WxH               the window's size in pixels (default 1280x720)\n"
           "  --gles                     ask for an OpenGL ES 3.0 context (also SKYPORT_GLES=1)\n"
           "  --demo                     in a window: the built-in pilot flies a take-off and a circuit\n"
           "  --verbose                  print debug log lines\n"
           "  --help, -h                 print this text\n"
           "  --version                  print the version\n"
           "\n"
           "subcommands:\n"
           "  progress                   print a save as JSON (never writes; exit 1 when a file is bad)\n"
           "  replay FILE                re-simulate a recorded run (DATA/replays/last.run, quick-N.run):\n"
           "                             in a window, or --headless: print its outcome, exit 0 when it is\n"
           "                             the recorded one, 1 when not, 2 when the file is refused; with\n"
           "                             --until T (stop T s into the run), --screenshot FILE, --script\n";
}

std::string versionLine() { return std::string("skyport ") + SKYPORT_VERSION + "\n"; }

std::string checkDataDir(const std::filesystem::path& dir, bool create) {
    std::error_code ec;
    const auto status = std::filesystem::status(dir, ec);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_directory(status)) return "data directory " + dir.string() + " is not a directory";
        return "";
    }
    if (!create) return "";
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec))
        return "cannot create data directory " + dir.string() + ": " + (ec ? ec.message() : "not a directory");
    return "";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    auto value = [&](std::size_t& i, const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const std::string* v = nullptr;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--data-dir") {
            if (!(v = value(i, a))) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--seed") {
            if (!(v = value(i, a))) return std::nullopt;
            if (!parseNumber(*v, o.seed)) return error = "--seed needs a whole number, got '" + *v + "'", std::nullopt;
        } else if (a == "--script") {
            if (!(v = value(i, a))) return std::nullopt;
            o.script = *v;
        } else if (a == "--frame-time") {
            if (!(v = value(i, a))) return std::nullopt;
            if (!parseNumber(*v, o.frameTime) || !(o.frameTime >= kMinFrameTime) || !(o.frameTime <= kMaxFrameTime))
                return error = "--frame-time needs seconds from 0.0000001 to 0.1, got '" + *v + "'", std::nullopt;
        } else if (a == "--start") {
            if (!(v = value(i, a))) return std::nullopt;
            o.start = *v;
            if (o.start == "story" || o.start == "quick") {
                int n = 0;
                if (i + 1 >= args.size() || !parseNumber(args[i + 1], n) || n < 0 || n > 9)
                    return error = "--start " + o.start + " needs a level number from 0 to 9", std::nullopt;
                o.start += " " + args[++i];
            } else if (o.start != "free-flight") {
                return error = "--start takes free-flight, story N or quick N, got '" + o.start + "'", std::nullopt;
            }
        } else if (a == "--plane") {
            if (!(v = value(i, a))) return std::nullopt;
            if (!parseNumber(*v, o.plane) || o.plane < 0) return error = "--plane needs a plane index, got '" + *v + "'", std::nullopt;
        } else if (a == "--weather") {
            if (!(v = value(i, a))) return std::nullopt;
            constexpr const char* kWeathers[] = {"day", "cloudy", "night"};
            o.weather = -1;
            for (int w = 0; w < 3; ++w)
                if (*v == kWeathers[w]) o.weather = w;
            if (o.weather < 0) return error = "--weather takes day, cloudy or night, got '" + *v + "'", std::nullopt;
        } else if (a == "--screenshot") {
            if (!(v = value(i, a))) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--at") {
            if (!(v = value(i, a))) return std::nullopt;
            if (!parseNumber(*v, o.screenshotAt) || !(o.screenshotAt >= 0.0f) || !std::isfinite(o.screenshotAt))
                return error = "--at needs seconds, got '" + *v + "'", std::nullopt;
        } else if (a == "--window") {
            if (!(v = value(i, a))) return std::nullopt;
            const std::size_t x = v->find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !parseNumber(v->substr(0, x), w) || !parseNumber(v->substr(x + 1), h) || w < 160 ||
                h < 120 || w > 8192 || h > 8192)
                return error = "--window needs WIDTHxHEIGHT in pixels (160x120 to 8192x8192), got '" + *v + "'", std::nullopt;
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--gles") {
            o.gles = true;
        } else if (a == "--pref") {
            if (!(v = value(i, a))) return std::nullopt;
            const auto eq = v->find('=');
            if (eq == std::string::npos || eq == 0)
                return error = "--pref needs KEY=VALUE, got '" + *v + "'", std::nullopt;
            Options::Pref p{v->substr(0, eq), v->substr(eq + 1)};
            p.isInt = parseNumber(p.text, p.value);
            long long wide = 0;
            if (!p.isInt && parseNumber(p.text, wide))
                return error = "--pref " + p.key + ": " + p.text + " is outside the range of a whole-number preference", std::nullopt;
            o.prefs.push_back(std::move(p));
        } else if (a == "progress" && i == 0) {
            o.command = a;
        } else if (a == "replay" && i == 0) {
            o.command = a;
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                return error = "replay needs the recording's FILE", std::nullopt;
            o.replayFile = args[++i];
        } else if (a == "--until") {
            if (!(v = value(i, a))) return std::nullopt;
            if (!parseNumber(*v, o.until) || !(o.until >= 0.0f) || !std::isfinite(o.until))
                return error = "--until needs seconds, got '" + *v + "'", std::nullopt;
        } else if (a == "--help" || a == "-h") {
            o.command = "help";
        } else if (a == "--version") {
            o.command = "version";
        } else {
            error = "unknown argument '" + a + "' (try --help)";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
