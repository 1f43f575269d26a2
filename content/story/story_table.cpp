#include "content/story/story_levels.h"

namespace content {

// The parked planes stand in a staggered line on the grass east of the runway (each 26 m east and
// 60 m north of the last), so each take-off run north passes clear of the planes further on.
const std::vector<StoryLevel>& storyLevels() {
    static const std::vector<StoryLevel> rows{
        {.task = "Take off and land in the landing zone",
         .start = {40, -300}, .zone = {0, 1500}, .approachHeading = 0,
         .paddingDownVal = 6, .camPos1 = 30, .camPos2 = 150},
        {.task = "Fly the businessman to the west field",
         .start = {66, -240}, .zone = {-1000, 1600}, .approachHeading = -45,
         .paddingDownVal = 6, .camPos1 = 45, .camPos2 = 160,
         .passengers = Passengers::One},
        {.task = "Follow the jet and bring the president home",
         .start = {92, -180}, .zone = {-500, 2300}, .approachHeading = 0,
         .paddingDownVal = 8, .camPos1 = 20, .camPos2 = 140,
         .passengers = Passengers::Group,
         .escortRoute = {{-200, 100, 1400}, {-500, 150, 1800}}},
        {.task = "Fly through every ring, then land",
         .start = {118, -120}, .zone = {-1150, 1950}, .approachHeading = -45,
         .paddingDownVal = 6, .camPos1 = 60, .camPos2 = 170,
         .passengers = Passengers::One,
         .rings = {{118, 80, 600}, {20, 90, 950}, {-150, 100, 1200}, {-350, 90, 1350}, {-500, 80, 1420}}},
        {.task = "Test flight: watch your landing gear",
         .start = {144, -60}, .zone = {0, 1900}, .approachHeading = 90,
         .paddingDownVal = 4, .camPos1 = 35, .camPos2 = 150,
         .waterLanding = true},
        {.task = "Land on the runway when the tower clears you",
         .start = {170, 0}, .zone = {0, 900}, .approachHeading = 180,
         .paddingDownVal = 6, .camPos1 = 50, .camPos2 = 160,
         .passengers = Passengers::One, .runwayPlane = true},
        {.task = "Follow the jet with the package",
         .start = {196, 60}, .zone = {-1500, 900}, .approachHeading = -90,
         .paddingDownVal = 8, .camPos1 = 25, .camPos2 = 145,
         .escortRoute = {{-200, 100, 1100}, {-700, 150, 950}}, .package = true},
        {.task = "Fly the ring course, then land",
         .start = {222, 120}, .zone = {-1500, 2100}, .approachHeading = -45,
         .paddingDownVal = 6, .camPos1 = 40, .camPos2 = 155,
         .passengers = Passengers::One,
         .rings = {{222, 80, 950}, {100, 90, 1300}, {-100, 110, 1500}, {-350, 100, 1600}, {-600, 90, 1600}, {-850, 80, 1580}}},
        {.task = "Rescue the man in the north, in time",
         .start = {248, 180}, .zone = {-600, 2450}, .approachHeading = 0,
         .paddingDownVal = 6, .camPos1 = 55, .camPos2 = 165,
         .rescue = Rescue::Man, .timeLimit = 180},
        {.task = "Reach the crash site in the west, in time",
         .start = {274, 240}, .zone = {-1600, 400}, .approachHeading = -90,
         .paddingDownVal = 7, .camPos1 = 30, .camPos2 = 150,
         .rescue = Rescue::CrashedPlane, .timeLimit = 180},
    };
    return rows;
}

}  // namespace content
