#pragma once
// The game's stock sounds, synthesised so it needs no sound files: interface clicks, jingles, cues
// and the engine, wind, rain and radio loops. Names: "click", "woosh", "door-open", "door-close",
// "win", "win-2", "lose", "coins", "reward", "checkpoint", "seatbelt-door", "typing" (loops),
// "beep", "engine-loop" (loops), "wind" (loops), "rain" (loops), "radio-chatter-1" .. "-3",
// "pause-music" (loops).
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace content {

/// Registers every stock sound's recipe with the engine's sound bank (sky::makeStockSound); once.
void registerStockSounds();

/// The stock sound `name` (registering the recipes first if need be).
sky::AudioClipPtr stockSound(std::string_view name);

}  // namespace content
