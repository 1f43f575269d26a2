/*
 * Turns a level run into a compact, checksummed byte string and back, and compares and describes
 * run outcomes. encodeRun builds the payload first, since the header in front of it holds its size
 * and checksum. Frames are stored as changes against the one before, and equal neighbours as one
 * record, so the decoder must keep the same memory of last values and read the fields in the same
 * order. decodeRun checks the header and hands on to decodeRunPayload, which bounds each count
 * itself because it can also be called without the checksum.
 */
#include "game/replay/RunRecording.h"

#include <array>
#include <cmath>

#include "engine/core/number_format.h"
#include "engine/storage/byte_codec.h"

namespace replay {

namespace {

constexpr std::string_view kMagic = "SKYPORT-RUN\n";
static_assert(kMagic.size() + 12 == kRunHeaderBytes);
constexpr std::size_t kMaxInputBytes = 64u << 10;
constexpr std::uint32_t kMaxHashInterval = 1u << 20;
using Kind = sky::AutomationEvent::Kind;

}  // namespace

// Works low bit first, a byte at a time: the table holds the effect of eight single-bit steps for
// each byte value and is built once, on the first call. The register starts as all ones and is
// inverted at the end, so empty input gives 0.
std::uint32_t crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) c = table[(c ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

namespace {

// The last slider value and stick deflection written: events store their bits XOR these, so a
// hand that moves a little each frame costs a byte or two.
struct EventMemory {
    // Writer and reader both start from zero and must update these in the same order, or the
    // values after a slip decode wrongly.
    std::uint32_t slider = 0, x = 0, y = 0;
};

void writeEvent(sky::ByteWriter& w, const RunEvent& e, EventMemory& m) {
    // The kind takes the low seven bits and beforeFrame the top one: kind 2 before the frame is
    // 0x82.
    w.u8(static_cast<std::uint8_t>(static_cast<std::uint8_t>(e.kind) | (e.beforeFrame ? 0x80 : 0)));
    w.varint(e.target);
    // Close floats mostly share sign, exponent and high mantissa bits, which the XOR clears:
    // 0x3F000000 followed by 0x3F000001 leaves 1, a single byte.
    auto delta = [&w](float v, std::uint32_t& last) {
        const std::uint32_t bits = sky::floatBits(v);
        w.varint(bits ^ last);
        last = bits;
    };
    if (e.kind == Kind::Slider) delta(e.x, m.slider);
    if (e.kind == Kind::Stick) {
        delta(e.x, m.x);
        delta(e.y, m.y);
    }
    if (e.kind == Kind::Type) w.str(e.text);
}

bool readEvent(sky::ByteReader& r, RunEvent& e, EventMemory& m, std::size_t targets) {
    const std::uint8_t k = r.u8();
    if ((k & 0x7f) >= sky::kAutomationKinds) return false;
    e.kind = static_cast<Kind>(k & 0x7f);
    e.beforeFrame = (k & 0x80) != 0;
    // The largest valid index is targets - 1, which would wrap round for no targets; a recording
    // without targets can hold no events.
    e.target = static_cast<std::uint32_t>(r.count(targets == 0 ? 0 : targets - 1));
    if (targets == 0) return false;
    auto delta = [&r](float& v, std::uint32_t& last) {
        last ^= static_cast<std::uint32_t>(r.count(0xFFFFFFFFu));
        v = sky::bitsFloat(last);
    };
    if (e.kind == Kind::Slider) delta(e.x, m.slider);
    if (e.kind == Kind::Stick) {
        delta(e.x, m.x);
        delta(e.y, m.y);
    }
    if (e.kind == Kind::Type) e.text = r.str(kMaxRunText);
    return r.ok();
}

// Times are compared by their bits, so a merged frame comes back exactly. Frames with events are
// never merged, since each has its own range of events.
bool sameFrame(const RunFrame& a, const RunFrame& b) {
    return a.eventCount == 0 && b.eventCount == 0 && a.input == b.input && sky::floatBits(a.frameTime) == sky::floatBits(b.frameTime);
}

}  // namespace

std::string encodeRun(const RunRecording& run) {
    sky::ByteWriter w;
    w.str(run.gameVersion);
    w.str(run.contentHash);
    w.str(run.start);
    w.svarint(run.plane);
    w.svarint(run.weather);
    w.u64(run.worldSeed);
    w.u64(run.seed);
    w.u64(sky::doubleBits(run.physicsCarry));
    w.varint(run.prefs.ints.size() + run.prefs.strings.size());
    for (const auto& [key, v] : run.prefs.ints) {
        w.str(key);
        w.u8(0);
        w.svarint(v);
    }
    for (const auto& [key, v] : run.prefs.strings) {
        w.str(key);
        w.u8(1);
        w.str(v);
    }
    w.varint(run.targets.size());
    for (const auto& t : run.targets) w.str(t);

    w.varint(run.frames.size());
    std::uint32_t lastTime = 0, lastInput = 0;
    bool first = true;
    EventMemory memory;
    for (std::size_t i = 0; i < run.frames.size();) {
        const RunFrame& f = run.frames[i];
        std::size_t repeats = 1;
        while (i + repeats < run.frames.size() && sameFrame(f, run.frames[i + repeats])) ++repeats;
        const std::uint32_t timeBits = sky::floatBits(f.frameTime);
        // The first record states both time and input, even where they equal the zeros in lastTime
        // and lastInput: the decoder refuses a frame that comes before any input state.
        const bool timeChanged = first || timeBits != lastTime, inputChanged = first || f.input != lastInput;
        // Five equal frames where only the time changed give (5 - 1) << 3 | 1 = 33; the decoder
        // gets back 33 >> 3 = 4, plus 1.
        w.varint((repeats - 1) << 3 | (f.eventCount == 0 ? 0u : 4u) | (inputChanged ? 2u : 0u) | (timeChanged ? 1u : 0u));
        if (timeChanged) w.varint(timeBits ^ lastTime);
        if (inputChanged) w.str(f.input < run.inputs.size() ? run.inputs[f.input] : std::string());
        if (f.eventCount != 0) {
            w.varint(f.eventCount);
            for (std::uint32_t e = 0; e < f.eventCount; ++e) writeEvent(w, run.events[f.firstEvent + e], memory);
        }
        lastTime = timeBits;
        lastInput = f.input;
        first = false;
        i += repeats;
    }
    w.varint(run.hashInterval);
    w.varint(run.stateHashes.size());
    for (const std::uint64_t h : run.stateHashes) w.u64(h);
    w.u8(run.outcome.finished);
    w.str(run.outcome.reason);
    w.f32(run.outcome.time);
    w.svarint(run.outcome.rings);
    w.svarint(run.outcome.reward);

    sky::ByteWriter file;
    file.bytes.append(kMagic);
    file.u32(kRunFormatVersion);
    file.u32(static_cast<std::uint32_t>(w.bytes.size()));
    file.u32(crc32(w.bytes));
    file.bytes.append(w.bytes);
    return std::move(file.bytes);
}

std::optional<RunRecording> decodeRun(std::string_view bytes, std::string& why) {
    if (bytes.size() > kMaxRunBytes) return why = "larger than any recording", std::nullopt;
    if (bytes.substr(0, kMagic.size()) != kMagic) return why = "not a run recording", std::nullopt;
    if (bytes.size() < kRunHeaderBytes) return why = "truncated (the header is cut off)", std::nullopt;
    sky::ByteReader header(bytes.substr(kMagic.size(), 12));
    // Declarators are evaluated left to right, so the three words are read in file order.
    const std::uint32_t version = header.u32(), size = header.u32(), crc = header.u32();
    if (version != kRunFormatVersion)
        return why = "recording format " + std::to_string(version) + ", this game reads format " + std::to_string(kRunFormatVersion),
               std::nullopt;
    const std::string_view payload = bytes.substr(kRunHeaderBytes);
    // Size is compared before the checksum, so a cut-off file is reported as truncated and not as
    // a checksum mismatch.
    if (payload.size() < size) return why = "truncated (" + std::to_string(payload.size()) + " of " + std::to_string(size) + " bytes)", std::nullopt;
    if (payload.size() > size) return why = "damaged (bytes after its end)", std::nullopt;
    if (crc32(payload) != crc) return why = "damaged (its checksum does not match)", std::nullopt;
    return decodeRunPayload(payload, why);
}

std::optional<RunRecording> decodeRunPayload(std::string_view payload, std::string& why) {
    sky::ByteReader r(payload);
    RunRecording run;
    auto bad = [&](const char* what) {
        why = std::string("malformed (") + what + ")";
        return std::nullopt;
    };
    run.gameVersion = r.str(256);
    run.contentHash = r.str(256);
    run.start = r.str(256);
    run.plane = static_cast<int>(r.svarint());
    run.weather = static_cast<int>(r.svarint());
    run.worldSeed = r.u64();
    run.seed = r.u64();
    run.physicsCarry = sky::bitsDouble(r.u64());
    if (!r.ok() || !std::isfinite(run.physicsCarry) || run.physicsCarry < 0.0 || run.physicsCarry > 1.0) return bad("start");
    // Testing r.ok() ends the loop at the first failed read instead of running through the claimed
    // count. A key given twice with the same kind keeps its last value.
    for (std::uint64_t i = 0, n = r.count(kMaxRunPrefs); i < n && r.ok(); ++i) {
        std::string key = r.str(kMaxRunText);
        const std::uint8_t kind = r.u8();
        if (kind == 0) run.prefs.ints[key] = static_cast<int>(r.svarint());
        else if (kind == 1) run.prefs.strings[key] = r.str(kMaxRunText);
        else r.fail();
    }
    if (!r.ok()) return bad("preferences");
    for (std::uint64_t i = 0, n = r.count(kMaxRunTargets); i < n && r.ok(); ++i) run.targets.push_back(r.str(kMaxRunText));
    if (!r.ok()) return bad("controls");

    const std::uint64_t frames = r.count(kMaxRunFrames);
    std::uint32_t lastTime = 0;
    EventMemory memory;
    while (r.ok() && run.frames.size() < frames) {
        const std::uint64_t head = r.varint();
        RunFrame f;
        if (head & 1) lastTime ^= static_cast<std::uint32_t>(r.count(0xFFFFFFFFu));
        f.frameTime = sky::bitsFloat(lastTime);
        if (!std::isfinite(f.frameTime) || f.frameTime < 0.0f || f.frameTime > 1.0f) return bad("a frame time");
        if (head & 2) run.inputs.push_back(r.str(kMaxInputBytes));
        if (run.inputs.empty()) return bad("no input state");
        // Inputs are numbered anew: a state that returns after another one was stored as text
        // again, so it becomes a new entry here.
        f.input = static_cast<std::uint32_t>(run.inputs.size() - 1);
        f.firstEvent = static_cast<std::uint32_t>(run.events.size());
        if (head & 4) {
            const std::uint64_t n = r.count(kMaxEventsPerFrame);
            f.eventCount = static_cast<std::uint32_t>(n);
            for (std::uint64_t i = 0; i < n && r.ok(); ++i)
                if (!readEvent(r, run.events.emplace_back(), memory, run.targets.size())) return bad("an event");
        }
        const std::uint64_t repeats = (head >> 3) + 1;
        // The loop condition keeps frames above run.frames.size(), so the subtraction cannot wrap,
        // and the test stops a small record from expanding past the declared frame count. A frame
        // with events must stand alone, as its copies would share and repeat the same events.
        if (!r.ok() || repeats > frames - run.frames.size() || (f.eventCount != 0 && repeats != 1)) return bad("the frames");
        run.frames.insert(run.frames.end(), repeats, f);
    }
    if (!r.ok()) return bad("the frames");
    run.hashInterval = static_cast<std::uint32_t>(r.count(kMaxHashInterval));
    const std::uint64_t hashes = r.count(kMaxRunFrames * 8);
    // The hashes must fit in the bytes left before any is stored. An interval of 0 would keep
    // RunWatch::frameEnd in its hashing loop for ever.
    if (!r.ok() || run.hashInterval == 0 || hashes * 8 > r.left()) return bad("state hashes");
    for (std::uint64_t i = 0; i < hashes; ++i) run.stateHashes.push_back(r.u64());
    run.outcome.finished = r.u8() != 0;
    run.outcome.reason = r.str(kMaxRunText);
    run.outcome.time = r.f32();
    run.outcome.rings = static_cast<int>(r.svarint());
    run.outcome.reward = static_cast<int>(r.svarint());
    if (!r.ok() || !std::isfinite(run.outcome.time)) return bad("the outcome");
    if (!r.atEnd()) return bad("bytes after the outcome");
    return run;
}

std::string describeOutcome(const RunOutcome& o) {
    std::string s = o.finished ? "finished in " : "failed";
    // Without a reason the brackets are left out: "failed after 9.0 s".
    if (!o.finished) s += (o.reason.empty() ? std::string() : " (" + o.reason + ")") + " after ";
    return s + sky::formatF1(o.time) + " s, " + std::to_string(o.rings) + " rings, " + std::to_string(o.reward) + " coins";
}

bool betterRun(const RunOutcome& a, const RunOutcome& b) {
    if (a.finished != b.finished) return a.finished;
    // Of two equal times, or two failed runs, neither is better, so on a tie within one build
    // keepRun leaves the kept file in place.
    return a.finished && a.time < b.time;
}

}  // namespace replay
