#pragma once
// Small builders the panels share: a rect, a filled rect, a label, an image and a captioned button.
#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace content::ui {

inline const sky::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const sky::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
inline const sky::Color kCard{0.07f, 0.11f, 0.17f, 1.0f};  // opaque: nothing shows through a card's text
inline const sky::Color kButton{0.15f, 0.42f, 0.75f, 1.0f};
inline const sky::Color kGold{1.0f, 0.8f, 0.2f, 1.0f};
inline const sky::Color kFail{1.0f, 0.35f, 0.3f, 1.0f};

/// A child of `parent` placed at `anchor` with a fixed size and offset (canvas units).
inline sky::Object& node(sky::Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                         glm::vec2 offset = {0, 0}) {
    sky::Object& o = parent.world().createObject(name, &parent);
    o.addComponent<sky::RectTransform>().place(anchor, size, offset);
    return o;
}

/// A child of `parent` filling it, inset by `inset` on every side.
inline sky::Object& filled(sky::Object& parent, const std::string& name, float inset = 0.0f) {
    sky::Object& o = parent.world().createObject(name, &parent);
    o.addComponent<sky::RectTransform>().stretch(inset);
    return o;
}

inline sky::Text& label(sky::Object& o, const std::string& text, float size,
                        sky::TextAnchor align = sky::TextAnchor::MiddleCenter, sky::Color c = kWhite) {
    auto& t = o.addComponent<sky::Text>(text);
    t.fontSize = size;
    t.alignment = align;
    t.color = c;
    t.raycastTarget = false;
    return t;
}

inline sky::Image& image(sky::Object& o, sky::Color c, const std::string& sprite = {}) {
    auto& img = o.addComponent<sky::Image>();
    img.color = c;
    img.sprite = sprite;
    return img;
}

/// A button with a background and a centred caption (its child "Text").
inline sky::Button& button(sky::Object& o, const std::string& caption, float fontSize = 30.0f) {
    image(o, kButton);
    auto& b = o.addComponent<sky::Button>();
    label(filled(o, "Text"), caption, fontSize);
    return b;
}

}  // namespace content::ui
