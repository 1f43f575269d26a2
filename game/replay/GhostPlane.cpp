#include "game/replay/GhostPlane.h"

#include <cmath>

#include "engine/core/number_format.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/aircraft/PlaneParts.h"
#include "game/aircraft/RotatePropeller.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/PlayerSettings.h"
#include "game/replay/RunWatch.h"

namespace {
// Keeps only what draws the model (and its turning propellers), see-through.
void strip(sky::Object& o, float opacity) {
    for (const auto& c : o.components()) {
        if (auto* r = dynamic_cast<sky::Renderer*>(c.get())) {
            for (sky::Material* m : r->materials()) {
                m->blend = sky::BlendMode::Transparent;
                m->color.a *= opacity;
            }
        } else if (!dynamic_cast<RotatePropeller*>(c.get())) {
            o.world().destroy(*c);
        }
    }
    for (const auto& child : o.children()) strip(*child, opacity);
}
}  // namespace

void GhostPlane::onCreate() { instance = *this; }

bool GhostPlane::on() const { return world().prefs().getInt(PlayerSettings::kGhost, 1) != 0; }

void GhostPlane::onStart() {
    if (auto* icon = switchIcon.get()) icon->color.a = on() ? 1.0f : 0.35f;
}

void GhostPlane::SwitchGhost() {
    world().prefs().setInt(PlayerSettings::kGhost, on() ? 0 : 1);
    world().prefs().save();
    onStart();
    clear();
    if (on() && tried_) spawn();
}

void GhostPlane::onDestroy() {
    clear();
    if (instance.get() == this) instance = nullptr;
}

void GhostPlane::clear() {
    if (ghost) world().destroy(*ghost);
    ghost = nullptr;
    track_.reset();
}

void GhostPlane::spawn() {
    GameManager& gm = *GameManager::instance;
    if (!on()) return;
    track_ = replay::loadGhost(world().dataDir(), gm.levelNum);
    if (!track_ || track_->plane < 0 || track_->plane >= static_cast<int>(gm.planesDummy.size())) return track_.reset();
    // Built under an inactive holder, so none of the display model's parts comes to life: all
    // but its meshes go (its body, colliders, sounds and the pilot's offer), then it is shown.
    sky::Object& holder = world().createObject("Ghost");
    holder.setActive(false);
    // Nothing of the ghost may draw from the game's random source: the run must go as its replay.
    const sky::Random random = world().random();
    sky::Object& copy = world().instantiate(gm.planesDummy[static_cast<std::size_t>(track_->plane)], &holder);
    world().random() = random;
    if (auto* parts = copy.getComponent<PlaneModelParts>()) {
        for (const auto& part : copy.children())
            if (part.get() != parts->model.get()) part->setActive(false);
        parts->showFlying();
    }
    strip(copy, opacity);
    ghost = holder;
    shown_ = false;
}

void GhostPlane::onFrame() {
    const GameManager* gm = GameManager::instance.get();
    const bool playing = gm && gm->isSmallLevelsMode && replay::levelRunning();
    if (!playing) {
        if (tried_) clear();
        tried_ = reported_ = false;
        return;
    }
    if (!tried_) {
        tried_ = true;
        start_ = world().time().time;
        if (resultText) resultText->text.clear();
        spawn();
    }
    if (!track_) return;
    if (ghost) {
        glm::vec3 p;
        glm::quat q;
        const bool flying = track_->pose(static_cast<float>(world().time().time - start_), p, q);
        if (flying) ghost->transform().setPositionAndRotation(p, q);
        // Shown from the frame after it was built, once the parts it must not have are gone.
        ghost->setActive(flying && shown_);
        shown_ = true;
    }
    if (gm->levelFinished && !reported_ && !gm->LevelGotFailed && !gm->jetDestroyed) {
        reported_ = true;
        aheadBy = track_->finishTime - gm->smalllevelCompTime;
        const std::string by = sky::formatF1(std::abs(aheadBy));
        if (resultText)
            resultText->text = by == "0.0" ? "Level with your best run"
                                           : by + " s " + (aheadBy > 0.0f ? "ahead of" : "behind") + " your best run";
    }
}

void GhostPlane::describe(sky::Describer& d) {
    d.field("opacity", opacity);
    d.field("resultText", resultText);
    d.field("switchIcon", switchIcon);
    d.op("SwitchGhost", &GhostPlane::SwitchGhost);
    d.field("ghost", ghost);
    d.field("aheadBy", aheadBy);
}
