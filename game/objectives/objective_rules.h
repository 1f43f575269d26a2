#pragma once
// Small rules the objective components share: who counts as the player, the one-shot sounds on the
// controller, the messages to the pilot, and content errors reported once per component.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace sky {
class Collider;
struct AudioClip;
}  // namespace sky

namespace objectives {

/// A body is the player's when its own object or its root carries the tag "Player".
bool isPlayer(const sky::Object& o);
/// Only the root's tag counts (the auto-landing trigger's test).
bool rootIsPlayer(const sky::Object& o);

/// Plays `clip` once through the audio source of the GameManager's object (nothing without one).
void playOnGameManager(const std::shared_ptr<const sky::AudioClip>& clip);

/// Shows a message on the instruction line: `plain` is what a reader without colours sees and
/// `coloured` the same text with colour tags; typed by the instruction line.
void showMessage(const std::string& plain, const std::string& coloured);

/// The framing camera (CameraMultiTarget on child 0 of GameManager.oribitCam) stops following
/// its first target.
void clearFramingTarget();

/// Logs a content error once: `flag` remembers it was said.
void contentErrorOnce(bool& flag, const sky::Object& where, std::string_view why);

}  // namespace objectives
