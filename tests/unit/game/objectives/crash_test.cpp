// What a contact of the player's plane means (Collission, CollisionForGround), the AI plane's
// splash and the racer at the finish, the pilot and the car in the water, and quick-level rings.
#include <gtest/gtest.h>

#include "engine/math/math.h"
#include "game/objectives/CollisionForGround.h"
#include "game/objectives/CollisionWithWaterDummyPlane.h"
#include "game/objectives/DestorySplashWater.h"
#include "game/objectives/PlayerCollision.h"
#include "objectives_fixture.h"
#include "platform/minimap/radar_minimap.h"

namespace {

// One contact and its expected result; gearUp is passed to the game manager as tyresClosed.
struct ContactCase {
    const char* what;
    float speed;
    bool gearUp;
    const char* tag;
    bool crashes;
};

TEST(Collission, ContactsCrashByTagSpeedAndGear) {
    const ContactCase cases[] = {
        {"building at take-off speed", 25.0f, false, "Untagged", true},
        {"building just below it", 24.9f, false, "Untagged", false},
        {"building slowly with the gear up", 3.0f, true, "Untagged", true},
        {"runway fast", 60.0f, false, "Ground", false},
        {"another plane fast, gear up", 60.0f, true, "PlaneColliders", false},
    };
    for (const ContactCase& c : cases) {
        // A new world for each case, because a crash leaves flags behind that make later contacts
        // count for nothing.
        skytest::ObjectivesWorld s;
        s.ac->ForwardSpeed = c.speed;
        s.gm->tyresClosed = c.gearUp;
        s.hit(s.thing("Other", c.tag));
        EXPECT_EQ(s.gm->jetDestroyed, c.crashes) << c.what;
        EXPECT_EQ(s.gm->LevelGotFailed, c.crashes) << c.what;
        // The level counts as failed at once, but the message comes after a delay, so its text is
        // read only after this wait.
        s.seconds(3.5f);
        EXPECT_EQ(s.failure(), c.crashes ? "Your Plane Has Crashed" : "") << c.what;
    }
}

TEST(Collission, AfterTheCrashOrASkimFurtherContactsChangeNothing) {
    skytest::ObjectivesWorld s;
    s.gm->jetDestroyed = true;
    s.ac->ForwardSpeed = 80.0f;
    s.hit(s.thing("Hangar", "Untagged"));
    // Still false, so the contact was dropped before it could mark itself as handled.
    EXPECT_FALSE(s.crash->runOnce);
    EXPECT_FALSE(s.gm->LevelGotFailed);

    skytest::ObjectivesWorld k;
    k.gm->level5WaterCollision = true;
    k.gm->tyresClosed = true;    // that level takes the gear away
    k.ac->ForwardSpeed = 15.0f;  // 10 below take-off speed, in the water landing zone
    k.hit(k.thing("Sea", "Water"));
    // The permitted water landing adds a skimming effect to the plane instead of failing the
    // level, even with the gear up. It also sets runOnce, which is why the hangar contact at 60
    // below is ignored.
    EXPECT_EQ(k.childrenNamed(*k.plane, "WaterHitLoop(Clone)"), 1);
    EXPECT_FALSE(k.gm->LevelGotFailed);
    k.ac->ForwardSpeed = 60.0f;
    k.hit(k.thing("Hangar", "Untagged"));
    EXPECT_FALSE(k.gm->jetDestroyed);
    // Leaving the zone clears runOnce; the next obstacle counts again.
    k.crash->runOnce = false;
    k.hit(k.thing("Hangar", "Untagged"));
    EXPECT_TRUE(k.gm->jetDestroyed);
}

TEST(Collission, WaterOutsideTheZoneIsOneSplashAndOneFailure) {
    skytest::ObjectivesWorld s;
    s.gm->tyresClosed = true;
    s.ac->ForwardSpeed = 15.0f;
    s.hit(s.thing("Sea", "Water"));
    EXPECT_TRUE(s.gm->crashedInWater);
    EXPECT_EQ(s.childrenNamed(*s.plane, "SplashWater(Clone)"), 1);
    // The splash is immediate, the destruction follows within half a second, and the message is
    // there by 3.5 s in total.
    s.seconds(0.5f);
    EXPECT_TRUE(s.gm->jetDestroyed);
    s.seconds(3.0f);
    EXPECT_EQ(s.failure(), "Your Plane Has Crashed in Water");

    // The flight model's water probe got there first: the sea contact adds no second splash.
    skytest::ObjectivesWorld p;
    p.gm->crashedInWater = true;
    p.ac->ForwardSpeed = 40.0f;
    p.hit(p.thing("Sea", "Water"));
    EXPECT_EQ(p.childrenNamed(*p.plane, "SplashWater(Clone)"), 0);
    // No delayed failure was scheduled by this contact either, so the one already under way is not
    // doubled.
    EXPECT_FALSE(p.crash->isInvoking("delay"));
}

TEST(Collission, ABodyRestingOnItsBackOrSideOnTheGroundIsACrash) {
    struct Case {
        glm::vec3 euler;
        bool crashes;
    };
    // Speed 1, gear down and the Ground tag rule out the other causes, so the attitude alone
    // decides. Upside down (180) and on its side (90, whatever the heading) are crashes; a 30
    // degree bank or a 20 degree pitch is not.
    for (const Case& c : {Case{{0, 0, 180}, true}, Case{{0, 40, 90}, true}, Case{{0, 0, 30}, false}, Case{{20, 0, 0}, false}}) {
        skytest::ObjectivesWorld s;
        s.plane->transform().setRotation(sky::math::fromEuler(c.euler));
        s.ac->ForwardSpeed = 1.0f;  // walking speed, gear down
        sky::Collider& grass = s.thing("Grass", "Ground");
        sky::Collision touch;
        touch.collider = &grass;
        touch.object = &grass.object();
        // Called directly with a hand-made collision, so the test does not depend on the physics
        // step.
        s.crash->onCollisionStay(touch);
        EXPECT_EQ(s.gm->jetDestroyed, c.crashes) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
}

TEST(CollisionForGround, AHardContactOnTheGroundExplodesButTheRunwayDoesNot) {
    skytest::ObjectivesWorld s;
    auto& ground = s.plane->addComponent<CollisionForGround>();
    s.frame();
    s.ac->isOnGround = true;
    auto contact = [&](sky::Collider& other) {
        sky::Collision c;
        c.collider = &other;
        c.object = &other.object();
        ground.onCollisionEnter(c);
    };
    // This component has a higher limit than Collission: 39.9 against an obstacle is still
    // harmless, while 45 is not. The contact must also leave the component ready, since the last
    // one here has to explode.
    s.ac->ForwardSpeed = 39.9f;
    contact(s.thing("Fence", "Untagged"));
    EXPECT_FALSE(s.gm->jetDestroyed);
    s.ac->ForwardSpeed = 45.0f;
    contact(s.thing("Runway", "Ground"));  // the tail touching as the nose comes up
    EXPECT_FALSE(s.gm->jetDestroyed);
    contact(s.thing("Fence", "Untagged"));
    EXPECT_TRUE(s.gm->jetDestroyed);
}

TEST(Collission, QuickLevelRingsFinishAndTimer) {
    skytest::ObjectivesWorld s;
    sky::Object& course = s.world.createObject("Course");
    std::vector<sky::Collider*> rings;
    for (int i = 0; i < 3; ++i) {
        sky::Object& r = s.world.createObject("Ring", &course);
        r.tag = i == 1 ? "TimeCheck" : "CheckPoint";
        // Only the first ring starts active; collecting a ring switches on the next child of the
        // course.
        r.setActive(i == 0);
        rings.push_back(&r.addComponent<sky::BoxCollider>());
        r.addComponent<sky::MinimapMarker>();
    }
    s.gm->timeSpent = 3.0f;
    s.crash->onTriggerEnter(*rings[0]);
    s.crash->onTriggerEnter(*rings[0]);  // a second collider of the plane in the same step
    EXPECT_EQ(s.gm->checkPointsCollectedSmallLevels, 1);
    EXPECT_TRUE(course.child(1)->activeSelf());
    EXPECT_TRUE(course.child(0)->getComponent<sky::MinimapMarker>()->hidden);
    s.crash->onTriggerEnter(*rings[1]);
    // The middle ring is the TimeCheck one, and collecting it takes timeSpent from 3 to 15.
    EXPECT_FLOAT_EQ(s.gm->timeSpent, 15.0f);
    // The last ring has no following child to switch on, so this also covers the end of the
    // course.
    s.crash->onTriggerEnter(*rings[2]);
    EXPECT_EQ(s.gm->checkPointsCollectedSmallLevels, 3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(course.child(static_cast<std::size_t>(i))->activeSelf()) << i;

    sky::Collider& finish = s.thing("Finish", "FinishPoint");
    s.crash->onTriggerEnter(finish);
    s.crash->onTriggerEnter(finish);  // two colliders, one step: counted once
    // The finish adds to the same counter as the rings: 3 + 1 = 4.
    EXPECT_EQ(s.gm->checkPointsCollectedSmallLevels, 4);

    // A ring with no course is a content error, said once; the ring still goes.
    sky::Collider& stray = s.thing("Stray", "CheckPoint");
    s.crash->CheckPointFunc(&stray.object());
    sky::Collider& stray2 = s.thing("Stray2", "CheckPoint");
    s.crash->CheckPointFunc(&stray2.object());
    EXPECT_FALSE(stray2.object().activeSelf());
    int said = 0;
    // Each matching line adds 1, so two stray rings with a single report give 1.
    for (const auto& l : s.log.lines()) said += l.text.find("child of its course") != std::string::npos;
    EXPECT_EQ(said, 1);
}

TEST(CollisionWithWaterDummyPlane, OneSplashPerAiPlaneAndTheRacerAtTheFinish) {
    skytest::ObjectivesWorld s;
    sky::Object& racer = s.world.createObject("Racer");
    auto& ai = racer.addComponent<CollisionWithWaterDummyPlane>();
    ai.onTriggerEnter(s.thing("Sea", "Water"));
    ai.onTriggerEnter(s.thing("Sea2", "Water"));
    EXPECT_EQ(s.childrenNamed(racer, "WaterHitLoop(Clone)"), 1);
    EXPECT_FALSE(s.gm->opponentReached);
    // The plane has already had its splash, and that must not keep it from being registered at the
    // finish.
    ai.onTriggerEnter(s.thing("Finish", "FinishPoint"));
    EXPECT_TRUE(s.gm->opponentReached);
}

TEST(PlayerCollision, ThePilotDrownsAndTheCarStopsInTheWater) {
    skytest::ObjectivesWorld s;
    // A position away from the origin, so the check below can tell that the ragdoll was placed
    // where the pilot stood.
    s.gm->Player->transform().setPosition({5, 0, 7});
    auto& pilot = s.gm->Player->addComponent<PlayerCollision>();
    pilot.onTriggerEnter(s.thing("Puddle", "Untagged"));
    EXPECT_TRUE(s.gm->Player->activeSelf());
    pilot.onTriggerEnter(s.thing("Sea", "Water"));
    EXPECT_FALSE(s.gm->Player->activeSelf());
    // Found at the root of the scene: the ragdoll is not a child of the pilot, whose object has
    // just been deactivated.
    sky::Object* ragdoll = s.world.find("/Ragdoll0(Clone)");
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_EQ(ragdoll->transform().position(), glm::vec3(5, 0, 7));
    EXPECT_NE(s.world.find("/SplashWater(Clone)"), nullptr);
    s.seconds(2.1f);
    EXPECT_EQ(s.failure(), "You Have Drowned in water");

    skytest::ObjectivesWorld c;
    sky::Object& car = c.world.createObject("Car");
    auto& body = car.addComponent<sky::RigidBody>();
    sky::Object& hull = c.world.createObject("Hull", &car);
    sky::Object& sensor = c.world.createObject("WaterSensor", &hull);
    // Passing true selects the car's behaviour. The sensor sits two levels below the object with
    // the RigidBody, and the drag still has to reach that body. The splash goes on the hull, not
    // on the sensor, which is switched off after the contact.
    sensor.addComponent<PlayerCollision>(true).onTriggerEnter(c.thing("Sea", "Water"));
    EXPECT_FLOAT_EQ(body.drag, PlayerCollision::kCarWaterDrag);
    EXPECT_EQ(c.childrenNamed(hull, "SplashWater(Clone)"), 1);
    EXPECT_FALSE(sensor.activeSelf());
    c.seconds(2.1f);
    EXPECT_EQ(c.failure(), "Your car has crashed in water");

    // A character with no ragdoll is a content error, not a crash.
    skytest::ObjectivesWorld r;
    r.gm->charIndex = 7;
    r.gm->Player->addComponent<PlayerCollision>().onTriggerEnter(r.thing("Sea", "Water"));
    EXPECT_TRUE(r.log.contains("no ragdoll for charIndex 7"));
}

TEST(DestorySplashWater, TheSkimGoesWhenAsked) {
    skytest::ObjectivesWorld s;
    sky::Object& skim = s.world.createObject("WaterHitLoop(Clone)", s.plane);
    skim.addComponent<DestorySplashWater>().DestoryThis();
    // The object is looked for only after a frame, which gives the requested destruction time to
    // take effect.
    s.frame();
    EXPECT_EQ(s.plane->find("WaterHitLoop(Clone)"), nullptr);
}

}  // namespace
