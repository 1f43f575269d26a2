// The map follower, the guide line, the pointers and the radar minimap as the map cameras see it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/cameras/CreateTargetLineOnMap.h"
#include "game/cameras/FollowPlayerCustomMap.h"
#include "game/cameras/LookAt.h"
#include "game/gameplay/GameManager.h"
#include "platform/minimap/radar_minimap.h"

namespace {

// Checks the map and pointing aids by placing objects, advancing frames and reading back the
// transforms, line ends and icons that result. GameManager supplies the active player and jet to
// components that look them up, while other tests set the reference by hand. The last test sets a
// radar and a downward map camera over the same plane and demands that both put a marked object at
// the same spot. Components are configured on inactive objects, and the test activates them once
// their fields are set.
constexpr float kFrame = 1.0f / 60.0f;

class Guidance : public ::testing::Test {
protected:
    // Must stay the first member, since the system and the objects below are created from it in
    // declaration order.
    sky::World world;
    sky::RenderSystem& render = world.addSystem(std::make_unique<sky::RenderSystem>(world));
    GameManager& gm = world.createObject("GameManager").addComponent<GameManager>();
    sky::Object& pilot = world.createObject("Player");
    sky::Object& plane = world.createObject("Plane");

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(kFrame);
    }
    // A component added with its fields set before the object comes to life, as content does.
    template <class T>
    T& make(sky::Object& o) {
        // The object is left inactive on return: the caller sets the fields and then calls
        // setActive(true) itself.
        o.setActive(false);
        T& c = o.addComponent<T>();
        return c;
    }
};

// The follower takes the active player twice a second: pilot first, then the plane it boards.
TEST_F(Guidance, MapFollowerSwitchesFromThePilotToThePlane) {
    pilot.transform().setPosition({10, 0, 20});
    plane.transform().setPosition({-300, 80, 500});
    // Pitch 5 and roll 10 are there to be ignored; only the heading of 70 may reach the rig.
    plane.transform().setEulerAngles({5, 70, 10});
    sky::Object& rig = world.createObject("orthoCam1");
    rig.transform().setPosition({0, 1100, 0});
    auto& follow = make<FollowPlayerCustomMap>(rig);
    follow.followRotation = true;
    rig.setActive(true);
    gm.activePlayer = &pilot;
    // 40 frames are about 0.67 s, longer than the half second between lookups, so at least one
    // falls inside.
    frames(40);
    EXPECT_EQ(follow.Player.get(), &pilot);
    EXPECT_NEAR(rig.transform().position().x, 10, 1e-3);
    EXPECT_NEAR(rig.transform().position().y, 1100, 1e-3) << "the follower keeps its own height";
    gm.activePlayer = &plane;
    frames(40);
    EXPECT_EQ(follow.Player.get(), &plane);
    const glm::vec3 at = rig.transform().position();
    EXPECT_NEAR(at.x, -300, 1e-3);
    EXPECT_NEAR(at.z, 500, 1e-3);
    EXPECT_NEAR(rig.transform().eulerAngles().y, 70, 1e-2) << "only the heading follows";
    // An angle just below zero may read as nearly 360; deltaAngle takes the short way round, so it
    // still counts as near 0.
    EXPECT_NEAR(sky::math::deltaAngle(rig.transform().eulerAngles().x, 0), 0, 1e-2);
    EXPECT_NEAR(sky::math::deltaAngle(rig.transform().eulerAngles().z, 0), 0, 1e-2);
}

TEST_F(Guidance, PinnedFollowerNeverGoesBackToTheActivePlayer) {
    sky::Object& sign = world.createObject("locationSign");
    auto& follow = make<FollowPlayerCustomMap>(sign);
    follow.getPlayerManually = true;
    follow.Player = &plane;
    sign.setActive(true);
    gm.activePlayer = &pilot;
    // Two seconds cover several lookup periods, giving an unpinned follower ample time to switch
    // to the pilot.
    frames(120);
    EXPECT_EQ(follow.Player.get(), &plane);
}

TEST_F(Guidance, FollowerStaysPutWhileItsPlayerIsUnsetOrDestroyed) {
    sky::Object& rig = world.createObject("Rig");
    rig.transform().setPosition({1, 2, 3});
    auto& follow = make<FollowPlayerCustomMap>(rig);
    follow.getPlayerManually = true;
    rig.setActive(true);
    // Manual mode with no Player set yet: these frames must pass without anything to follow.
    frames(5);
    sky::Object& gone = world.createObject("Gone");
    gone.transform().setPosition({50, 0, 50});
    follow.Player = &gone;
    // One frame carries the rig to x = 50 before the object goes, so the final check can tell
    // holding still from returning to the start.
    frames(1);
    world.destroy(gone);
    frames(5);
    // The reference reads as empty once its object is destroyed, so it can be tested instead of
    // dangling.
    EXPECT_FALSE(follow.Player);
    EXPECT_NEAR(rig.transform().position().x, 50, 1e-3) << "where it last followed to";
}

// Both ends are refreshed every frame (a moving objective is followed), flat at height 1000; with
// an end missing there is no line at all.
TEST_F(Guidance, GuideLineJoinsPlayerAndTargetHighAboveTheLevel) {
    sky::Object& target = world.createObject("WaterZone");
    target.transform().setPosition({900, -1, 400});
    sky::Object& lineObj = world.createObject("mapGuideLine");
    lineObj.setActive(false);
    auto& lr = lineObj.addComponent<sky::LineRenderer>();
    auto& guide = lineObj.addComponent<CreateTargetLineOnMap>();
    guide.player = &plane;
    guide.Target = &target;
    lineObj.setActive(true);
    // Read before any frame has run, so activation alone must have placed this end.
    EXPECT_EQ(lr.getPosition(1), glm::vec3(900, 1000, 400)) << "the end is placed on activation";
    plane.transform().setPosition({10, 80, 20});
    frames(1);
    EXPECT_EQ(lr.getPosition(0), glm::vec3(10, 1000, 20));
    target.transform().setPosition({700, 30, 100});
    frames(1);
    EXPECT_EQ(lr.getPosition(1), glm::vec3(700, 1000, 100));
    world.destroy(target);
    frames(2);
    EXPECT_EQ(lr.positionCount(), 0);
    // Now the target exists and the player is missing, the reverse of the case above.
    guide.Target = &pilot;
    guide.player = {};
    frames(1);
    EXPECT_EQ(lr.positionCount(), 0);
}

TEST_F(Guidance, SignBoardTurnsTowardThePlaneAboutTheVerticalOnly) {
    sky::Object& sign = world.createObject("Sign");
    sky::Object& board = world.createObject("Board", &sign);
    board.transform().setPosition({0, 50, 0});
    auto& look = make<LookAt>(sign);
    look.lookTowardsAirPlane = true;
    look.myLookAtTarget = &board;
    sign.setActive(true);
    frames(1);
    EXPECT_FALSE(look.player) << "no plane yet";
    gm.activeJet = &plane;
    // One height is below the board and one far above it. The offset in x and z stays (100, 100),
    // so the heading must be 45 both times, with no tilt.
    for (float height : {0.0f, 3000.0f}) {
        plane.transform().setPosition({100, height, 100});
        frames(1);
        const glm::vec3 e = board.transform().eulerAngles();
        EXPECT_NEAR(e.y, 45, 1e-2) << "at " << height;
        EXPECT_NEAR(sky::math::deltaAngle(e.x, 0), 0, 1e-2);
        EXPECT_NEAR(sky::math::deltaAngle(e.z, 0), 0, 1e-2);
    }
}

TEST_F(Guidance, PointerLooksAtItsFixedTarget) {
    sky::Object& pointer = world.createObject("Pointer");
    auto& look = make<LookAt>(pointer);
    look.target = &plane;
    pointer.setActive(true);
    plane.transform().setPosition({0, 0, -10});
    frames(1);
    EXPECT_NEAR(pointer.transform().eulerAngles().y, 180, 1e-2);
}

// A marker's icon lands where the map camera above the player sees the marked object, whatever the
// player's heading; out of range, disabled or hidden, it is not shown.
TEST_F(Guidance, RadarIconsMatchTheMapCameraAndHideByRule) {
    sky::Object& canvas = world.createObject("map");
    canvas.addComponent<sky::Canvas>();
    sky::Object& mini = world.createObject("MiniMap", &canvas);
    mini.addComponent<sky::RectTransform>().place({0.5f, 0.5f}, {200, 200});
    auto& radar = make<sky::RadarMinimap>(mini);
    // The map is 200 wide, so its rim is 100 from the centre and stands for 400 m: one map unit
    // per 4 m.
    radar.radarDistance = 400;
    mini.setActive(true);
    gm.miniMap = &mini;

    sky::Object& rig = world.createObject("orthoCam1");
    rig.transform().setPosition({0, 1100, 0});
    auto& follow = make<FollowPlayerCustomMap>(rig);
    follow.followRotation = true;
    follow.getPlayerManually = true;
    follow.Player = &plane;
    rig.setActive(true);
    sky::Object& camObj = world.createObject("Camera", &rig);
    // Pitched straight down as a child of the rig, so the rig's heading turns the picture.
    camObj.transform().setLocalEulerAngles({90, 0, 0});
    auto& cam = camObj.addComponent<sky::Camera>();
    cam.orthographic = true;
    // The orthographic size is half the view height, so the picture spans 800 m, the same as the
    // radar's 400 m each way. The two could not agree at different scales.
    cam.orthographicSize = 400;
    cam.farClipPlane = 1500;
    cam.setAspect(1.0f);
    cam.targetTexture = std::make_shared<sky::RenderTexture>("minimap", 256, 256);

    sky::Object& zone = world.createObject("Zone");
    auto& marker = make<sky::MinimapMarker>(zone);
    marker.minimap = &radar;
    zone.setActive(true);
    radar.player = &plane;

    struct Case {
        glm::vec3 planeAt;
        float yaw;
        glm::vec3 zoneAt;
        bool shown;
    };
    // At heading 0 the zone lies 100 m right and 200 m ahead, which is (25, 50) on the map. In the
    // second case the offset (100, 100) seen at heading 90 is 100 m left and 100 m ahead, so (-25,
    // 25).
    const Case cases[] = {{{0, 50, 0}, 0, {100, 0, 200}, true},
                          {{30, 80, -40}, 90, {130, 0, 60}, true},
                          {{0, 80, 0}, 225, {-150, 0, 250}, true},
                          {{0, 80, 0}, 0, {300, 0, 300}, false}};  // 424 m away: beyond the rim
    for (const Case& c : cases) {
        plane.transform().setPosition(c.planeAt);
        plane.transform().setEulerAngles({0, c.yaw, 0});
        zone.transform().setPosition(c.zoneAt);
        frames(1);
        EXPECT_EQ(radar.visibleIcons(), c.shown ? 1 : 0) << "yaw " << c.yaw;
        // An object out of range has no icon position to compare with the camera.
        if (!c.shown) continue;
        glm::vec2 onMap;
        ASSERT_TRUE(radar.mapPoint(c.zoneAt, onMap));
        const glm::vec3 seen = cam.worldToViewportPoint(c.zoneAt);  // 0..1 across the picture
        // Viewport coordinates start at a corner and map points at the centre, so 0.625 across the
        // picture becomes (0.625 - 0.5) * 200 = 25.
        EXPECT_NEAR(onMap.x, (seen.x - 0.5f) * 200, 0.05f) << "yaw " << c.yaw;
        EXPECT_NEAR(onMap.y, (seen.y - 0.5f) * 200, 0.05f) << "yaw " << c.yaw;
    }
    // Pinned to the rim, a far one shows on the rim the way it lies.
    marker.pinToRim = true;
    plane.transform().setPosition({0, 80, 0});
    plane.transform().setEulerAngles({0, 0, 0});
    // 1200 m is three times the range and would fall at y = 300 unpinned; the rim holds it at 100.
    zone.transform().setPosition({0, 0, 1200});
    frames(1);
    ASSERT_EQ(radar.visibleIcons(), 1);
    const auto* rimIcon = mini.child(0)->getComponent<sky::RectTransform>();
    EXPECT_NEAR(rimIcon->anchoredPosition.x, 0.0f, 0.05f);
    EXPECT_NEAR(rimIcon->anchoredPosition.y, 100.0f, 0.05f);  // the rim, straight ahead
    marker.pinToRim = false;
    // About 71 m away, well in range, so only the disabled marker can explain a missing icon.
    zone.transform().setPosition({50, 0, 50});
    marker.setEnabled(false);
    frames(1);
    EXPECT_EQ(radar.visibleIcons(), 0) << "a disabled marker shows nothing";
    marker.setEnabled(true);
    frames(1);
    EXPECT_EQ(radar.visibleIcons(), 1);
    marker.HideMarker();
    frames(1);
    EXPECT_EQ(radar.visibleIcons(), 0) << "hidden for good";
    radar.player = {};
    // Clearing the flag leaves the missing player as the only reason for no icon.
    marker.hidden = false;
    frames(1);
    EXPECT_EQ(radar.visibleIcons(), 0) << "no player, no icons";
    world.destroy(zone);
    frames(2);
    // Counts the map's children, so an icon merely made invisible would fail here.
    EXPECT_EQ(mini.childCount(), 0u) << "a destroyed marker's icon goes with it";
}

}  // namespace
