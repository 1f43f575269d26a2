#pragma once
// Sound bank: sounds made on request by named recipes (content registers the game's), synthesised
// once and shared, so the game needs no sound files.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sky {

/// Makes one sound (usually with a Synth).
using SoundRecipe = std::function<AudioClipPtr()>;

/// Registers the recipe of stock sound `name`; a second registration of a name replaces the first.
void registerStockSound(std::string name, SoundRecipe recipe);

/// Names of every registered stock sound, in registration order.
std::vector<std::string> stockSoundNames();

/// The stock sound `name`, made on its first request and shared from then on (its samples are
/// rendered when first wanted); nullptr and one log line for an unknown name.
AudioClipPtr makeStockSound(std::string_view name);
/// Renders the samples of every registered stock sound now (a thread that readies them before
/// they are first heard).
void renderStockSounds();
/// Synthesises the stock sound `name` afresh (what makeStockSound does once per name).
AudioClipPtr synthesiseStockSound(std::string_view name);

}  // namespace sky
