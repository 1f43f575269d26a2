// Trigger and collision hooks: once per pair per step, to the collider's object and its body's
// object, ending on separation, disable, deactivate and destroy; fast bodies do not tunnel.
#include "engine/core/log.h"
#include "physics_fixture.h"

using namespace sky;
using namespace sky::test;

namespace {

// A trigger volume and a ball resting inside it, both logging their hooks.
struct TriggerScene {
    // The struct only borrows these objects and components; the world destroys them, so after
    // world.destroy and the next step the pointers of that side must not be used.
    Object* zone;
    Object* ball;
    ContactLog* zoneLog;
    ContactLog* ballLog;
};

// Ring gates: entering one turns it off and the next one on.
class Gatekeeper : public Component {
    SKY_COMPONENT(Gatekeeper)
public:
    // Counts enter calls, so a ring that reported a second enter would push it above the number of
    // rings.
    int passed = 0;
    // Each ring needs a parent, because the next gate is looked up among its siblings. With two
    // rings, Ring0 has index 0 and turns on child(1), which is Ring1; Ring1 asks for child(2),
    // gets null and turns nothing on.
    void onTriggerEnter(Collider& ring) override {
        ++passed;
        Object& r = ring.object();
        if (Object* next = r.parent()->child(static_cast<std::size_t>(r.siblingIndex() + 1))) next->setActive(true);
        // This ends the very contact whose enter is still being handled, so the exit for the pair
        // is raised from inside the enter hook.
        r.setActive(false);
    }
};

}  // namespace

class TriggerTest : public PhysicsTest {
protected:
    // Builds a contact that is already running: the ball sits at the centre of a 4-unit trigger.
    // The logs are attached before the steps so that they hear the enter; each log then holds one
    // enter and two stays.
    TriggerScene scene() {
        TriggerScene s{};
        s.zone = &staticBox("Zone", {0, 0, 0}, {4, 4, 4});
        s.zone->getComponent<BoxCollider>()->isTrigger = true;
        s.zoneLog = &s.zone->addComponent<ContactLog>();
        s.ball = &object("Ball", {0, 0, 0});
        s.ball->addComponent<SphereCollider>(0.5f);
        auto& rb = s.ball->addComponent<RigidBody>();
        // Without this the ball would fall out of the zone, and exits would appear that no test
        // caused.
        rb.useGravity = false;
        s.ballLog = &s.ball->addComponent<ContactLog>();
        // The first step reports the enter and the other two report stays; tests that count stays
        // have to include those two.
        steps(3);
        return s;
    }
};

// The zone spans y 4.5 to 5.5 and the ball has radius 0.25, so contact starts when its centre
// reaches 5.75 and ends below 4.25. The 120 steps leave ample time for the whole passage.
TEST_F(TriggerTest, FallingThroughATriggerEntersAndExitsOnce) {
    Object& zone = staticBox("Zone", {0, 5, 0}, {4, 1, 4});
    zone.getComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.addComponent<ContactLog>();
    Object& ball = object("Ball", {0, 8, 0});
    ball.addComponent<SphereCollider>(0.25f);
    ball.addComponent<RigidBody>();
    auto& ballLog = ball.addComponent<ContactLog>();
    steps(120);
    EXPECT_EQ(zoneLog.count("TriggerEnter:Ball"), 1);
    EXPECT_EQ(zoneLog.count("TriggerExit:Ball"), 1);
    EXPECT_GT(zoneLog.count("TriggerStay:Ball"), 0);
    EXPECT_EQ(ballLog.count("TriggerEnter:Zone"), 1);
    EXPECT_EQ(ballLog.count("TriggerExit:Zone"), 1);
    EXPECT_EQ(ballLog.countPrefix("Collision"), 0);  // triggers never collide
    EXPECT_LT(ball.transform().position().y, 0.0f);  // it passed straight through
    // Enter, stays, exit, in that order.
    ASSERT_FALSE(zoneLog.events.empty());
    // front() and back() need a non-empty log, hence the assert before them. With exactly one
    // enter and one exit counted, finding them at the two ends puts the stays between them.
    EXPECT_EQ(zoneLog.events.front(), "TriggerEnter:Ball");
    EXPECT_EQ(zoneLog.events.back(), "TriggerExit:Ball");
}

TEST_F(TriggerTest, StaysOncePerStep) {
    TriggerScene s = scene();
    // Only the zone's log is cleared, so it counts just the next 10 steps, while the ball's log
    // keeps the two stays from scene(): 2 + 10 = 12.
    s.zoneLog->events.clear();
    steps(10);
    EXPECT_EQ(s.zoneLog->count("TriggerStay:Ball"), 10);
    EXPECT_EQ(s.ballLog->count("TriggerStay:Zone"), 12);  // the first of its 13 steps was the enter
}

TEST_F(TriggerTest, DisablingEitherColliderExitsAtOnceAndReEnablingEnters) {
    struct Case {
        bool disableZone;
    };
    // Each side is switched off in turn, since the result must not depend on whether the static
    // trigger or the moving ball goes away.
    for (const Case c : {Case{true}, Case{false}}) {
        TriggerScene s = scene();
        // The casts give both branches the common type Collider&; a conditional expression cannot
        // mix references to two sibling classes.
        Collider& off = c.disableZone ? static_cast<Collider&>(*s.zone->getComponent<BoxCollider>())
                                      : static_cast<Collider&>(*s.ball->getComponent<SphereCollider>());
        off.setEnabled(false);
        // Exit goes out at once, before any further step, to both sides.
        EXPECT_EQ(s.zoneLog->count("TriggerExit:Ball"), 1);
        EXPECT_EQ(s.ballLog->count("TriggerExit:Zone"), 1);
        // More steps with the collider off must neither repeat the exit nor bring the pair back.
        steps(5);
        EXPECT_EQ(s.zoneLog->count("TriggerExit:Ball"), 1);
        EXPECT_EQ(s.zoneLog->count("TriggerEnter:Ball"), 1);
        off.setEnabled(true);
        // The second enter is looked for after a step, unlike the exit, which was expected right
        // after the switch.
        steps(1);
        EXPECT_EQ(s.zoneLog->count("TriggerEnter:Ball"), 2);
        EXPECT_EQ(s.ballLog->count("TriggerEnter:Zone"), 2);
        // Both objects go before the next case. Otherwise its new ball would also overlap the old
        // zone, and since the names are the same the counts would mix.
        world.destroy(*s.zone);
        world.destroy(*s.ball);
        steps(1);
    }
}

TEST_F(TriggerTest, DeactivatingTheObjectExitsOnlyToTheActiveSide) {
    TriggerScene s = scene();
    s.ball->setActive(false);
    EXPECT_EQ(s.zoneLog->count("TriggerExit:Ball"), 1);
    EXPECT_EQ(s.ballLog->count("TriggerExit:Zone"), 0);  // inactive components hear nothing
    steps(3);
    // The ball's log was silent for the exit but kept its events, so its second enter brings the
    // count to 2 although it never recorded an exit.
    s.ball->setActive(true);
    steps(1);
    EXPECT_EQ(s.zoneLog->count("TriggerEnter:Ball"), 2);
    EXPECT_EQ(s.ballLog->count("TriggerEnter:Zone"), 2);
}

TEST_F(TriggerTest, DestroyingEitherSideExitsOnceToTheSurvivor) {
    struct Case {
        bool destroyZone;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        TriggerScene s = scene();
        // Only the log on the remaining object may be read after the step; the other one is
        // destroyed together with its object.
        ContactLog* survivor = c.destroyZone ? s.ballLog : s.zoneLog;
        // The hook is logged under the name of the other party, so the survivor records the name
        // of the object that was destroyed.
        const std::string exit = c.destroyZone ? "TriggerExit:Zone" : "TriggerExit:Ball";
        world.destroy(c.destroyZone ? *s.zone : *s.ball);
        steps(1);  // the destroy happens at the end of this frame
        EXPECT_EQ(survivor->count(exit), 1);
        steps(3);
        EXPECT_EQ(survivor->count(exit), 1);
        // Only the zone counts as static, since the ball's collider belongs to a body: destroying
        // the zone leaves 0, destroying the ball leaves 1.
        EXPECT_EQ(physics.staticColliderCount(), c.destroyZone ? 0u : 1u);
        world.destroy(c.destroyZone ? *s.ball : *s.zone);
        steps(1);
    }
}

// The zone object and its log outlive the collider here, so both sides can still hear the exit,
// unlike when a whole object is destroyed.
TEST_F(TriggerTest, DestroyingOnlyTheColliderComponentExitsToBothSides) {
    TriggerScene s = scene();
    world.destroy(*s.zone->getComponent<BoxCollider>());
    steps(1);
    EXPECT_EQ(s.zoneLog->count("TriggerExit:Ball"), 1);
    EXPECT_EQ(s.ballLog->count("TriggerExit:Zone"), 1);
}

TEST_F(TriggerTest, AHandlerMayDeactivateWhatItTouches) {
    Object& rings = object("Rings");
    Object* gate[2];
    for (int i = 0; i < 2; ++i) {
        // The rings stand at z = 5 and z = 10 and share a parent, in the sibling order that
        // Gatekeeper relies on.
        gate[i] = &object("Ring" + std::to_string(i), {0, 0, 5.0f + 5.0f * static_cast<float>(i)}, &rings);
        gate[i]->addComponent<BoxCollider>(glm::vec3(4, 4, 1)).isTrigger = true;
    }
    // Ring1 starts off, so a second pass can only happen if the handler for Ring0 really turned it
    // on.
    gate[1]->setActive(false);
    Object& flyer = object("Flyer", {0, 0, 0});
    flyer.addComponent<SphereCollider>(0.5f);
    auto& rb = flyer.addComponent<RigidBody>();
    rb.useGravity = false;
    auto& keeper = flyer.addComponent<Gatekeeper>();
    auto& log = flyer.addComponent<ContactLog>();
    rb.setVelocity({0, 0, 10});
    LogCapture quiet;  // child(2) of two rings logs "out of range"
    // At 10 units/s and 0.02 s a step the flyer covers 0.2 units a step, about 30 in all, well
    // beyond both rings.
    steps(150);
    EXPECT_EQ(keeper.passed, 2);
    EXPECT_FALSE(gate[0]->activeSelf());
    EXPECT_FALSE(gate[1]->activeSelf());
    // Each entry is followed by its exit at once (the ring went away), never a stay.
    EXPECT_EQ(log.count("TriggerExit:Ring0"), 1);
    EXPECT_EQ(log.count("TriggerExit:Ring1"), 1);
    EXPECT_EQ(log.countPrefix("TriggerStay"), 0);
}

TEST_F(PhysicsTest, CollisionHooksReachBothObjectsWithTheOtherTag) {
    Object& g = ground();
    auto& groundLog = g.addComponent<ContactLog>();
    // The plane's colliders sit on a child, as content builds them; the body is on the root.
    Object& plane = object("Plane", {0, 3, 0});
    plane.tag = "Player";
    plane.addComponent<RigidBody>().mass = 50.0f;
    auto& planeLog = plane.addComponent<ContactLog>();
    Object& hull = object("Colliders", {0, 0, 0}, &plane);
    hull.tag = "PlaneColliders";
    // This object has no body of its own, so the box belongs to the body on the parent, and hooks
    // go to both objects.
    hull.addComponent<BoxCollider>(glm::vec3(1, 1, 3));
    auto& hullLog = hull.addComponent<ContactLog>();
    steps(100);

    EXPECT_EQ(planeLog.count("CollisionEnter:Ground"), 1);
    EXPECT_EQ(hullLog.count("CollisionEnter:Ground"), 1);
    // The ground is told the name of the object holding the collider, not that of the body's
    // object: "Colliders", not "Plane".
    EXPECT_EQ(groundLog.count("CollisionEnter:Colliders"), 1);
    EXPECT_GT(planeLog.count("CollisionStay:Ground"), 10);
    ASSERT_FALSE(planeLog.collisions.empty());
    const Collision& hit = planeLog.collisions.front();
    EXPECT_EQ(hit.object->tag, "Ground");
    // The record comes from the root's log, yet it names the child's collider as the one that
    // touched.
    EXPECT_EQ(hit.thisCollider.get(), hull.getComponent<Collider>());
    // The ground has no body, so the handle is empty; the ground's own record below does carry the
    // plane's body.
    EXPECT_FALSE(hit.rigidBody);
    EXPECT_GT(hit.pointCount, 0);
    EXPECT_NEAR(hit.contacts()[0].normal.y, 1.0f, 1e-3f);  // from the ground toward the plane
    EXPECT_NEAR(hit.contacts()[0].point.y, 0.0f, 0.15f);  // up to a step's fall of penetration
    // The value is the other side's velocity minus one's own: with the plane at -6 and the ground
    // at 0 it is 0 - (-6) = +6, and the ground sees -6.
    EXPECT_GT(hit.relativeVelocity.y, 4.0f);  // it came down at ~6 units/s: the ground rises toward it
    const Collision& seen = groundLog.collisions.front();
    EXPECT_EQ(seen.object->tag, "PlaneColliders");
    EXPECT_EQ(seen.rigidBody.get(), plane.getComponent<RigidBody>());
    EXPECT_NEAR(seen.contacts()[0].normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(seen.relativeVelocity.y, -hit.relativeVelocity.y, 1e-4f);

    // Lifted off: exit once on each side.
    plane.transform().setPosition({0, 10, 0});
    // With no gravity and no speed the plane stays at y = 10, so no new contact can disturb the
    // exit counts.
    body(plane).useGravity = false;
    body(plane).setVelocity({});
    steps(2);
    EXPECT_EQ(planeLog.count("CollisionExit:Ground"), 1);
    EXPECT_EQ(groundLog.count("CollisionExit:Colliders"), 1);
}

TEST_F(PhysicsTest, RestingContactDoesNotFlicker) {
    ground();
    // A unit cube centred at 0.5 starts exactly on the ground surface, the borderline where
    // touching and not touching could alternate from step to step.
    Object& crate = dynamicBox("Crate", {0, 0.5f, 0}, glm::vec3(1.0f), 20.0f);
    Object& ball = object("Ball", {3, 0.5f, 0});
    ball.addComponent<SphereCollider>(0.5f);
    ball.addComponent<RigidBody>();
    auto& crateLog = crate.addComponent<ContactLog>();
    auto& ballLog = ball.addComponent<ContactLog>();
    steps(300);
    EXPECT_EQ(crateLog.count("CollisionEnter:Ground"), 1);
    EXPECT_EQ(crateLog.count("CollisionExit:Ground"), 0);
    EXPECT_EQ(ballLog.count("CollisionEnter:Ground"), 1);
    EXPECT_EQ(ballLog.count("CollisionExit:Ground"), 0);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    // The long run lets the crate fall asleep; together with the zero exits above, this shows that
    // sleeping does not end a contact.
    EXPECT_TRUE(body(crate).isSleeping());
}

TEST_F(PhysicsTest, FastBodiesDoNotTunnel) {
    // 150 units/s with the default 0.02 s step moves 3 units a step.
    struct Case {
        const char* name;
        bool sphere;  // else a small box
        bool trigger;  // target: a 1-unit trigger, else a 0.5-unit wall
    };
    const Case cases[] = {
        {"sphere vs wall", true, false},
        {"box vs wall", false, false},
        {"sphere vs trigger", true, true},
        {"box vs trigger", false, true},
    };
    for (const Case& c : cases) {
        // The bullet's centre would be at 18, 21 and 24 on successive steps. The wall at 20 covers
        // 19.75 to 20.25 and those at 21.3 and 22.1 lie between 21 and 24, so checking end
        // positions alone would miss each of them.
        for (float offset : {0.0f, 1.3f, 2.1f}) {  // where the wall falls between two steps
            Object& target = staticBox("Target", {20.0f + offset, 0, 0}, {c.trigger ? 1.0f : 0.5f, 10, 10});
            target.getComponent<BoxCollider>()->isTrigger = c.trigger;
            auto& targetLog = target.addComponent<ContactLog>();
            Object& bullet = object("Bullet", {0, 0, 0});
            if (c.sphere) bullet.addComponent<SphereCollider>(0.1f);
            else bullet.addComponent<BoxCollider>(glm::vec3(0.2f));
            auto& rb = bullet.addComponent<RigidBody>();
            rb.useGravity = false;
            rb.setVelocity({150, 0, 0});
            auto& bulletLog = bullet.addComponent<ContactLog>();
            float furthest = 0.0f;
            for (int i = 0; i < 40; ++i) {
                steps(1);
                // The maximum is kept because a bullet that bounces back would hide in its final
                // position how far it got.
                furthest = std::max(furthest, bullet.transform().position().x);
            }
            // The near face of the target: for the wall at offset 0 it is 20 - 0.25 = 19.75, so
            // the bullet's centre may reach at most 19.85.
            const float face = 20.0f + offset - (c.trigger ? 0.5f : 0.25f);
            if (c.trigger) {
                EXPECT_EQ(targetLog.count("TriggerEnter:Bullet"), 1) << c.name << " offset " << offset;
                EXPECT_EQ(targetLog.count("TriggerExit:Bullet"), 1) << c.name << " offset " << offset;
                EXPECT_EQ(bulletLog.count("TriggerEnter:Target"), 1) << c.name << " offset " << offset;
                // A trigger must not slow the bullet: 40 steps of 3 units give about 120.
                EXPECT_GT(furthest, 100.0f) << c.name;
            } else {
                EXPECT_LT(furthest, face + 0.1f) << c.name << " offset " << offset;
                EXPECT_EQ(bulletLog.count("CollisionEnter:Target"), 1) << c.name << " offset " << offset;
                EXPECT_EQ(targetLog.count("CollisionEnter:Bullet"), 1) << c.name << " offset " << offset;
                EXPECT_LT(rb.velocity().x, 1.0f) << c.name;
            }
            // The next round reuses the same names and the same path, so a leftover target would
            // stop its bullet or add to its counts.
            world.destroy(target);
            world.destroy(bullet);
            steps(1);
        }
    }
}

TEST_F(PhysicsTest, KinematicAndStaticPairsReportNothingSolid) {
    ground();
    Object& platform = dynamicBox("Platform", {0, 0.5f, 0});
    // Set before the first step, so the platform never touches the ground as a dynamic body and
    // the log can be expected to stay empty.
    body(platform).isKinematic = true;
    auto& log = platform.addComponent<ContactLog>();
    steps(10);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(PhysicsTest, CollidersJoinTheNearestBodyAndLeaveWhenItGoes) {
    Object& cart = object("Cart", {0, 10, 0});
    Object& part = object("Part", {2, 0, 0}, &cart);
    auto& box = part.addComponent<BoxCollider>();
    // With no body on itself or a parent, the collider counts as static. Adding, and later
    // disabling, the cart's body moves it over at once; the checks run without a step between.
    EXPECT_EQ(box.attachedRigidBody(), nullptr);
    EXPECT_EQ(physics.staticColliderCount(), 1u);
    auto& rb = cart.addComponent<RigidBody>();
    EXPECT_EQ(box.attachedRigidBody(), &rb);
    EXPECT_EQ(physics.staticColliderCount(), 0u);
    steps(10);
    EXPECT_LT(part.transform().position().y, 10.0f);  // it falls with the cart
    rb.setEnabled(false);
    EXPECT_EQ(box.attachedRigidBody(), nullptr);
    EXPECT_EQ(physics.staticColliderCount(), 1u);
    const float y = part.transform().position().y;
    steps(10);
    // Exact equality is intended: once the body is disabled nothing may move the part, not even
    // slightly.
    EXPECT_EQ(part.transform().position().y, y);
}

TEST_F(PhysicsTest, ATriggerChangedToSolidStartsColliding) {
    ground();
    Object& box = dynamicBox("Box", {0, 2, 0});
    // The lookup is dereferenced directly, so ground() has to run first.
    auto& floor = *world.find("Ground")->getComponent<BoxCollider>();
    floor.isTrigger = true;
    auto& log = box.addComponent<ContactLog>();
    steps(60);
    EXPECT_EQ(log.count("TriggerEnter:Ground"), 1);
    EXPECT_LT(box.transform().position().y, 0.0f);
    floor.isTrigger = false;
    // The box has fallen below the floor by now. It is put back above and its fall speed cleared,
    // so that it lands afresh on the floor that has just become solid.
    box.transform().setPosition({0, 2, 0});
    body(box).setVelocity({});
    steps(60);
    EXPECT_EQ(log.count("TriggerExit:Ground"), 1);
    EXPECT_EQ(log.count("CollisionEnter:Ground"), 1);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
}

TEST_F(TriggerTest, ASceneUnloadEndsContactsWithoutHooks) {
    // Unloading a scene must not run handlers against objects that are going away with it.
    world.registerScene(1, "Level", [](World& w) {
        // The builder runs on each load, so loading scene 1 again makes a new zone under the same
        // name.
        Object& zone = w.createObject("Zone");
        zone.addComponent<BoxCollider>(glm::vec3(4.0f)).isTrigger = true;
    });
    world.loadSceneNow(1);
    Object& ball = object("Ball", {0, 0, 0});
    ball.addComponent<SphereCollider>(0.5f);
    ball.addComponent<RigidBody>().useGravity = false;
    auto& log = ball.addComponent<ContactLog>();
    // The ball has to survive the reload, as its log is the witness for both the missing exit and
    // the second enter.
    world.keepOnLoad(ball);
    steps(2);
    EXPECT_EQ(log.count("TriggerEnter:Zone"), 1);
    world.loadScene(1);
    steps(1);  // the old zone goes at the end of this frame, a new one takes its place
    EXPECT_EQ(log.count("TriggerExit:Zone"), 0);
    steps(1);
    EXPECT_EQ(log.count("TriggerEnter:Zone"), 2);  // the new scene's zone
    // One static collider means the old zone's was removed and not left beside the new one; the
    // ball's belongs to its body.
    EXPECT_EQ(physics.staticColliderCount(), 1u);
}

TEST_F(PhysicsTest, ContactsNameTheChildThatTouches) {
    ground();
    Object& cart = object("Cart", {0, 2, 0});
    cart.addComponent<RigidBody>().mass = 10.0f;
    Object& roof = object("Roof", {0, 1, 0}, &cart);
    roof.addComponent<BoxCollider>(glm::vec3(2, 0.2f, 2));
    Object& skid = object("Skid", {0, -0.5f, 0}, &cart);
    // The skid's underside is 0.6 below the cart's origin while the roof's is 0.9 above it, so
    // only the skid can reach the ground.
    skid.addComponent<BoxCollider>(glm::vec3(2, 0.2f, 2));
    auto& cartLog = cart.addComponent<ContactLog>();
    auto& roofLog = roof.addComponent<ContactLog>();
    auto& skidLog = skid.addComponent<ContactLog>();
    steps(100);
    EXPECT_EQ(skidLog.count("CollisionEnter:Ground"), 1);
    EXPECT_EQ(roofLog.countPrefix("Collision"), 0);
    // An assert rather than an expect, because the next line reads the first recorded collision
    // and needs one to exist.
    ASSERT_EQ(cartLog.count("CollisionEnter:Ground"), 1);
    EXPECT_EQ(cartLog.collisions.front().thisCollider.get(), skid.getComponent<Collider>());
}

TEST_F(PhysicsTest, ParkingAsKinematicAndReleasingKeepsThePose) {
    // The engine-start logic parks a slow plane as kinematic and frees it when the throttle opens.
    ground();
    Object& plane = dynamicBox("Plane", {0, 0.5f, 0}, {2, 1, 4}, 500.0f);
    auto& log = plane.addComponent<ContactLog>();
    // Lets the plane settle and report its first enter before the pose is taken; the count of 2 at
    // the end includes it.
    steps(50);
    const glm::vec3 parked = plane.transform().position();
    RigidBody& rb = body(plane);
    rb.isKinematic = true;
    rb.wakeUp();
    steps(50);
    EXPECT_EQ(plane.transform().position(), parked);
    EXPECT_EQ(log.count("CollisionExit:Ground"), 1);  // kinematic on static ground: no contact
    rb.isKinematic = false;
    rb.wakeUp();
    // The push along z shows that the freed body responds again, while the height check shows that
    // the release does not make it jump or sink.
    rb.addForce({0, 0, 5000});
    steps(1);
    EXPECT_GT(rb.velocity().z, 0.1f);
    EXPECT_NEAR(plane.transform().position().y, parked.y, 0.01f);
    steps(5);
    EXPECT_EQ(log.count("CollisionEnter:Ground"), 2);
}

TEST_F(PhysicsTest, ReparentingMovesAColliderToItsNewBody) {
    Object& crate = staticBox("Crate", {5, 0, 0}, glm::vec3(1.0f));
    auto& box = *crate.getComponent<BoxCollider>();
    Object& truck = object("Truck", {0, 10, 0});
    auto& rb = truck.addComponent<RigidBody>();
    rb.useGravity = false;
    steps(1);
    EXPECT_EQ(box.attachedRigidBody(), nullptr);
    crate.setParent(&truck);  // loaded onto the truck
    // The new owner is checked after a step. The truck is still at rest then, so the crate's z
    // remains 0 until the velocity is set.
    steps(1);
    EXPECT_EQ(box.attachedRigidBody(), &rb);
    rb.setVelocity({0, 0, 10});
    steps(10);
    // 10 units/s over 10 steps of 0.02 s is 2 units, carried over to the child in full.
    EXPECT_NEAR(crate.transform().position().z, 2.0f, 1e-3f);
    crate.setParent(nullptr);  // unloaded
    steps(1);
    EXPECT_EQ(box.attachedRigidBody(), nullptr);
    EXPECT_EQ(physics.staticColliderCount(), 1u);
}

// Only classes that override a contact hook hear contacts; one that inherits its hook counts.
class LandingCounter : public ContactLog {
    // The class declares no hook itself, so whatever it hears arrives through the overrides in
    // ContactLog.
    SKY_COMPONENT(LandingCounter)
};

TEST_F(PhysicsTest, AnInheritedContactHookIsHeard) {
    // The opposite case: RigidBody overrides no contact hook, so its mask has none of these bits.
    EXPECT_FALSE(detail::hooksOf<RigidBody>() & kHookContacts);
    ground();
    Object& box = dynamicBox("Box", {0, 1, 0});
    auto& counter = box.addComponent<LandingCounter>();
    steps(60);
    EXPECT_EQ(counter.count("CollisionEnter:Ground"), 1);
    EXPECT_GT(counter.count("CollisionStay:Ground"), 0);
}
