/*
 * Checks the moving parts of a simulated plane: control surfaces that step after the stick,
 * landing gear that can reverse half way, the crash that breaks the model up, and a blade circling
 * its hub. Each test builds its own FlightWorld, because a crash or a gear change leaves lasting
 * state behind. The surface tests rely on one link: a group's counter holds the steps taken so
 * far, so a part's pitch is its step angle times its share of that counter.
 */
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "flight_fixture.h"
#include "game/aircraft/RotatePropeller.h"

namespace {

using skytest::FlightWorld;

// A surface group of `n` parts hanging off the root.
std::vector<sky::Ref<sky::Object>> group(FlightWorld& f, const char* name, int n) {
    // The parts share one name, so callers reach them through the returned refs and not by a
    // lookup.
    std::vector<sky::Ref<sky::Object>> parts;
    for (int i = 0; i < n; ++i) parts.emplace_back(f.world.createObject(name, f.plane));
    return parts;
}

// Wrapping keeps small negative turns comparable: a part at -12.5 degrees must not read as 347.5.
float pitchOf(const sky::Ref<sky::Object>& o) { return sky::math::wrapAngle180(o->transform().localEulerAngles().x); }

TEST(RotatePartsSurfaces, CountersChaseTheStickAndComeBack) {
    FlightWorld f;
    auto& p = *f.parts;
    p.verticalRotatingParts = group(f, "Elevator", 2);
    p.leftSideVerticalRotatingParts = group(f, "AileronL", 1);
    p.rightSideVerticalRotatingParts = group(f, "AileronR", 1);
    p.postiveAngle = {0.5f, 0, 0};
    p.negativeAngle = {-0.5f, 0, 0};
    p.shouldRotate = true;

    f.stick->setStick(1.0f, 1.0f);
    f.frame();
    // Both elevator parts advance the same counter, so one frame adds 2 here and 1 for the single
    // aileron part.
    EXPECT_EQ(p.ietrationsVertical, 2) << "each part steps at most once a frame";
    EXPECT_EQ(p.iterationsLeft, 1);
    f.frame(200);
    const float h = f.stick->horizontal(), v = f.stick->vertical();
    // The limit is 35 steps per part at full stick, times two parts. A counter stops on the first
    // whole step at or past its target, hence the ceil: a horizontal value of 0.7 gives 24.5 and
    // so 25 steps. The stick is read back above because the values it reports need not be the ones
    // that were set.
    EXPECT_EQ(p.ietrationsVertical, static_cast<int>(std::ceil(35.0f * 2 * v)));
    EXPECT_EQ(p.iterationsLeft, static_cast<int>(std::ceil(35.0f * h)));
    EXPECT_EQ(p.iterationsRight, p.iterationsLeft);
    // The two ailerons turn opposite ways for the same stick.
    EXPECT_NEAR(pitchOf(p.leftSideVerticalRotatingParts[0]), -0.5f * p.iterationsLeft, 1e-2f);
    EXPECT_NEAR(pitchOf(p.rightSideVerticalRotatingParts[0]), 0.5f * p.iterationsRight, 1e-2f);
    EXPECT_FLOAT_EQ(p.rotationVal, h * 35.0f);

    f.stick->releaseStick();
    f.frame(200);
    // Letting go must bring back both the counters and the angles; a step undone by the wrong
    // amount would leave a pitch behind at counter zero.
    EXPECT_EQ(p.ietrationsVertical, 0);
    EXPECT_EQ(p.iterationsLeft, 0);
    EXPECT_EQ(p.iterationsRight, 0);
    for (const auto& part : p.verticalRotatingParts) EXPECT_NEAR(pitchOf(part), 0.0f, 1e-2f);
    EXPECT_NEAR(pitchOf(p.leftSideVerticalRotatingParts[0]), 0.0f, 1e-2f);
}

TEST(RotatePartsSurfaces, StepGroupTable) {
    // One call moves the counter by at most one per part towards axis x 35 x parts. Three parts at
    // full axis go from 0 to 3, and two parts with the stick centred go from 5 to 3. In the last
    // row the target is 17.5, already passed at 20, and the counter only runs back once the stick
    // is centred or reversed.
    struct Case {
        float axis;
        int parts, counterBefore, counterAfter;
    } cases[] = {
        {0.0f, 1, 0, 0},   {1.0f, 1, 0, 1},   {1.0f, 3, 0, 3},     {1.0f, 1, 35, 35},
        {-1.0f, 2, 0, -2}, {0.0f, 2, 5, 3},   {0.0f, 2, -5, -3},
        {0.5f, 1, 20, 20},  // a smaller deflection the same way keeps the surface where it is
    };
    FlightWorld f;
    for (const auto& c : cases) {
        auto parts = group(f, "Part", c.parts);
        int counter = c.counterBefore;
        float rotationVal = 0.0f;
        RotateParts::stepGroup(parts, c.axis, counter, rotationVal, {-1, 0, 0}, {1, 0, 0});
        EXPECT_EQ(counter, c.counterAfter) << c.axis << " x " << c.parts << " from " << c.counterBefore;
    }
}

TEST(RotatePartsGear, ReversingHalfWayContinuesFromTheMirroredPoint) {
    FlightWorld f;
    auto* anim = f.plane->getComponent<sky::Animator>();
    f.seconds(1.0f);  // the activation's fast extension has finished
    EXPECT_FALSE(f.gm->tyresClosed);
    f.parts->OpenCloseTyres();
    EXPECT_FALSE(f.parts->open);
    EXPECT_EQ(anim->currentStateName(0), "TyresClosing");
    EXPECT_FLOAT_EQ(anim->speed, 1.0f);
    f.seconds(0.3f);
    EXPECT_NEAR(anim->normalizedTime(0), 0.3f, 0.021f);
    // The measured time is kept, as whole frames need not land exactly on 0.3.
    const float at = anim->normalizedTime(0);
    f.parts->OpenCloseTyres();
    EXPECT_TRUE(f.parts->open);
    EXPECT_EQ(anim->currentStateName(0), "TyresOpening");
    // Closing at 0.3 matches opening at 0.7, so the legs do not jump when the direction changes.
    EXPECT_NEAR(anim->normalizedTime(0), 1.0f - at, 1e-4f);
    f.seconds(1.0f);
    EXPECT_FALSE(f.gm->tyresClosed);
    // A full retraction ends in its event.
    f.parts->OpenCloseTyres();
    // The clip lasts about one second, so 1.1 s is enough to pass its end, where the event sets
    // tyresClosed.
    f.seconds(1.1f);
    EXPECT_TRUE(f.gm->tyresClosed);
    // CloseTyres retracts without touching `open`.
    f.parts->open = true;
    // `open` is forced to true first, since the retraction above left it false and a change could
    // not be seen.
    f.parts->CloseTyres();
    EXPECT_TRUE(f.parts->open);
    EXPECT_EQ(anim->currentStateName(0), "TyresClosing");
}

TEST(RotatePartsGear, FixedGearIgnoresTheButton) {
    FlightWorld f(false, false);
    auto* anim = f.plane->getComponent<sky::Animator>();
    f.frame();
    const std::string before(anim->currentStateName(0));
    f.gm->gearOnBtn = f.world.createObject("GearOn");
    f.gm->gearOffBtn = f.world.createObject("GearOff");
    f.gm->gearOffBtn->setActive(false);
    // One button starts active and the other inactive, so a swap would fail both of the checks
    // that follow.
    f.gm->ChangeGears();
    EXPECT_TRUE(f.gm->gearOnBtn->activeSelf());
    EXPECT_FALSE(f.gm->gearOffBtn->activeSelf());
    EXPECT_TRUE(f.parts->open);
    EXPECT_EQ(std::string(anim->currentStateName(0)), before);
}

TEST(RotatePartsCrash, BreaksTheModelThrowsThePilotAndFailsThreeSecondsLater) {
    FlightWorld f;
    f.place({0, 30, 0}, {}, {0, 0, 30});
    f.parts->ExplodeTheJet();
    // No frame runs between the call and these checks, so all of this has to happen inside
    // ExplodeTheJet itself.
    EXPECT_TRUE(f.parts->jetExploded);
    EXPECT_TRUE(f.gm->jetDestroyed);
    EXPECT_TRUE(f.gm->LevelGotFailed);
    EXPECT_FALSE(f.plane->find("Colliders")->activeSelf());
    EXPECT_FALSE(f.plane->find("Lights")->activeSelf());
    EXPECT_FALSE(f.ac->enabled());
    EXPECT_FALSE(f.menu->controlTower->activeSelf());
    EXPECT_TRUE(f.rb->isKinematic);
    EXPECT_FALSE(f.rb->useGravity);
    EXPECT_EQ(f.rb->velocity(), glm::vec3(0.0f));

    // Debris: every model piece is loose and burnt black; the fuselage is heavy and thrown up.
    for (const auto& piece : f.plane->find("Model")->children()) {
        EXPECT_NE(piece->getComponent<sky::MeshCollider>(), nullptr) << piece->name;
        auto* body = piece->getComponent<sky::RigidBody>();
        ASSERT_NE(body, nullptr) << piece->name;
        EXPECT_FLOAT_EQ(body->mass, piece->name == "Body" ? 20.0f : 1.0f);
        for (sky::Material* m : piece->getComponent<sky::Renderer>()->materials()) {
            EXPECT_EQ(m->color, glm::vec4(0, 0, 0, 1));
            EXPECT_FLOAT_EQ(m->getFloat("_Metallic"), 0.0f);
            EXPECT_FLOAT_EQ(m->getFloat("_Glossiness"), 0.0f);
        }
    }
    // An upward impulse of 100 on a mass of 20 gives a speed of 5.
    EXPECT_NEAR(f.body->getComponent<sky::RigidBody>()->velocity().y, 100.0f / 20.0f, 0.01f);

    sky::Object* ragdoll = f.world.find("Ragdoll1(Clone)");
    ASSERT_NE(ragdoll, nullptr) << "the chosen character's ragdoll";
    EXPECT_NE(ragdoll->getComponent<sky::CapsuleCollider>(), nullptr);
    EXPECT_NEAR(ragdoll->getComponent<sky::RigidBody>()->velocity().z, 5.0f, 0.01f);
    sky::Object* boom = f.world.find("Boom(Clone)");
    ASSERT_NE(boom, nullptr);
    // The explosion appears 5 units above the crash height of 30.
    EXPECT_NEAR(boom->transform().position().y, 35.0f, 0.01f);

    // A second crash changes nothing.
    f.parts->ExplodeTheJet();
    int ragdolls = 0;
    // Each comparison adds 0 or 1, so a second ragdoll thrown by the repeated call would make the
    // count 2.
    for (sky::Object* r : f.world.roots()) ragdolls += r->name == "Ragdoll1(Clone)";
    EXPECT_EQ(ragdolls, 1);

}

TEST(RotatePartsCrash, TheFailureNamesTheWaterThreeSecondsLater) {
    for (bool water : {false, true}) {
        FlightWorld f;
        sky::LogCapture quiet;  // the field has no ad facade
        f.place({0, 30, 0}, {}, {0, 0, 30});
        f.gm->crashedInWater = water;
        f.parts->ExplodeTheJet();
        // 2.9 s and then 3.1 s bracket the three-second delay from both sides.
        f.seconds(2.9f);
        EXPECT_FALSE(f.gm->levelFailedPanel->activeSelf());
        f.seconds(0.2f);
        EXPECT_TRUE(f.gm->levelFailedPanel->activeSelf());
        EXPECT_EQ(f.gm->levelFailedReasonText->text, water ? "Your Plane Has Crashed in Water" : "Your Plane Has Crashed");
        EXPECT_FALSE(f.plane->activeSelf());
    }
}

TEST(RotatePartsCrash, JetExplodeOnlyOnTheGround) {
    FlightWorld f;
    f.place({0, 30, 0}, {}, {0, 0, 30});
    f.move();
    f.parts->jetExplode();
    EXPECT_FALSE(f.parts->jetExploded);
    f.place({0, 0.5f, 0});
    f.move();
    // The refused call at height 30 left no mark, so the same plane can still explode near the
    // ground.
    f.parts->jetExplode();
    EXPECT_TRUE(f.parts->jetExploded);
}

TEST(RotatePropellerTest, TurnsAFixedAngleAboutWorldForwardEachFrame) {
    FlightWorld f;
    auto& hub = f.world.createObject("Hub");
    hub.transform().setPosition({5, 5, 0});
    auto& blade = f.world.createObject("Blade");
    blade.transform().setPosition({6, 5, 0});
    blade.addComponent<RotatePropeller>().center = hub;
    f.frame();
    // 1500 degrees is 60 degrees past four full turns.
    const glm::vec3 p = blade.transform().position();
    EXPECT_NEAR(p.x, 5.0f + std::cos(glm::radians(60.0f)), 1e-3f);
    // The blade starts 1 unit from the hub, so it ends 0.5 across and 0.866 up or down. Taking the
    // absolute value leaves the direction of the turn open.
    EXPECT_NEAR(std::abs(p.y - 5.0f), std::sin(glm::radians(60.0f)), 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

}  // namespace
