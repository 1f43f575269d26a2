// The cut-scene player: shots that cut and shots that blend, a travelling shot, the stopped event
// at the end and on a skip (never on a plain switch-off), and its camera shown only while it plays.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "platform/cutscene/cutscene_player.h"

namespace {

struct Scene {
    sky::World world;
    sky::Object& root = world.createObject("CutScene");
    sky::Object& camObj = world.createObject("Camera", &root);
    sky::CutScenePlayer* player = nullptr;
    int stops = 0;

    Scene() {
        root.setActive(false);
        auto& cam = camObj.addComponent<sky::Camera>();
        camObj.setActive(false);
        player = &root.addComponent<sky::CutScenePlayer>();
        player->camera = cam;
        sky::CameraShot still;  // 2 s at the origin looking north
        still.position = {0, 0, 0};
        still.lookAt = {0, 0, 10};
        still.fieldOfView = 40.0f;
        still.duration = 2.0f;
        sky::CameraShot dolly;  // blends in over 1 s, then travels east
        dolly.position = {10, 0, 0};
        dolly.endPosition = {30, 0, 0};
        dolly.lookAt = dolly.endLookAt = {20, 0, 10};
        dolly.moves = true;
        dolly.fieldOfView = 60.0f;
        dolly.duration = 2.0f;
        dolly.blendIn = 1.0f;
        sky::CameraShot cut;  // cuts in
        cut.position = {0, 50, 0};
        cut.lookAt = {0, 0, 0};
        cut.fieldOfView = 30.0f;
        cut.duration = 1.0f;
        player->shots = {still, dolly, cut};
        player->listenStopped([this](sky::CutScenePlayer&) { ++stops; });
    }
};

TEST(CutScenePlayer, ShotsCutBlendAndTravel) {
    Scene s;
    const sky::CutScenePlayer& p = *s.player;
    EXPECT_FLOAT_EQ(p.length(), 5.0f);
    struct Case {
        float t;
        glm::vec3 position;
        float fov;
    } cases[] = {
        {0.0f, {0, 0, 0}, 40.0f},    {1.9f, {0, 0, 0}, 40.0f},   // the still shot
        {2.5f, {7.5f, 0, 0}, 50.0f},                             // half way through the blend (eased)
        {3.0f, {20, 0, 0}, 60.0f},   {3.999f, {29.99f, 0, 0}, 60.0f},  // the dolly on its own
        {4.0001f, {0, 50, 0}, 30.0f}, {9.0f, {0, 50, 0}, 30.0f}, // the cut, held past the end
    };
    for (const Case& c : cases) {
        const auto pose = p.poseAt(c.t);
        EXPECT_NEAR(glm::distance(pose.position, c.position), 0.0f, 1e-3f) << "t=" << c.t;
        EXPECT_NEAR(pose.fieldOfView, c.fov, 1e-3f) << "t=" << c.t;
    }
}

TEST(CutScenePlayer, PlaysOnActivationAndTellsOfItsEndOnce) {
    Scene s;
    s.root.setActive(true);
    EXPECT_TRUE(s.player->playing());
    EXPECT_TRUE(s.camObj.activeSelf());
    for (int i = 0; i < 250; ++i) s.world.frame(1.0f / 60.0f);
    EXPECT_EQ(s.stops, 0);
    EXPECT_NEAR(s.camObj.transform().position().y, 50.0f, 1e-3f);
    for (int i = 0; i < 60; ++i) s.world.frame(1.0f / 60.0f);
    EXPECT_EQ(s.stops, 1);
    EXPECT_FALSE(s.player->playing());
    EXPECT_FALSE(s.camObj.activeSelf());
}

TEST(CutScenePlayer, SkipStopsAtOnceButASwitchOffTellsNobody) {
    Scene s;
    s.root.setActive(true);
    s.world.frame(1.0f / 60.0f);
    s.player->Skip();
    s.player->Skip();
    EXPECT_EQ(s.stops, 1);
    EXPECT_FALSE(s.camObj.activeSelf());

    s.player->Play();
    s.root.setActive(false);
    EXPECT_EQ(s.stops, 1);
    EXPECT_FALSE(s.camObj.activeSelf());
}

TEST(CutScenePlayer, AListenerMayLeaveWhileItIsTold) {
    Scene s;
    int id = 0, calls = 0;
    id = s.player->listenStopped([&](sky::CutScenePlayer& p) {
        ++calls;
        p.unlistenStopped(id);
    });
    s.root.setActive(true);
    s.player->Skip();
    s.player->Play();
    s.player->Skip();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.stops, 2);
}

}  // namespace
