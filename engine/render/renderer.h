#pragma once
// Renderers: components that put something on screen. MeshRenderer draws a mesh with one material
// per submesh. Disabling a renderer (or deactivating its object) hides it.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace sky {

class RenderSystem;

class Renderer : public Component {
public:
    /// The materials as shared with other renderers (index = submesh).
    std::vector<MaterialPtr> sharedMaterials;

    /// The first shared material (null when none is set).
    MaterialPtr sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front(); }
    void setSharedMaterial(MaterialPtr m);
    /// This renderer's own copy of its first material, made on first use so changes stay local
    /// (a renderer without a material gets a fresh default one).
    Material& material();
    /// Own copies of every material (made on first use), in submesh order.
    std::vector<Material*> materials();

    void onActivate() override;
    void onDeactivate() override;

protected:
    virtual void registerWith(RenderSystem& rs) = 0;
    virtual void unregisterFrom(RenderSystem& rs) = 0;

private:
    Material& ownMaterial(std::size_t i);
    std::vector<bool> owned_;  // sharedMaterials[i] is already this renderer's own copy
};

class MeshRenderer : public Renderer {
    SKY_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr m, MaterialPtr mat) : mesh(std::move(m)) { sharedMaterials.push_back(std::move(mat)); }

    /// The mesh drawn (nothing is drawn while it is null or empty).
    MeshPtr mesh;

    /// The mesh's box in world space (cached until the transform moves or the mesh changes).
    const Bounds& worldBounds() const;

protected:
    void registerWith(RenderSystem& rs) override;
    void unregisterFrom(RenderSystem& rs) override;

private:
    friend class RenderSystem;
    int slot_ = -1;
    mutable Bounds bounds_;
    mutable std::uint64_t boundsVersion_ = ~0ull;
    mutable const Mesh* boundsMesh_ = nullptr;
    // Each submesh's batch as the render system last found it, and what it was found for.
    struct BatchSlot {
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;
        std::uint64_t generation = 0;
        std::uint32_t id = 0;
    };
    std::vector<BatchSlot> batches_;
};

}  // namespace sky
