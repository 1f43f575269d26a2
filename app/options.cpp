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
    return "usage: skyport [progress] [--headless] [--data-dir DIR] [--seed N] [--script FILE|-]\n"
           "               [--frame-time SECONDS] [--start free-flight|story N|quick N] [--plane N]\n"
           "               [--pref KEY=VALUE]... [--screenshot FILE --at SECONDS] [--window WxH] [--gles]\n"
           "               [--demo] [--verbose]\n";
}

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
        } else if (a == "--help" || a == "-h") {
            o.command = "help";
        } else {
            error = "unknown argument '" + a + "' (try --help)";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
