#pragma once
// The airport's designer numbers: where everything stands and how big it is. World units are
// metres; x is east, z is north, y is up. The runway is centred on the origin and runs along z.
#include <array>
#include <glm/glm.hpp>

namespace content {

/// A hill at the island's edge: centre (x, z), base radius and peak height (metres).
struct HillSpot {
    float x, z, radius, height;
};

/// A building's footprint: centre (x, z), size (width along x, height, depth along z), yaw (degrees).
struct BuildingSpot {
    float x, z;
    glm::vec3 size;
    float yaw;
};

struct AirportLayout {
    // ---- runway --------------------------------------------------------------------------------
    float runwayLength = 2000.0f;
    float runwayWidth = 45.0f;
    /// The runway surface stands this high above the grass (each paved layer a little lower, so
    /// overlapping surfaces never share a plane).
    float runwayTop = 0.12f;
    /// RunwayStart / RunwayEnd lie on the centre line this far in from each end.
    float thresholdInset = 60.0f;
    // Markings (white paint).
    float edgeLineWidth = 0.9f;
    float edgeLineInset = 1.0f;
    float centreLineWidth = 0.9f;
    float centreDash = 30.0f;
    float centreGap = 20.0f;
    int pianoKeysPerSide = 6;
    float pianoKeyWidth = 1.8f;
    float pianoKeyGap = 1.2f;
    float pianoKeyLength = 30.0f;
    float pianoKeyFromEnd = 6.0f;
    float aimingPointFromEnd = 400.0f;
    float aimingPointLength = 45.0f;
    float aimingPointWidth = 6.0f;
    float aimingPointOffset = 6.0f;  // gap from the centre line to its inner edge
    int touchdownBars = 3;           // pairs of touchdown-zone bars before the aiming point
    float touchdownSpacing = 150.0f;
    float touchdownLength = 22.5f;
    float touchdownWidth = 3.0f;
    float centreClearFromEnd = 60.0f;  // no centre dashes over the piano keys

    // ---- taxiways and apron (west of the runway) -------------------------------------------
    float taxiwayX = -150.0f;  // centre line of the parallel taxiway
    float taxiwayWidth = 23.0f;
    float taxiwayTop = 0.10f;
    float taxiLinkTop = 0.08f;
    /// Links between the runway and the parallel taxiway, by z of their centre lines.
    std::array<float, 3> taxiLinks{-900.0f, 0.0f, 900.0f};
    float taxiLineWidth = 0.5f;  // yellow centre line
    /// The apron: x from apronWest to the taxiway's centre line, z within ±apronHalfDepth.
    float apronWest = -345.0f;
    float apronHalfDepth = 210.0f;
    float apronTop = 0.06f;
    /// Parking spots on the apron: x of the nose position, z of each spot; planes face east.
    float parkingX = -240.0f;
    std::array<float, 6> parkingZ{-150.0f, -90.0f, -30.0f, 30.0f, 90.0f, 150.0f};
    float parkingStopBar = 8.0f;  // width of the stop bar across the spot
    /// Where the pilot first stands: on the apron, between the terminal and the spots.
    glm::vec3 pilotSpawn{-215.0f, 0.0f, -185.0f};
    float pilotSpawnYaw = 60.0f;

    // ---- hard standing (east of the runway) ---------------------------------------------------
    /// The story levels' planes are parked east of the runway and roll north from there to take
    /// off: concrete under the line and its take-off runs, so the grass's drag does not hold them.
    float standWest = 30.0f;
    float standEast = 290.0f;
    float standSouth = -340.0f;
    float standNorth = 700.0f;
    float standTop = 0.04f;

    // ---- land, beach and sea -----------------------------------------------------------------
    /// The island: x from landWest to landEast, z within ±landHalfDepth; its top is the grass (y = 0).
    float landWest = -2500.0f;
    float landEast = 300.0f;
    float landHalfDepth = 2800.0f;
    float landDepth = 6.0f;  // how far the island's block reaches down
    /// What grass and sand add to a tyre's rolling resistance (fraction of the load): a plane
    /// that leaves the paving slows hard, and cannot take off from the grass at full power.
    float grassRollingResistance = 0.12f;
    float sandRollingResistance = 0.2f;
    /// The beach east of the land slopes from the grass down to beachDrop below it over beachWidth.
    float beachWidth = 80.0f;
    float beachDrop = 4.0f;
    /// The sea: its surface height and how far it reaches from the origin each way (well past the
    /// flying area's edge, so a plane turned back there never sees the end of it).
    float seaLevel = -1.0f;
    float seaHalfSize = 20000.0f;
    float seaDepth = 10.0f;
    /// The water trigger (pilot and car) reaches from below the surface to this height.
    float waterTriggerTop = -0.3f;
    float waterTriggerBottom = -6.0f;

    // ---- the flying area ------------------------------------------------------------------------
    /// Metres across the ground from the runway's middle: past the first the player is told to
    /// turn back, past the second the plane is swung round (at least `boundaryTurnRate` degrees a
    /// second, faster for a fast plane so it never turns wider than `boundaryWidestTurn` metres).
    float boundaryWarn = 6000.0f;
    float boundaryTurn = 7000.0f;
    float boundaryTurnRate = 25.0f;
    float boundaryWidestTurn = 800.0f;

    // ---- obstacles -------------------------------------------------------------------------------
    std::array<BuildingSpot, 3> hangars{{
        {-380.0f, -110.0f, {50.0f, 16.0f, 44.0f}, 0.0f},
        {-380.0f, -40.0f, {50.0f, 16.0f, 44.0f}, 0.0f},
        {-385.0f, 60.0f, {60.0f, 20.0f, 70.0f}, 0.0f},
    }};
    /// Control tower: foot (x, z), shaft height and radius, cab size.
    glm::vec2 towerAt{-300.0f, 265.0f};
    float towerHeight = 28.0f;
    float towerRadius = 3.5f;
    glm::vec3 towerCab{11.0f, 5.0f, 11.0f};
    BuildingSpot terminal{-290.0f, -265.0f, {110.0f, 12.0f, 34.0f}, 0.0f};
    std::array<BuildingSpot, 2> fuelTanks{{
        {-430.0f, -230.0f, {14.0f, 10.0f, 14.0f}, 0.0f},
        {-430.0f, -205.0f, {14.0f, 10.0f, 14.0f}, 0.0f},
    }};
    std::array<BuildingSpot, 6> houses{{
        {-620.0f, -320.0f, {14.0f, 6.0f, 10.0f}, 15.0f},
        {-660.0f, -280.0f, {12.0f, 6.0f, 10.0f}, 5.0f},
        {-700.0f, -340.0f, {16.0f, 7.0f, 11.0f}, -10.0f},
        {-640.0f, 340.0f, {14.0f, 6.0f, 10.0f}, 30.0f},
        {-690.0f, 300.0f, {12.0f, 6.0f, 9.0f}, 0.0f},
        {-600.0f, 390.0f, {15.0f, 7.0f, 10.0f}, -20.0f},
    }};
    /// Windsock beside the runway, clear of its edge.
    glm::vec2 windsockAt{-80.0f, -800.0f};
    float windsockHeight = 8.0f;
    /// Trees: groups of `treesPerGroup` around each centre (x, z), within treeSpread.
    std::array<glm::vec2, 12> treeGroups{{{-520.0f, -100.0f}, {-520.0f, 200.0f}, {-800.0f, 0.0f},
                                          {-900.0f, -600.0f}, {-900.0f, 650.0f}, {-1200.0f, -200.0f},
                                          {-1250.0f, 350.0f}, {-1700.0f, -1000.0f}, {-1750.0f, 1000.0f},
                                          {-1100.0f, -1700.0f}, {-1150.0f, 1800.0f}, {-1800.0f, 0.0f}}};
    int treesPerGroup = 9;
    float treeSpread = 60.0f;
    float treeHeight = 11.0f;
    /// Hills near the island's edges. No hill's foot comes within 600 m of the runway's extended
    /// centre line and none is taller than 160 m, so straight-out climbs and circuits at 200 m are clear.
    std::array<HillSpot, 13> hills{{
        {-2150.0f, -2300.0f, 420.0f, 150.0f},
        {-2200.0f, -1500.0f, 380.0f, 120.0f},
        {-2250.0f, -700.0f, 400.0f, 160.0f},
        {-2150.0f, 100.0f, 350.0f, 110.0f},
        {-2250.0f, 900.0f, 420.0f, 150.0f},
        {-2150.0f, 1700.0f, 380.0f, 130.0f},
        {-2200.0f, 2400.0f, 400.0f, 140.0f},
        {-1400.0f, -2450.0f, 330.0f, 90.0f},
        {-1400.0f, 2450.0f, 330.0f, 95.0f},
        {-950.0f, -2500.0f, 280.0f, 70.0f},
        {-950.0f, 2500.0f, 280.0f, 75.0f},
        {-1500.0f, -1300.0f, 260.0f, 55.0f},
        {-1450.0f, 1250.0f, 240.0f, 50.0f},
    }};
};

/// The airport as built.
inline constexpr AirportLayout kAirportLayout{};

}  // namespace content
