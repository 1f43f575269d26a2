#pragma once
// Button: a control that runs its click list when tapped, and plays the click sound.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace sky {

class AudioSource;

class Button : public Selectable {
    SKY_COMPONENT(Button)
public:
    /// Runs on a tap: pointer up over the same button it went down on, while interactable.
    UiEvent<> onClick;
    /// Run when a pointer goes down on / comes up from this button while interactable (hold
    /// buttons). onPointerUpEvent always follows its down, even if the button was disabled since.
    UiEvent<> onPointerDownEvent;
    UiEvent<> onPointerUpEvent;

    /// The click sound; when unset, the UI system's default click clip.
    AudioClipPtr clickClip;
    /// Loudness of the click sound, 0..1.
    float clickVolume = 1.0f;
    /// Where the click sounds; when unset, the AudioSource on this object or the nearest one above.
    Ref<AudioSource> clickSource;
    /// The way back off its page (a Back, Close or Done button): the "NavBack" action (Esc, a
    /// game controller's B) presses the topmost one a finger could reach.
    bool isBack = false;

    /// Taps the button the way a finger would (down, up, click, sound). False, with the reason in
    /// `why`, when the button is inactive, disabled or not interactable.
    bool press(std::string* why = nullptr);
    /// Holds the button down / lets it go, as a finger would; false with a reason when refused.
    bool pressDown(std::string* why = nullptr);
    bool release(std::string* why = nullptr);

    unsigned pointerMask() const override;
    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onPointerClick(const PointerEventData& e) override;
    void onDeactivate() override;
    void describe(Describer& d) override;

private:
    void playClickSound();
    std::vector<int> downIds_;  // pointers whose down event was delivered
    bool warnedNoSource_ = false;
};

}  // namespace sky
