#include "content/quick/quick_courses.h"

namespace content {

// Runway: centre line x = 0 from z = -1000 to 1000, take-off to the north. The island reaches from
// x = -2500 to 300 and z = +-2800 (hills up to 160 m along its west edge); the sea is all around.
// Legs are 600-1000 m with turns of 30 degrees or less, so a course flows at racing speed. Landing
// paths come down onto the runway from the south (y = 0: on the wheels).
const std::vector<QuickCourse>& quickCourses() {
    static const std::vector<QuickCourse> rows{
        {"Runway sprint: off the runway and out over the north-east bay", true, {}, 0.0f,
         {{0, 70, 500}, {120, 110, 1300}, {400, 130, 2050}, {800, 130, 2750}},
         {1250, 130, 3400}, {}, {}},
        {"Final approach: down from the southern sea onto the runway", false, {700, 260, -4300}, -15.0f,
         {{500, 230, -3600}, {300, 190, -3000}, {120, 150, -2400}, {20, 120, -1900}},
         {0, 95, -1500}, {},
         {{0, 95, -1500}, {0, 45, -1220}, {0, 0, -950}, {0, 0, -500}, {0, 0, -200}}, 6.0f, 40.0f},
        {"Coast race: north along the eastern shore", false, {1250, 150, -2600}, 0.0f,
         {{1250, 150, -1800}, {1050, 140, -1000}, {950, 130, -200}, {1050, 140, 600}, {1250, 150, 1400}},
         {1350, 150, 2200}, {{-30, -20}, {30, -20}}, {}},
        {"Airport circuit: round the field and in to land", true, {}, 0.0f,
         {{0, 70, 600}, {200, 120, 1400}, {700, 150, 1950}, {1350, 150, 2100}, {1850, 150, 1500}, {2000, 150, 600},
          {1900, 150, -400}, {1550, 140, -1300}, {1000, 120, -1900}, {420, 100, -2250}},
         {0, 90, -2000}, {},
         {{0, 90, -2000}, {0, 60, -1600}, {0, 0, -950}, {0, 0, -500}, {0, 0, -250}}, 5.0f, -35.0f},
        {"Hill race: over the western hills at full power", false, {-500, 270, -2600}, -20.0f,
         {{-800, 270, -1800}, {-1200, 280, -1000}, {-1450, 290, -150}, {-1400, 290, 700}, {-1100, 280, 1550},
          {-700, 270, 2300}},
         {-250, 260, 3000}, {{-35, -25}, {35, -25}, {0, -50}}, {}},
        {"Beat the clock: south across the field before the time runs out", false, {-800, 150, 1900}, 165.0f,
         {{-600, 145, 1050}, {-380, 140, 200}, {-180, 135, -650}, {80, 130, -1500}, {380, 130, -2300}},
         {700, 130, -3050}, {}, {}},
        {"Bay race: a slalom through the northern bay", false, {1600, 130, 1400}, 10.0f,
         {{1700, 130, 2200}, {1550, 120, 3000}, {1700, 130, 3800}, {2100, 140, 4450}, {2750, 140, 4800}},
         {3450, 140, 4850}, {{-30, -20}, {30, -20}}, {}},
        {"Island loop: the north and west of the island, and home to land", true, {}, 0.0f,
         {{0, 70, 600}, {-250, 120, 1400}, {-750, 160, 1950}, {-1350, 180, 2050}, {-1700, 190, 1400},
          {-1750, 190, 500}, {-1650, 180, -400}, {-1300, 160, -1250}, {-800, 130, -1900}, {-350, 110, -2350}},
         {150, 100, -2450}, {},
         {{150, 100, -2450}, {500, 90, -2250}, {420, 70, -1800}, {0, 40, -1300}, {0, 0, -950}, {0, 0, -500}, {0, 0, -250}},
         5.0f, 35.0f},
        {"Harbour dash: down the south-east coast against the clock", false, {1500, 110, -1000}, 180.0f,
         {{1550, 110, -1700}, {1500, 100, -2500}, {1250, 100, -3250}, {850, 100, -3900}},
         {350, 110, -4400}, {}, {}},
        {"Grand tour: round the south and east of the island", false, {-1300, 300, -3500}, 95.0f,
         {{-450, 300, -3650}, {450, 285, -3450}, {1200, 270, -2900}, {1700, 260, -2100}, {1950, 250, -1150},
          {2000, 250, -150}},
         {1850, 250, 850}, {{-35, -25}, {35, -25}, {0, -50}}, {}},
    };
    return rows;
}

}  // namespace content
