#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/master_limiter.h"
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

AudioClipPtr sine(float hz, float amplitude, float seconds = 1.0f) {
    std::vector<float> s(std::size_t(seconds * kAudioSampleRate));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(2.0f * 3.14159265f * hz * float(i) / kAudioSampleRate);
    return makeClip("sine", std::move(s));
}

struct Channels {
    std::vector<float> l, r;
    static Channels of(std::span<const float> stereo) {
        Channels c;
        for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
            c.l.push_back(stereo[i]);
            c.r.push_back(stereo[i + 1]);
        }
        return c;
    }
};

float rms(std::span<const float> x) {
    double sum = 0;
    for (float v : x) sum += double(v) * v;
    return x.empty() ? 0.0f : float(std::sqrt(sum / double(x.size())));
}

// The mix as a player hears it: one world, one listener (the origin, facing +z), OpenAL rendering
// into the null device, the master stage at its defaults unless a test changes it.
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
    Channels render(std::size_t frames) {
        audio.mix(frames);
        return Channels::of(audio.lastBlock());
    }
    // The level of a steady sound once the limiter's look-ahead has passed.
    float level(std::size_t frames = 4800) {
        render(frames);
        Channels c = render(frames);
        return rms(c.l) + rms(c.r);
    }
};

}  // namespace

TEST_F(Mixing, VolumesAreGainsOnBusesUnderTheMaster) {
    audio.headroomDb = 0.0f;
    auto& effect = source("Effect", sine(440, 0.1f));
    effect.loop = true;
    effect.play();
    const float full = level();
    ASSERT_GT(full, 0.05f);
    ASSERT_TRUE(audio.mixing());
    // A centred interface sound reaches both ears alike.
    const Channels c = render(4800);
    EXPECT_NEAR(rms(c.l), rms(c.r), 1e-4f);

    struct Case {
        AudioBus bus;
        float volume, master, music, effects, voices, expected;
    };
    for (const Case& k : {Case{AudioBus::Effects, 0.5f, 1, 1, 1, 1, 0.5f}, Case{AudioBus::Effects, 7.0f, 1, 1, 1, 1, 1.0f},
                          Case{AudioBus::Effects, 1, 0.5f, 1, 1, 1, 0.5f}, Case{AudioBus::Effects, 1, 1, 0, 0.25f, 0, 0.25f},
                          Case{AudioBus::Music, 1, 0.5f, 0.5f, 0, 0, 0.25f}, Case{AudioBus::Voices, 1, 1, 0, 0, 0.5f, 0.5f}}) {
        effect.bus = k.bus;
        effect.volume = k.volume;
        audio.masterVolume = k.master;
        audio.musicVolume = k.music;
        audio.effectsVolume = k.effects;
        audio.voicesVolume = k.voices;
        EXPECT_NEAR(level() / full, k.expected, 0.02f) << int(k.bus) << " " << k.volume;
    }
}

TEST_F(Mixing, TheMixNeverLeavesAboveTheCeiling) {
    // Ten loud sources at once: far over full scale before the master stage.
    for (int i = 0; i < 10; ++i) {
        auto& s = source("Loud", sine(200.0f + 37.0f * float(i), 0.9f));
        s.loop = true;
        s.play();
    }
    float peak = 0.0f;
    for (int block = 0; block < 20; ++block) {
        audio.mix(800);
        for (float x : audio.lastBlock()) peak = std::max(peak, std::fabs(x));
    }
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, std::pow(10.0f, audio.limiterCeilingDb / 20.0f) + 1e-6f);
}

TEST(Limiter, QuietPassesLoudIsHeldUnderTheCeiling) {
    MasterLimiter lim(-1.5f, 0.003f, 0.1f, 48000);
    std::vector<float> quiet(9600);
    for (std::size_t i = 0; i < quiet.size(); ++i) quiet[i] = 0.5f * std::sin(float(i / 2) * 0.05f);
    std::vector<float> out = quiet;
    lim.process(out);
    const std::size_t delay = 144 * 2;  // 3 ms of stereo frames
    for (std::size_t i = delay; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], quiet[i - delay]) << i;

    std::vector<float> loud(48000);
    for (std::size_t i = 0; i < loud.size(); ++i) loud[i] = (i > 20000 && i < 20010 ? 40.0f : 3.0f) * std::sin(float(i / 2) * 0.05f);
    loud[30000] = std::numeric_limits<float>::quiet_NaN();
    lim.process(loud);
    for (float x : loud) ASSERT_LE(std::fabs(x), lim.ceiling() + 1e-6f);
    EXPECT_LT(lim.gain(), 0.5f);
}

TEST_F(Mixing, EndsOrLoopsAndPitchChangesTheRate) {
    auto& s = source("S", ramp(100));
    s.play();
    render(150);
    EXPECT_FALSE(s.isPlaying());

    s.loop = true;
    s.play();
    render(250);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 50.0f / kAudioSampleRate, 1e-7f);

    s.loop = false;
    s.pitch = 2.0f;
    s.play();
    render(49);
    EXPECT_TRUE(s.isPlaying());
    render(2);
    EXPECT_FALSE(s.isPlaying());  // done in half the frames
}

// With nobody listening (the headless game), nothing is mixed but sounds move on and end as heard.
TEST_F(Mixing, UnheardSoundStillEndsAndLoopsOnTime) {
    dev.mix = false;
    int renders = 0;  // a lazy clip: its length is enough to play it unheard
    auto& once = source("Once", makeLazyClip("lazy", 100, [&renders] {
                            ++renders;
                            return std::vector<float>(100, 0.5f);
                        }));
    once.play();
    auto& looped = source("Loop", ramp(100));
    looped.loop = true;
    looped.pitch = 2.0f;
    looped.play();
    auto& shots = source("Shots", nullptr);
    shots.playOneShot(constant(0.4f, 50, "blip"));
    for (float x : render(60).l) EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(audio.mixing());  // OpenAL is never opened
    EXPECT_TRUE(once.isPlaying());
    EXPECT_FALSE(shots.isPlaying());
    EXPECT_NEAR(looped.time(), 20.0f / kAudioSampleRate, 1e-7f);  // 120 samples on, wrapped at 100
    render(40);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_EQ(dev.framesSubmitted(), 100u);
    EXPECT_EQ(renders, 0);
}

TEST_F(Mixing, GlobalPauseHoldsSourcesExceptThoseThatIgnoreIt) {
    auto& game = source("Game", sine(300, 0.2f));
    auto& music = source("Music", sine(500, 0.2f));
    music.ignoreListenerPause = true;
    music.loop = true;
    game.play();
    music.play();
    const float both = level(2400);
    audio.setPaused(true);
    const float onlyMusic = level(2400);
    EXPECT_GT(onlyMusic, 0.2f * both);
    EXPECT_LT(onlyMusic, 0.9f * both);
    EXPECT_NEAR(game.time(), 4800.0f / kAudioSampleRate, 1e-6f);  // held in place
    EXPECT_TRUE(game.isPlaying());

    // A click while muted is dropped, not saved up for the resume.
    game.playOneShot(constant(0.5f, 10, "click"));
    const auto shots = dev.eventsOf(AudioEventKind::PlayOneShot, "click");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FALSE(shots[0].audible);
    music.playOneShot(constant(0.5f, 10, "click"));
    EXPECT_TRUE(dev.eventsOf(AudioEventKind::PlayOneShot, "click").back().audible);

    audio.setPaused(false);
    EXPECT_NEAR(level(2400), both, 0.1f * both);  // the game source resumes where it was
    EXPECT_NEAR(game.time(), 9600.0f / kAudioSampleRate, 1e-6f);
    EXPECT_EQ(dev.eventsOf(AudioEventKind::Pause).size(), 1u);
    EXPECT_EQ(dev.eventsOf(AudioEventKind::Resume).size(), 1u);

    // Going to the background silences everything, and coming back keeps the player's mute.
    audio.setPaused(true);
    audio.setSuspended(true);
    for (float x : render(10).l) EXPECT_FLOAT_EQ(x, 0.0f);
    audio.setSuspended(false);
    EXPECT_TRUE(audio.paused());
    EXPECT_NEAR(level(2400), onlyMusic, 0.1f * onlyMusic);
}

TEST_F(Mixing, VoicesDuckTheMusic) {
    auto& music = source("Music", sine(500, 0.2f));
    music.bus = AudioBus::Music;
    music.loop = true;
    music.play();
    const float alone = level();
    auto& tower = source("Tower", sine(900, 0.2f, 2.0f));
    tower.bus = AudioBus::Voices;
    tower.play();
    for (int i = 0; i < 40; ++i) render(800);
    EXPECT_NEAR(audio.duck(), audio.duckGain, 0.01f);
    tower.stop();
    for (int i = 0; i < 240; ++i) render(800);
    EXPECT_NEAR(audio.duck(), 1.0f, 0.01f);
    EXPECT_NEAR(level(), alone, 0.02f * alone);  // back after the release
}

TEST_F(Mixing, OneShotsOverlapAndCountAsPlaying) {
    auto& s = source("S", nullptr);
    s.volume = 0.5f;
    const auto blip = constant(0.4f, 50, "blip");
    s.playOneShot(blip, 0.5f);
    s.playOneShot(blip);
    EXPECT_TRUE(s.isPlaying());
    render(60);
    EXPECT_FALSE(s.isPlaying());
    s.playOneShot(blip);
    s.stop();  // stop ends one-shots too
    EXPECT_FALSE(s.isPlaying());
}

// A racer passes 20 m in front of the listener, left to right at 100 m/s: heard first on the left,
// then on the right, louder near, and higher coming than going by the doppler ratio.
TEST_F(Mixing, APassingSourceCrossesFromLeftToRightAndDropsInPitch) {
    // No camera: the listener stays at the origin, facing +z.
    audio.dopplerFactor = 1.0f;
    auto& racer = source("Racer", sine(400, 0.5f));
    racer.loop = true;
    racer.spatial = true;
    racer.minDistance = 5.0f;
    racer.maxDistance = 2000.0f;
    const float speed = 100.0f, dt = 800.0f / kAudioSampleRate;
    glm::vec3 at{-300.0f, 0.0f, 20.0f};
    racer.object().transform().setPosition(at);
    racer.play();
    std::vector<float> balance, loudness;
    Channels approach, recede;
    for (int block = 0; block < 360; ++block) {
        at.x += speed * dt;
        racer.object().transform().setPosition(at);
        const Channels c = render(800);
        balance.push_back(rms(c.r) - rms(c.l));
        loudness.push_back(rms(c.r) + rms(c.l));
        for (std::size_t i = 0; i < c.l.size(); ++i) {
            if (block >= 40 && block < 100) approach.l.push_back(c.l[i] + c.r[i]);
            if (block >= 260 && block < 320) recede.l.push_back(c.l[i] + c.r[i]);
        }
    }
    EXPECT_LT(balance[60], 0.0f);   // left
    EXPECT_GT(balance[300], 0.0f);  // right
    const auto nearest = std::distance(loudness.begin(), std::max_element(loudness.begin(), loudness.end()));
    EXPECT_NEAR(double(nearest), 180.0, 15.0);  // loudest as it passes x = 0
    EXPECT_GT(loudness[180], 4.0f * loudness[20]);
    auto crossings = [](const std::vector<float>& s) {
        int n = 0;
        for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return double(n);
    };
    // Far from the line of passage the source moves almost straight at and away from the listener.
    const double c = audio.speedOfSound, cosA = 0.99;
    EXPECT_NEAR(crossings(approach.l) / crossings(recede.l), (c + speed * cosA) / (c - speed * cosA), 0.08);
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
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.05f, 0.5f}, Case{0.1f, 1.0f}, Case{0.15f, 0.75f}, Case{0.5f, 0.5f},
                          Case{0.9f, 0.25f}, Case{1.0f, 0.0f}, Case{-0.1f, 0.0f}})
        EXPECT_NEAR(e.at(c.t, 1.0f), c.level, 1e-5f) << c.t;

    // A 1 kHz sine for 0.1 s crosses zero about 200 times; a sweep to 2 kHz about 1.5 times as often.
    auto crossings = [](std::span<const float> s) {
        int n = 0;
        for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    Note n;
    n.frequency = 1000.0f;
    n.duration = 0.1f;
    n.envelope = {0, 0, 1, 0};
    Synth a(0.1f);
    a.add(n);
    EXPECT_NEAR(crossings(a.samples()), 200, 2);
    n.frequencyEnd = 2000.0f;
    Synth b(0.1f);
    b.add(n);
    EXPECT_NEAR(crossings(b.samples()), 288, 6);  // 200 * (2 - 1) / ln 2

    // The score is rendered when the samples are first wanted, once, whichever thread asks; its
    // length is known before (a loop's fold included), and a render of another length is cut or
    // padded to it.
    Synth looped(0.5f, 3);
    looped.add(noise(0.0f, 0.5f, 0.5f, FilterKind::LowPass, 800.0f)).makeLoopable(0.1f).normalize();
    const AudioClipPtr clip = looped.clip("looped");
    EXPECT_EQ(clip->frames(), std::size_t(0.4f * kAudioSampleRate));
    std::vector<float> first;
    std::thread other([&] { first = clip->samples(); });
    const std::vector<float>& second = clip->samples();
    other.join();
    EXPECT_EQ(first, second);
    EXPECT_EQ(second, looped.samples());
    EXPECT_EQ(second.size(), clip->frames());
    EXPECT_EQ(makeLazyClip("short", 10, [] { return std::vector<float>(4, 1.0f); })->samples(),
              std::vector<float>({1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));

    // Dropped once the sound library holds a copy: frees them, a later want renders them again,
    // and readying the stock sounds ahead does not bring them back. Given samples are kept.
    int renders = 0;
    const AudioClipPtr lazy = makeLazyClip("lazy", 3, [&renders] {
        ++renders;
        return std::vector<float>(3, 0.5f);
    });
    lazy->prepare();
    lazy->prepare();
    EXPECT_EQ(renders, 1);
    lazy->dropSamples();
    lazy->prepare();
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(lazy->samples(), std::vector<float>(3, 0.5f));
    EXPECT_EQ(renders, 2);
    const AudioClipPtr given = makeClip("given", {0.25f, 0.5f});
    given->dropSamples();
    EXPECT_EQ(given->samples(), std::vector<float>({0.25f, 0.5f}));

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
    EXPECT_EQ(makeStockSound("test-ping"), ping);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(synthesiseStockSound("test-ping")->samples(), ping->samples());
    EXPECT_EQ(runs, 2);
    const auto names = stockSoundNames();
    EXPECT_NE(std::ranges::find(names, "test-ping"), names.end());
    LogCapture log;
    EXPECT_EQ(makeStockSound("trumpet"), nullptr);
    EXPECT_TRUE(log.contains("trumpet"));
}

