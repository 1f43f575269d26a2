// The instruction line, the level instructions, the tower radio, the hold beeps and the beacon.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "game/characters/ControlTowerVoices.h"
#include "game/characters/HoldDown.h"
#include "game/characters/Instructions.h"
#include "game/characters/LightBlink.h"
#include "game/characters/ShowInstruction.h"
#include "game/characters/TypingEffect.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"

namespace {

// Steps of 10 ms land exactly on the 0.05 s typing speed below.
constexpr float kStep = 0.01f;

// The samples are all silent; only their number matters, because it sets how long the clip plays.
// At the 48000 per second used below, the default 480 last 10 ms, one test step.
sky::AudioClipPtr clip(const char* name, int samples = 480) {
    return sky::makeClip(name, std::vector<float>(static_cast<std::size_t>(samples), 0.0f));
}

// Builds a typing line inside an instruction box under the menu object, and reads the sounds back
// from the events that the null audio device records.
class Narration : public ::testing::Test {
protected:
    sky::World world;
    sky::AudioSystem& audio = world.addSystem(std::make_unique<sky::AudioSystem>(world));
    sky::NullAudioDevice& device = *audio.nullDevice();
    GameManager* gm = nullptr;
    sky::Object* box = nullptr;
    sky::Text* line = nullptr;
    TypingEffect* typing = nullptr;

    void SetUp() override {
        gm = &world.createObject("GameManager").addComponent<GameManager>();
        sky::Object& menuRoot = world.createObject("MenuScript");
        menuRoot.setActive(false);  // fields first, then the objects come to life
        auto& menu = menuRoot.addComponent<MenuScript>();
        box = &world.createObject("InstructionBox", &menuRoot);
        sky::Object& text = world.createObject("InsText", box);
        line = &text.addComponent<sky::Text>("left from the scene");
        auto& sound = text.addComponent<sky::AudioSource>();
        sound.clip = clip("typing");
        sound.loop = true;
        typing = &text.addComponent<TypingEffect>();
        typing->speed = 0.05f;
        menu.insText = line;
        menuRoot.setActive(true);
        // The box has to be active once, because that is when the typing component takes over the
        // scene text and empties the line. Closing it afterwards lets tests see a message open it.
        box->setActive(false);
    }
    void advance(float seconds) {
        // Adding 0.5 rounds to the nearest step. Without it, a quotient such as 4.9999 would be
        // cut to 4 and the test would run one step short.
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) world.frame(kStep);
    }
    int events(sky::AudioEventKind k, const char* name) const {
        return static_cast<int>(device.eventsOf(k, name).size());
    }
};

TEST_F(Narration, TakesTheTextOnCreationAndEmptiesTheLine) {
    EXPECT_EQ(typing->story, "left from the scene");
    EXPECT_EQ(line->text, "");
    EXPECT_EQ(typing->txt.get(), line);
}

// "abc" at 0.05 s a letter: "a" at once, "ab" at 0.05, "abc" at 0.1, the coloured text at 0.15.
TEST_F(Narration, TypesLetterByLetterThenShowsTheColouredText) {
    // Leftover text shows that a new message replaces the line and does not append to it.
    line->text = "old words";
    showInstruction("abc", "<color=orange>abc</color>");
    EXPECT_TRUE(box->activeSelf()) << "the box opens";
    EXPECT_EQ(line->text, "a");
    EXPECT_EQ(events(sky::AudioEventKind::Play, "typing"), 1);
    const struct {
        float at;
        const char* text;
    } timeline[] = {{0.04f, "a"}, {0.05f, "ab"}, {0.1f, "abc"}, {0.15f, "<color=orange>abc</color>"}};
    float now = 0.0f;
    for (const auto& step : timeline) {
        // The timeline holds absolute times, so each pass advances only by the difference from the
        // previous entry.
        advance(step.at - now);
        now = step.at;
        EXPECT_EQ(line->text, step.text) << "at " << step.at << " s";
    }
    EXPECT_EQ(line->displayText(), "abc") << "the tags colour, they are not read";
    EXPECT_EQ(events(sky::AudioEventKind::Stop, "typing"), 1);
}

TEST_F(Narration, EmptyStoryShowsTheFinalTextAndStopsTheSoundAtOnce) {
    showInstruction("", "<color=red>Done</color>");
    EXPECT_EQ(line->text, "<color=red>Done</color>");
    EXPECT_EQ(events(sky::AudioEventKind::Stop, "typing"), 1);
}

TEST_F(Narration, NothingIsTypedAfterTheCrash) {
    gm->jetDestroyed = true;
    showInstruction("Reduce your speed", "<color=orange>Reduce</color> your speed");
    advance(2.0f);
    EXPECT_TRUE(box->activeSelf()) << "the box is left open";
    EXPECT_EQ(line->text, "") << "and empty";
    EXPECT_EQ(events(sky::AudioEventKind::Play, "typing"), 0);
}

// A second message ends the first: its letters never mix in, and the first one cannot stop the
// typing sound while the second still types.
TEST_F(Narration, ANewMessageEndsTheOneStillTyping) {
    showInstruction("Reduce your speed to land", "<color=orange>Reduce</color> your speed to land");
    // By now three letters of the first message are typed, with its sound still running.
    advance(0.1f);
    showInstruction("Well done", "<color=#15FF00>Well done</color>");
    EXPECT_EQ(line->text, "W");
    // Four more letters follow the first at 0.05 s each, making the five characters of "Well ",
    // trailing space included.
    advance(0.2f);
    EXPECT_EQ(line->text, "Well ");
    EXPECT_EQ(events(sky::AudioEventKind::Stop, "typing"), 0) << "the first run is gone, not finishing";
    advance(1.0f);
    EXPECT_EQ(line->text, "<color=#15FF00>Well done</color>");
    // The count covers both messages, so the interrupted run added no stop of its own.
    EXPECT_EQ(events(sky::AudioEventKind::Stop, "typing"), 1);
}

TEST_F(Narration, ClosingTheBoxKeepsWhatWasTypedAndNeverShowsTheFinalText) {
    showInstruction("abcdef", "<color=red>abcdef</color>");
    // Three of the six letters are out at 0.1 s. The full second after closing would be enough to
    // finish the rest if the run were still alive.
    advance(0.1f);
    box->setActive(false);
    advance(1.0f);
    EXPECT_EQ(line->text, "abc");
}

TEST_F(Narration, LaterChangesOfTheStoryDoNotReachTheRunningText) {
    showInstruction("abc", "");
    // The running text keeps to the story it started with, so a change made halfway has no effect
    // on it.
    typing->story = "xyz";
    advance(0.5f);
    EXPECT_EQ(line->text, "abc") << "no final text: the typed one stays";
}

TEST_F(Narration, LevelInstructionsShowOneEntryPerCallUntilTheListEnds) {
    sky::Object& marker = world.createObject("Level1");
    marker.setActive(false);
    auto& ins = marker.addComponent<Instructions>();
    ins.instructions = {"Start the engine", "Open the throttle"};
    ins.instructionsWithColor = {"Start the <color=orange>engine</color>", "Open the <color=orange>throttle</color>"};
    marker.setActive(true);
    const char* finals[] = {"Start the <color=orange>engine</color>", "Open the <color=orange>throttle</color>",
                            "Open the <color=orange>throttle</color>", "Open the <color=orange>throttle</color>"};
    // Four calls go against two entries; the extra calls must leave the last text standing and not
    // run past the list.
    for (int call = 0; call < 4; ++call) {
        ins.showNextInstruction();
        // Two seconds outlast the longer entry, whose 17 letters need 0.85 s, so each call is
        // checked on its finished, coloured text.
        advance(2.0f);
        EXPECT_EQ(line->text, finals[call]) << "call " << call;
    }
    EXPECT_EQ(ins.a, 2) << "the index stops at the end of the list";
}

TEST_F(Narration, AShortColouredListIsAContentErrorAndThePlainTextStandsIn) {
    // The capture has to exist before the object is activated, because the mismatch is already
    // logged by the time activation returns.
    sky::LogCapture log;
    sky::Object& marker = world.createObject("Level2");
    marker.setActive(false);
    auto& ins = marker.addComponent<Instructions>();
    ins.instructions = {"One", "Two"};
    ins.instructionsWithColor = {"<color=red>One</color>"};
    marker.setActive(true);
    EXPECT_TRUE(log.contains("1 coloured texts for 2 instructions"));
    ins.showNextInstruction();
    // The second call comes at once and cuts off "One". Entry two has no coloured partner, so its
    // plain text is what remains at the end.
    ins.showNextInstruction();
    advance(1.0f);
    EXPECT_EQ(line->text, "Two");
}

// The radio is built by make() and not in the shared setup, because each test needs its own clips
// and pauses in place before the tower is activated.
class TowerVoices : public Narration {
protected:
    sky::Object& tower = world.createObject("Tower");
    ControlTowerVoices* radio = nullptr;
    sky::AudioSource* source = nullptr;

    void make(std::vector<sky::AudioClipPtr> voices, std::vector<int> pauses) {
        tower.setActive(false);
        source = &tower.addComponent<sky::AudioSource>();
        radio = &tower.addComponent<ControlTowerVoices>();
        radio->voices = std::move(voices);
        radio->delay = std::move(pauses);
        tower.setActive(true);
    }
    // Counts every one-shot whatever its clip; the looping typing sound is recorded as a different
    // kind of event.
    int calls() const { return static_cast<int>(device.eventsOf(sky::AudioEventKind::PlayOneShot).size()); }
};

// A 3 s call with 2 s pauses: the check at 2 s finds it still playing, the one at 4 s plays again
// (the pause runs from the check, not from the end of the call).
TEST_F(TowerVoices, NeverTalksOverItselfAndCountsThePauseFromTheCheck) {
    make({clip("call", 48000 * 3)}, {2});
    EXPECT_EQ(calls(), 1);
    advance(2.5f);
    EXPECT_EQ(calls(), 1) << "the call still plays at the 2 s check";
    // This reaches 4.2 s. A pause counted from the end of the 3 s call would put the second one at
    // 5 s, so hearing it now tells the two rules apart.
    advance(1.7f);
    EXPECT_EQ(calls(), 2) << "the 4 s check finds the radio quiet";
}

TEST_F(TowerVoices, StopsWhenDeactivatedAndStartsAfreshWhenShownAgain) {
    make({clip("call")}, {1});
    advance(2.5f);
    // The number is stored and not spelled out, since the test only cares that it stays the same
    // while the tower is off and grows by one on return.
    const int before = calls();
    tower.setActive(false);
    advance(5.0f);
    EXPECT_EQ(calls(), before);
    tower.setActive(true);
    // No frame has run since reactivation, so the first call is played during activation itself.
    EXPECT_EQ(calls(), before + 1);
}

TEST_F(TowerVoices, EmptyListsAreAContentErrorAndTheRadioStaysSilent) {
    for (int empty = 0; empty < 2; ++empty) {
        // A fresh capture for each pass keeps the message of the first pass from satisfying the
        // check in the second.
        sky::LogCapture log;
        tower.setActive(false);
        // Both passes share one tower, so the radio of the first pass is destroyed and a frame is
        // run before another is added. On the first pass there is none yet.
        if (radio) world.destroy(*radio);
        advance(kStep);
        if (empty == 0) make({}, {3});
        else make({clip("call")}, {});
        advance(5.0f);
        EXPECT_EQ(calls(), 0);
        EXPECT_TRUE(log.contains("needs voices and delays"));
    }
}

TEST_F(TowerVoices, AZeroPauseChecksAgainNextFrame) {
    make({clip("call", 100)}, {0});
    // The clip lasts about 2 ms, less than one 10 ms frame, so the radio can be quiet again at
    // each of the 20 frames.
    advance(0.2f);
    EXPECT_GT(calls(), 2) << "a short call is followed by the next one within frames";
}

TEST_F(Narration, HoldHintBeepsThreeTimesEachTimeItShows) {
    sky::Object& hint = world.createObject("HoldFor");
    hint.setActive(false);
    hint.addComponent<sky::AudioSource>();
    auto& beeps = hint.addComponent<HoldDown>();
    beeps.ac = clip("beep");
    beeps.delay = 0.5f;
    hint.setActive(true);
    // With 0.5 s between beeps the three are over early, and the rest of the ten seconds would
    // reveal a fourth.
    advance(10.0f);
    auto shots = device.eventsOf(sky::AudioEventKind::PlayOneShot, "beep");
    ASSERT_EQ(shots.size(), 3u) << "three beeps, then silence however long it shows";
    EXPECT_FLOAT_EQ(shots[0].volume, 0.2f);
    EXPECT_EQ(beeps.count, 3);
    hint.setActive(false);
    hint.setActive(true);
    // Activation plays the first beep at once, so the count already reads 1 after restarting from
    // 0.
    EXPECT_EQ(beeps.count, 1) << "shown again: counted from 0";
    advance(2.0f);
    // The device keeps its events for the whole test: three from the first showing and three from
    // the second.
    EXPECT_EQ(device.eventsOf(sky::AudioEventKind::PlayOneShot, "beep").size(), 6u);
}

// Dark for blinkDelay, on 0.2, off 0.2, on 0.2, off for a frame, and again.
TEST_F(Narration, BeaconFlashesTwiceAfterEachPause) {
    sky::Object& beacon = world.createObject("Beacon");
    beacon.setActive(false);
    auto& sprite = beacon.addComponent<sky::MeshRenderer>(sky::meshes::sphere(0.5f), nullptr);
    // The renderer starts disabled, so the first dark phase does not depend on the blinking
    // component switching it off.
    sprite.setEnabled(false);
    beacon.addComponent<LightBlink>().blinkDelay = 1.0f;
    beacon.setActive(true);
    // Flashes run from 1.0 to 1.2 s and from 1.4 to 1.6 s, and most samples sit 0.05 s past an
    // edge. The next pause starts one frame after 1.6 s, so the beacon is still dark at 2.6 s and
    // lit by 2.7 s.
    const struct {
        float at;
        bool on;
    } timeline[] = {{0.95f, false}, {1.05f, true}, {1.25f, false}, {1.45f, true}, {1.65f, false},
                    {2.6f, false},  {2.7f, true}};
    float now = 0.0f;
    for (const auto& s : timeline) {
        advance(s.at - now);
        now = s.at;
        EXPECT_EQ(sprite.enabled(), s.on) << "at " << s.at << " s";
    }
}

}  // namespace
