/*
 * Advances a scripted tour one step at a time. beginFrame returns early while the autopilot is
 * engaged, so a step is handled only after the previous move has ended. goTo changes step_ only
 * when engage gives back an empty string; otherwise the same step runs again next frame.
 */
#include "app/autopilot/demo_tour.h"

#include "app/autopilot/autopilot.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_automation.h"
#include "game/gameplay/GameManager.h"

namespace app {

void DemoTour::beginFrame() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || step_ == Step::Done || pilot_.engaged()) return;
    const double now = world_.time().time;
    auto goTo = [&](const char* mode, sky::Object* o, std::string_view target, Step next) {
        // A null object gives a non-empty reason without calling engage, so it shares the retry
        // path below.
        const std::string why = o ? pilot_.engage(mode, o) : "no " + std::string(target);
        if (!why.empty()) {
            sky::logDebug("demo: {}", why);  // not ready yet: tried again next frame
            return;
        }
        step_ = next;
        since_ = now;
    };
    auto go = [&](const char* mode, std::string_view target, Step next) { goTo(mode, findAnywhere(world_, target), target, next); };
    switch (step_) {
        case Step::ToPlane:
            if (!gm->parkedPlanes.empty()) goTo("walk-to", gm->parkedPlanes.front().get(), "parked plane", Step::AtPlane);
            return;
        case Step::AtPlane:
            if (now - since_ >= pauseAtPlane) go("walk-to", "AirportCar", Step::ToCar);
            return;
        case Step::ToCar:
            // Short-circuiting keeps the click from running until the button exists and is active.
            if (gm->EnterExitBtn && gm->EnterExitBtn->activeInHierarchy() && sky::automationClick(*gm->EnterExitBtn).empty()) {
                step_ = Step::Boarding;
                since_ = now;
            }
            return;
        case Step::Boarding:
            if (gm->carControlsCanvas && gm->carControlsCanvas->activeInHierarchy()) go("drive-to", "RunwayStart", Step::Driving);
            return;
        case Step::Driving:
            // The engaged() check above delays this until the drive is over, however it ended.
            step_ = Step::Done;
            return;
        case Step::Done:
            return;
    }
}

}  // namespace app
