/*
 * Gives renderers private material copies on demand and ties their registration to activation.
 * owned_ marks the slots whose material is already a copy.
 */
#include "engine/render/renderer.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace sky {

void Renderer::setSharedMaterial(MaterialPtr m) {
    if (sharedMaterials.empty()) sharedMaterials.push_back(std::move(m));
    else sharedMaterials.front() = std::move(m);
    // The new material is shared, so the mark is cleared; otherwise material() would hand it out
    // for editing without copying.
    if (!owned_.empty()) owned_.front() = false;
}

Material& Renderer::ownMaterial(std::size_t i) {
    // Keeps existing marks and treats added slots as shared.
    owned_.resize(sharedMaterials.size(), false);
    if (!owned_[i] || !sharedMaterials[i]) {
        // Copies a shared material once, or makes a default one for an empty slot.
        sharedMaterials[i] = sharedMaterials[i] ? std::make_shared<Material>(*sharedMaterials[i]) : std::make_shared<Material>();
        owned_[i] = true;
    }
    return *sharedMaterials[i];
}

// Per-frame callers (a scrolling texture) reach their own copy without touching the heap.
Material& Renderer::material() {
    if (sharedMaterials.empty()) sharedMaterials.push_back(nullptr);
    return ownMaterial(0);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (std::size_t i = 0; i < sharedMaterials.size(); ++i) out.push_back(&ownMaterial(i));
    return out;
}

void Renderer::onActivate() {
    if (auto* rs = world().system<RenderSystem>()) registerWith(*rs);
}

void Renderer::onDeactivate() {
    if (auto* rs = world().system<RenderSystem>()) unregisterFrom(*rs);
}

const Bounds& MeshRenderer::worldBounds() const {
    const Transform& t = transform();
    // The box is recomputed only when the transform's version or the mesh pointer changes, so
    // editing a mesh in place goes unnoticed.
    if (boundsVersion_ != t.version() || boundsMesh_ != mesh.get()) {
        bounds_ = mesh ? mesh->bounds().transformed(t.localToWorld()) : Bounds{};
        boundsVersion_ = t.version();
        boundsMesh_ = mesh.get();
    }
    return bounds_;
}

void MeshRenderer::registerWith(RenderSystem& rs) { rs.add(*this); }
void MeshRenderer::unregisterFrom(RenderSystem& rs) { rs.remove(*this); }

}  // namespace sky
