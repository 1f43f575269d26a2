#include "app/options.h"

#include <charconv>
#include <cmath>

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
           "               [--screenshot FILE --at SECONDS] [--window WxH] [--gles] [--demo] [--verbose]\n";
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
            if (!parseNumber(*v, o.frameTime) || !(o.frameTime > 0.0f) || o.frameTime > 1.0f)
                return error = "--frame-time needs seconds in (0, 1], got '" + *v + "'", std::nullopt;
        } else if (a == "--start") {
            if (!(v = value(i, a))) return std::nullopt;
            o.start = *v;
            if (o.start == "story" || o.start == "quick") {
                int n = 0;
                if (i + 1 >= args.size() || !parseNumber(args[i + 1], n))
                    return error = "--start " + o.start + " needs a level number", std::nullopt;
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
