/*
 * Holds the mission data for the story as one constant list and hands it out by reference. A row's
 * position is its level index, so the order here decides which mission is which, and the number of
 * rows is what storyLevelCount reports to code that sizes per-level records. Each row gives the
 * start, zone, heading, star and landing shot, then switches on just the extras its mission needs.
 * Nothing is placed in the world here: buildStoryLevels takes these rows by default and uses the
 * member pointers in them to find the GameManager fields to fill.
 */
#include "content/story/story_levels.h"

#include "game/gameplay/GameManager.h"

namespace content {

// The parked planes stand in a staggered line on the hard standing east of the runway (each 26 m east and
// 60 m north of the last), so each take-off run north passes clear of the planes further on.
const std::vector<StoryLevel>& storyLevels() {
    // Designated initialisers must follow the member order of StoryLevel, so a new entry goes
    // where the struct declares it; a member left out keeps its default there, such as no time
    // limit or no passengers. Indices count from 0 while the GameManager names count from 1: the
    // row at index 2 fills level3President. That row starts at x = 40 + 2 * 26 = 92, z = -300 + 2
    // * 60 = -180, and its escort's last point (-500, 1850) lies 450 m south of the zone at (-500,
    // 2300), on the line of a landing flown due north.
    static const std::vector<StoryLevel> rows{
        {.task = "Take off and land in the landing zone",
         .start = {40, -300}, .zone = {0, 1500}, .approachHeading = 0, .star = {40, 120, 600},
         .paddingDownVal = 6, .camPos1 = 30, .camPos2 = 150,
         .instructions = {{"Slide the throttle up to roll", "Slide the <color=orange>throttle</color> up to roll"},
                          {"Pull the stick back gently to take off", "Pull the <color=orange>stick</color> back gently to take off"},
                          {"Follow the guide line on the map", "Follow the <color=orange>guide line</color> on the map"},
                          {"The green ring ahead is your landing zone", "The <color=#15FF00>green ring</color> ahead is your landing zone"}}},
        {.task = "Fly the businessman to the west field",
         .start = {66, -240}, .zone = {-1000, 1600}, .approachHeading = -45, .star = {-250, 100, 500},
         .paddingDownVal = 6, .camPos1 = 45, .camPos2 = 160,
         .passengers = Passengers::One,
         .fields = {.passenger = &GameManager::level2businessMan}},
        {.task = "Follow the jet and bring the president home",
         .start = {92, -180}, .zone = {-500, 2300}, .approachHeading = 0, .star = {96, 90, 720},
         .paddingDownVal = 8, .camPos1 = 20, .camPos2 = 140,
         .passengers = Passengers::Group,
         .escortRoute = {{80, 90, 1200}, {-250, 120, 1600}, {-500, 150, 1850}},
         .fields = {.passenger = &GameManager::level3President, .escort = &GameManager::level3F16Jet}},
        {.task = "Fly through every ring, then land",
         .start = {118, -120}, .zone = {-1150, 1950}, .approachHeading = -45, .star = {118, 100, 650},
         .paddingDownVal = 6, .camPos1 = 60, .camPos2 = 170,
         .passengers = Passengers::One,
         .rings = {{118, 80, 900}, {0, 90, 1150}, {-180, 100, 1350}, {-380, 90, 1450}, {-550, 80, 1470}},
         .fields = {.passenger = &GameManager::level4Female, .rings = &GameManager::level4CheckPoints}},
        {.task = "Test flight: watch your landing gear",
         .start = {144, -60}, .zone = {0, 1900}, .approachHeading = 90, .star = {144, 100, 1100},
         .paddingDownVal = 4, .camPos1 = 35, .camPos2 = 150,
         .waterLanding = true, .gearFailureSeconds = 10, .planesNotOffered = {1, 2}},
        {.task = "Land on the runway when the tower clears you",
         .start = {170, 0}, .zone = {0, 900}, .approachHeading = 180, .star = {120, 130, 1200},
         .paddingDownVal = 6, .camPos1 = 50, .camPos2 = 160,
         .passengers = Passengers::One, .runwayPlane = true,
         .fields = {.passenger = &GameManager::level6businessMan, .runwayPlane = &GameManager::level6RunwayPlane,
                    .traffic = &GameManager::level6RoamingPlanes}},
        {.task = "Follow the jet with the package",
         .start = {196, 60}, .zone = {-1500, 900}, .approachHeading = -90, .star = {144, 90, 795},
         .paddingDownVal = 8, .camPos1 = 25, .camPos2 = 145,
         .escortRoute = {{120, 90, 900}, {-50, 105, 1150}, {-350, 125, 1200}, {-700, 150, 950}}, .package = true,
         .fields = {.escort = &GameManager::level7F16Jet, .package = &GameManager::level7Package}},
        {.task = "Fly the ring course, then land",
         .start = {222, 120}, .zone = {-1500, 2100}, .approachHeading = -45, .star = {222, 100, 800},
         .paddingDownVal = 6, .camPos1 = 40, .camPos2 = 155,
         .passengers = Passengers::One,
         .rings = {{222, 80, 1250}, {100, 90, 1550}, {-150, 100, 1700}, {-400, 100, 1750}, {-650, 90, 1700}, {-850, 80, 1620}},
         .fields = {.passenger = &GameManager::level8Female, .rings = &GameManager::level8CheckPoints}},
        {.task = "Rescue the man in the north, in time",
         .start = {248, 180}, .zone = {-600, 2450}, .approachHeading = 0, .star = {-150, 125, 1100},
         .paddingDownVal = 6, .camPos1 = 55, .camPos2 = 165,
         .rescue = Rescue::Man, .timeLimit = 180,
         .fields = {.rescue = &GameManager::level9Man, .timeLimit = &GameManager::Level9TimeInSec}},
        {.task = "Reach the crash site in the west, in time",
         .start = {274, 240}, .zone = {-1600, 400}, .approachHeading = -90, .star = {-300, 120, 700},
         .paddingDownVal = 7, .camPos1 = 30, .camPos2 = 150,
         .rescue = Rescue::CrashedPlane, .timeLimit = 180,
         .fields = {.rescue = &GameManager::level10Crashed, .timeLimit = &GameManager::level10TimeInSec}},
    };
    // The list is built on the first call and lives until the program ends, so callers may keep
    // the reference or pointers to rows. It needs no GameManager to exist, because the fields are
    // pointers to members and not to objects.
    return rows;
}

}  // namespace content
