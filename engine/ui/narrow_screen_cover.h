#pragma once
// NarrowScreenCover: on a screen held upright that is too narrow for the game's pages (a phone in
// portrait), shows `cover` (a page asking to turn the device) over everything and holds game time
// still; turned back, it hides the cover and gives time back as it was.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sky {

class Object;

class NarrowScreenCover : public Component {
    SKY_COMPONENT(NarrowScreenCover)
public:
    /// The page shown while the screen is too narrow.
    Ref<Object> cover;
    /// A screen taller than wide and narrower than this (dp) is covered; wider ones lay out upright.
    float minUprightWidthDp = 600.0f;

    /// The screen, as it is now, is covered.
    bool covering() const { return covering_; }

    void onFrame() override;
    void onDestroy() override;
    void describe(Describer& d) override;

private:
    void set(bool on);
    bool covering_ = false;
    float heldTimeScale_ = 1.0f;
};

}  // namespace sky
