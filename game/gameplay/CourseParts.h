#pragma once
// One quick level's course, on its object under smallLevelsParent: the parts content builds for
// it, so the game and the built-in pilot reach them by reference rather than by child name.
#include <vector>

#include "engine/core/object.h"
#include "platform/cutscene/cutscene_player.h"
#include "platform/path/spline.h"

class CourseParts : public sky::Component {
    SKY_COMPONENT(CourseParts)
public:
    sky::Ref<sky::Object> jetPos;   // the player's plane starts here ("JetPos")
    sky::Ref<sky::Object> rings;    // its children are the rings in flying order ("Rings")
    sky::Ref<sky::Object> finish;   // the finish gate ("Finish")
    /// A race's racers: racer j starts at racerStarts[j] ("OpponentPos") and flies racerPaths[j]
    /// ("RacePath"); both empty on a course without a race.
    std::vector<sky::Ref<sky::Object>> racerStarts;
    std::vector<sky::Ref<sky::Spline>> racerPaths;
    /// The landing cinematic's path and, on the same object, its shot ("LandingPath"); unset on a
    /// course without a landing.
    sky::Ref<sky::Spline> landingPath;
    /// The course's opening cut-scene (under smallLevelCutScenes); unset when it opens without one.
    sky::Ref<sky::CutScenePlayer> cutScene;

    void describe(sky::Describer& d) override;
};
