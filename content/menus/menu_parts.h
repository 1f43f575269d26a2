#pragma once
// Builders the menus share, in the HUD's visual language: rounded dark cards, blue rounded
// buttons with white captions, gold for coins and titles, procedural icons.
#include <string>

#include "content/hud/game_icons.h"
#include "content/panels/ui_parts.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/canvas.h"

namespace content::menu_ui {

using namespace content::ui;

inline const sky::Color kScreen{0.03f, 0.07f, 0.13f, 1.0f};
inline const sky::Color kAccent{0.2f, 0.75f, 0.4f, 1.0f};
inline const sky::Color kLocked{0.3f, 0.33f, 0.38f, 1.0f};
inline const sky::Color kMuted{0.75f, 0.8f, 0.88f, 1.0f};
inline constexpr const char* kRounded = "panel";
inline constexpr const char* kPill = "round";

/// The least size of a menu page's canvas unit: 72-unit controls stay 48 dp touch targets. On a
/// small phone the page canvas then shrinks to 960x540 units, so every page fits that box.
inline constexpr float kPageMinDpPerUnit = 2.0f / 3.0f;

/// A root canvas drawn at `order`, with the audio source its buttons click through. The whole
/// 1280x720 page fits on every screen: a narrower or wider one gains room, never loses it.
inline sky::Object& canvasRoot(sky::World& world, const std::string& name, int order) {
    sky::Object& c = world.createObject(name);
    auto& canvas = c.addComponent<sky::Canvas>();
    canvas.sortOrder = order;
    canvas.fitReference = true;
    c.addComponent<sky::AudioSource>();
    return c;
}

/// A menu page's canvas: the 1280x720 reference where the screen has room for it, else as
/// little as 960x540 units (kPageMinDpPerUnit), inside the screen's safe area.
inline sky::Object& pageCanvas(sky::World& world, const std::string& name, int order) {
    sky::Object& c = canvasRoot(world, name, order);
    auto& canvas = *c.getComponent<sky::Canvas>();
    canvas.minDpPerUnit = kPageMinDpPerUnit;
    canvas.useSafeArea = true;
    return c;
}

/// A rounded card.
inline sky::Object& roundedCard(sky::Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                                glm::vec2 offset = {0, 0}, sky::Color c = kCard) {
    sky::Object& o = node(parent, name, anchor, size, offset);
    image(o, c, kRounded);
    return o;
}

/// An icon drawn over its parent, taking no taps.
inline sky::Image& iconImage(sky::Object& o, const std::string& icon, sky::Color c = kWhite) {
    registerGameIcons();
    sky::Image& img = image(o, c, "icon/" + icon);
    img.raycastTarget = false;
    return img;
}

/// A rounded button with a caption (child "Text"). `quiet`: the bound operation clicks itself.
inline sky::Button& menuButton(sky::Object& o, const std::string& caption, float fontSize = 30.0f, bool quiet = true,
                               sky::Color c = kButton) {
    image(o, c, kRounded);
    auto& b = o.addComponent<sky::Button>();
    if (quiet) b.clickVolume = 0.0f;
    label(filled(o, "Text"), caption, fontSize);
    return b;
}

/// A full-screen dark backdrop that keeps taps off whatever lies below.
inline sky::Object& backdrop(sky::Object& parent, const std::string& name, sky::Color c = kBackdrop) {
    sky::Object& o = filled(parent, name);
    image(o, c);
    return o;
}

}  // namespace content::menu_ui
