// The player pilot's screen view holds what is drawn and shown, and nothing a player cannot see:
// no object behind the camera, past its far plane or with its renderer switched off, no trigger
// without a renderer, no widget on a hidden panel, no control that cannot be used.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/autopilot/screen_view.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

struct Screen {
    sky::World w;
    sky::RenderSystem& rs = w.addSystem(std::make_unique<sky::RenderSystem>(w));
    sky::UiSystem& ui = w.addSystem(std::make_unique<sky::UiSystem>(w));
    sky::Object& canvas = w.createObject("canvasHud");

    Screen() {
        sky::Object& eye = w.createObject("Eye");
        eye.tag = "MainCamera";
        eye.addComponent<sky::Camera>();  // at the origin looking along +z
        canvas.addComponent<sky::Canvas>();
        canvas.addComponent<sky::RectTransform>();
    }
    sky::MeshRenderer& thing(const char* look, glm::vec3 at) {
        sky::Object& o = w.createObject(look);
        o.transform().setPosition(at);
        return o.addComponent<sky::MeshRenderer>(sky::meshes::box(), std::make_shared<sky::Material>(look));
    }
    sky::Object& widget(sky::Object& parent, const char* name) {
        sky::Object& o = w.createObject(name, &parent);
        o.addComponent<sky::RectTransform>();
        return o;
    }
};

std::vector<std::string> looks(const app::ScreenView& v) {
    std::vector<std::string> out;
    for (const auto& t : v.things) out.push_back(t.look);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(ScreenView, HoldsWhatIsDrawnInViewAndNothingHidden) {
    Screen s;
    s.thing("Ring", {0, 0, 50});
    s.thing("Behind", {0, 0, -50});
    s.thing("PastFarPlane", {0, 0, 5000});
    s.thing("SwitchedOff", {0, 5, 50}).setEnabled(false);
    sky::Object& trigger = s.w.createObject("Trigger");
    trigger.transform().setPosition({0, 0, 40});
    trigger.addComponent<sky::BoxCollider>(glm::vec3(50.0f)).isTrigger = true;

    sky::Object& panel = s.widget(s.canvas, "Panel");
    s.widget(panel, "Caption").addComponent<sky::Text>().text = "Land <color=orange>here</color>";
    sky::Object& hidden = s.widget(s.canvas, "Hidden");
    s.widget(hidden, "Secret").addComponent<sky::Text>().text = "not shown";
    hidden.setActive(false);
    s.widget(panel, "Go").addComponent<sky::Button>();
    s.widget(panel, "Locked").addComponent<sky::Button>().interactable = false;
    s.w.frame(1.0f / 60.0f);

    app::ScreenReader reader(s.w);
    const app::ScreenView& v = reader.read();
    EXPECT_EQ(looks(v), std::vector<std::string>{"Ring"});
    ASSERT_EQ(v.seen("Ring").size(), 1u);
    EXPECT_NEAR(v.seen("Ring")[0]->position.z, 50.0f, 1e-3f);

    ASSERT_NE(v.saying("Land here"), nullptr);  // the words shown, without their colour tags
    EXPECT_EQ(v.saying("not shown"), nullptr);
    ASSERT_NE(v.widget("/Panel/Go"), nullptr);
    EXPECT_TRUE(v.widget("/Panel/Go")->control);
    EXPECT_EQ(v.widget("/Panel/Locked"), nullptr);
    EXPECT_FALSE(v.self.has_value());  // no camera frames a plane here
    EXPECT_FALSE(v.guideEnd.has_value());

    // The hands act only on what the last view showed.
    EXPECT_EQ(reader.tap(*v.widget("/Panel/Go")), "");
    const app::ScreenView::Widget stale{"/canvasHud/Panel/Gone", "", true};
    EXPECT_NE(reader.tap(stale), "");
}

TEST(ScreenView, ReadsTheHudReadouts) {
    Screen s;
    sky::Object& readouts = s.widget(s.canvas, "Readouts");
    s.widget(readouts, "SpeedText").addComponent<sky::Text>().text = "240 KM/H";
    s.widget(readouts, "AltitudeText").addComponent<sky::Text>().text = "85 m";
    s.w.frame(1.0f / 60.0f);
    app::ScreenReader reader(s.w);
    const app::ScreenView& v = reader.read();
    ASSERT_TRUE(v.speed && v.altitude);
    EXPECT_FLOAT_EQ(*v.speed, 30.0f);  // the readout is eight times the speed
    EXPECT_FLOAT_EQ(*v.altitude, 85.0f);
}
