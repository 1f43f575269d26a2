#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace sky;

namespace {

using Strings = std::vector<std::string>;

/// Counts the animation events it receives.
class Gear : public Component {
    SKY_COMPONENT(Gear)
public:
    Strings calls;
    void TyresOpened() { calls.push_back("Opened"); }
    void TyresClosed() { calls.push_back("Closed"); }
    void Half(int n) { calls.push_back(fmt::format("Half{}", n)); }
    void Step() { calls.push_back("Step"); }
    void Mid() { calls.push_back("Mid"); }
    void describe(Describer& d) override {
        d.op("TyresOpened", &Gear::TyresOpened);
        d.op("TyresClosed", &Gear::TyresClosed);
        d.op("Half", &Gear::Half);
        d.op("Step", &Gear::Step);
        d.op("Mid", &Gear::Mid);
    }
    long count(const std::string& s) const { return std::count(calls.begin(), calls.end(), s); }
};

AnimationClipPtr gearClip(const char* name, const char* endOp, float y0, float y1) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = 1.0f;
    c->event(1.0f, endOp).event(0.5f, "Half", 5);
    c->track("Gear/Left").position(0.0f, {0, y0, 0}).position(1.0f, {0, y1, 0});
    return c;
}

AnimatorControllerPtr planeController() {
    auto ctl = std::make_shared<AnimatorController>();
    auto& base = ctl->layer("Base");
    base.state("Idle");
    base.state("TyresOpening", gearClip("open", "TyresOpened", -2, 0));
    base.state("TyresClosing", gearClip("close", "TyresClosed", 0, -2));
    auto loop = std::make_shared<AnimationClip>();
    loop->name = "loop";
    loop->length = 0.5f;
    loop->loop = true;
    loop->event(0.0f, "Step").event(0.5f, "Mid");
    base.state("Taxi", loop);
    auto walk = std::make_shared<AnimationClip>();
    walk->length = 1.0f;
    walk->loop = true;
    base.state("Walk", walk);
    base.state("Enter", std::make_shared<AnimationClip>());
    base.transition("Idle", "Walk", "Walk", true);
    base.transition("Walk", "Idle", "Walk", false);
    base.transition("Enter", "Idle");  // at the end of the clip
    auto fly = std::make_shared<AnimationClip>();
    fly->length = 1.0f;
    fly->track("Body").rotation(0.0f, glm::vec3(0, 90, 0));
    auto& pose = ctl->layer("Pose", 0.0f);
    pose.state("Fly", fly);
    ctl->boolParameter("Walk");
    return ctl;
}

class Animation : public ::testing::Test {
protected:
    World world;
    AnimationSystem& system = world.addSystem(std::make_unique<AnimationSystem>(world));
    Object& plane = world.createObject("Plane");
    Object& gear = world.createObject("Gear", &plane);
    Object& left = world.createObject("Left", &gear);
    Object& body = world.createObject("Body", &plane);
    Gear& receiver = plane.addComponent<Gear>();
    Animator& anim = plane.addComponent<Animator>(planeController());

    void run(float seconds, float dt = 1.0f / 60.0f) {
        for (float t = 0; t < seconds - 1e-6f; t += dt) world.frame(dt);
    }
    // The gear reversal: continue from the mirrored point when a gear animation is under way.
    void changeTyresState(float speed, const char* name) {
        anim.speed = speed;
        if (anim.isInState("TyresOpening") || anim.isInState("TyresClosing")) anim.play(name, 0, 1.0f - anim.normalizedTime(0));
        else anim.play(name);
    }
};

}  // namespace

TEST_F(Animation, EventsFireOncePerPass) {
    EXPECT_EQ(anim.currentStateName(), "Idle");
    anim.play("TyresClosing");
    run(2.0f);
    EXPECT_EQ(receiver.calls, (Strings{"Half5", "Closed"}));
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 1.0f);  // a finished clip reads 1, however long ago
    EXPECT_FLOAT_EQ(anim.currentClipLength(), 1.0f);

    // Speed changes mid-way (including one step that jumps over both events) fire each once.
    receiver.calls.clear();
    anim.play("TyresOpening");
    anim.speed = 0.3f;
    run(0.5f);
    anim.speed = 5.0f;
    world.frame(0.5f);
    run(1.0f);
    EXPECT_EQ(receiver.calls, (Strings{"Half5", "Opened"}));

    // A step that ends exactly on an event fires it once, not again on the next step.
    receiver.calls.clear();
    anim.speed = 1.0f;
    anim.play("TyresClosing");
    for (int i = 0; i < 6; ++i) world.frame(0.25f);
    EXPECT_EQ(receiver.calls, (Strings{"Half5", "Closed"}));

    // Restarting the state is a new pass.
    receiver.calls.clear();
    anim.play("TyresClosing");
    run(0.6f);
    anim.play("TyresClosing");
    run(0.6f);
    EXPECT_EQ(receiver.calls, (Strings{"Half5", "Half5"}));
}

TEST_F(Animation, GearReversedHalfWayContinuesFromTheMirroredPoint) {
    changeTyresState(1.0f, "TyresClosing");
    for (int i = 0; i < 3; ++i) world.frame(0.1f);
    EXPECT_NEAR(anim.normalizedTime(), 0.3f, 1e-5f);
    EXPECT_NEAR(left.transform().localPosition().y, -0.6f, 1e-4f);
    changeTyresState(1.0f, "TyresOpening");
    EXPECT_EQ(anim.currentStateName(), "TyresOpening");
    EXPECT_NEAR(anim.normalizedTime(), 0.7f, 1e-5f);
    world.frame(0.0f);  // the pose jumps to the mirrored point: the gear does not move
    EXPECT_NEAR(left.transform().localPosition().y, -0.6f, 1e-4f);
    run(1.0f);
    EXPECT_EQ(receiver.calls, Strings{"Opened"});  // no "Closed", and the half-way mark was already behind
    EXPECT_NEAR(left.transform().localPosition().y, 0.0f, 1e-5f);

    // Long after the end, the reversal starts the other clip from its beginning.
    run(5.0f);
    changeTyresState(5.0f, "TyresClosing");
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.0f);
    run(0.25f);
    EXPECT_EQ(receiver.count("Closed"), 1);
}

TEST_F(Animation, LoopingStatesFireEveryLoopWhateverTheStepSize) {
    struct Case {
        float dt;
        float seconds;
    };
    for (const Case& c : {Case{1.0f / 60.0f, 1.6f}, Case{0.25f, 1.5f}, Case{1.6f, 1.6f}}) {
        receiver.calls.clear();
        anim.play("Taxi");
        run(c.seconds, c.dt);
        // Passes start at 0, 0.5, 1.0 and 1.5 s; the middles are at 0.25, 0.75 and 1.25 s.
        EXPECT_EQ(receiver.count("Step"), 4) << c.dt;
        EXPECT_EQ(receiver.count("Mid"), 3) << c.dt;
    }
    EXPECT_NEAR(anim.normalizedTime(), 3.2f, 1e-4f);  // looping time counts the passes

    // Backwards through a loop fires the events it passes too.
    receiver.calls.clear();
    anim.play("Taxi", 0, 1.0f);
    anim.speed = -1.0f;
    world.frame(0.3f);  // 1.0 -> 0.4: passes Mid (0.5)
    EXPECT_EQ(receiver.calls, (Strings{"Step", "Mid"}));
}

TEST_F(Animation, KeyframesInterpolate) {
    std::vector<Keyframe<glm::vec3>> pos;
    AnimationTrack t;
    t.position(1.0f, {0, 4, 0}).position(0.0f, {0, 0, 0}).position(2.0f, {2, 4, 0});  // any order
    struct Case {
        float t;
        glm::vec3 p;
    };
    for (const Case& c : {Case{-1, {0, 0, 0}}, Case{0.25f, {0, 1, 0}}, Case{1.0f, {0, 4, 0}}, Case{1.5f, {1, 4, 0}}, Case{9, {2, 4, 0}}}) {
        const glm::vec3 got = sampleKeys(t.positions, c.t, glm::vec3(-1));
        EXPECT_NEAR(glm::distance(got, c.p), 0.0f, 1e-5f) << c.t;
    }
    EXPECT_EQ(sampleKeys(pos, 0.5f, glm::vec3(7)), glm::vec3(7));  // no keys: left as it is

    t.rotation(0.0f, glm::vec3(0, 0, 0)).rotation(1.0f, glm::vec3(90, 0, 0));
    const glm::quat q = sampleKeys(t.rotations, 0.25f, glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 22.5f, 1e-3f);
    EXPECT_NEAR(glm::axis(q).x, 1.0f, 1e-4f);
    // Keys on either side of the quaternion double cover still take the short way.
    AnimationTrack w;
    w.rotation(0.0f, glm::angleAxis(glm::radians(170.0f), glm::vec3(0, 1, 0)));
    w.rotation(1.0f, -glm::angleAxis(glm::radians(-170.0f), glm::vec3(0, 1, 0)));
    const glm::quat mid = sampleKeys(w.rotations, 0.5f, glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(std::abs(glm::dot(mid, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)))), 1.0f, 1e-4f);

    // Through an animator: the named child moves with the clip.
    anim.play("TyresOpening");
    world.frame(0.25f);
    EXPECT_NEAR(left.transform().localPosition().y, -1.5f, 1e-4f);
}

TEST_F(Animation, LayerWeightsBlendTheirPose) {
    auto bodyYaw = [&] { return glm::degrees(glm::angle(body.transform().localRotation())); };
    anim.play("Fly", 1);
    world.frame(0.1f);
    EXPECT_NEAR(bodyYaw(), 0.0f, 1e-3f);  // the layer starts with weight 0
    anim.setLayerWeight(1, 0.5f);
    body.transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    world.frame(0.1f);
    EXPECT_NEAR(bodyYaw(), 45.0f, 1e-2f);
    anim.setLayerWeight(1, 3.0f);  // clamped to 1
    EXPECT_FLOAT_EQ(anim.layerWeight(1), 1.0f);
    world.frame(0.1f);
    EXPECT_NEAR(bodyYaw(), 90.0f, 1e-2f);
    EXPECT_FLOAT_EQ(anim.layerWeight(0), 1.0f);
    EXPECT_EQ(anim.currentStateName(1), "Fly");
    EXPECT_EQ(anim.currentStateName(0), "Idle");  // layers run independently
}

TEST_F(Animation, BoolParametersAndExitTimesDriveTransitions) {
    anim.setBool("Walk", true);
    EXPECT_EQ(anim.currentStateName(), "Idle");  // takes effect on the next advance
    world.frame(0.1f);
    EXPECT_EQ(anim.currentStateName(), "Walk");
    run(2.0f);
    EXPECT_EQ(anim.currentStateName(), "Walk");  // a looping state stays
    anim.setBool("Walk", false);
    world.frame(0.1f);
    EXPECT_EQ(anim.currentStateName(), "Idle");

    anim.play("Enter");
    run(0.9f);
    EXPECT_EQ(anim.currentStateName(), "Enter");
    run(0.2f);
    EXPECT_EQ(anim.currentStateName(), "Idle");

    LogCapture log;
    anim.setBool("Run", true);
    EXPECT_FALSE(anim.getBool("Run"));
    EXPECT_FALSE(anim.play("Fly"));  // on layer 1, not 0
    EXPECT_FALSE(anim.play("Idle", 7));
    EXPECT_EQ(log.count(), 4);
    EXPECT_TRUE(anim.play("TyresClosing", 0, 1.7f));
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 1.0f);
}

TEST_F(Animation, GameTimeEnableDisableAndReceivers) {
    anim.play("TyresClosing");
    world.time().timeScale = 0.0f;
    run(1.0f);
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.0f);
    anim.unscaledTime = true;  // menus that animate while the game is paused
    run(0.5f);
    EXPECT_NEAR(anim.normalizedTime(), 0.5f, 1e-3f);
    world.time().timeScale = 1.0f;
    anim.unscaledTime = false;

    anim.setEnabled(false);
    run(1.0f);
    EXPECT_TRUE(receiver.calls.size() == 1);  // only Half5 so far; nothing while disabled
    anim.setEnabled(true);
    EXPECT_EQ(anim.currentStateName(), "Idle");  // coming back it starts over in its default state

    // Events reach every component that has the operation, and a missing one is reported.
    auto& second = plane.addComponent<Gear>();
    anim.play("TyresClosing", 0, 0.9f);
    run(0.2f);
    EXPECT_EQ(receiver.count("Closed"), 1);
    EXPECT_EQ(second.count("Closed"), 1);

    auto lonely = std::make_shared<AnimatorController>();
    auto clip = std::make_shared<AnimationClip>();
    clip->event(0.0f, "Nobody");
    lonely->layer("Base").state("S", clip);
    auto& other = world.createObject("Other").addComponent<Animator>(lonely);
    LogCapture log;
    world.frame(0.1f);
    EXPECT_TRUE(log.contains("event 'Nobody' has no receiver"));
    other.object().setActive(false);
    EXPECT_EQ(system.animatorCount(), 1u);
}
