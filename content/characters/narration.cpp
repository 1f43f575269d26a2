/*
 * Adds sound and timing to text and badges that other builders have already made. addNarration
 * takes its targets from the menu and the GameManager and skips those that are not set, so it has
 * to run after they are filled in; the beacon's tower is looked up by its path in the airport
 * instead. Typing and tower calls both play on the Voices bus.
 */
#include "content/characters/narration.h"

#include "content/airport/airport_layout.h"
#include "engine/audio/audio_source.h"
#include "content/audio/stock_sounds.h"
#include "content/meshes/shared_mesh.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "game/characters/ControlTowerVoices.h"
#include "game/characters/HoldDown.h"
#include "game/characters/LightBlink.h"
#include "game/characters/TypingEffect.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"

namespace content {

namespace {

constexpr const char* kTowerCalls[] = {"radio-chatter-1", "radio-chatter-2", "radio-chatter-3"};

// The sound loops, so it can last as long as the line takes to type: 25 letters at 0.04 s each
// need one second.
void addTyping(sky::Object& line) {
    const NarrationTuning& t = kNarrationTuning;
    auto& sound = line.addComponent<sky::AudioSource>();
    sound.clip = stockSound("typing");
    sound.loop = true;
    sound.volume = t.typingVolume;
    sound.bus = sky::AudioBus::Voices;
    line.addComponent<TypingEffect>().speed = t.typingSpeed;
}

void addTowerRadio(sky::Object& tower) {
    const NarrationTuning& t = kNarrationTuning;
    auto& voice = tower.addComponent<sky::AudioSource>();
    voice.volume = t.towerVolume;
    voice.bus = sky::AudioBus::Voices;
    auto& radio = tower.addComponent<ControlTowerVoices>();
    for (const char* call : kTowerCalls) radio.voices.push_back(stockSound(call));
    // Four pauses stand against three calls, so the two lists are not matched up by index.
    radio.delay.assign(std::begin(t.towerPauses), std::end(t.towerPauses));
}

void addBeacon(sky::World& world) {
    const NarrationTuning& t = kNarrationTuning;
    sky::Object* tower = world.find("/Airport/Buildings/ControlTower");
    if (!tower) return;
    sky::Object& beacon = world.createObject("Beacon", tower);
    const AirportLayout& a = kAirportLayout;
    // Local to the tower: the shaft's height plus the cab's, plus 1.2 more. The sphere's radius is
    // 1.6 * 0.5 = 0.8, which leaves 0.4 between its underside and the top of that sum.
    beacon.transform().setLocalPosition({0.0f, a.towerHeight + a.towerCab.y + 1.2f, 0.0f});
    auto light = std::make_shared<sky::Material>("Beacon", glm::vec4(1.0f, 0.15f, 0.1f, 1.0f));
    light->emission = {1.0f, 0.2f, 0.1f, 1.0f};
    auto& sprite = beacon.addComponent<sky::MeshRenderer>(
        sharedMesh(&sky::meshes::sphere, t.beaconSize * 0.5f, 6, 10, glm::vec4(1.0f), true), light);
    // Starts dark; the flashing is left to LightBlink on the same object.
    sprite.setEnabled(false);
    beacon.addComponent<LightBlink>().blinkDelay = t.beaconPause;
}

}  // namespace

void addNarration(sky::World& world, MenuScript& menu, GameManager& gm) {
    if (menu.insText) addTyping(menu.insText->object());
    if (gm.StartIntructionText) addTyping(*gm.StartIntructionText);
    if (menu.controlTower) {
        addTowerRadio(*menu.controlTower);
        // The tower talks to a pilot in a plane: its badge and radio ride on the in-plane HUD, so
        // they come and go with it (and the level's end or a crash still silences them).
        if (gm.canvasPlane) {
            menu.controlTower->setParent(gm.canvasPlane.get(), false);
            menu.controlTower->setActive(true);
        }
    }
    if (gm.holdForImg) {
        gm.holdForImg->addComponent<sky::AudioSource>();
        auto& beeps = gm.holdForImg->addComponent<HoldDown>();
        beeps.ac = stockSound("beep");
        beeps.delay = kNarrationTuning.beepDelay;
    }
    addBeacon(world);
}

}  // namespace content
