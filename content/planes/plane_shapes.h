#pragma once
// Low-poly shapes the planes are built from: lofts through cross-section rings (fuselages, wings,
// fins) and small placed primitives.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace content::shapes {

/// A closed cross-section, points in order around it.
using Ring = std::vector<glm::vec3>;

/// An octagonal fuselage section at `z`, centred on (cx, cy), half width and height.
Ring bodyRing(float z, float cx, float cy, float halfWidth, float halfHeight);
/// An airfoil section of a wing at span position `x`: chord along z around zCenter, at height y.
Ring wingRing(float x, float zCenter, float y, float chord, float thickness);
/// An airfoil section of a fin at height `y`: chord along z around zCenter, at side position x.
Ring finRing(float y, float zCenter, float x, float chord, float thickness);

/// Skins consecutive rings (same point count) with flat faces and caps both ends.
sky::MeshPtr loft(const std::string& name, const std::vector<Ring>& rings, glm::vec4 color);
/// A box of `size` centred at `center`, turned by Euler degrees.
sky::MeshPtr box(const std::string& name, glm::vec3 size, glm::vec3 center, glm::vec4 color,
                 glm::vec3 euler = glm::vec3(0.0f));
/// A wheel: a short cylinder across x of `radius` and `width`, centred at `center`.
sky::MeshPtr wheel(const std::string& name, float radius, float width, glm::vec3 center, glm::vec4 color);
/// Two-blade (or more) propeller in the xz plane, spinning about y.
sky::MeshPtr propeller(const std::string& name, float radius, int blades, glm::vec4 color);
/// The propeller's blurred disc, facing y.
sky::MeshPtr propellerDisc(const std::string& name, float radius);
/// A low-poly sphere (lamps, canopies), scaled per axis.
sky::MeshPtr blob(const std::string& name, glm::vec3 radii, glm::vec3 center, glm::vec4 color);
/// Several meshes welded into one.
sky::MeshPtr weld(const std::string& name, const std::vector<sky::MeshPtr>& parts);

}  // namespace content::shapes
