#pragma once
// The airport's procedural low-poly meshes: painted pavement, land, hills, buildings and trees.
// Every mesh is built in its object's own space; sizes are metres.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace content::airport_meshes {

/// A painted rectangle on a slab's top, in the slab's own x (across) and z (along).
struct PaintMark {
    float x0, z0, x1, z1;
    glm::vec4 color;
};

/// A slab's top at y = 0 (facing up) of `size` (x, z), painted with `marks` over `base`, with side
/// skirts reaching `skirt` down. The paint lies in the same plane as the pavement (cut into it),
/// so it never flickers; uv is in metres.
sky::MeshPtr paintedSlab(std::string name, glm::vec2 size, float skirt, glm::vec4 base,
                         std::span<const PaintMark> marks);

/// The island's block: a flat top at y = 0 of `size` (x, z), and cliff sides `depth` down.
/// uv is in metres.
sky::MeshPtr landBlock(glm::vec2 size, float depth, glm::vec4 color);

/// Triangles of a terrain piece, for a static mesh collider.
struct TerrainShape {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
};

/// A hill: a low-poly mound of base `radius` and peak `height`, its foot sunk a metre into the
/// ground; `seed` varies its shape (the same seed gives the same hill).
sky::MeshPtr hill(float radius, float height, std::uint32_t seed, TerrainShape& shape);

/// A hangar of `size` (x, y, z) standing on y = 0, its door on the +x side. Submesh 0 walls and
/// roof, 1 the windows.
sky::MeshPtr hangar(glm::vec3 size);
/// The control tower: a shaft of `radius` up to `height`, the glazed cab on top. Submesh 0 solid,
/// 1 glass.
sky::MeshPtr tower(float radius, float height, glm::vec3 cab);
/// A terminal block of `size` with a band of windows. Submesh 0 solid, 1 glass.
sky::MeshPtr terminal(glm::vec3 size);
/// A house of `size` with a gable roof. Submesh 0 solid, 1 glass.
sky::MeshPtr house(glm::vec3 size);
/// A fuel tank of `size` (diameter x, height y).
sky::MeshPtr fuelTank(glm::vec3 size);
/// A fir tree `height` tall.
sky::MeshPtr tree(float height);
/// A windsock on its pole, the sock pointing along +z.
sky::MeshPtr windsock(float height);

}  // namespace content::airport_meshes
