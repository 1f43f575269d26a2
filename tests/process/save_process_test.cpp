// Saves under the faults a running game meets: kills at random moments during saves, a second
// game on the same folder, and SIGTERM/SIGINT. Runs real processes, so it is its own program:
//   save_process_test kill SEED KILLS      the saving loop killed KILLS times (seeded)
//   save_process_test games SKYPORT        two games on one data folder, then SIGTERM
//   save_process_test signals SKYPORT      SIGTERM and SIGINT each end a game with its saves
//   save_process_test inputs SKYPORT       endless or empty inputs refused, failed saves fail the run
// Exit 0 when every check holds; otherwise one line per failed check and exit 1.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/preference_store.h"
#include "game/progress/DataPersistanceForLevelCompStars.h"
#include "game/progress/StarRecordFile.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <iostream>
#include <optional>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int failures = 0;
void check(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::cout << "FAILED: " << what << "\n";
}

// ---- processes ----------------------------------------------------------------------------

struct Child {
    pid_t pid = -1;
    int out = -1;  // the child's stdout
    int err = -1;  // the child's stderr
    std::string outText, errText;
};

// With `endlessInput`, the child's stdin is a pipe fed that line for ever (by a process of its
// own, which the child's end of the pipe ends).
Child spawn(const std::vector<std::string>& args, const char* endlessInput = nullptr) {
    int out[2], err[2], in[2] = {-1, -1};
    if (::pipe(out) != 0 || ::pipe(err) != 0 || (endlessInput && ::pipe(in) != 0)) std::abort();
    if (endlessInput && ::fork() == 0) {
        ::close(in[0]);
        const std::string line = endlessInput;
        while (::write(in[1], line.data(), line.size()) > 0) {
        }
        ::_exit(0);
    }
    Child c;
    c.pid = ::fork();
    if (c.pid == 0) {
        if (endlessInput) ::dup2(in[0], 0), ::close(in[0]), ::close(in[1]);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]), ::close(out[1]), ::close(err[0]), ::close(err[1]);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]), ::close(err[1]);
    if (endlessInput) ::close(in[0]), ::close(in[1]);
    c.out = out[0], c.err = err[0];
    return c;
}

// Reads what the child wrote until `until` holds for its stdout, it closes it, or `seconds` pass.
template <class Until>
bool readUntil(Child& c, double seconds, Until until) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    bool outOpen = true, errOpen = true;
    while ((outOpen || errOpen) && !until(c.outText)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fds[2] = {{c.out, POLLIN, 0}, {c.err, POLLIN, 0}};
        if (::poll(fds, 2, static_cast<int>(left)) <= 0) continue;
        char buf[4096];
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) (i == 0 ? c.outText : c.errText).append(buf, static_cast<size_t>(n));
            else (i == 0 ? outOpen : errOpen) = false;
        }
    }
    return until(c.outText) || (!outOpen && !errOpen);
}

// The exit code, or nullopt when the child does not end within `seconds` (it is then killed).
std::optional<int> finish(Child& c, double seconds) {
    readUntil(c, seconds, [](const std::string&) { return false; });
    int status = 0;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (::waitpid(c.pid, &status, WNOHANG) == 0) {
        if (Clock::now() > end) {
            ::kill(c.pid, SIGKILL);
            ::waitpid(c.pid, &status, 0);
            ::close(c.out), ::close(c.err);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::close(c.out), ::close(c.err);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

fs::path scratch(const std::string& name) {
    const fs::path p = fs::temp_directory_path() / fmt::format("skyport-{}-{}", name, ::getpid());
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

std::vector<std::string> leftovers(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (sky::isTempFileName(name) || name.ends_with(".corrupt")) out.push_back(name);
    }
    return out;
}

// ---- kill test ----------------------------------------------------------------------------

StarRecordFile levelsFile() {
    return StarRecordFile(std::string(DataPersistanceForLevelCompStars::kFileName),
                          std::string(DataPersistanceForLevelCompStars::kClassName));
}

// Save number n: the values both files hold after it. Sizes vary so a torn write shows.
std::string nameFor(int n) { return std::string(static_cast<size_t>(n % 700), 'x') + std::to_string(n); }
std::vector<std::int32_t> starsFor(int n) { return std::vector<std::int32_t>(static_cast<size_t>(n % 50 + 1), n); }

// The child: the game's storage saving in a loop as fast as it can, each save reported on stdout
// once both files hold it.
int saveLoop(const fs::path& dir) {
    sky::WorldConfig config{dir};
    config.lockDataDir = true;
    sky::World world(config);
    if (!world.canSave()) return 3;
    auto& prefs = world.prefs();
    StarRecordFile levels = levelsFile();
    for (int n = prefs.getInt("TotalCoins") + 1;; ++n) {
        prefs.setInt("TotalCoins", n);
        prefs.setString("PlayerName", nameFor(n));
        if (!prefs.save() || !levels.write(dir, starsFor(n))) return 4;
        const std::string line = std::to_string(n) + "\n";
        if (::write(1, line.data(), line.size()) < 0) return 5;
    }
}

// Every file decodes and holds either what it held before the child (`old`, when the child
// finished no write of it) or, once the child reported saves, the last one or the one after it
// (killed before reporting it). `first` is the child's first save. Returns what the file holds.
int expectSave(int v, int old, int first, int reported, const std::string& what, int kill) {
    const bool ok = reported > 0 ? (v == reported || v == reported + 1) : (v == old || v == first);
    check(ok, fmt::format("kill {}: {} holds save {} (before {}, first {}, last reported {})", kill, what, v, old,
                          first, reported));
    return v;
}

struct Saved {
    int prefs = 0, record = 0;
};

Saved checkFiles(const fs::path& dir, Saved old, int reported, int kill) {
    const int first = old.prefs + 1;  // the child counts on from the preferences
    Saved now;
    const auto prefsRead = sky::readFileLimited(dir / sky::kPreferenceFileName, sky::kMaxPreferenceBytes);
    if (prefsRead.status != sky::FileRead::Status::Missing) {
        std::string why;
        const auto values = sky::parsePreferences(prefsRead.bytes, &why);
        check(values.has_value(), fmt::format("kill {}: preferences do not decode: {}", kill, why));
        if (values) {
            const int v = values->ints.count("TotalCoins") ? values->ints.at("TotalCoins") : 0;
            now.prefs = expectSave(v, old.prefs, first, reported, "preferences", kill);
            check(values->strings.count("PlayerName") && values->strings.at("PlayerName") == nameFor(v),
                  fmt::format("kill {}: preferences mix two saves", kill));
        }
    }
    const StarRecord r = levelsFile().read(dir);
    if (r.state == StarRecord::State::Missing) {
        now.record = expectSave(0, old.record, first, reported, "record", kill);
        return now;
    }
    check(r.state == StarRecord::State::Ok, fmt::format("kill {}: record does not decode: {}", kill, r.detail));
    if (r.state != StarRecord::State::Ok || r.stars.empty()) return now;
    now.record = expectSave(r.stars[0], old.record, first, reported, "record", kill);
    check(r.stars == starsFor(now.record), fmt::format("kill {}: record mixes two saves", kill));
    return now;
}

int killTest(const std::string& self, unsigned seed, int kills) {
    const auto started = Clock::now();
    const fs::path dir = scratch("kill");
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 12000);
    int saves = 0, sweptRuns = 0;
    Saved saved;
    for (int k = 0; k < kills && failures == 0; ++k) {
        Child c = spawn({self, "child", dir.string()});
        // Half the kills fall anywhere from start-up on; the other half within the saves, after
        // the first one (a slow build, under a sanitizer say, still gets kills mid-save).
        if (rng() % 2) readUntil(c, 10.0, [](const std::string& s) { return s.find('\n') != std::string::npos; });
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(c.pid, SIGKILL);
        const auto code = finish(c, 10.0);
        check(code == 128 + SIGKILL, fmt::format("kill {}: child ended with {} ({})", k, code.value_or(-1), c.errText));
        int reported = 0;
        for (size_t at = 0, nl; (nl = c.outText.find('\n', at)) != std::string::npos; at = nl + 1, ++saves)
            reported = std::stoi(c.outText.substr(at, nl - at));
        sweptRuns += !leftovers(dir).empty();
        saved = checkFiles(dir, saved, reported, k);
    }
    // The next game sweeps what killed saves left; nothing was ever kept aside as corrupt.
    { sky::WorldConfig config{dir}; config.lockDataDir = true; sky::World next(config); }
    check(leftovers(dir).empty(), "temp or corrupt files left after the next start: " + fmt::format("{}", fmt::join(leftovers(dir), " ")));
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::cout << fmt::format("kill test (seed {}): {} kills, {} saves reported, {} kills left a temp file, {:.1f} s\n",
                             seed, kills, saves, sweptRuns, seconds);
    fs::remove_all(dir);
    return failures == 0 ? 0 : 1;
}

// ---- games and signals --------------------------------------------------------------------

// A game whose preferences change (a level reward) and then stay unsaved: at this frame time
// a wait near the longest a script may hold (200000 frames, some seconds of real time) covers
// 0.02 s of game time, far short of the autosave. The record file it then writes is the sign the
// change is made (stdout is buffered).
const char* kPendingSaveScript =
    "call /GameManager GameManager.LevelCompleteWithDelay 3600\n"
    "expect pref TotalCoins == 1500\n"
    "call /DataPersistance DataPersistance.Save\n"
    "wait 0.02\n";

// Waits until the game has written its record file.
bool reachedItsWait(const fs::path& dir) {
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (!fs::exists(dir / "MySharedData.dat")) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

Child startGame(const std::string& skyport, const fs::path& dir, const fs::path& script) {
    return spawn({skyport, "--headless", "--data-dir", dir.string(), "--frame-time", "0.0000001", "--start", "free-flight",
                  "--script", script.string()});
}

int coinsSaved(const fs::path& dir) { return sky::PreferenceStore(dir / sky::kPreferenceFileName).getInt("TotalCoins"); }

void endsCleanlyOn(const std::string& skyport, int sig, const char* name) {
    const fs::path dir = scratch(std::string("signal-") + name);
    const fs::path script = dir.parent_path() / (dir.filename().string() + ".sky");
    sky::writeFileAtomic(script, kPendingSaveScript);
    Child game = startGame(skyport, dir, script);
    check(reachedItsWait(dir), fmt::format("{}: the game did not reach its wait", name));
    check(coinsSaved(dir) == 0, fmt::format("{}: saved before the signal; the test proves nothing", name));
    ::kill(game.pid, sig);
    const auto code = finish(game, 30.0);
    check(code == 0, fmt::format("{}: exit {} ({})", name, code.value_or(-1), game.errText));
    check(coinsSaved(dir) == 1500, fmt::format("{}: the reward was not saved", name));
    fs::remove_all(dir);
    fs::remove(script);
}

int signalTest(const std::string& skyport) {
    endsCleanlyOn(skyport, SIGTERM, "SIGTERM");
    endsCleanlyOn(skyport, SIGINT, "SIGINT");
    return failures == 0 ? 0 : 1;
}

int gamesTest(const std::string& skyport) {
    const fs::path dir = scratch("games");
    const fs::path script = dir.parent_path() / (dir.filename().string() + ".sky");
    sky::writeFileAtomic(script, kPendingSaveScript);
    Child first = startGame(skyport, dir, script);
    check(reachedItsWait(dir), "the first game did not reach its wait");
    // The second game says why in one line and, headless, stops with exit 2.
    Child second = startGame(skyport, dir, script);
    const auto code = finish(second, 30.0);
    check(code == 2, fmt::format("second game: exit {}", code.value_or(-1)));
    check(std::count(second.errText.begin(), second.errText.end(), '\n') == 1 &&
              second.errText.find("another game is using the data folder") != std::string::npos,
          "second game: not one line saying why: " + second.errText);
    // A look at the save needs no lock.
    Child look = spawn({skyport, "progress", "--data-dir", dir.string()});
    check(finish(look, 30.0) == 0, "progress while a game runs: " + look.errText);
    ::kill(first.pid, SIGTERM);
    check(finish(first, 30.0) == 0, "first game after SIGTERM: " + first.errText);
    check(coinsSaved(dir) == 1500, "the first game's reward was lost");
    check(leftovers(dir).empty(), "temp or corrupt files left in the data folder");
    fs::remove_all(dir);
    fs::remove(script);
    return failures == 0 ? 0 : 1;
}

// ---- inputs -------------------------------------------------------------------------------

// Inputs without bounds once ran for ever or did nothing without a word; a run whose saves all
// failed once passed. Each case: its arguments, an endless standard input or none, the exit code
// and a piece of the one line that says why.
int inputsTest(const std::string& skyport) {
    const fs::path dir = scratch("inputs");
    const fs::path script = dir.parent_path() / (dir.filename().string() + ".sky");
    sky::writeFileAtomic(script, "frames 2\n");
    const fs::path badCall = dir.parent_path() / (dir.filename().string() + "-call.sky");
    sky::writeFileAtomic(badCall, "call /DataPersistance DataPersistance.SaveData 2147483647 1\n");
    std::vector<std::string> tooMuch = {skyport, "--headless", "--data-dir", (dir / "full").string(), "--start",
                                        "free-flight", "--script", script.string()};
    for (int i = 0; i < 300; ++i) {  // each value at the limit, the file over what the game reads back
        tooMuch.push_back("--pref");
        tooMuch.push_back(fmt::format("Big{}={}", i, std::string(sky::kMaxPreferenceValueBytes, 'x')));
    }
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* endlessInput;
        int code;
        const char* why;
    };
    const std::string data = (dir / "data").string();
    const Case cases[] = {
        {"endless pipe", {skyport, "--headless", "--data-dir", data, "--script", "-"}, "frames 1\n", 2,
         "longer than 4194304 bytes"},
        {"endless line", {skyport, "--headless", "--data-dir", data, "--script", "-"}, "frames", 2,
         "line 1 is longer than 65536 bytes"},
        {"/dev/zero", {skyport, "--headless", "--data-dir", data, "--script", "/dev/zero"}, nullptr, 2, "longer than"},
        {"a folder", {skyport, "--headless", "--data-dir", data, "--script", dir.string()}, nullptr, 2, "is a folder"},
        {"empty script name", {skyport, "--headless", "--data-dir", data, "--script", ""}, nullptr, 2, "--script needs a file name"},
        {"empty data folder", {skyport, "--headless", "--data-dir", "", "--script", script.string()}, nullptr, 2,
         "--data-dir needs a folder name"},
        {"an operation's error", {skyport, "--headless", "--data-dir", data, "--start", "free-flight", "--script", badCall.string()},
         nullptr, 1, "reported an error"},
        {"saves refused", tooMuch, nullptr, 1, "could not all be saved"},
    };
    for (const Case& c : cases) {
        Child game = spawn(c.args, c.endlessInput);
        const auto code = finish(game, 60.0);
        const std::string said = game.outText + game.errText;
        check(code == c.code, fmt::format("{}: exit {}, not {}: {}", c.name, code.value_or(-1), c.code, said.substr(0, 300)));
        check(said.find(c.why) != std::string::npos, fmt::format("{}: does not say '{}': {}", c.name, c.why, said.substr(0, 300)));
    }
    fs::remove_all(dir);
    fs::remove(script);
    fs::remove(badCall);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    if (args.size() == 3 && args[1] == "child") return saveLoop(args[2]);
    if (args.size() == 4 && args[1] == "kill") {
        std::error_code ec;
        return killTest(fs::read_symlink("/proc/self/exe", ec).string(), static_cast<unsigned>(std::stoul(args[2])),
                        std::stoi(args[3]));
    }
    if (args.size() == 3 && args[1] == "games") return gamesTest(args[2]);
    if (args.size() == 3 && args[1] == "signals") return signalTest(args[2]);
    if (args.size() == 3 && args[1] == "inputs") return inputsTest(args[2]);
    std::cerr << "usage: save_process_test kill SEED KILLS | games SKYPORT | signals SKYPORT | inputs SKYPORT\n";
    return 2;
}
