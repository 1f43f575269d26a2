/*
 * Builds the shapes and measurements of five planes in code and serves them by index. Each plane
 * function fills a PlaneModel: it lofts the body from rings, calls addWings and addTail for the
 * flying surfaces with their hinged parts, and uses leg for the landing gear. Coordinates are in
 * plane axes, with +x to the right, +y up and +z toward the nose. Wheels, colliders, ground probe
 * and rest height are typed in by hand next to the shapes, so a change to a shape has to be
 * carried over to them. planeModel builds the whole set on its first call and hands out references
 * after that.
 */
#include "content/planes/plane_models.h"

#include <array>
#include <cmath>

#include "content/planes/plane_shapes.h"

namespace content {

namespace {

using namespace shapes;

// Alpha is fixed at 1, so the glass colours carry no transparency of their own; glass pieces are
// marked by the flag at the end of their entry instead.
constexpr glm::vec4 rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

// The main colour covers body, wings and tail, trim the control surfaces and stripes, and dark the
// cowling, jet pods and nozzle. Tyres and struts use the shared constants below on every plane.
struct Palette {
    glm::vec4 main, trim, dark, glass;
};

const glm::vec4 kTyre = rgb(0.12f, 0.12f, 0.13f);
const glm::vec4 kStrut = rgb(0.55f, 0.56f, 0.58f);

// Works on its own copy, so addWings can use the same ring for the right wing and the left. Points
// keep their order, so mirrored root and tip still pair up point by point.
Ring mirrored(Ring r) {
    for (auto& p : r) p.x = -p.x;
    return r;
}

// A leg hanging from `pivot` down to a wheel at `wheel` (both in plane axes).
GearSpec leg(const std::string& name, glm::vec3 pivot, glm::vec3 wheelCentre, float radius, float width,
             glm::vec3 retractEuler = glm::vec3(0.0f), glm::vec3 retractOffset = glm::vec3(0.0f)) {
    // The meshes are built relative to the pivot, which is returned beside them, so a retract
    // rotation turns the leg about its upper end and not about the plane's origin.
    const glm::vec3 w = wheelCentre - pivot;
    const glm::vec3 mid = w * 0.5f;
    // A strut of this length centred on mid reaches exactly from the pivot to the axle.
    const float len = glm::length(w);
    // The strut leans from the pivot to the axle.
    const float lean = glm::degrees(std::atan2(w.x, -w.y));
    // Both angles are measured from straight down, hence the negated y: a wheel right below its
    // pivot gives 0 and 0. For skyHopper's left leg w is (-0.6, -0.55, -0.1), so lean is about
    // -47.5 degrees and rake about -10.3.
    const float rake = glm::degrees(std::atan2(w.z, -w.y));
    sky::MeshPtr strut = box(name + "Strut", {0.09f, len, 0.09f}, mid, kStrut, {-rake, 0.0f, lean});
    sky::MeshPtr tyre = wheel(name + "Wheel", radius, width, w, kTyre);
    // Strut and tyre become one mesh, so they retract together. Callers that leave out the two
    // retract arguments get zeros, meaning a leg that stays down.
    return {name, weld(name, {strut, tyre}), pivot, retractEuler, retractOffset};
}

// Wing halves as two pieces, with an aileron hinged on the outer trailing edge of each.
void addWings(PlaneModel& m, const Palette& c, float rootX, float tipX, float y, float dihedral, float rootChord,
              float tipChord, float rootZ, float tipZ, float thick) {
    // Dihedral is the rise of the tip in metres, not an angle; a negative value makes the wing
    // droop.
    const float tipY = y + dihedral;
    const Ring root = wingRing(rootX, rootZ, y, rootChord, thick);
    const Ring tip = wingRing(tipX, tipZ, tipY, tipChord, thick * 0.7f);
    m.pieces.push_back({"WingRight", loft("WingRight", {root, tip}, c.main)});
    m.pieces.push_back({"WingLeft", loft("WingLeft", {mirrored(root), mirrored(tip)}, c.main)});
    // Aileron over the outer 45 % of the span, hinged 28 % ahead of the trailing edge.
    const float a0 = rootX + (tipX - rootX) * 0.5f, a1 = tipX - 0.15f;
    // For skyHopper, rootX 0.3 and tipX 5.2 give a0 = 2.75 and a1 = 5.05, so the aileron is 2.3
    // long. The wing must be more than 0.3 from root to tip, or the span is no longer positive.
    const float span = a1 - a0;
    // Chord and z are blended 30 % root and 70 % tip, to match the wing near the aileron. With
    // chords 1.6 and 1.3 this gives 1.39.
    const float chordAt = tipChord + (rootChord - tipChord) * 0.3f;
    const float zAt = tipZ + (rootZ - tipZ) * 0.3f;
    const float hingeZ = zAt - chordAt * 0.5f + chordAt * 0.28f;
    // Three quarters of the rise, since the aileron's middle lies about that far out: (3.9 - 0.3)
    // / 4.9 = 0.73 on skyHopper.
    const float hingeY = y + dihedral * 0.75f;
    // Shifted back by half its depth, so the front edge lies on the mesh origin. The origin is
    // placed on the hinge line, and a rotation then swings the trailing edge. Both sides share
    // this mesh.
    sky::MeshPtr aileron = box("Aileron", {span, thick * 0.35f, chordAt * 0.28f}, {0, 0, -chordAt * 0.14f}, c.trim);
    // Left and right have groups of their own, so they can be moved in opposite directions, unlike
    // the elevators, which share one.
    m.surfaces.push_back({"AileronRight", aileron, {a0 + span * 0.5f, hingeY, hingeZ}, {}, SurfaceGroup::AileronRight});
    m.surfaces.push_back({"AileronLeft", aileron, {-(a0 + span * 0.5f), hingeY, hingeZ}, {}, SurfaceGroup::AileronLeft});
    // Left comes first, in the wingtips as in lights 0 and 1. Light 2 is set by addTail, so a
    // plane needs both calls for a full set.
    m.wingtips = {glm::vec3(-tipX, tipY, tipZ), glm::vec3(tipX, tipY, tipZ)};
    m.lights[0] = {-tipX - 0.05f, tipY, tipZ + tipChord * 0.3f};
    m.lights[1] = {tipX + 0.05f, tipY, tipZ + tipChord * 0.3f};
}

// Horizontal tail with two elevators and a fin with its rudder.
void addTail(PlaneModel& m, const Palette& c, float stabZ, float stabY, float stabSpan, float stabChord,
             float finBaseY, float finHeight, float finChord, float finZ, float finSweep) {
    const float hs = stabSpan * 0.5f;
    // One piece across the whole span: the chord shrinks to 65 % at the ends, which also sit 0.1
    // further back.
    m.pieces.push_back({"Stabilizer", loft("Stabilizer",
                                           {wingRing(-hs, stabZ - 0.1f, stabY, stabChord * 0.65f, 0.08f),
                                            wingRing(0.0f, stabZ, stabY, stabChord, 0.1f),
                                            wingRing(hs, stabZ - 0.1f, stabY, stabChord * 0.65f, 0.08f)},
                                           c.main)});
    // Elevators face backward: a step that raises an aileron's trailing edge lowers theirs.
    const float ec = stabChord * 0.35f;
    // This box lies ahead of its origin, the reverse of the aileron, because the 180 degree yaw
    // given to both elevators below turns it to point backward. Change the offset and the yaw
    // together.
    sky::MeshPtr elevator = box("Elevator", {hs * 0.85f, 0.05f, ec}, {0, 0, ec * 0.5f}, c.trim);
    // The hinge is 0.9 of the elevator's depth ahead of the trailing edge, so a tenth of it sticks
    // out behind. On skyHopper the depth is 0.315 and the hinge is at -4.0 - 0.45 + 0.2835 =
    // -4.1665.
    const float hingeZ = stabZ - stabChord * 0.5f + ec * 0.9f;
    // Each elevator is 0.85 of the half span wide and centred at its middle, so it covers 0.075 to
    // 0.925 of it and leaves a gap around the fin.
    m.surfaces.push_back({"ElevatorLeft", elevator, {-hs * 0.5f, stabY, hingeZ}, {0, 180, 0}, SurfaceGroup::Elevator});
    m.surfaces.push_back({"ElevatorRight", elevator, {hs * 0.5f, stabY, hingeZ}, {0, 180, 0}, SurfaceGroup::Elevator});

    m.pieces.push_back({"Fin", loft("Fin", {finRing(finBaseY, finZ, 0.0f, finChord, 0.1f),
                                            finRing(finBaseY + finHeight, finZ - finSweep, 0.0f, finChord * 0.55f, 0.07f)},
                                    c.main)});
    const float rc = finChord * 0.32f;
    // Reaches from 2.5 % to 87.5 % of the fin height above its origin, and lies behind the hinge
    // as the ailerons do.
    sky::MeshPtr rudder = box("Rudder", {0.05f, finHeight * 0.85f, rc}, {0, finHeight * 0.45f, -rc * 0.5f}, c.trim);
    // The rudder stands upright while the fin leans back, so its hinge is moved back by 30 % of
    // the sweep as a middle position.
    m.surfaces.push_back({"Rudder", rudder, {0.0f, finBaseY + 0.05f, finZ - finChord * 0.5f + rc * 0.9f - finSweep * 0.3f},
                          {}, SurfaceGroup::Rudder});
    m.lights[2] = {0.0f, finBaseY + finHeight + 0.05f, finZ - finSweep};
}

// A high-wing plane with fixed gear: the wing at y = 0.86 rests just above the cabin roof, which
// peaks at 0.12 + 0.72 = 0.84.
PlaneModel skyHopper() {
    const Palette c{rgb(0.93f, 0.93f, 0.90f), rgb(0.85f, 0.16f, 0.12f), rgb(0.2f, 0.2f, 0.22f), rgb(0.45f, 0.65f, 0.8f)};
    PlaneModel m;
    m.pieces.push_back({"Body", loft("Body", {bodyRing(3.1f, 0, 0.05f, 0.22f, 0.22f), bodyRing(2.5f, 0, 0.05f, 0.55f, 0.58f),
                                               bodyRing(1.3f, 0, 0.12f, 0.62f, 0.72f), bodyRing(-0.5f, 0, 0.12f, 0.6f, 0.7f),
                                               bodyRing(-2.6f, 0, 0.22f, 0.3f, 0.4f), bodyRing(-4.5f, 0, 0.35f, 0.08f, 0.14f)},
                                      c.main)});
    // At 1.26 the box is slightly wider than the body, which is 2 * 0.62 = 1.24 at most, so the
    // glass shows on both sides.
    m.pieces.push_back({"Windows", box("Windows", {1.26f, 0.42f, 1.6f}, {0, 0.45f, 0.7f}, c.glass), {}, {}, true});
    m.pieces.push_back({"Stripe", box("Stripe", {1.23f, 0.12f, 5.0f}, {0, -0.05f, -0.7f}, c.trim)});
    m.pieces.push_back({"Struts", weld("Struts", {box("StrutL", {0.06f, 1.3f, 0.12f}, {-1.3f, 0.15f, 0.5f}, kStrut, {0, 0, -55}),
                                                    box("StrutR", {0.06f, 1.3f, 0.12f}, {1.3f, 0.15f, 0.5f}, kStrut, {0, 0, 55})})});
    addWings(m, c, 0.3f, 5.2f, 0.86f, 0.1f, 1.6f, 1.3f, 0.5f, 0.4f, 0.18f);
    addTail(m, c, -4.0f, 0.35f, 3.4f, 0.9f, 0.42f, 1.2f, 1.1f, -3.9f, 0.35f);
    m.props.push_back({{0.0f, 0.05f, 3.2f}, 0.95f, 2});
    m.gear.push_back(leg("GearNose", {0, -0.45f, 2.3f}, {0, -1.1f, 2.3f}, 0.28f, 0.16f));
    m.gear.push_back(leg("GearLeft", {-0.5f, -0.55f, -0.4f}, {-1.1f, -1.1f, -0.5f}, 0.3f, 0.18f));
    m.gear.push_back(leg("GearRight", {0.5f, -0.55f, -0.4f}, {1.1f, -1.1f, -0.5f}, 0.3f, 0.18f));
    // Repeats the wheel centres and radii passed to leg above, in the same order; keep the two in
    // step.
    m.wheels = {{{0, -1.1f, 2.3f}, 0.28f}, {{-1.1f, -1.1f, -0.5f}, 0.3f}, {{1.1f, -1.1f, -0.5f}, 0.3f}};
    // Boxes are given as centre and size, in the order body, wing, stabiliser, fin. Their widths
    // follow the shapes: 10.4 is twice the tip position 5.2, and 3.4 is the stabiliser span.
    m.colliders = {{{0, 0.12f, -0.65f}, {1.2f, 1.44f, 7.5f}}, {{0, 0.86f, 0.46f}, {10.4f, 0.2f, 1.5f}},
                   {{0, 0.35f, -4.05f}, {3.4f, 0.12f, 0.9f}}, {{0, 1.05f, -4.05f}, {0.12f, 1.2f, 1.0f}}};
    m.exhausts = {{0.3f, -0.4f, 2.3f}};
    // Sits just under the body box, whose bottom is at 0.12 - 0.72 = -0.6, so a probe going down
    // does not start inside the plane's own collider.
    m.groundProbe = {0, -0.66f, 0.5f};
    m.pilotSpawn = {-2.4f, -1.38f, 0.8f};
    m.restHeight = 1.38f;
    m.showroomDistance = 13.0f;
    return m;
}

PlaneModel cropDuster() {
    const Palette c{rgb(0.98f, 0.78f, 0.12f), rgb(0.15f, 0.35f, 0.2f), rgb(0.25f, 0.25f, 0.25f), rgb(0.5f, 0.7f, 0.8f)};
    PlaneModel m;
    m.pieces.push_back({"Body", loft("Body", {bodyRing(3.6f, 0, 0.1f, 0.5f, 0.5f), bodyRing(3.0f, 0, 0.1f, 0.72f, 0.72f),
                                               bodyRing(1.6f, 0, 0.2f, 0.68f, 0.8f), bodyRing(0.0f, 0, 0.3f, 0.55f, 0.85f),
                                               bodyRing(-2.5f, 0, 0.35f, 0.32f, 0.45f), bodyRing(-4.6f, 0, 0.45f, 0.08f, 0.14f)},
                                      c.main)});
    // Wider than the body ring at the same z (0.76 against 0.72) and further forward, so it wraps
    // the nose instead of cutting through it.
    m.pieces.push_back({"Cowling", loft("Cowling", {bodyRing(3.75f, 0, 0.1f, 0.6f, 0.6f), bodyRing(3.0f, 0, 0.1f, 0.76f, 0.76f)},
                                        c.dark)});
    m.pieces.push_back({"Canopy", blob("Canopy", {0.5f, 0.45f, 0.9f}, {0, 1.05f, -0.2f}, c.glass), {}, {}, true});
    m.pieces.push_back({"Hopper", box("Hopper", {1.0f, 0.4f, 1.1f}, {0, 0.95f, 1.5f}, c.trim)});
    m.pieces.push_back({"SprayBar", box("SprayBar", {10.0f, 0.06f, 0.06f}, {0, -0.55f, -0.2f}, kStrut)});
    // A low wing: the root is at -0.35 and a rise of 0.35 brings the tips up to y = 0.
    addWings(m, c, 0.3f, 6.2f, -0.35f, 0.35f, 2.0f, 1.5f, 0.6f, 0.3f, 0.22f);
    addTail(m, c, -4.1f, 0.5f, 3.8f, 1.0f, 0.55f, 1.5f, 1.3f, -3.9f, 0.45f);
    m.props.push_back({{0.0f, 0.1f, 3.85f}, 1.15f, 3});
    m.gear.push_back(leg("GearNose", {0, -0.5f, 2.6f}, {0, -1.25f, 2.6f}, 0.3f, 0.16f));
    m.gear.push_back(leg("GearLeft", {-1.0f, -0.45f, -0.2f}, {-1.4f, -1.2f, -0.45f}, 0.36f, 0.2f));
    m.gear.push_back(leg("GearRight", {1.0f, -0.45f, -0.2f}, {1.4f, -1.2f, -0.45f}, 0.36f, 0.2f));
    m.wheels = {{{0, -1.25f, 2.6f}, 0.3f}, {{-1.4f, -1.2f, -0.45f}, 0.36f}, {{1.4f, -1.2f, -0.45f}, 0.36f}};
    m.colliders = {{{0, 0.25f, -0.5f}, {1.44f, 1.6f, 8.3f}}, {{0, -0.2f, 0.45f}, {12.4f, 0.25f, 1.8f}},
                   {{0, 0.5f, -4.15f}, {3.8f, 0.12f, 1.0f}}, {{0, 1.25f, -4.1f}, {0.12f, 1.5f, 1.2f}}};
    m.exhausts = {{0.6f, -0.2f, 2.9f}, {-0.6f, -0.2f, 2.9f}};
    m.groundProbe = {0, -0.6f, 0.5f};
    // The y value is minus restHeight, here and on the other planes, which puts the spawn point at
    // ground level when the plane stands on its wheels.
    m.pilotSpawn = {-2.8f, -1.56f, 0.0f};
    // Distance from the origin down to the lowest tyre: the main wheels reach 1.2 + 0.36 = 1.56,
    // the nose wheel 1.25 + 0.3 = 1.55.
    m.restHeight = 1.56f;
    m.showroomDistance = 15.0f;
    return m;
}

PlaneModel pelican() {
    const Palette c{rgb(0.95f, 0.95f, 0.97f), rgb(0.1f, 0.3f, 0.7f), rgb(0.3f, 0.3f, 0.33f), rgb(0.3f, 0.45f, 0.6f)};
    PlaneModel m;
    m.pieces.push_back({"Body", loft("Body", {bodyRing(7.2f, 0, -0.1f, 0.2f, 0.25f), bodyRing(6.4f, 0, -0.05f, 0.75f, 0.8f),
                                               bodyRing(4.8f, 0, 0.05f, 0.95f, 1.05f), bodyRing(-3.0f, 0, 0.05f, 0.95f, 1.05f),
                                               bodyRing(-6.5f, 0, 0.45f, 0.4f, 0.5f), bodyRing(-8.2f, 0, 0.7f, 0.12f, 0.2f)},
                                      c.main)});
    m.pieces.push_back({"Cockpit", box("Cockpit", {1.5f, 0.4f, 0.9f}, {0, 0.55f, 5.7f}, c.glass, {-20, 0, 0}), {}, {}, true});
    m.pieces.push_back({"Windows", box("Windows", {1.92f, 0.3f, 7.0f}, {0, 0.35f, 0.8f}, c.glass), {}, {}, true});
    // Made 1.93 wide against 1.92 for the windows and 1.9 for the body, so that no two side faces
    // share a plane and flicker.
    m.pieces.push_back({"Cheatline", box("Cheatline", {1.93f, 0.14f, 12.0f}, {0, -0.05f, -0.2f}, c.trim)});
    for (float side : {-1.0f, 1.0f}) {
        const std::string n = side < 0 ? "NacelleLeft" : "NacelleRight";
        m.pieces.push_back({n, loft(n, {bodyRing(2.9f, side * 3.2f, 0.75f, 0.28f, 0.3f), bodyRing(2.3f, side * 3.2f, 0.75f, 0.42f, 0.45f),
                                        bodyRing(-0.4f, side * 3.2f, 0.7f, 0.42f, 0.5f), bodyRing(-2.0f, side * 3.2f, 0.85f, 0.18f, 0.2f)},
                                    c.main)});
        m.props.push_back({{side * 3.2f, 0.75f, 3.0f}, 1.3f, 3});
        // The extra 0.35 has the same sign as the side, so each exhaust lies on the outer flank of
        // its nacelle, at x = -3.55 and 3.55.
        m.exhausts.push_back({side * 3.2f + side * 0.35f, 0.9f, 0.0f});
    }
    addWings(m, c, 0.5f, 9.8f, 1.15f, 0.2f, 2.3f, 1.4f, 0.7f, 0.4f, 0.32f);
    addTail(m, c, -7.6f, 0.9f, 6.4f, 1.6f, 1.0f, 2.6f, 2.4f, -7.2f, 1.0f);
    // The gear folds back into the nacelles and forward into the nose.
    m.gear.push_back(leg("GearNose", {0, -0.85f, 5.3f}, {0, -1.55f, 5.3f}, 0.35f, 0.2f, {-95, 0, 0}, {0, 0.25f, 0}));
    // The pivot has the nacelle's x of 3.2, so the leg folds straight into it. Turning 95 degrees
    // takes it 5 past level, leaving the wheel slightly higher than the pivot.
    m.gear.push_back(leg("GearLeft", {-3.2f, 0.3f, -0.6f}, {-3.2f, -1.5f, -0.6f}, 0.45f, 0.3f, {95, 0, 0}, {0, 0.5f, 0}));
    m.gear.push_back(leg("GearRight", {3.2f, 0.3f, -0.6f}, {3.2f, -1.5f, -0.6f}, 0.45f, 0.3f, {95, 0, 0}, {0, 0.5f, 0}));
    m.wheels = {{{0, -1.55f, 5.3f}, 0.35f}, {{-3.2f, -1.5f, -0.6f}, 0.45f}, {{3.2f, -1.5f, -0.6f}, 0.45f}};
    // The last two boxes cover the nacelles, which stand too far from the body for its box to
    // include them.
    m.colliders = {{{0, 0.1f, -0.5f}, {1.9f, 2.1f, 15.2f}}, {{0, 1.15f, 0.55f}, {19.6f, 0.32f, 2.2f}},
                   {{0, 0.9f, -7.7f}, {6.4f, 0.14f, 1.6f}}, {{0, 2.3f, -7.6f}, {0.14f, 2.6f, 2.2f}},
                   {{-3.2f, 0.7f, 0.5f}, {0.9f, 1.0f, 4.6f}}, {{3.2f, 0.7f, 0.5f}, {0.9f, 1.0f, 4.6f}}};
    m.groundProbe = {0, -1.05f, 0.0f};
    m.pilotSpawn = {-2.0f, -1.95f, 3.5f};
    m.restHeight = 1.95f;
    m.showroomDistance = 24.0f;
    return m;
}

PlaneModel skylark() {
    const Palette c{rgb(0.92f, 0.93f, 0.95f), rgb(0.55f, 0.1f, 0.3f), rgb(0.25f, 0.26f, 0.3f), rgb(0.2f, 0.3f, 0.4f)};
    PlaneModel m;
    m.pieces.push_back({"Body", loft("Body", {bodyRing(7.4f, 0, -0.15f, 0.08f, 0.1f), bodyRing(6.4f, 0, -0.05f, 0.55f, 0.55f),
                                               bodyRing(4.6f, 0, 0.05f, 0.85f, 0.9f), bodyRing(-2.5f, 0, 0.1f, 0.85f, 0.9f),
                                               bodyRing(-5.5f, 0, 0.35f, 0.45f, 0.5f), bodyRing(-7.4f, 0, 0.6f, 0.12f, 0.2f)},
                                      c.main)});
    m.pieces.push_back({"Cockpit", box("Cockpit", {1.3f, 0.35f, 1.0f}, {0, 0.5f, 5.2f}, c.glass, {-25, 0, 0}), {}, {}, true});
    m.pieces.push_back({"Windows", box("Windows", {1.72f, 0.25f, 5.0f}, {0, 0.35f, 1.2f}, c.glass), {}, {}, true});
    m.pieces.push_back({"Stripe", box("Stripe", {1.73f, 0.1f, 11.0f}, {0, -0.2f, -0.5f}, c.trim)});
    for (float side : {-1.0f, 1.0f}) {
        const std::string n = side < 0 ? "EngineLeft" : "EngineRight";
        m.pieces.push_back({n, loft(n, {bodyRing(-3.2f, side * 1.45f, 0.55f, 0.38f, 0.38f), bodyRing(-3.6f, side * 1.45f, 0.55f, 0.45f, 0.45f),
                                        bodyRing(-5.6f, side * 1.45f, 0.55f, 0.4f, 0.4f), bodyRing(-6.1f, side * 1.45f, 0.55f, 0.3f, 0.3f)},
                                    c.dark)});
        m.pieces.push_back({n + "Pylon", box(n + "Pylon", {0.6f, 0.12f, 1.2f}, {side * 0.95f, 0.5f, -4.6f}, c.main)});
        // This plane adds no propellers, so props stays empty. The exhaust point is 0.1 behind the
        // pod's last ring at -6.1.
        m.exhausts.push_back({side * 1.45f, 0.55f, -6.2f});
    }
    addWings(m, c, 0.6f, 7.0f, -0.45f, 0.35f, 2.8f, 1.0f, 0.4f, -1.6f, 0.3f);
    // A T-tail: the stabiliser sits on top of the fin.
    addTail(m, c, -8.3f, 3.0f, 5.0f, 1.3f, 0.6f, 2.4f, 2.2f, -6.9f, 1.3f);
    m.gear.push_back(leg("GearNose", {0, -0.7f, 4.8f}, {0, -1.35f, 4.8f}, 0.3f, 0.18f, {-95, 0, 0}, {0, 0.2f, 0}));
    // The main legs fold sideways: +90 about z swings the left one toward the body, and the right
    // one needs the opposite sign for both angle and x offset.
    m.gear.push_back(leg("GearLeft", {-1.9f, -0.5f, -0.6f}, {-1.9f, -1.3f, -0.6f}, 0.38f, 0.24f, {0, 0, 90}, {0.4f, 0.3f, 0}));
    m.gear.push_back(leg("GearRight", {1.9f, -0.5f, -0.6f}, {1.9f, -1.3f, -0.6f}, 0.38f, 0.24f, {0, 0, -90}, {-0.4f, 0.3f, 0}));
    m.wheels = {{{0, -1.35f, 4.8f}, 0.3f}, {{-1.9f, -1.3f, -0.6f}, 0.38f}, {{1.9f, -1.3f, -0.6f}, 0.38f}};
    // The stabiliser box is at y = 3.0, which is the fin base 0.6 plus its height 2.4; raising the
    // fin means moving this box and stabY too.
    m.colliders = {{{0, 0.1f, 0.0f}, {1.7f, 1.8f, 14.8f}}, {{0, -0.3f, -0.6f}, {14.0f, 0.3f, 2.6f}},
                   {{0, 3.0f, -8.35f}, {5.0f, 0.14f, 1.3f}}, {{0, 1.8f, -7.5f}, {0.14f, 2.4f, 2.0f}},
                   {{-1.45f, 0.55f, -4.6f}, {0.9f, 0.9f, 2.9f}}, {{1.45f, 0.55f, -4.6f}, {0.9f, 0.9f, 2.9f}}};
    m.groundProbe = {0, -0.85f, 0.0f};
    m.pilotSpawn = {-2.0f, -1.68f, 4.0f};
    m.restHeight = 1.68f;
    m.showroomDistance = 20.0f;
    return m;
}

PlaneModel lazer() {
    const Palette c{rgb(0.55f, 0.6f, 0.66f), rgb(0.2f, 0.24f, 0.3f), rgb(0.18f, 0.18f, 0.2f), rgb(0.55f, 0.45f, 0.2f)};
    PlaneModel m;
    m.pieces.push_back({"Body", loft("Body", {bodyRing(7.6f, 0, -0.05f, 0.04f, 0.04f), bodyRing(6.2f, 0, 0.0f, 0.35f, 0.38f),
                                               bodyRing(3.8f, 0, 0.1f, 0.6f, 0.62f), bodyRing(1.0f, 0, 0.05f, 1.05f, 0.62f),
                                               bodyRing(-4.5f, 0, 0.0f, 0.95f, 0.6f), bodyRing(-6.8f, 0, 0.0f, 0.6f, 0.55f)},
                                      c.main)});
    m.pieces.push_back({"Canopy", blob("Canopy", {0.42f, 0.45f, 1.5f}, {0, 0.7f, 3.6f}, c.glass), {}, {}, true});
    // Starts at -6.7, inside the body's last ring at -6.8 and narrower than it, so no gap opens at
    // the joint.
    m.pieces.push_back({"Nozzle", loft("Nozzle", {bodyRing(-6.7f, 0, 0.0f, 0.58f, 0.52f), bodyRing(-7.6f, 0, 0.0f, 0.48f, 0.45f)},
                                       c.dark)});
    m.pieces.push_back({"Intakes", weld("Intakes", {box("IntakeL", {0.5f, 0.7f, 2.4f}, {-1.1f, -0.05f, 2.0f}, c.trim),
                                                    box("IntakeR", {0.5f, 0.7f, 2.4f}, {1.1f, -0.05f, 2.0f}, c.trim)})});
    // The strong taper from 5.2 to 1.4, with the tip set 2.4 further back, gives a swept wing; the
    // dihedral of -0.1 makes it droop slightly.
    addWings(m, c, 0.9f, 4.8f, 0.0f, -0.1f, 5.2f, 1.4f, -1.2f, -3.6f, 0.22f);
    addTail(m, c, -5.9f, 0.05f, 6.0f, 2.0f, 0.55f, 2.6f, 2.8f, -5.0f, 1.6f);
    m.gear.push_back(leg("GearNose", {0, -0.5f, 4.6f}, {0, -1.42f, 4.6f}, 0.3f, 0.16f, {-95, 0, 0}, {0, 0.2f, 0}));
    // The wheel is 0.5 outboard of the pivot, so the leg already leans out by about 29 degrees,
    // and the 95 degree inward turn leaves it about 66 from straight down.
    m.gear.push_back(leg("GearLeft", {-1.1f, -0.45f, -1.2f}, {-1.6f, -1.35f, -1.2f}, 0.38f, 0.22f, {0, 0, 95}, {0.4f, 0.3f, 0}));
    m.gear.push_back(leg("GearRight", {1.1f, -0.45f, -1.2f}, {1.6f, -1.35f, -1.2f}, 0.38f, 0.22f, {0, 0, -95}, {-0.4f, 0.3f, 0}));
    m.wheels = {{{0, -1.42f, 4.6f}, 0.3f}, {{-1.6f, -1.35f, -1.2f}, 0.38f}, {{1.6f, -1.35f, -1.2f}, 0.38f}};
    m.colliders = {{{0, 0.05f, 0.0f}, {2.1f, 1.25f, 15.0f}}, {{0, 0.0f, -2.2f}, {9.6f, 0.24f, 4.6f}},
                   {{0, 0.05f, -6.1f}, {6.0f, 0.12f, 2.0f}}, {{0, 1.85f, -5.6f}, {0.14f, 2.6f, 2.4f}}};
    m.exhausts = {{0.0f, 0.0f, -7.7f}};
    m.groundProbe = {0, -0.65f, 0.0f};
    m.pilotSpawn = {-2.6f, -1.73f, 3.0f};
    m.restHeight = 1.73f;
    m.showroomDistance = 20.0f;
    return m;
}

}  // namespace

// Any index outside 0 to 4, such as -1 or 5, gets an empty default model instead of an error. The
// references stay valid until the program ends, because both objects are static.
const PlaneModel& planeModel(int index) {
    // The position in this list is the plane's index, so reordering it changes which shape an
    // index gets. All five are built together on the first call.
    static const std::array<PlaneModel, 5> models{skyHopper(), cropDuster(), pelican(), skylark(), lazer()};
    static const PlaneModel none;
    return index >= 0 && index < static_cast<int>(models.size()) ? models[static_cast<std::size_t>(index)] : none;
}

}  // namespace content
