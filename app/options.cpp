/*
 * Turns the command line into an Options value and writes the help text from the same flag table.
 * parseOptions() walks the words from left to right, finds each flag's row and lets the row's
 * function check and store the value; the first error line ends the parse. Rules that tie one flag
 * to another wait until every word has been read, so they do not depend on flag order.
 * checkDataDir() stands apart from parsing: it looks at the disk and can create the folder.
 */
#include "app/options.h"

#include "engine/core/from_chars.h"
#include "engine/storage/preference_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "content/panels/ads_controller.h"

namespace app {

namespace {
// Succeeds only when the whole string is the number: "12x" stops at the x, so p is not the end and
// the result is false. Do not rely on out after a failure.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    auto [p, ec] = sky::fromChars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// The words after a flag's value, for a flag that reads more than one (--start story N).
class Words {
public:
    Words(const std::vector<std::string>& args, std::size_t& i) : args_(args), i_(i) {}
    // Moves the parser's own index, so the loop in parseOptions() resumes after the word taken
    // here. With five words and the index at 3, the first call returns word 4; a second returns
    // null and leaves the index alone.
    const std::string* take() { return i_ + 1 < args_.size() ? &args_[++i_] : nullptr; }
    const std::string* peek() const { return i_ + 1 < args_.size() ? &args_[i_ + 1] : nullptr; }

private:
    const std::vector<std::string>& args_;
    // A reference to the loop counter of parseOptions(), not a copy; without it a taken word would
    // be read again as a flag.
    std::size_t& i_;
};

// One command-line flag: its usage line and what it does to Options. `value` names the word the
// flag takes (nullptr: none; the parser then passes an empty string). `apply` returns "" or the
// one-line error. A flag without `help` shares the line of the one before it.
struct Flag {
    const char* name;
    const char* value;
    const char* help;
    // A plain function pointer, so a row can hold a named function or a lambda without captures.
    // Whatever it needs has to come in through the parameters.
    std::string (*apply)(Options& o, const std::string& v, Words& more);
};

// Story and quick take a second word, and both are kept as one string: --start story 3 stores
// "story 3". Free-flight stands alone.
std::string startLevel(Options& o, const std::string& v, Words& more) {
    o.start = v;
    if (o.start == "story" || o.start == "quick") {
        int n = 0;
        const std::string* level = more.peek();
        // The level is only peeked at until it has passed every test. The null test comes first
        // because --start story may be the last thing on the line.
        if (!level || !parseNumber(*level, n) || n < 0 || n > 9)
            return "--start " + o.start + " needs a level number from 0 to 9";
        o.start += " " + *more.take();
        return "";
    }
    if (o.start != "free-flight") return "--start takes free-flight, story N or quick N, got '" + o.start + "'";
    return "";
}

std::string weather(Options& o, const std::string& v, Words&) {
    constexpr const char* kWeathers[] = {"day", "cloudy", "night"};
    // Doubles as the "no match" mark: it stays -1 unless a name fits, while "cloudy" sets 1.
    // Resetting it also keeps an earlier --weather from hiding a bad later one.
    o.weather = -1;
    for (int w = 0; w < 3; ++w)
        if (v == kWeathers[w]) o.weather = w;
    return o.weather < 0 ? "--weather takes day, cloudy or night, got '" + v + "'" : "";
}

std::string windowSize(Options& o, const std::string& v, Words&) {
    const std::size_t x = v.find('x');
    int w = 0, h = 0;
    // Splits at the first x, so "800x600" gives 800 and 600, while "800x600x2" fails because
    // "600x2" is not a number. The sizes are stored only once both have passed.
    if (x == std::string::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h) || w < 160 ||
        h < 120 || w > 8192 || h > 8192)
        return "--window needs WIDTHxHEIGHT in pixels (160x120 to 8192x8192), got '" + v + "'";
    o.windowWidth = w;
    o.windowHeight = h;
    return "";
}

std::string pref(Options& o, const std::string& v, Words&) {
    // Only the first equals sign separates, so "a=b=c" is key "a" with text "b=c". An empty text
    // is accepted, an empty key is not.
    const auto eq = v.find('=');
    if (eq == std::string::npos || eq == 0) return "--pref needs KEY=VALUE, got '" + v + "'";
    Options::Pref p{v.substr(0, eq), v.substr(eq + 1)};
    // What the store would refuse is refused here, before anything opens.
    const std::string_view text = p.text;
    if (const std::string why = sky::preferenceTooLong(p.key, &text); !why.empty()) return "--pref: " + why;
    // The text is kept either way; isInt says whether value holds a number as well.
    p.isInt = parseNumber(p.text, p.value);
    long long wide = 0;
    // Tells a number too big for int from ordinary text. "3000000000" fails as int but parses as
    // long long, so it is refused; "12x" fails both and stays a string preference.
    if (!p.isInt && parseNumber(p.text, wide))
        return "--pref " + p.key + ": " + p.text + " is outside the range of a whole-number preference";
    o.prefs.push_back(std::move(p));
    return "";
}

// The tester's house-ad switch, written as the preference --pref would write.
std::string ads(Options& o, const std::string& v, Words&) {
    if (v != "house" && v != "none") return "--ads takes house or none, got '" + v + "'";
    // Text and number are filled in by hand to match what pref() would get from parsing KEY=1 or
    // KEY=0.
    Options::Pref p{content::kHouseAdsKey, v == "house" ? "1" : "0"};
    p.isInt = true;
    p.value = v == "house" ? 1 : 0;
    o.prefs.push_back(std::move(p));
    return "";
}

// In the order --help lists them.
const Flag kFlags[] = {
    {"--headless", nullptr, "no window, no audio device, fixed frame time",
     [](Options& o, const std::string&, Words&) { return o.headless = true, std::string(); }},
    {"--data-dir", "DIR",
     "where preferences and record files live\n"
     "(default: $XDG_DATA_HOME/skyport)",
     [](Options& o, const std::string& v, Words&) {
         // An empty name would fall back to the player's own folder without a word.
         if (v.empty()) return std::string("--data-dir needs a folder name, got ''");
         // The comma expression stores the value first, then yields the empty string that means
         // success. Other rows use the same form.
         return o.dataDir = v, std::string();
     }},
    {"--seed", "N", "every random draw reproducible",
     [](Options& o, const std::string& v, Words&) {
         // Parses straight into the options. That is harmless on failure, since parseOptions()
         // then returns nullopt and drops them.
         return parseNumber(v, o.seed) ? std::string() : "--seed needs a whole number, got '" + v + "'";
     }},
    {"--script", "FILE|-", "run automation commands (- reads them from stdin), then quit",
     [](Options& o, const std::string& v, Words&) {
         if (v.empty()) return std::string("--script needs a file name, or - for standard input, got ''");
         return o.script = v, std::string();
     }},
    {"--frame-time", "SECONDS", "headless frame time, 0.0000001 to 0.1 (default 1/60)",
     [](Options& o, const std::string& v, Words&) {
         // The negated comparisons also catch NaN, which would slip through tests written as "less
         // than" and "greater than".
         if (!parseNumber(v, o.frameTime) || !(o.frameTime >= kMinFrameTime) || !(o.frameTime <= kMaxFrameTime))
             return "--frame-time needs seconds from 0.0000001 to 0.1, got '" + v + "'";
         return std::string();
     }},
    {"--start", "NAME", "skip the menus: free-flight, story N, quick N (N from 0 to 9)", startLevel},
    {"--plane", "N", "the plane for --start free-flight",
     [](Options& o, const std::string& v, Words&) {
         // Only the lower bound is checked here; main() compares the index with the number of
         // planes that exist.
         return parseNumber(v, o.plane) && o.plane >= 0 ? std::string() : "--plane needs a plane index, got '" + v + "'";
     }},
    {"--weather", "day|cloudy|night", "the weather of a --start (default: day)", weather},
    {"--pref", "KEY=VALUE", "set a preference before the first scene loads (repeatable)", pref},
    {"--ads", "house|none",
     "the local house-ad network on or off (the HouseAds\n"
     "preference, saved; off by default: no ads, no waits)",
     ads},
    {"--screenshot", "FILE --at T", "write a PNG of the window after T seconds of game time",
     [](Options& o, const std::string& v, Words&) {
         if (v.empty()) return std::string("--screenshot needs a file name, got ''");
         return o.screenshot = v, std::string();
     }},
    {"--at", "T", nullptr,
     [](Options& o, const std::string& v, Words&) {
         // Infinity passes the comparison with zero, so it needs the separate isfinite test.
         if (!parseNumber(v, o.screenshotAt) || !(o.screenshotAt >= 0.0f) || !std::isfinite(o.screenshotAt))
             return "--at needs seconds, got '" + v + "'";
         return std::string();
     }},
    {"--until", "T", "replay: stop T seconds into the run",
     [](Options& o, const std::string& v, Words&) {
         // Negative times are refused because -1 is the default that means "run to the end".
         if (!parseNumber(v, o.until) || !(o.until >= 0.0f) || !std::isfinite(o.until)) return "--until needs seconds, got '" + v + "'";
         return std::string();
     }},
    {"--window", "WxH", "the window's size in pixels (default 1280x720)", windowSize},
    {"--gles", nullptr, "ask for an OpenGL ES 3.0 context (also SKYPORT_GLES=1)",
     [](Options& o, const std::string&, Words&) { return o.gles = true, std::string(); }},
    {"--demo", nullptr, "in a window: the built-in pilot flies a take-off and a circuit",
     [](Options& o, const std::string&, Words&) { return o.demo = true, std::string(); }},
    {"--verbose", nullptr, "print debug log lines",
     [](Options& o, const std::string&, Words&) { return o.verbose = true, std::string(); }},
    {"--help, -h", nullptr, "print this text",
     [](Options& o, const std::string&, Words&) { return o.command = "help", std::string(); }},
    {"--version", nullptr, "print the version",
     [](Options& o, const std::string&, Words&) { return o.command = "version", std::string(); }},
};

// The names a row answers to: "--help, -h" is two.
bool answersTo(const Flag& f, const std::string& word) {
    const std::string names = f.name;
    for (std::size_t at = 0; at <= names.size();) {
        // For "--help, -h" the first name is characters 0 to 5, the separator is found at 6, and
        // the next pass starts at 8 with "-h". A row with one name finds no separator and ends
        // after one pass.
        const std::size_t comma = names.find(", ", at);
        const std::size_t end = comma == std::string::npos ? names.size() : comma;
        if (names.compare(at, end - at, word) == 0 && end - at == word.size()) return true;
        if (comma == std::string::npos) break;
        at = comma + 2;
    }
    return false;
}

// "  LABEL<pad>HELP", continuation lines under the help column.
void appendLine(std::string& out, const std::string& label, const std::string& help) {
    constexpr std::size_t kColumn = 27;
    std::string line = "  " + label;
    // Help text starts after 29 characters. "--weather day|cloudy|night" takes 28 with its indent,
    // which just leaves one space; a longer label still gets one space and pushes its help to the
    // right.
    line.resize(std::max(line.size() + 1, kColumn + 2), ' ');
    for (std::size_t at = 0;;) {
        const std::size_t nl = help.find('\n', at);
        line += help.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        out += line + "\n";
        if (nl == std::string::npos) return;
        // Further lines start with blanks of the normal help column's width in place of a label.
        line.assign(kColumn + 2, ' ');
        at = nl + 1;
    }
}
}  // namespace

std::string usage() {
    std::string text =
        "usage: skyport [FLAG...]                  play (in a window when a display is present)\n"
        "       skyport progress [--data-dir DIR]   print what a save holds, as JSON\n"
        "       skyport replay FILE [FLAG...]       play a recorded run back\n"
        "\n"
        "flags:\n";
    // Rows without help are skipped: --at is described on the --screenshot line.
    for (const Flag& f : kFlags)
        if (f.help) appendLine(text, f.value ? std::string(f.name) + " " + f.value : f.name, f.help);
    text += "\nsubcommands:\n";
    appendLine(text, "progress", "print a save as JSON (never writes; exit 1 when a file is bad)");
    appendLine(text, "replay FILE",
               "re-simulate a recorded run (DATA/replays/last.run, quick-N.run)\n"
               "in a window (Esc pauses; paused, the camera flies free), or\n"
               "--headless: print its outcome; exit 0 when it is the recorded\n"
               "one, 1 when not, 2 when the file is refused; --until T,\n"
               "--screenshot FILE (at T) and --script run on it too");
    return text;
}

std::string versionLine() { return std::string("skyport ") + SKYPORT_VERSION + "\n"; }

std::string checkDataDir(const std::filesystem::path& dir, bool create) {
    std::error_code ec;
    // The error_code overload does not throw; a folder that is missing simply fails the exists
    // test below.
    const auto status = std::filesystem::status(dir, ec);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_directory(status)) return "data directory " + dir.string() + " is not a directory";
        return "";
    }
    // A missing folder is no error for a reading command. runProgressCommand() reports it itself
    // and exits with 1, where main() would exit with 2.
    if (!create) return "";
    std::filesystem::create_directories(dir, ec);
    // ec is tested first so that the message from create_directories survives; is_directory reuses
    // ec only when creation reported no error.
    if (ec || !std::filesystem::is_directory(dir, ec))
        return "cannot create data directory " + dir.string() + ": " + (ec ? ec.message() : "not a directory");
    return "";
}

namespace {
// Flags that mean nothing without a partner: refused rather than ignored.
std::string missingPartner(const Options& o, const std::vector<std::string>& given) {
    // Looks at the flags as typed, because the stored values cannot show whether one was given:
    // --at 0 and --plane 0 equal the defaults.
    auto has = [&](std::string_view flag) { return std::find(given.begin(), given.end(), flag) != given.end(); };
    if (has("--at") && o.screenshot.empty()) return "--at needs --screenshot FILE";
    if (has("--until") && o.command != "replay") return "--until needs replay FILE";
    // --demo alone is enough, since startInWindow() turns an empty start into free-flight for it.
    if (has("--plane") && o.start != "free-flight" && !o.demo) return "--plane needs --start free-flight or --demo";
    return "";
}
}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    std::vector<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Subcommands count only as the first word; anywhere else they end up as an unknown
        // argument.
        if (a == "progress" && i == 0) {
            o.command = a;
            continue;
        }
        if (a == "replay" && i == 0) {
            o.command = a;
            // A word starting with two dashes is taken for a flag, not for the recording's name.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return error = "replay needs the recording's FILE", std::nullopt;
            o.replayFile = args[++i];
            continue;
        }
        const Flag* flag = nullptr;
        for (const Flag& f : kFlags)
            if (answersTo(f, a)) flag = &f;
        if (!flag) return error = "unknown argument '" + a + "' (try --help)", std::nullopt;
        // Gives flags without a value a string to refer to, so apply() needs no null case.
        static const std::string kNone;
        const std::string* v = &kNone;
        if (flag->value) {
            if (i + 1 >= args.size()) return error = a + " needs a value", std::nullopt;
            // The next word is the value even if it starts with a dash, so --plane -1 reaches that
            // flag's own check and error text.
            v = &args[++i];
        }
        // Built after the index has moved past the value, so take() and peek() begin at the word
        // behind it.
        Words more(args, i);
        if (std::string why = flag->apply(o, *v, more); !why.empty()) return error = std::move(why), std::nullopt;
        // The reference still names the flag itself, even though the index may have moved past its
        // values.
        given.push_back(a);
    }
    // Checked after the loop, so --at 5 may come before the --screenshot it needs.
    if (std::string why = missingPartner(o, given); !why.empty()) return error = std::move(why), std::nullopt;
    return o;
}

}  // namespace app
