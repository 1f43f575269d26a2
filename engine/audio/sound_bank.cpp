/*
 * Keeps recipes by name, and the clips already made from them, in one process-wide Bank behind a
 * mutex. A request looks for a made clip first; failing that, it copies the recipe out, runs it
 * and stores the result. Recipes run with the mutex released, so one may itself ask for another
 * stock sound, and a slow one holds up no other thread's lookup.
 */
#include "engine/audio/sound_bank.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "engine/core/log.h"

namespace sky {
namespace {

// The process's bank: clips are immutable, so one synthesis per run serves every scene load.
struct Bank {
    std::mutex guard;
    std::vector<std::pair<std::string, SoundRecipe>> recipes;
    std::map<std::string, AudioClipPtr, std::less<>> made;

    SoundRecipe* find(std::string_view name) {
        auto it = std::find_if(recipes.begin(), recipes.end(), [&](const auto& r) { return r.first == name; });
        return it == recipes.end() ? nullptr : &it->second;
    }
};

Bank& bank() {
    static Bank b;
    return b;
}

}  // namespace

void registerStockSound(std::string name, SoundRecipe recipe) {
    Bank& b = bank();
    const std::lock_guard lock(b.guard);
    // Dropping the made clip lets the next request run the new recipe; whoever already holds the
    // old clip keeps it.
    if (auto it = b.made.find(name); it != b.made.end()) b.made.erase(it);
    if (SoundRecipe* r = b.find(name)) *r = std::move(recipe);
    else b.recipes.emplace_back(std::move(name), std::move(recipe));
}

std::vector<std::string> stockSoundNames() {
    Bank& b = bank();
    const std::lock_guard lock(b.guard);
    std::vector<std::string> names;
    for (const auto& r : b.recipes) names.push_back(r.first);
    return names;
}

AudioClipPtr synthesiseStockSound(std::string_view name) {
    SoundRecipe recipe;
    {
        Bank& b = bank();
        const std::lock_guard lock(b.guard);
        // Copied, since a pointer into recipes could dangle once the lock is released and a
        // registration grows the vector.
        if (SoundRecipe* r = b.find(name)) recipe = *r;
    }
    if (!recipe) {
        logError("no stock sound named '{}'", name);
        return nullptr;
    }
    return recipe();
}

void renderStockSounds() {
    // Walks a copy of the names: makeStockSound takes the mutex itself and would deadlock if it
    // were held here.
    for (const std::string& name : stockSoundNames())
        if (const AudioClipPtr clip = makeStockSound(name)) clip->prepare();
}

AudioClipPtr makeStockSound(std::string_view name) {
    Bank& b = bank();
    {
        const std::lock_guard lock(b.guard);
        if (auto it = b.made.find(name); it != b.made.end()) return it->second;
    }
    AudioClipPtr clip = synthesiseStockSound(name);
    if (!clip) return nullptr;
    const std::lock_guard lock(b.guard);
    return b.made.emplace(std::string(name), std::move(clip)).first->second;  // the first made, when two threads raced
}

}  // namespace sky
