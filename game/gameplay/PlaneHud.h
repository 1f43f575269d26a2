#pragma once
// PlaneHud: keeps the in-plane HUD telling the player what is possible. A plane with a fixed
// gear shows its gear button disabled with its own caption; the checklist folds into a tab once
// its three items are done (the tab opens it again); while the plane is destroyed its flight
// controls are hidden.
#include <string>
#include <vector>

#include "engine/core/object.h"

class PlaneHud : public sky::Component {
    SKY_COMPONENT(PlaneHud)
public:
    /// Stick, throttle, engine, brake and gear buttons: hidden while the plane is destroyed.
    std::vector<sky::Ref<sky::Object>> flightControls;
    /// The checklist panel and the tab it folds into.
    sky::Ref<sky::Object> checklist;
    sky::Ref<sky::Object> checklistTab;
    /// The checklist's switches in the order a pilot works them: seat belt, doors, the lamps.
    std::vector<sky::Ref<sky::Object>> checklistSwitches;
    /// The start card's "Play" button, which closes it.
    sky::Ref<sky::Object> startCardPlay;
    /// The gear button's caption (a Text).
    sky::Ref<sky::Object> gearCaption;
    /// Caption of the gear button on a plane whose gear does not fold.
    std::string fixedGearCaption;

    void onFrame() override;
    /// Unfolds the checklist (the tab's button).
    void OpenChecklist();
    void describe(sky::Describer& d) override;

private:
    void showGearFor(sky::Object& plane);

    sky::Ref<sky::Object> gearShownFor_;
    std::string gearCaption_;  // the gear button's own caption, restored for a folding gear
    bool folded_ = false;
    bool appliedFold_ = false;
    bool bigMapWas_ = false;  // the big map was open last frame
    bool checklistWasDone_ = false;
    bool controlsHidden_ = false;
};
