// A story level is its row: a row combining what no shipped level combines (a ring course, a
// passenger, a loaded package and a time limit) is built into the game scene and flown by the
// built-in pilot, from the plane selection to the complete panel.
#include <gtest/gtest.h>

#include <sstream>

#include "app/game_app.h"
#include "app/headless.h"
#include "content/scenes.h"
#include "content/story/story_levels.h"
#include "support/scratch_dir.h"

namespace {

// Swaps the last row of a copied story table for a made-up one, registers the scenes from that
// copy and runs a text script against a headless world. The script checks the level number, picks
// a plane, hands over to the autopilot and then tests the end state. A non-zero result fails the
// test and prints the run's output.
TEST(StoryRow, ARowCombiningRingsAPassengerAPackageAndATimeLimitIsFlown) {
    std::vector<content::StoryLevel> rows = content::storyLevels();
    const content::StoryLevel shipped = rows.back();
    // Position, zone, heading and cameras come from the shipped row, so the mission parts are what
    // differ. Replacing instead of appending keeps the row count unchanged.
    rows.back() = {.task = "Rings, a passenger and a package, in time",
                   .start = shipped.start, .zone = shipped.zone, .approachHeading = shipped.approachHeading,
                   .paddingDownVal = shipped.paddingDownVal, .camPos1 = shipped.camPos1, .camPos2 = shipped.camPos2,
                   .passengers = content::Passengers::One,
                   .rings = {{274, 80, 1250}, {60, 90, 1350}, {-250, 90, 1150}},
                   .package = true,
                   .timeLimit = 240};
    // Zero-based index of the replaced row: ten rows would give 9, and the script would look under
    // Level9.
    const int level = static_cast<int>(rows.size()) - 1;

    skytest::ScratchDir dir;
    app::Options o;
    o.headless = true;
    o.dataDir = dir.path();
    o.start = "story " + std::to_string(level);
    auto world = app::makeGameWorld(o);
    content::registerScenes(*world, rows);
    const std::string L = std::to_string(level);
    // After the plane is picked the waits add up to 210.5, below the time limit of 240. The three
    // checkpoints expected are the three rings above.
    const std::string text =
        "wait 6\n"
        "expect /GameManager GameManager.levelNum == " + L + "\n"
        "click /canvasUI/freeFlightPanel/MissionBtn\n"
        "wait 1\n"
        "click /canvasUI/planesPanel/Buttons/jetPlayBtn\n"
        "wait 0.5\n"
        "expect /GameManager GameManager.isMissionFlight == true\n"
        "expect /StoryLevels/LevelObjects/Level" + L + "/Rings active == true\n"
        "expect /StoryLevels/LevelObjects/Level" + L + "/Package active == false\n"
        "autopilot mission\n"
        "wait 10\n"
        "expect /GameManager>GameManager.RemainingTimeText text != \"00:00\"\n"
        "wait 200\n"
        "expect /GameManager GameManager.checkPointsCollected == 3\n"
        "expect /StoryLevels/LevelObjects/Level" + L + "/Passenger active == true\n"
        "expect /canvasOutcome/LevelCompletePanel active == true\n"
        "expect /GameManager GameManager.levelCompStarsEarned == 2\n";
    std::string error;
    auto commands = app::parseScript(text, error);
    // Stops here on a parse error, because the commands are dereferenced below.
    ASSERT_TRUE(commands) << error;
    std::ostringstream out;
    EXPECT_EQ(app::runScript(*world, o, app::LoadedScript{"combined-row", *commands}, out), 0) << out.str();
}

}  // namespace
