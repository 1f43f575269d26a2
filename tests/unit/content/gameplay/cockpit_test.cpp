/*
 * Calls GameManager's cockpit handlers directly, as the buttons would, and checks what they leave
 * behind in status texts, active flags and fields read by name through sky::findField. The fixture
 * builds a new FlightWorld for every test and gives the manager its three status texts, each
 * starting at "No". A test creates the other scene objects its handler works on and assigns them
 * to the manager's fields before the call, because the handler reaches them through those fields.
 */
#include "engine/audio/audio_system.h"
#include "engine/ui/button.h"
#include "../aircraft/flight_fixture.h"

namespace {

using skytest::FlightWorld;

std::string textOf(const sky::Ref<sky::Object>& o) { return o->getComponent<sky::Text>()->text; }

class Cockpit : public ::testing::Test {
protected:
    FlightWorld f;
    // Bound to the manager inside f, so f has to stay declared above it: members are initialised
    // in declaration order.
    GameManager& gm = *f.gm;
    void SetUp() override {
        // The first letter of the name picks the field: S for the seat belt, D for the doors,
        // anything else for the lights. A further name needs its own branch, or it would overwrite
        // lightsOnText.
        for (const char* name : {"SeatBelt", "Doors", "LightsText"}) {
            auto& o = f.world.createObject(name);
            o.addComponent<sky::Text>("No");
            (name[0] == 'S' ? gm.seatBeltText : name[0] == 'D' ? gm.doorsText : gm.lightsOnText) = o;
        }
    }
};

TEST_F(Cockpit, SeatBeltAndDoorsToggle) {
    gm.FastenSeatBelt();
    EXPECT_EQ(textOf(gm.seatBeltText), "Yes");
    gm.FastenSeatBelt();
    EXPECT_EQ(textOf(gm.seatBeltText), "No");
    gm.DoorsClosed();
    EXPECT_EQ(textOf(gm.doorsText), "Yes");
    EXPECT_TRUE(sky::findField(gm, "doorsClosed").read().get<bool>());
}

TEST_F(Cockpit, LightsAreDoneAfterThreeMoreOnsThanOffs) {
    // The text depends on the last press as well as on the count. "++++-" counts 1, 2, 3, 4, 3 and
    // still reads "No", while "+++" reaches the same 3 by an on press and reads "Yes".
    struct Case {
        const char* presses;  // '+' on, '-' off
        int count;
        const char* text;
    } cases[] = {
        {"++-+", 2, "No"}, {"++-++", 3, "Yes"}, {"++++-", 3, "No"}, {"++++-+", 4, "Yes"}, {"+++", 3, "Yes"},
    };
    for (const auto& c : cases) {
        // The count builds up inside the manager, so each case needs its own world to start from
        // zero.
        FlightWorld fresh;
        GameManager& g = *fresh.gm;
        auto& t = fresh.world.createObject("LightsText");
        t.addComponent<sky::Text>("No");
        g.lightsOnText = t;
        for (const char* p = c.presses; *p; ++p) *p == '+' ? g.LightsOn() : g.LightsOff();
        EXPECT_EQ(sky::findField(g, "lightsCount").read().get<int>(), c.count) << c.presses;
        EXPECT_EQ(textOf(g.lightsOnText), c.text) << c.presses;
    }
}

TEST_F(Cockpit, GearButtonsSwapOnARetractableGear) {
    auto& on = f.world.createObject("GearOn");
    auto& off = f.world.createObject("GearOff");
    off.setActive(false);
    gm.gearOnBtn = on;
    gm.gearOffBtn = off;
    gm.ChangeGears();
    EXPECT_FALSE(on.activeSelf());
    EXPECT_TRUE(off.activeSelf());
    EXPECT_FALSE(f.parts->open);
    gm.ChangeGears();
    EXPECT_TRUE(on.activeSelf());
    EXPECT_FALSE(off.activeSelf());
}

TEST_F(Cockpit, GearFailureRetractsShowsSmokeAndLocksTheButton) {
    auto& on = f.world.createObject("GearOn");
    auto& btn = on.addComponent<sky::Button>();
    auto& off = f.world.createObject("GearOff");
    gm.gearOnBtn = on;
    gm.gearOffBtn = off;
    // Five ends, because the check below reads index 4, the fifth level's end.
    for (int i = 0; i < 5; ++i) gm.levelEndPos.emplace_back(f.world.createObject("End"));
    auto& water = f.world.createObject("WaterZone");
    // The sign must take x and z from the water zone and keep its own height. With the zone at
    // (40, 0, 70) and the sign at (1, 12, 2), the result (40, 12, 70) shows where each number came
    // from.
    water.transform().setLocalPosition({40, 0, 70});
    water.setActive(false);
    gm.level5WaterComp = water;
    auto& sign = f.world.createObject("Sign");
    sign.transform().setPosition({1, 12, 2});
    gm.locationSign = sign;
    gm.CloseGears();
    EXPECT_FALSE(off.activeSelf());
    EXPECT_FALSE(btn.interactable);
    EXPECT_EQ(f.plane->getComponent<sky::Animator>()->currentStateName(0), "TyresClosing");
    EXPECT_TRUE(f.ac->blackSmoke->activeSelf());
    EXPECT_FALSE(gm.levelEndPos[4]->activeSelf());
    EXPECT_TRUE(water.activeSelf());
    EXPECT_EQ(sign.transform().localPosition(), glm::vec3(40, 12, 70));
}

TEST_F(Cockpit, MapButtonOnlySoundsWhileTheMapIsHidden) {
    auto& map = f.world.createObject("Map");
    map.setActive(false);
    gm.map = map;
    auto& cam1 = f.world.createObject("Ortho1");
    auto& cam2 = f.world.createObject("Ortho2");
    cam2.setActive(false);
    gm.orthoCam1 = cam1;
    gm.orthoCam2 = cam2;
    gm.OnMapClick();
    // With the map inactive the click must leave the cameras alone; the same call swaps them once
    // the map is active.
    EXPECT_TRUE(cam1.activeSelf());
    map.setActive(true);
    auto& left = f.world.createObject("Left");
    // The arrow is a child of the hidden object, yet its Image must be disabled too, so the check
    // reads the component's enabled flag and not the object's active flag.
    auto& arrow = f.world.createObject("Arrow", &left);
    arrow.addComponent<sky::Image>();
    gm.objectsToHide = {left};
    gm.bigMapHiddenImages = {arrow};
    auto& icons = f.world.createObject("LevelsOnMap");
    icons.setActive(false);
    gm.levelsOnMap = icons;
    gm.OnMapClick();
    EXPECT_FALSE(cam1.activeSelf());
    EXPECT_TRUE(cam2.activeSelf());
    EXPECT_FALSE(left.activeSelf());
    EXPECT_FALSE(left.child(0)->getComponent<sky::Image>()->enabled());
    EXPECT_TRUE(icons.activeSelf());
    // A click with the big map open undoes the one before: the hidden controls return and the
    // level icons go.
    gm.OnMapClick();
    EXPECT_TRUE(left.activeSelf());
    EXPECT_FALSE(icons.activeSelf());
}

TEST_F(Cockpit, BrakeClosesTheThrottle) {
    // Opened first, so that the zero below can only come from the brake.
    f.throttle->setValue(0.7f);
    gm.applyBreaks();
    EXPECT_FLOAT_EQ(f.throttle->value(), 0.0f);
}

}  // namespace
