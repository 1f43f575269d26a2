/*
 * Renders effects, jingles and loops by mixing timed tones and filtered noise. Each recipe opens a
 * Synth of a fixed length in seconds, adds Notes at their start times, then scales the mix and
 * turns it into a named clip; the loops other than typing fold their tail over their start before
 * the scaling. A table pairs names with recipe functions and is handed to the engine's sound bank
 * once, on the first registration or lookup.
 */
#include "content/audio/stock_sounds.h"

#include <cmath>
#include <mutex>
#include <string>
#include <utility>

#include "engine/audio/sound_bank.h"
#include "engine/audio/synth.h"

namespace content {
namespace {

using sky::AudioClipPtr, sky::Envelope, sky::FilterKind, sky::Note, sky::Synth, sky::Waveform;
using sky::midiPitch, sky::noise, sky::tone;

// Attack, decay, sustain level and release: only the third is a level, the others are seconds.
// kPluck peaks after 2 ms and drops to 0.35 of that over the next 80 ms.
constexpr Envelope kPluck{0.002f, 0.08f, 0.35f, 0.06f};
constexpr Envelope kBell{0.002f, 0.25f, 0.2f, 0.2f};
constexpr Envelope kTap{0.0005f, 0.01f, 0.2f, 0.01f};

AudioClipPtr click() {
    Synth s(0.05f, 11);
    s.add(noise(0.0f, 0.012f, 0.6f, FilterKind::HighPass, 2500.0f, kTap));
    s.add(tone(Waveform::Sine, 0.0f, 0.03f, 1800.0f, 0.5f, {0.0005f, 0.01f, 0.3f, 0.015f}));
    // Scaling comes last, so the gains above set only the balance between the notes; raising both
    // by the same factor would leave the clip unchanged.
    return s.normalize(0.8f).clip("click");
}

AudioClipPtr woosh() {
    Synth s(0.55f, 12);
    Note n = noise(0.0f, 0.55f, 0.9f, FilterKind::BandPass, 350.0f, {0.22f, 0.0f, 1.0f, 0.3f});
    n.cutoffEnd = 2600.0f;
    n.resonance = 2.0f;
    s.add(n);
    return s.normalize(0.7f).clip("woosh");
}

AudioClipPtr doorOpen() {
    Synth s(0.5f, 13);
    s.add(noise(0.0f, 0.03f, 0.7f, FilterKind::BandPass, 1800.0f, kTap));  // latch
    Note creak = tone(Waveform::Saw, 0.04f, 0.4f, 170.0f, 0.35f, {0.05f, 0.0f, 1.0f, 0.12f});
    creak.frequencyEnd = 260.0f;
    creak.vibratoRate = 13.0f;
    creak.vibratoDepth = 0.6f;
    creak.filter = FilterKind::BandPass;
    creak.cutoff = 900.0f;
    creak.resonance = 3.0f;
    s.add(creak);
    return s.normalize(0.7f).clip("door-open");
}

AudioClipPtr doorClose() {
    Synth s(0.35f, 14);
    Note thud = tone(Waveform::Sine, 0.0f, 0.2f, 110.0f, 0.9f, {0.002f, 0.06f, 0.3f, 0.1f});
    thud.frequencyEnd = 50.0f;
    s.add(thud);
    s.add(noise(0.0f, 0.08f, 0.5f, FilterKind::LowPass, 900.0f, {0.001f, 0.03f, 0.2f, 0.04f}));
    s.add(noise(0.09f, 0.025f, 0.5f, FilterKind::BandPass, 2200.0f, kTap));  // latch catching
    return s.normalize(0.8f).clip("door-close");
}

// Plays the notes in turn, step seconds apart, and holds the last one lastHold longer. For win,
// four notes at 0.11 s with a hold of 0.45 s put the last at 0.33 s; it lasts 0.56 s and ends at
// 0.89 s in a clip of 0.99 s.
AudioClipPtr jingle(const char* name, std::initializer_list<int> notes, float step, float lastHold, Waveform w) {
    const float total = step * static_cast<float>(notes.size()) + lastHold + 0.1f;
    Synth s(total, 15);
    float t = 0.0f;
    std::size_t i = 0;
    for (int m : notes) {
        const bool last = ++i == notes.size();
        // Notes before the last run 1.3 steps, overlapping the next by 0.3 of a step so that the
        // line has no gaps.
        const float dur = last ? step + lastHold : step * 1.3f;
        s.add(tone(w, t, dur, midiPitch(m), 0.4f, last ? Envelope{0.005f, 0.2f, 0.6f, lastHold * 0.8f} : kPluck));
        s.add(tone(Waveform::Sine, t, dur, midiPitch(m + 12), 0.12f, kPluck));  // sparkle an octave up
        t += step;
    }
    return s.normalize(0.8f).clip(name);
}

AudioClipPtr win() { return jingle("win", {72, 76, 79, 84}, 0.11f, 0.45f, Waveform::Triangle); }

AudioClipPtr win2() {
    Synth s(1.4f, 16);
    const int line[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) s.add(tone(Waveform::Square, 0.12f * i, 0.16f, midiPitch(line[i]), 0.22f, kPluck));
    for (int m : {72, 76, 79, 84}) s.add(tone(Waveform::Triangle, 0.36f, 0.95f, midiPitch(m), 0.25f, {0.01f, 0.3f, 0.5f, 0.5f}));
    return s.normalize(0.8f).clip("win-2");
}

AudioClipPtr lose() {
    Synth s(1.5f, 17);
    const int line[] = {67, 66, 65};
    // A note lasts 0.3 s against a spacing of 0.28 s, so the line joins up; the final note's 0.84
    // s is the next slot, 3 × 0.28.
    for (int i = 0; i < 3; ++i) {
        Note n = tone(Waveform::Saw, 0.28f * i, 0.3f, midiPitch(line[i]), 0.35f, kPluck);
        n.filter = FilterKind::LowPass;
        n.cutoff = 1400.0f;
        s.add(n);
    }
    Note last = tone(Waveform::Saw, 0.84f, 0.65f, midiPitch(64), 0.4f, {0.01f, 0.1f, 0.8f, 0.35f});
    last.vibratoRate = 5.5f;
    last.vibratoDepth = 0.4f;
    last.filter = FilterKind::LowPass;
    last.cutoff = 1200.0f;
    s.add(last);
    return s.normalize(0.8f).clip("lose");
}

AudioClipPtr coins() {
    Synth s(0.75f, 18);
    for (int i = 0; i < 4; ++i) {
        const float t = 0.13f * i;
        s.add(tone(Waveform::Square, t, 0.06f, midiPitch(83), 0.22f, kTap));
        s.add(tone(Waveform::Square, t + 0.06f, 0.2f, midiPitch(88), 0.22f, kBell));
    }
    return s.normalize(0.7f).clip("coins");
}

AudioClipPtr reward() {
    Synth s(1.0f, 19);
    Note rise = tone(Waveform::Sine, 0.0f, 0.45f, 500.0f, 0.35f, {0.02f, 0.0f, 1.0f, 0.1f});
    rise.frequencyEnd = 1600.0f;
    s.add(rise);
    // Five notes climb in whole tones, 84 to 92, starting 0.1 s before the sweep ends so the two
    // blend. The last runs from 0.63 to 0.98 s, so another note or a wider spacing needs a longer
    // Synth.
    for (int i = 0; i < 5; ++i) s.add(tone(Waveform::Triangle, 0.35f + 0.07f * i, 0.35f, midiPitch(84 + 2 * i), 0.2f, kBell));
    return s.normalize(0.8f).clip("reward");
}

AudioClipPtr checkpoint() {
    Synth s(0.7f, 20);
    s.add(tone(Waveform::Sine, 0.0f, 0.35f, midiPitch(88), 0.5f, kBell));
    s.add(tone(Waveform::Sine, 0.12f, 0.55f, midiPitch(93), 0.5f, kBell));
    s.add(tone(Waveform::Sine, 0.12f, 0.55f, midiPitch(93) * 2.76f, 0.08f, kBell));  // bell partial
    return s.normalize(0.8f).clip("checkpoint");
}

AudioClipPtr seatbeltDoor() {
    Synth s(0.35f, 21);
    for (float t : {0.0f, 0.13f}) {
        Note clack = noise(t, 0.04f, 0.8f, FilterKind::BandPass, 3200.0f, kTap);
        clack.resonance = 4.0f;
        s.add(clack);
        s.add(tone(Waveform::Triangle, t, 0.05f, 1250.0f, 0.3f, kTap));
    }
    return s.normalize(0.8f).clip("seatbelt-door");
}

AudioClipPtr typing() {
    // One second of key taps at uneven gaps; no tap crosses the end, so the loop is seamless.
    Synth s(1.0f, 22);
    float t = 0.01f;
    // The latest tap starts before 0.95 s and lasts 0.025 s, so it is over before 0.975 s. A
    // longer tap needs an earlier limit.
    while (t < 0.95f) {
        Note key = noise(t, 0.025f, 0.5f + 0.3f * s.random(), FilterKind::BandPass, 1800.0f + 1800.0f * s.random(), kTap);
        key.resonance = 3.0f;
        s.add(key);
        t += 0.065f + 0.05f * s.random();
    }
    return s.normalize(0.6f).clip("typing");
}

AudioClipPtr beep() {
    Synth s(0.15f, 23);
    s.add(tone(Waveform::Square, 0.0f, 0.12f, 1000.0f, 0.3f, {0.003f, 0.0f, 1.0f, 0.01f}));
    // Filters the whole mix, so it must come after the add. It keeps the square wave's 1000 and
    // 3000 Hz parts and softens those from 5000 Hz up.
    s.filter(FilterKind::LowPass, 4000.0f);
    return s.normalize(0.6f).clip("beep");
}

AudioClipPtr engineLoop() {
    // Whole numbers of cycles per second make the tones repeat exactly after one second; a
    // quarter second more is rendered and folded back over the start, which also hides the
    // filters settling in.
    Synth s(1.25f, 24);
    const Envelope flat{0.0f, 0.0f, 1.0f, 0.0f};
    // The 55, 110 and 220 Hz tones and the 25 Hz tremolo all complete whole cycles in the 1 s left
    // after folding; a tone of 55.5 Hz would meet the loop point half a cycle off.
    Note body = tone(Waveform::Saw, 0.0f, 1.25f, 55.0f, 0.5f, flat);
    body.filter = FilterKind::LowPass;
    body.cutoff = 420.0f;
    body.tremoloRate = 25.0f;  // the firing beat
    body.tremoloDepth = 0.6f;
    s.add(body);
    Note growl = tone(Waveform::Square, 0.0f, 1.25f, 110.0f, 0.08f, flat);
    growl.filter = FilterKind::LowPass;
    growl.cutoff = 1200.0f;
    s.add(growl);
    s.add(tone(Waveform::Sine, 0.0f, 1.25f, 220.0f, 0.1f, flat));
    s.add(noise(0.0f, 1.25f, 0.12f, FilterKind::LowPass, 700.0f, flat));
    return s.makeLoopable(0.25f, false).normalize(0.7f).clip("engine-loop");
}

AudioClipPtr wind() {
    Synth s(3.6f, 26);
    Note gust = noise(0.0f, 3.6f, 0.8f, FilterKind::LowPass, 450.0f, {0.0f, 0.0f, 1.0f, 0.0f});
    gust.tremoloRate = 1.0f / 1.8f;
    gust.tremoloDepth = 0.5f;
    s.add(gust);
    Note whistle = noise(0.0f, 3.6f, 0.25f, FilterKind::BandPass, 900.0f, {0.0f, 0.0f, 1.0f, 0.0f});
    // The band ends 400 Hz above where it began, so the loop would jump at the join without the
    // 0.6 s fold below.
    whistle.cutoffEnd = 1300.0f;
    whistle.resonance = 6.0f;
    s.add(whistle);
    return s.makeLoopable(0.6f).normalize(0.6f).clip("wind");
}

AudioClipPtr rain() {
    Synth s(2.4f, 27);
    s.add(noise(0.0f, 2.4f, 0.35f, FilterKind::HighPass, 1500.0f, {0.0f, 0.0f, 1.0f, 0.0f}));
    for (int i = 0; i < 90; ++i) {
        Note drop = noise(s.random() * 2.3f, 0.015f, 0.3f + 0.4f * s.random(), FilterKind::BandPass, 2000.0f + 4000.0f * s.random(), kTap);
        drop.resonance = 5.0f;
        s.add(drop);
    }
    return s.makeLoopable(0.4f).normalize(0.6f).clip("rain");
}

AudioClipPtr radioChatter(int variant) {
    // The variant changes the length and the Synth's second argument, so each clip has its own
    // duration and its own syllables; variant 1 lasts 2.5 s.
    const float length = 2.2f + 0.3f * variant;
    Synth s(length, 40u + static_cast<std::uint32_t>(variant));
    const Envelope flat{0.0f, 0.0f, 1.0f, 0.0f};
    s.add(noise(0.0f, 0.08f, 0.5f, FilterKind::BandPass, 2000.0f, kTap));  // squelch open
    s.add(noise(0.05f, length - 0.2f, 0.06f, FilterKind::BandPass, 1500.0f, flat));  // static bed
    float t = 0.12f;
    // For variant 1 syllables start before 2.15 s and last at most 0.24 s, so the speech is over
    // at about the closing squelch at 2.38 s.
    while (t < length - 0.35f) {
        // A "syllable": a buzzy voice-like tone gliding in pitch, heard through a radio band.
        const float dur = 0.08f + 0.16f * s.random();
        Note syl = tone(Waveform::Saw, t, dur, 110.0f + 70.0f * s.random(), 0.5f, {0.015f, 0.03f, 0.7f, 0.03f});
        syl.frequencyEnd = syl.frequency * (0.85f + 0.3f * s.random());
        syl.filter = FilterKind::BandPass;
        syl.cutoff = 700.0f + 900.0f * s.random();
        syl.cutoffEnd = 700.0f + 900.0f * s.random();
        syl.resonance = 2.5f;
        syl.tremoloRate = 30.0f;
        syl.tremoloDepth = 0.3f;
        s.add(syl);
        // About one syllable in four is followed by a pause of 0.12 to 0.22 s, as between words;
        // the others leave a gap of 0.02 s.
        t += dur + (s.random() < 0.25f ? 0.12f + 0.1f * s.random() : 0.02f);
    }
    s.add(noise(length - 0.12f, 0.1f, 0.5f, FilterKind::BandPass, 2400.0f, kTap));  // squelch close
    return s.normalize(0.7f).clip("radio-chatter-" + std::to_string(variant));
}

// Every stock sound, by the name content asks for it.
// A slow loop of soft chords for the pause and the level-end panels.
AudioClipPtr pauseMusic() {
    constexpr float kBeat = 0.5f;
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    // Eight bars of 2 s make 16 s. The extra second holds what rings past the last bar, such as
    // the final chord note from 15.5 to 16.3 s, and is folded over the start, which leaves a loop
    // of 16 s.
    Synth s(16 * kBeat * 2 + 1.0f, 7);
    for (int bar = 0; bar < 8; ++bar) {
        const int* chord = chords[bar % 4];
        for (int k = 0; k < 4; ++k) {
            Note n;
            n.wave = Waveform::Triangle;
            n.start = (static_cast<float>(bar) * 4 + static_cast<float>(k)) * kBeat;
            n.duration = kBeat * 1.6f;
            // Three rising chord notes, then the first again an octave up. Note 69 is 440 Hz, so
            // the first bar's fourth note, 60 + 12 = 72, is 440 × 2^(3/12), about 523 Hz.
            n.frequency = 440.0f * std::exp2((chord[k % 3] + (k == 3 ? 12 : 0) - 69) / 12.0f);
            n.gain = 0.25f;
            n.envelope = {0.02f, 0.3f, 0.4f, 0.3f};
            s.add(n);
        }
        Note bass;
        bass.wave = Waveform::Sine;
        bass.start = static_cast<float>(bar) * 4 * kBeat;
        bass.duration = 4 * kBeat;
        // Two octaves under the chord's first note: 60 - 24 = 36, about 65 Hz.
        bass.frequency = 440.0f * std::exp2((chord[0] - 24 - 69) / 12.0f);
        bass.gain = 0.3f;
        bass.envelope = {0.05f, 0.5f, 0.6f, 0.4f};
        s.add(bass);
    }
    return s.makeLoopable(1.0f, false).normalize(0.5f).clip("pause-music");
}

// Holds functions, not clips, so building the table renders nothing. radioChatter takes an
// argument, so lambdas without captures wrap it to fit the pointer type.
const std::pair<std::string_view, AudioClipPtr (*)()> kRecipes[] = {
    {"click", click},
    {"woosh", woosh},
    {"door-open", doorOpen},
    {"door-close", doorClose},
    {"win", win},
    {"win-2", win2},
    {"lose", lose},
    {"coins", coins},
    {"reward", reward},
    {"checkpoint", checkpoint},
    {"seatbelt-door", seatbeltDoor},
    {"typing", typing},
    {"beep", beep},
    {"engine-loop", engineLoop},
    {"wind", wind},
    {"rain", rain},
    {"radio-chatter-1", [] { return radioChatter(1); }},
    {"radio-chatter-2", [] { return radioChatter(2); }},
    {"radio-chatter-3", [] { return radioChatter(3); }},
    {"pause-music", pauseMusic},
};

}  // namespace

// Concurrent first callers wait here until the whole table is registered; if a registration
// throws, the next call starts over.
void registerStockSounds() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const auto& [name, recipe] : kRecipes) sky::registerStockSound(std::string(name), recipe);
    });
}

sky::AudioClipPtr stockSound(std::string_view name) {
    registerStockSounds();
    return sky::makeStockSound(name);
}

}  // namespace content
