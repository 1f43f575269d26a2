#pragma once
// A bare game scene for the objective components: the controller with its audio source, the
// menu's instruction line and sounds, the framing camera, a pilot, and a plane root tagged
// "Player" with the flight model and the crash components. Contacts are handed to the hooks
// directly, as the physics would, from colliders on tagged objects.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/text.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/RotateParts.h"
#include "game/cameras/CameraMultiTarget.h"
#include "game/characters/TypingEffect.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"
#include "game/objectives/Collission.h"
#include "support/scratch_dir.h"

namespace skytest {

inline constexpr float kFrame = 0.02f;

/// The story levels' rules as the content's rows give them, naming the same GameManager fields, so
/// a test sets a field and a level index as a script would.
inline std::vector<StoryLevelRules> storyRulesAsShipped() {
    using G = GameManager;
    std::vector<StoryLevelRules> r(10);
    r[0].tutorial = true;
    r[1].passenger.field = &G::level2businessMan;
    r[2].passenger.field = &G::level3President;
    r[2].passengerGroup = true;
    r[2].escort.field = &G::level3F16Jet;
    r[3].passenger.field = &G::level4Female;
    r[3].rings.field = &G::level4CheckPoints;
    r[4].gearFailureSeconds = 10.0f;
    r[4].planesNotOffered = {1, 2};
    r[5].passenger.field = &G::level6businessMan;
    r[5].runwayPlane.field = &G::level6RunwayPlane;
    r[5].shownAtSetup = {{&G::level6RoamingPlanes, {}}};
    r[6].escort.field = &G::level7F16Jet;
    r[6].hiddenAtSetup.field = &G::level7Package;
    r[7].passenger.field = &G::level8Female;
    r[7].rings.field = &G::level8CheckPoints;
    r[8].rescue = RescueTarget::Man;
    r[8].shownAtSetup = {{&G::level9Man, {}}};
    r[8].timeLimitField = &G::Level9TimeInSec;
    r[9].rescue = RescueTarget::CrashedPlane;
    r[9].shownAtSetup = {{&G::level10Crashed, {}}};
    r[9].timeLimitField = &G::level10TimeInSec;
    return r;
}

class ObjectivesWorld {
public:
    ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path(), 1, true}};
    sky::LogCapture log;
    GameManager* gm = nullptr;
    MenuScript* menu = nullptr;
    sky::Object* plane = nullptr;
    Collission* crash = nullptr;
    AeroplaneController* ac = nullptr;
    CameraMultiTarget* framing = nullptr;

    ObjectivesWorld() {
        world.addSystem(std::make_unique<sky::AudioSystem>(world));
        world.addSystem(std::make_unique<sky::AnimationSystem>(world));
        world.time().fixedDeltaTime = kFrame;
        world.registerScene(1, "Objectives", [this](sky::World& w) { build(w); });
        world.loadSceneNow(1);
        gm = GameManager::instance.get();
        menu = MenuScript::instance.get();
        frame();
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.frame(kFrame);
    }
    void seconds(float s) { frame(static_cast<int>(std::lround(s / kFrame))); }

    /// A collider on a new root object with this tag (what a contact names as the other side).
    sky::Collider& thing(const char* name, const char* tag, glm::vec3 at = glm::vec3(0.0f)) {
        sky::Object& o = world.createObject(name);
        o.tag = tag;
        o.transform().setPosition(at);
        return o.addComponent<sky::BoxCollider>();
    }
    /// A collision of the plane with `other`, as the plane's root hears it.
    void hit(sky::Collider& other) {
        sky::Collision c;
        c.collider = &other;
        c.object = &other.object();
        crash->onCollisionEnter(c);
    }
    /// The reason on the failure panel, once it shows.
    std::string failure() const {
        return gm->levelFailedPanel->activeSelf() ? gm->levelFailedReasonText->text : std::string();
    }
    int childrenNamed(const sky::Object& o, std::string_view name) const {
        int n = 0;
        for (const auto& c : o.children()) n += c->name == name && !c->destroyPending();
        return n;
    }

private:
    void build(sky::World& w) {
        auto& menuRoot = w.createObject("MenuScript");
        menu = &menuRoot.addComponent<MenuScript>();
        auto& box = w.createObject("InstructionBox", &menuRoot);
        box.setActive(false);
        sky::Object& line = w.createObject("InsText", &box);
        menu->insText = line.addComponent<sky::Text>();
        line.addComponent<TypingEffect>();
        auto clip = [](const char* name) { return sky::makeClip(name, std::vector<float>(480, 0.0f)); };
        menu->checkPointSound = clip("checkpoint");
        menu->loseSound = clip("lose");

        auto& gmRoot = w.createObject("GameManager");
        gmRoot.addComponent<sky::AudioSource>();
        gm = &gmRoot.addComponent<GameManager>();
        gm->storyLevelRules = storyRulesAsShipped();
        auto& failed = w.createObject("LevelFailedPanel", &gmRoot);
        failed.setActive(false);
        gm->levelFailedPanel = failed;
        gm->levelFailedReasonText = w.createObject("Reason", &failed).addComponent<sky::Text>();
        gm->splashWater = sky::makeTemplate("SplashWater", [](sky::Object&) {});
        gm->splashWater2 = sky::makeTemplate("WaterHitLoop", [](sky::Object&) {});
        gm->jetExplosion = sky::makeTemplate("Boom", [](sky::Object&) {});
        gm->characterRagdolls = {sky::makeTemplate("Ragdoll0", [](sky::Object&) {})};
        gm->charIndex = 0;
        gm->Player = w.createObject("Player");
        auto& rig = w.createObject("oribitCam");
        framing = &w.createObject("Camera", &rig).addComponent<CameraMultiTarget>();
        gm->oribitCam = rig;
        gm->orbitFraming = framing;

        plane = &w.createObject("Plane");
        plane->tag = "Player";
        plane->addComponent<sky::RigidBody>().isKinematic = true;
        w.createObject("Colliders", plane).tag = "PlaneColliders";
        ac = &plane->addComponent<AeroplaneController>();
        ac->takeOffSpeed = 25;
        plane->addComponent<RotateParts>();
        crash = &plane->addComponent<Collission>();
        crash->takeOffSpeed = 25;
        framing->Targets = {plane};
        gm->activeJet = plane;
    }
};

}  // namespace skytest
