#pragma once
// Small rules the objective components share: who counts as the player, the one-shot sounds on the
// controller, the guidance toward the next objective, and content errors reported once per component.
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

/// Points the map's guide line (GameManager.mapGuideLine) and the destination sign
/// (GameManager.locationSign) at `target`.
void pointGuidanceAt(sky::Object* target);

/// Where a landing zone is flown at: its approach gate while the gate shows, else the zone.
sky::Object& landingAim(sky::Object& zone);
/// Points the guide line and the destination sign at the zone's landing aim, the sign standing
/// over it.
void guideToZone(sky::Object& zone);

/// The framing camera (CameraMultiTarget on child 0 of GameManager.oribitCam) stops following
/// its first target.
void clearFramingTarget();

/// Logs a content error once: `flag` remembers it was said.
void contentErrorOnce(bool& flag, const sky::Object& where, std::string_view why);

}  // namespace objectives
