#pragma once
// The shape of each flyable plane: its model pieces, control surfaces, propellers, gear, wheels,
// collision boxes and the points the effects and probes sit at, in the plane's own axes
// (x right, y up, z forward; the root at the fuselage centre).
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace content {

enum class SurfaceGroup { Elevator, AileronLeft, AileronRight, Rudder };

struct PieceSpec {
    std::string name;
    sky::MeshPtr mesh;
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
    bool glass = false;  // drawn with the see-through canopy material
};

struct SurfaceSpec {
    std::string name;
    sky::MeshPtr mesh;  // hangs off the hinge (the object's origin)
    glm::vec3 hinge{0.0f};
    glm::vec3 euler{0.0f};
    SurfaceGroup group;
};

struct PropSpec {
    glm::vec3 hub{0.0f};
    float radius = 1.0f;
    int blades = 2;
};

struct GearSpec {
    std::string name;
    sky::MeshPtr mesh;  // strut and wheel, hanging from the pivot
    glm::vec3 pivot{0.0f};
    glm::vec3 retractEuler{0.0f};   // the leg's turn when folded
    glm::vec3 retractOffset{0.0f};  // and its slide
};

struct WheelSpec {
    glm::vec3 centre{0.0f};  // wheel centre when the plane stands on the ground
    float radius = 0.3f;
};

struct BoxSpec {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

struct PlaneModel {
    std::vector<PieceSpec> pieces;  // the fuselage ("Body") first
    std::vector<SurfaceSpec> surfaces;
    std::vector<PropSpec> props;
    std::vector<GearSpec> gear;
    std::vector<WheelSpec> wheels;
    float suspension = 0.25f;       // travel of each wheel's spring
    float restCompression = 0.3f;   // fraction of the travel used up standing still
    std::vector<BoxSpec> colliders;
    std::array<glm::vec3, 3> lights{};  // left wingtip, right wingtip, tail
    std::array<glm::vec3, 2> wingtips{};
    std::vector<glm::vec3> exhausts;
    glm::vec3 groundProbe{0.0f};   // just under the belly
    glm::vec3 pilotSpawn{0.0f};    // beside the door, on the ground
    float restHeight = 1.5f;       // root above the ground when standing on the wheels
    float showroomDistance = 14.0f;
};

/// The model of plane `index` (0-4); an empty model for any other index. Each model is built once
/// a run and shared by every plane of its kind (its meshes are immutable).
const PlaneModel& planeModel(int index);

}  // namespace content
