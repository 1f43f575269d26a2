#include "content/quick/quick_courses.h"

namespace content {

// Runway: centre line x = 0 from z = -1000 to 1000, take-off to the north; the hangars, the tower
// and the terminal stand west of it (x -230 to -430, z -280 to 270). The island reaches from
// x = -2500 to 300 and z = +-2800, its western ridge of hills (up to 160 m, feet touching) along
// x = -2200 with two low hills inside it; the sea is all around. Every course has its own idea; the
// races and the timed courses turn gently enough for their speed, the slow plane's slalom tightly.
// Landing paths come down onto the runway (y = 0: on the wheels).
const std::vector<QuickCourse>& quickCourses() {
    static const std::vector<QuickCourse> rows{
        {"Climb and dive: up off the runway to the high gate, then down to the waves of the north bay",
         true, {}, 0.0f,
         {{0, 70, 650}, {40, 170, 1200}, {150, 300, 1950}, {380, 230, 2650}, {700, 110, 3250}},
         {1050, 30, 3800}, {}, {}},
        {"Final approach: down from the southern sea onto the runway",
         false, {700, 260, -4300}, -16.0f,
         {{500, 230, -3600}, {300, 190, -3000}, {120, 150, -2400}, {20, 120, -1900}},
         {0, 95, -1500}, {},
         {{0, 95, -1500}, {0, 45, -1220}, {0, 0, -950}, {0, 0, -500}, {0, 0, -200}}, 6.0f, 40.0f},
        {"Coast race: low over the sea along the eastern shore",
         false, {700, 40, -2700}, -4.0f,
         {{650, 30, -1950}, {540, 25, -1200}, {490, 25, -400}, {560, 25, 400}, {680, 30, 1200}, {620, 30, 2000}, {380, 30, 2750}},
         {60, 30, 3350}, {{-30, -20}, {30, -20}}, {}},
        {"Airport slalom: round the west of the field, then low between the terminal, the hangars and the tower, and in to land",
         true, {}, 0.0f,
         {{0, 60, 500}, {-350, 80, 1100}, {-800, 60, 600}, {-850, 50, -250}, {-840, 45, -700}, {-630, 40, -920}, {-420, 35, -700}, {-400, 35, -300}, {-290, 35, -40}, {-470, 35, 60}, {-240, 35, 265}},
         {-200, 50, 600}, {},
         {{-200, 50, 600}, {-200, 60, 1050}, {-170, 60, 1180}, {-100, 60, 1220}, {-30, 55, 1180}, {0, 40, 1040}, {0, 0, 820}, {0, 0, 450}, {0, 0, 200}}, 5.0f, 150.0f},
        {"Valley race: north between the western ridge and the inner hills, below the ridge tops",
         false, {-1600, 90, -4600}, -2.0f,
         {{-1640, 90, -3500}, {-1720, 85, -2300}, {-1800, 85, -1400}, {-1780, 85, -500}, {-1750, 85, 400}, {-1820, 85, 1150},
          {-1800, 85, 2000}, {-1720, 90, 3000}},
         {-1650, 90, 4000}, {{-35, -600}, {35, -600}, {0, -700}}, {}},
        {"Figure of eight: round the east loop over the north fields, then climbing round the west one",
         false, {-948, 120, 1500}, 45.0f,
         {{-524, 120, 1924}, {-100, 120, 2100}, {324, 120, 1924}, {500, 120, 1500}, {324, 120, 1076}, {-100, 120, 900}, {-524, 120, 1076}, {-700, 120, 1500}, {-876, 120, 1924}, {-1300, 133, 2100}, {-1724, 147, 1924}, {-1900, 160, 1500}, {-1724, 173, 1076}, {-1300, 187, 900}, {-876, 200, 1076}},
         {-700, 200, 1500}, {}, {}},
        {"Low pass race: down the length of the runway at 20 m, then up over the northern hills",
         false, {0, 90, -3300}, 0.0f,
         {{0, 50, -2100}, {0, 22, -1000}, {0, 18, 0}, {0, 22, 1000}, {-200, 70, 1950}, {-560, 120, 2650}},
         {-950, 150, 3400}, {{-30, -20}, {30, -20}}, {}},
        {"Hill circuit: west through a gap in the ridge, round over the sea, back through the next gap, home to land",
         true, {}, 0.0f,
         {{-150, 70, 500}, {-700, 90, 1050}, {-1350, 75, 1550}, {-2200, 50, 1300}, {-2750, 70, 1150}, {-3050, 70, 550}, {-2900, 70, -150}, {-2200, 50, -300}, {-1600, 80, -650}, {-900, 90, -1250}, {-350, 90, -1750}},
         {0, 90, -2100}, {},
         {{0, 90, -2100}, {0, 60, -1600}, {0, 0, -950}, {0, 0, -500}, {0, 0, -250}}, 5.0f, -35.0f},
        {"Spiral climb: round and round the control tower, from 60 m to 380 m against the clock",
         false, {-1100, 60, -400}, 0.0f,
         {{-1100, 60, 265}, {-866, 92, 831}, {-300, 124, 1065}, {266, 156, 831}, {500, 188, 265}, {266, 220, -301}, {-300, 252, -535}, {-866, 284, -301}, {-1100, 316, 265}, {-866, 348, 831}},
         {-300, 380, 1065}, {}, {}},
        {"Grand tour: once round the whole island at racing speed",
         false, {2200, 200, 0}, -169.0f,
         {{1949, 200, -1263}, {1233, 200, -2333}, {163, 200, -3049}, {-1100, 200, -3300}, {-2363, 200, -3049}, {-3433, 200, -2333}, {-4149, 200, -1263}, {-4400, 200, 0}, {-4149, 200, 1263}, {-3433, 200, 2333}, {-2363, 200, 3049}, {-1100, 200, 3300}, {163, 200, 3049}, {1233, 200, 2333}, {1949, 200, 1263}},
         {2150, 200, 450}, {{-35, -25}, {35, -25}, {0, -50}}, {}},
    };
    return rows;
}

}  // namespace content
