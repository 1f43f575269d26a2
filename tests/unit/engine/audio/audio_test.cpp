/*
 * Checks the audio mixer sample by sample, then the synth and the bank of stock sounds. The mixing
 * tests play clips whose samples are known in advance, so each output value reveals either the
 * gain applied or the position being read. Most of them pull blocks straight from the audio
 * system, which moves playback on by exactly the frames asked for; one lets world frames drive it
 * instead. The null device stands at the far end and keeps the frame count and the list of
 * requests that the tests compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace sky;

namespace {

// With every sample equal, the output shows the product of the volumes alone, wherever playback
// has got to.
AudioClipPtr constant(float v, std::size_t n, const char* name = "dc") { return makeClip(name, std::vector<float>(n, v)); }

// Sample i holds i / n, so an output value tells which sample was read: 0.5 from ramp(100) is
// sample 50. The last sample stays just below 1.
AudioClipPtr ramp(std::size_t n) {
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<float>(i) / static_cast<float>(n);
    return makeClip("ramp", std::move(s));
}

// The order of the members matters: the audio system is built on the world, and the device
// reference is taken from the audio system.
class Mixing : public ::testing::Test {
protected:
    World world;
    AudioSystem& audio = world.addSystem(std::make_unique<AudioSystem>(world));
    NullAudioDevice& dev = *audio.nullDevice();

    AudioSource& source(const char* name, AudioClipPtr clip) {
        auto& s = world.createObject(name).addComponent<AudioSource>();
        s.clip = std::move(clip);
        return s;
    }
    // Each call also advances the sources, so some tests call it only to let time pass. A block is
    // interleaved, left at 2i and right at 2i + 1.
    std::vector<float> left(std::size_t frames) {
        audio.mix(frames);
        std::vector<float> l;
        for (std::size_t i = 0; i < frames; ++i) {
            EXPECT_EQ(audio.lastBlock()[2 * i], audio.lastBlock()[2 * i + 1]);  // centred: both channels alike
            l.push_back(audio.lastBlock()[2 * i]);
        }
        return l;
    }
};

}  // namespace

TEST_F(Mixing, LevelVolumeSumAndClamp) {
    auto& a = source("A", constant(0.5f, 4800));
    a.volume = 0.5f;
    a.play();
    for (float x : left(100)) EXPECT_FLOAT_EQ(x, 0.25f);
    auto& b = source("B", constant(0.5f, 4800));
    b.volume = 7.0f;  // capped at 1
    b.play();
    for (float x : left(100)) EXPECT_FLOAT_EQ(x, 0.75f);
    // The volume is changed without another play(), so the mixer has to read it while the source
    // is playing.
    a.volume = 1.0f;
    for (float x : left(100)) EXPECT_FLOAT_EQ(x, 1.0f);  // 0.5 + 0.5, at the limit
    b.clip = constant(0.9f, 4800);
    b.play();
    for (float x : left(100)) EXPECT_FLOAT_EQ(x, 1.0f);  // 1.4 clamped
    audio.masterVolume = 0.5f;
    // The master acts before the clamp: 1.4 x 0.5 is 0.7, whereas clamping first would give 0.5.
    for (float x : left(10)) EXPECT_FLOAT_EQ(x, 0.7f);
}

TEST_F(Mixing, MusicAndEffectsHaveTheirOwnVolumeUnderTheMaster) {
    auto& music = source("Music", constant(0.4f, 4800));
    music.music = true;
    music.play();
    auto& effect = source("Effect", constant(0.4f, 4800));
    effect.play();
    audio.musicVolume = 0.5f;
    audio.effectsVolume = 0.0f;
    for (float x : left(10)) EXPECT_FLOAT_EQ(x, 0.2f);
    audio.masterVolume = 0.5f;
    audio.effectsVolume = 1.0f;
    for (float x : left(10)) EXPECT_FLOAT_EQ(x, 0.3f);  // 0.5 x (0.4 x 0.5 + 0.4)
}

TEST_F(Mixing, EndsOrLoopsAndPitchChangesTheRate) {
    auto& s = source("S", ramp(100));
    s.play();
    auto out = left(150);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[99], 0.99f);
    EXPECT_FLOAT_EQ(out[100], 0.0f);  // over
    EXPECT_FALSE(s.isPlaying());

    s.loop = true;
    s.play();
    out = left(250);
    EXPECT_FLOAT_EQ(out[100], 0.0f);   // wrapped to the start
    EXPECT_FLOAT_EQ(out[150], 0.5f);
    EXPECT_FLOAT_EQ(out[249], 0.49f);
    EXPECT_TRUE(s.isPlaying());
    // The 250 frames wrap twice and end on sample 49, so the time points at sample 50, the next to
    // be read.
    EXPECT_NEAR(s.time(), 50.0f / kAudioSampleRate, 1e-7f);

    s.loop = false;
    s.pitch = 2.0f;
    s.play();
    out = left(60);
    // At pitch 2, frame 10 reads sample 20 and frame 49 reads sample 98, the last one inside the
    // clip.
    EXPECT_FLOAT_EQ(out[10], 0.2f);
    EXPECT_FLOAT_EQ(out[49], 0.98f);
    EXPECT_FLOAT_EQ(out[50], 0.0f);  // done in half the frames
    s.pitch = 0.5f;
    s.play();
    out = left(4);
    EXPECT_FLOAT_EQ(out[1], 0.005f);  // half-way between two samples
    EXPECT_FLOAT_EQ(out[2], 0.01f);
}

// With nobody listening (the headless game), nothing is mixed but sounds move on and end as heard.
TEST_F(Mixing, UnheardSoundStillEndsAndLoopsOnTime) {
    dev.mix = false;
    auto& once = source("Once", ramp(100));
    once.play();
    auto& looped = source("Loop", ramp(100));
    looped.loop = true;
    looped.pitch = 2.0f;
    looped.play();
    auto& shots = source("Shots", nullptr);
    shots.playOneShot(constant(0.4f, 50, "blip"));
    for (float x : left(60)) EXPECT_EQ(x, 0.0f);
    EXPECT_TRUE(once.isPlaying());
    EXPECT_FALSE(shots.isPlaying());
    EXPECT_NEAR(looped.time(), 20.0f / kAudioSampleRate, 1e-7f);  // 120 samples on, wrapped at 100
    left(40);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
    // Silent frames count as submitted too: 60 + 40.
    EXPECT_EQ(dev.framesSubmitted(), 100u);
    dev.keepSamples = true;  // a test that keeps the sound gets it mixed again
    looped.stop();
    once.play();
    // The loop was stopped first, so that frame 50 holds the ramp's sample 50 and nothing else.
    EXPECT_FLOAT_EQ(left(60)[50], 0.5f);
}

TEST_F(Mixing, GlobalPauseHoldsSourcesExceptThoseThatIgnoreIt) {
    auto& game = source("Game", ramp(1000));
    auto& music = source("Music", constant(0.25f, 1000));
    music.ignoreListenerPause = true;
    music.loop = true;
    game.play();
    music.play();
    left(100);
    audio.setPaused(true);
    auto out = left(100);
    for (float x : out) EXPECT_FLOAT_EQ(x, 0.25f);  // only the music
    EXPECT_NEAR(game.time(), 100.0f / kAudioSampleRate, 1e-7f);  // held in place
    EXPECT_TRUE(game.isPlaying());

    // A click while muted is dropped, not saved up for the resume.
    game.playOneShot(constant(0.5f, 10, "click"));
    const auto shots = dev.eventsOf(AudioEventKind::PlayOneShot, "click");
    // The request is recorded even though it is dropped; only its audible flag tells the two
    // clicks apart.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FALSE(shots[0].audible);
    music.playOneShot(constant(0.5f, 10, "click"));
    EXPECT_TRUE(dev.eventsOf(AudioEventKind::PlayOneShot, "click").back().audible);

    audio.setPaused(false);
    out = left(1);
    // The ramp resumes at sample 100 of 1000, which is 0.1. Had the game's own click been kept,
    // the sum would reach 1.35 and be clamped to 1, not 0.85.
    EXPECT_FLOAT_EQ(out[0], 0.1f + 0.25f + 0.5f);  // the game source resumes where it was, with music's click
    EXPECT_EQ(dev.eventsOf(AudioEventKind::Pause).size(), 1u);
    EXPECT_EQ(dev.eventsOf(AudioEventKind::Resume).size(), 1u);

    // Going to the background silences everything, and coming back keeps the player's mute.
    left(20);  // let the click finish
    audio.setPaused(true);
    // Suspension is held apart from the pause and also silences sources that ignore the pause;
    // lifting it leaves the pause in force.
    audio.setSuspended(true);
    for (float x : left(10)) EXPECT_FLOAT_EQ(x, 0.0f);
    audio.setSuspended(false);
    EXPECT_TRUE(audio.paused());
    for (float x : left(10)) EXPECT_FLOAT_EQ(x, 0.25f);
}

TEST_F(Mixing, OneShotsOverlapAndCountAsPlaying) {
    auto& s = source("S", nullptr);
    s.volume = 0.5f;
    const auto blip = constant(0.4f, 50, "blip");
    s.playOneShot(blip, 0.5f);
    s.playOneShot(blip);
    EXPECT_TRUE(s.isPlaying());
    auto out = left(60);
    // The source's volume multiplies each shot's own scale: 0.4 x 0.5 x 0.5 + 0.4 x 0.5 = 0.3.
    EXPECT_FLOAT_EQ(out[0], 0.4f * 0.5f * 0.5f + 0.4f * 0.5f);
    EXPECT_FLOAT_EQ(out[55], 0.0f);
    EXPECT_FALSE(s.isPlaying());
    s.playOneShot(blip);
    s.stop();  // stop ends one-shots too
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Mixing, FramesFollowRealTimeAndTheDeviceRecordsRequests) {
    auto& s = source("Engine", constant(0.1f, 48000, "engine-loop"));
    s.loop = true;
    s.play();
    world.frame(1.0f / 60.0f);
    // One sixtieth of a second at 48000 samples a second is 800 frames.
    EXPECT_EQ(dev.framesSubmitted(), 800u);
    world.time().timeScale = 0.0f;  // game paused: sound keeps time with the real clock
    world.frame(1.0f / 60.0f);
    world.frame(1.0f / 60.0f);
    EXPECT_EQ(dev.framesSubmitted(), 2400u);
    EXPECT_NEAR(s.time(), 2400.0f / kAudioSampleRate, 1e-6f);
    world.frame(3.0f);  // a stall renders at most maxBlockSeconds
    // The three-second stall adds only 12000 frames, a quarter of a second.
    EXPECT_EQ(dev.framesSubmitted(), 2400u + 12000u);

    s.stop();
    s.object().setActive(false);
    const auto& ev = dev.events();
    // Deactivating a source that has already stopped adds no second Stop.
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].kind, AudioEventKind::Play);
    EXPECT_EQ(ev[0].source, "/Engine");
    EXPECT_EQ(ev[0].clip, "engine-loop");
    EXPECT_TRUE(ev[0].loop);
    EXPECT_EQ(ev[1].kind, AudioEventKind::Stop);

    LogCapture log;
    s.play();  // inactive
    source("Empty", nullptr).play();
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    // Neither refused play reaches the device, so the list still holds the first two events.
    EXPECT_EQ(dev.events().size(), 2u);

    // Deactivating a playing source silences it; playOnActivate starts it again.
    s.object().setActive(true);
    s.playOnActivate = true;
    s.object().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.object().setActive(true);
    EXPECT_TRUE(s.isPlaying());
}

TEST(Synth, EnvelopesTonesAndDeterminism) {
    const Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
    struct Case {
        float t, level;
    };
    // For a note of 1 s the level peaks at 0.1, settles at 0.5 from 0.2, and is released from 0.8
    // to the end, so 0.9 is half-way down at 0.25. Times outside the note give 0.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.05f, 0.5f}, Case{0.1f, 1.0f}, Case{0.15f, 0.75f}, Case{0.5f, 0.5f},
                          Case{0.9f, 0.25f}, Case{1.0f, 0.0f}, Case{-0.1f, 0.0f}})
        EXPECT_NEAR(e.at(c.t, 1.0f), c.level, 1e-5f) << c.t;

    // A 1 kHz sine for 0.1 s crosses zero about 200 times; a sweep to 2 kHz about 1.5 times as often.
    auto crossings = [](std::span<const float> s) {
        int n = 0;
        // Zero counts as positive, so a sample landing exactly on zero is not counted as two
        // crossings.
        for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    Note n;
    n.frequency = 1000.0f;
    n.duration = 0.1f;
    // Full level from the first sample to the last, so the envelope silences no part of the wave
    // being counted.
    n.envelope = {0, 0, 1, 0};
    Synth a(0.1f);
    a.add(n);
    EXPECT_NEAR(crossings(a.samples()), 200, 2);
    n.frequencyEnd = 2000.0f;
    Synth b(0.1f);
    b.add(n);
    // The tolerance tells the sweeps apart: a linear one would average 1500 Hz and give 300
    // crossings, outside 288 ± 6.
    EXPECT_NEAR(crossings(b.samples()), 288, 6);  // 200 * (2 - 1) / ln 2

    // The bank: a recipe runs once, its clip is shared; an unknown name is one log line.
    int runs = 0;
    registerStockSound("test-ping", [&runs] {
        ++runs;
        Synth p(0.05f);
        p.add(tone(Waveform::Sine, 0.0f, 0.05f, midiPitch(81), 0.5f));
        return p.clip("test-ping");
    });
    const AudioClipPtr ping = makeStockSound("test-ping");
    ASSERT_TRUE(ping);
    // This compares pointers: the second request must return the very same clip.
    EXPECT_EQ(makeStockSound("test-ping"), ping);
    EXPECT_EQ(runs, 1);
    // Synthesising directly bypasses the shared clip and runs the recipe again, so equal samples
    // show that the recipe gives the same sound each time.
    EXPECT_EQ(synthesiseStockSound("test-ping")->samples, ping->samples);
    EXPECT_EQ(runs, 2);
    const auto names = stockSoundNames();
    EXPECT_NE(std::ranges::find(names, "test-ping"), names.end());
    LogCapture log;
    EXPECT_EQ(makeStockSound("trumpet"), nullptr);
    EXPECT_TRUE(log.contains("trumpet"));
}

