#pragma once
// Stock sounds made by the synthesiser, so the game needs no sound files: interface clicks,
// jingles, cues and the engine, wind, rain and radio loops.
#include <span>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace sky {

/// Names of every stock sound: "click", "woosh", "door-open", "door-close", "win", "win-2",
/// "lose", "coins", "reward", "checkpoint", "seatbelt-door", "typing" (loops), "beep",
/// "engine-loop" (loops), "wind" (loops), "rain" (loops), "radio-chatter-1" .. "radio-chatter-3".
std::span<const std::string_view> stockSoundNames();

/// The stock sound `name`, synthesised on its first request (a few milliseconds of work) and
/// shared from then on; nullptr and one log line for an unknown name.
AudioClipPtr makeStockSound(std::string_view name);
/// Synthesises the stock sound `name` afresh (what makeStockSound does once per name).
AudioClipPtr synthesiseStockSound(std::string_view name);

}  // namespace sky
