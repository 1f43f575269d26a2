/*
 * Gathers what the scene shows into one reused RenderFrame and hands it to a backend. Components
 * register in per-type lists, each remembering its own index, and render() runs collect(), which
 * walks those lists and fills the frame's environment, 2D layer, camera passes, shadow casters,
 * lines, particles and labels. The steps depend on order: quality comes before the environment,
 * the 2D layer before the passes, and the passes before the shadow. Opaque surfaces are grouped
 * into batches whose ids are cached on the renderers. Particles advance separately in endFrame(),
 * and the null backend at the end turns a frame into counts.
 */
#include "engine/core/float_bits.h"
#include "engine/render/render_system.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/frustum.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/ui_system.h"

namespace sky {

namespace {
using Clock = std::chrono::steady_clock;
float msSince(Clock::time_point t0) { return std::chrono::duration<float, std::milli>(Clock::now() - t0).count(); }

// One static object, so its address stays the same for the whole run: draw items point to it and
// batchOf uses that address as part of its key.
const Material& defaultMaterial() {
    static const Material m("Default", glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
    return m;
}

// The range test must come before the shift, since shifting a 32-bit value by 32 or more, or by a
// negative count, is undefined. With mask 5 (binary 101), layer 2 is seen and layer 1 is not;
// layer 40 is seen by no mask.
bool seesLayer(std::uint32_t mask, int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u); }

// Resizes `v` to `n`, parking what it drops in `spare` and taking it back from there, so the
// elements' own lists keep their capacity while a camera drawn on some frames only comes and goes.
template <class T>
void resizeKeeping(std::vector<T>& v, std::vector<T>& spare, std::size_t n) {
    for (; v.size() > n; v.pop_back()) spare.push_back(std::move(v.back()));
    // Elements return with their old contents, so callers must reset every field, as collectPass
    // and NullRenderBackend::draw do. Going from 3 elements to 2 and back to 3 returns the parked
    // one with its lists' storage.
    for (; v.size() < n && !spare.empty(); spare.pop_back()) v.push_back(std::move(spare.back()));
    // Makes new elements only when the spares ran out; otherwise the size is already n.
    v.resize(n);
}
}  // namespace

RenderSystem::RenderSystem(World& world, std::unique_ptr<RenderBackend> backend) : world_(world) {
    setBackend(std::move(backend));
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::setBackend(std::unique_ptr<RenderBackend> b) {
    // A null backend becomes a NullRenderBackend, so the rest of the class can use backend_
    // without testing it.
    backend_ = b ? std::move(b) : std::make_unique<NullRenderBackend>();
}

template <class T>
void RenderSystem::addTo(std::vector<T*>& list, T& item) {
    // slot_ is the item's index in its list, negative while unregistered. Adding twice does
    // nothing, which lets registerExisting() meet components that are already listed.
    if (item.slot_ >= 0) return;
    item.slot_ = static_cast<int>(list.size());
    list.push_back(&item);
}

template <class T>
void RenderSystem::removeFrom(std::vector<T*>& list, T& item) {
    // Checks that the slot really holds this item, so removing something unregistered changes
    // nothing.
    if (item.slot_ < 0 || item.slot_ >= static_cast<int>(list.size()) || list[item.slot_] != &item) return;
    // Keep registration order (the first camera or light found must stay first).
    list.erase(list.begin() + item.slot_);
    // Everything behind the gap moved down by one and needs its new index: removing slot 1 of 4
    // turns slots 2 and 3 into 1 and 2. A stale index would make a later removal fail the check
    // above.
    for (std::size_t i = static_cast<std::size_t>(item.slot_); i < list.size(); ++i) list[i]->slot_ = static_cast<int>(i);
    item.slot_ = -1;
}

void RenderSystem::add(MeshRenderer& r) { addTo(meshes_, r); }
void RenderSystem::add(LineRenderer& r) { addTo(lines_, r); }
// The first texture registered under a name stays; a later camera using the same name does not
// replace it, while setTexture does. Removing the camera leaves the entry in place.
void RenderSystem::add(Camera& c) {
    addTo(cameras_, c);
    // Images keep showing a map camera's texture while that camera is switched off.
    if (c.targetTexture && !textures_.count(c.targetTexture->name())) textures_[c.targetTexture->name()] = c.targetTexture;
}
void RenderSystem::add(Light& l) { addTo(lights_, l); }
void RenderSystem::add(ParticleSystem& p) { addTo(particles_, p); }
void RenderSystem::add(TextMesh& t) { addTo(texts_, t); }
void RenderSystem::remove(TextMesh& t) { removeFrom(texts_, t); }
void RenderSystem::remove(LineRenderer& r) { removeFrom(lines_, r); }
void RenderSystem::remove(Camera& c) { removeFrom(cameras_, c); }
void RenderSystem::remove(Light& l) { removeFrom(lights_, l); }
void RenderSystem::remove(ParticleSystem& p) { removeFrom(particles_, p); }

void RenderSystem::remove(MeshRenderer& r) {
    // Many renderers, order irrelevant: swap with the last.
    if (r.slot_ < 0 || r.slot_ >= static_cast<int>(meshes_.size()) || meshes_[r.slot_] != &r) return;
    meshes_[r.slot_] = meshes_.back();
    // Must run before r.slot_ is reset, because it still reads it. Removing slot 1 of 4 moves the
    // item at 3 into 1; when r is itself the last item, this rewrites its own slot and the reset
    // below then takes effect.
    meshes_[r.slot_]->slot_ = r.slot_;
    meshes_.pop_back();
    r.slot_ = -1;
}

// Drops the list entry, and for text the cached layout, that belongs to a component about to go,
// so no list keeps a dangling pointer. A component that was already unregistered passes through
// harmlessly, as remove() checks the slot.
void RenderSystem::componentDestroyed(Component& c) {
    if (auto* m = dynamic_cast<MeshRenderer*>(&c)) remove(*m);
    else if (auto* l = dynamic_cast<LineRenderer*>(&c)) remove(*l);
    else if (auto* cam = dynamic_cast<Camera*>(&c)) remove(*cam);
    else if (auto* li = dynamic_cast<Light*>(&c)) remove(*li);
    else if (auto* p = dynamic_cast<ParticleSystem*>(&c)) remove(*p);
    else if (auto* t = dynamic_cast<Text*>(&c)) textLayouts_.forget(t);
    else if (auto* tm = dynamic_cast<TextMesh*>(&c)) {
        remove(*tm);
        textLayouts_.forget(tm);
    }
}

bool RenderSystem::watchesDestroyed(const Component& c) const {
    return dynamic_cast<const MeshRenderer*>(&c) || dynamic_cast<const LineRenderer*>(&c) ||
           dynamic_cast<const Camera*>(&c) || dynamic_cast<const Light*>(&c) ||
           dynamic_cast<const ParticleSystem*>(&c) || dynamic_cast<const Text*>(&c);
}

// Registers components that are already active in the world. The order of the walk becomes the
// registration order, which decides the camera and light that mainCamera() and sun() find first.
void RenderSystem::registerExisting() {
    for (Object* root : world_.roots()) {
        for (MeshRenderer* c : root->getComponentsInChildren<MeshRenderer>())
            if (c->isActiveAndEnabled()) add(*c);
        for (LineRenderer* c : root->getComponentsInChildren<LineRenderer>())
            if (c->isActiveAndEnabled()) add(*c);
        for (Camera* c : root->getComponentsInChildren<Camera>())
            if (c->isActiveAndEnabled()) add(*c);
        for (Light* c : root->getComponentsInChildren<Light>())
            if (c->isActiveAndEnabled()) add(*c);
        for (TextMesh* c : root->getComponentsInChildren<TextMesh>())
            if (c->isActiveAndEnabled()) add(*c);
        for (ParticleSystem* c : root->getComponentsInChildren<ParticleSystem>())
            if (c->isActiveAndEnabled()) {
                add(*c);
                // A system that is already emitting is left alone, so its cycle is not started
                // anew.
                if (c->playOnAwake && !c->isEmitting()) c->play();
            }
    }
}

// Named entries win. The search through the cameras then finds a target texture that was assigned
// after its camera was registered, which add() could not record. Null when neither knows the name.
const RenderTexture* RenderSystem::texture(std::string_view name) const {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    for (const Camera* c : cameras_)
        if (c->targetTexture && c->targetTexture->name() == name) return c->targetTexture.get();
    return nullptr;
}

// A null texture removes the name, though texture() can still answer for it through a registered
// camera whose target has that name.
void RenderSystem::setTexture(const std::string& name, RenderTexturePtr t) {
    if (t) textures_[name] = std::move(t);
    else textures_.erase(name);
}

Camera* RenderSystem::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->object().compareTag("MainCamera")) return c;
    return nullptr;
}

// The first registered directional light that is switched on by its intensity; one at 0 is passed
// over and the next can take its place. Null means no sunlight and no shadows this frame.
Light* RenderSystem::sun() const {
    for (Light* l : lights_)
        if (l->type == LightType::Directional && l->intensity > 0.0f) return l;
    return nullptr;
}

// Kept apart from render(), which may return early, so particles advance by game time even when no
// frame is collected.
void RenderSystem::endFrame() {
    const float dt = world_.time().deltaTime;
    for (ParticleSystem* p : particles_) p->simulate(dt);
}

// Fills one camera's pass, overwriting every field because the pass objects are reused.
// Transparent submeshes go straight into the pass; opaque ones wait in candidates_ until
// sortOpaque() knows the nearest depth of each batch.
void RenderSystem::collectPass(CameraPass& pass, const Camera& cam) {
    pass.camera = &cam;
    pass.view = cam.viewMatrix();
    pass.projection = cam.projectionMatrix();
    pass.position = cam.transform().position();
    const glm::vec4 r = cam.pixelRect();
    pass.viewport = glm::ivec4(glm::round(r));
    pass.target = cam.targetTexture.get();
    pass.clear = cam.clearFlags;
    pass.background = cam.backgroundColor;
    pass.cullingMask = cam.cullingMask;
    pass.fog = cam.fog;
    pass.opaque.clear();
    pass.transparent.clear();
    pass.culled = 0;
    candidates_.clear();
    const Frustum frustum(pass.projection * pass.view);
    const glm::vec3 ahead = cam.transform().forward();
    for (MeshRenderer* mr : meshes_) {
        const Mesh* mesh = mr->mesh.get();
        if (!mesh || mesh->indices().empty() || !seesLayer(cam.cullingMask, mr->object().layer)) continue;
        const Bounds& b = mr->worldBounds();
        if (!frustum.intersects(b)) {
            ++pass.culled;
            continue;
        }
        const float along = glm::dot(b.center() - pass.position, ahead);
        // Clamping the camera position to the box gives the box's nearest point. A camera at x = 0
        // and a box from x = 3 to 5 give 3; a camera inside the box gives 0.
        const float nearest = glm::length(glm::clamp(pass.position, b.min, b.max) - pass.position);
        const auto subs = mesh->submeshes();
        const auto& mats = mr->sharedMaterials;
        for (std::uint32_t i = 0; i < subs.size(); ++i) {
            if (subs[i].indexCount == 0) continue;
            // With fewer materials than submeshes the last one repeats: two materials over four
            // submeshes are used as 0, 1, 1, 1. The empty test comes first because size() - 1
            // would wrap around on an empty list.
            const Material* mat = mats.empty() ? nullptr : mats[std::min<std::size_t>(i, mats.size() - 1)].get();
            if (!mat) mat = &defaultMaterial();
            if (mat->blend != BlendMode::Opaque) {
                pass.transparent.push_back(DrawItem{mesh, mat, mr->transform().localToWorld(), i, along});
                continue;
            }
            candidates_.push_back({mr, mat, i, batchOf(*mr, i, mat), nearest});
        }
    }
    sortOpaque(pass);
    // Farthest first, since blending needs what lies behind to be drawn already. Items at equal
    // depth come in no particular order.
    std::sort(pass.transparent.begin(), pass.transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

void RenderSystem::setSprite(const std::string& name, SpritePainter p) {
    if (p) sprites_[name] = std::move(p);
    else sprites_.erase(name);
}

const RenderSystem::SpritePainter* RenderSystem::sprite(std::string_view name) const {
    const auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::size_t RenderSystem::BatchKeyHash::operator()(const BatchKey& k) const {
    const std::size_t a = std::hash<const void*>()(k.mesh), b = std::hash<const void*>()(k.material);
    // The shifts and the added constant make the result depend on which pointer is the mesh and
    // which the material; a plain a ^ b would not.
    return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2)) ^ k.submesh;
}

// Gives the id shared by all renderers with the same mesh, material and submesh. Ids count up from
// 0 without gaps, so sortOpaque() can use them as array indices. The answer is cached on the
// renderer, and the hash lookup is repeated only when the mesh, the material or the generation has
// changed.
std::uint32_t RenderSystem::batchOf(MeshRenderer& r, std::uint32_t submesh, const Material* m) {
    if (r.batches_.size() <= submesh) r.batches_.resize(submesh + 1);
    MeshRenderer::BatchSlot& s = r.batches_[submesh];
    if (s.mesh != r.mesh.get() || s.material != m || s.generation != batchGeneration_) {
        // The map's size is read before the insertion, so the first key gets 0 and the next 1. For
        // a known key that value is ignored and the stored id is kept.
        const auto it = batchIds_.try_emplace(BatchKey{r.mesh.get(), m, submesh}, static_cast<std::uint32_t>(batchIds_.size())).first;
        s = {r.mesh.get(), m, batchGeneration_, it->second};
    }
    return s.id;
}

void RenderSystem::sortOpaque(CameraPass& pass) {
    // Batches of one material, mesh and submesh (one instanced draw each), drawn nearest batch
    // first: what the depth test rejects is never shaded, and shading is what a software
    // rasteriser spends its time on. Depths are never negative, so their bits sort as they do.
    const auto bits = [](float depth) { return std::uint64_t(sky::floatBits(std::max(depth, 0.0f))); };
    constexpr float kFar = std::numeric_limits<float>::max();
    // Between calls every entry is kFar. New ids get it here, and the entries used by this pass
    // are put back below.
    if (batchNearest_.size() < batchIds_.size()) batchNearest_.resize(batchIds_.size(), kFar);
    for (const OpaqueCandidate& c : candidates_) batchNearest_[c.batch] = std::min(batchNearest_[c.batch], c.depth);
    keys_.clear();
    for (std::uint32_t i = 0; i < candidates_.size(); ++i) {
        const OpaqueCandidate& c = candidates_[i];
        // The first number orders batches by their nearest depth, with the id in the low half so
        // that two equally near batches never interleave. The second orders items inside a batch
        // and carries the candidate's index. With batch 3 at depths 5 and 40 and batch 4 at 10,
        // the order is 5, 40, 10.
        keys_.push_back({bits(batchNearest_[c.batch]) << 32 | c.batch, bits(c.depth) << 32 | i});
    }
    // Resets just the entries this pass touched, which costs less than refilling the whole array.
    // A leftover depth would misplace that batch in the next camera's pass.
    for (const OpaqueCandidate& c : candidates_) batchNearest_[c.batch] = kFar;
    std::sort(keys_.begin(), keys_.end());
    for (const SortKey& k : keys_) {
        const OpaqueCandidate& c = candidates_[k.item & 0xffffffffu];
        pass.opaque.push_back(DrawItem{c.renderer->mesh.get(), c.material, c.renderer->transform().localToWorld(), c.submesh, c.depth});
    }
}

const RenderFrame& RenderSystem::collect() {
    const auto t0 = Clock::now();
    RenderFrame& f = frame_;
    // At least one pixel each way, so a window without area does not give a zero-sized screen.
    f.screen = glm::ivec2(glm::max(world_.input().screenSize, glm::vec2(1.0f)));
    // Scenes come and go with their meshes and materials: the batch numbering starts again rather
    // than keep every pair ever seen.
    if (batchIds_.size() > 4 * meshes_.size() + 1024) {
        batchIds_.clear();
        // Has to go with the clear: it makes the ids cached on renderers invalid without visiting
        // them. Otherwise an old cached id could equal a newly given one and merge two different
        // batches.
        ++batchGeneration_;
    }
    // Set before collectEnvironment(), which reads it to choose the cloud cover.
    f.quality = effectiveQuality();
    collectEnvironment(f.env);
    collectUi(f);  // first: it says which cameras' textures are shown
    collectPasses(f);
    collectShadow(f);
    collectLines(f);
    collectParticles(f);
    collectWorldText(f);
    countStats(f);
    stats_.collectMs = msSince(t0);
    return f;
}

// Light, sky, fog.
void RenderSystem::collectEnvironment(Environment& env) const {
    const Material* sky = settings.skybox.get();
    env.sky = sky ? sky->sky : Material::skyPreset(SkyKind::Day);
    const Light* light = sun();
    env.hasLight = light != nullptr;
    // Without a sun the direction and colour keep their earlier values, as the frame is reused, so
    // readers must look at hasLight first.
    if (light) {
        env.lightDirection = light->transform().forward();
        env.lightColor = glm::vec3(light->color) * light->intensity;
    }
    env.ambient = glm::vec3(settings.followSky ? env.sky.ambient : settings.ambientLight);
    env.fogColor = glm::vec3(settings.followSky ? env.sky.fog : settings.fogColor);
    env.fog = settings.fog;
    env.fogDensity = settings.followSky ? env.sky.fogDensity : settings.fogDensity;
    env.time = static_cast<float>(world_.time().time);
    // Changes the frame's copy, not the material. Clouds of 0.2 with fairClouds 0.5 become 0.5,
    // while a cover of 0.9 stays.
    if (frame_.quality == GraphicsQuality::High) env.sky.clouds = std::max(env.sky.clouds, env.sky.fairClouds);
}

GraphicsQuality RenderSystem::effectiveQuality() const {
    const GraphicsQuality q = quality != GraphicsQuality::Auto ? quality : autoQuality;
    // Anything but High ends as Low, including an autoQuality that is itself Auto, so the frame
    // never carries Auto.
    return q == GraphicsQuality::High ? q : GraphicsQuality::Low;
}

// At High the sun casts shadows over a box around what the main camera looks at, from every opaque
// renderer that camera's layers show whose bounds reach into the box (seen by the camera or not).
// The box's centre snaps to whole texels of the map, so shadows do not crawl as the camera moves.
void RenderSystem::collectShadow(RenderFrame& f) {
    ShadowView& s = f.shadow;
    // Cleared before the early returns below, so a frame without shadows does not keep the casters
    // of the one before.
    s.on = false;
    s.receivers = -1;
    s.casters.clear();
    const Light* light = sun();
    const Camera* main = mainCamera();
    if (f.quality != GraphicsQuality::High || !light || !main || shadowHalfWidth <= 0.0f || shadowMapSize <= 0) return;
    // Only a pass of the main camera that draws to the screen can receive shadows; if there is
    // none, the map is left off.
    for (std::size_t i = 0; i < f.passes.size(); ++i)
        if (f.passes[i].camera == main && !f.passes[i].target) s.receivers = static_cast<int>(i);
    if (s.receivers < 0) return;
    const CameraPass& pass = f.passes[std::size_t(s.receivers)];
    const glm::vec3 dir = glm::normalize(f.env.lightDirection);
    // lookAt needs an up vector that is not parallel to the view direction, so a sun within about
    // 8 degrees of the vertical uses z instead of y.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 ahead = main->transform().forward();
    // The camera's pitch is dropped, so looking up or down does not change the horizontal
    // direction. The tiny y term keeps normalize from dividing by zero when the camera looks
    // straight down.
    const glm::vec3 centre = pass.position + glm::normalize(glm::vec3(ahead.x, 0.0f, ahead.z) + glm::vec3(0.0f, 1e-4f, 0.0f)) * shadowAhead;
    // Left-handed, as the cameras' views are, so triangles wind the same way in the map.
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), dir, up);
    glm::vec4 c = view * glm::vec4(centre, 1.0f);
    // World size of one texel: a half width of 512 and a map of 2048 give 0.5, and a centre at
    // 12.3 then snaps down to 12.0.
    const float texel = 2.0f * shadowHalfWidth / float(shadowMapSize);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Deep enough for a tall hill or a plane far above the box's centre to cast into it.
    const float depth = shadowHalfWidth + 800.0f;
    const glm::mat4 proj = glm::orthoLH_NO(c.x - shadowHalfWidth, c.x + shadowHalfWidth, c.y - shadowHalfWidth,
                                           c.y + shadowHalfWidth, c.z - depth, c.z + depth);
    s.on = true;
    s.viewProj = proj * view;
    s.halfWidth = shadowHalfWidth;
    s.size = shadowMapSize;
    // An orthographic matrix makes this a box test, done against the light's volume rather than
    // the camera's view.
    const Frustum box(s.viewProj);
    for (MeshRenderer* mr : meshes_) {
        const Mesh* mesh = mr->mesh.get();
        if (!mesh || mesh->indices().empty() || !seesLayer(main->cullingMask, mr->object().layer) || !box.intersects(mr->worldBounds()))
            continue;
        const auto subs = mesh->submeshes();
        const auto& mats = mr->sharedMaterials;
        for (std::uint32_t i = 0; i < subs.size(); ++i) {
            const Material* mat = mats.empty() ? nullptr : mats[std::min<std::size_t>(i, mats.size() - 1)].get();
            if (!mat) mat = &defaultMaterial();
            if (subs[i].indexCount == 0 || mat->blend != BlendMode::Opaque) continue;
            s.casters.push_back(DrawItem{mesh, mat, mr->transform().localToWorld(), i, 0.0f});
        }
    }
    // Runs of one mesh and submesh become one instanced draw.
    std::sort(s.casters.begin(), s.casters.end(), [](const DrawItem& a, const DrawItem& b) {
        // Single-sided items come before double-sided ones within a run, so face culling need
        // change at most once there. Other differences between materials do not affect the order.
        return a.mesh != b.mesh ? a.mesh < b.mesh : a.submesh != b.submesh ? a.submesh < b.submesh : a.material->doubleSided < b.material->doubleSided;
    });
}

// Cameras: render textures first (their images are shown by the screen's passes), then by depth.
// A camera into a texture that no image of this frame shows is not drawn (the big map's while it
// is closed, the minimap's behind a full-screen page).
void RenderSystem::collectPasses(RenderFrame& f) {
    order_.clear();
    const long long frame = world_.time().frameCount;
    // Looks through this frame's 2D commands, which is why collectUi() has to run before the
    // passes.
    const auto shown = [&f](const RenderTexture* t) {
        const auto cmds = f.ui.commands();
        return std::any_of(cmds.begin(), cmds.end(), [t](const DrawCommand2D& c) { return c.texture.target == t; });
    };
    // An interval of 4 draws a texture camera on frames 0, 4, 8 and so on. Testing for 1 or less
    // first also avoids a modulo by zero. Cameras that draw to the screen ignore the interval.
    for (const Camera* c : cameras_)
        if (!c->targetTexture || ((c->frameInterval <= 1 || frame % c->frameInterval == 0) && shown(c->targetTexture.get())))
            order_.push_back(c);
    // A strict comparison, so cameras of equal depth keep their registration order in the
    // insertion sort. Screen cameras at 0 and -1 and a texture camera at 5 are drawn as 5, -1, 0.
    const auto before = [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    };
    // A stable insertion sort of a few cameras (std::stable_sort would allocate a buffer each frame).
    for (std::size_t i = 1; i < order_.size(); ++i)
        for (std::size_t j = i; j > 0 && before(order_[j], order_[j - 1]); --j) std::swap(order_[j], order_[j - 1]);
    resizeKeeping(f.passes, sparePasses_, order_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) collectPass(f.passes[i], *order_[i]);
}

void RenderSystem::collectLines(RenderFrame& f) const {
    f.linePoints.clear();
    f.lines.clear();
    for (const LineRenderer* lr : lines_) {
        if (lr->positionCount() < 2) continue;
        LineStrip s;
        // All strips share one point array; first and count mark this strip's part of it.
        s.first = static_cast<std::uint32_t>(f.linePoints.size());
        const glm::mat4& m = lr->transform().localToWorld();
        for (const glm::vec3& p : lr->positions())
            f.linePoints.push_back(lr->useWorldSpace ? p : glm::vec3(m * glm::vec4(p, 1.0f)));
        s.count = static_cast<std::uint32_t>(lr->positions().size());
        s.startWidth = lr->startWidth;
        s.endWidth = lr->endWidth;
        s.startColor = lr->startColor;
        s.endColor = lr->endColor;
        // Just the first material counts, and only its colour, which tints both ends of the line.
        if (const Material* mat = lr->sharedMaterials.empty() ? nullptr : lr->sharedMaterials.front().get()) {
            s.startColor *= mat->color;
            s.endColor *= mat->color;
        }
        s.layer = lr->object().layer;
        f.lines.push_back(s);
    }
}

void RenderSystem::collectParticles(RenderFrame& f) const {
    f.particles.clear();
    f.particleBatches.clear();
    for (const ParticleSystem* ps : particles_) {
        if (ps->particles_.empty()) continue;
        ParticleBatch b;
        b.first = static_cast<std::uint32_t>(f.particles.size());
        b.look = ps->look;
        b.blend = ps->blend;
        // Additive particles are unlit even when the system asks for lighting.
        b.lit = ps->lit && ps->blend != BlendMode::Additive;
        b.layer = ps->object().layer;
        const glm::mat4& m = ps->transform().localToWorld();
        for (const Particle& p : ps->particles_) {
            const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            ParticleInstance pi;
            pi.position = ps->worldSpace ? p.position : glm::vec3(m * glm::vec4(p.position, 1.0f));
            // Goes linearly from the birth size to endSizeScale times it: size 2 with a scale of 3
            // is 4 halfway through life. The colour multiplier below runs the same way from 1 to
            // endColor.
            pi.size = p.size * (1.0f + (ps->endSizeScale - 1.0f) * t);
            pi.color = p.color * (glm::vec4(1.0f) + (ps->endColor - glm::vec4(1.0f)) * t);
            // Full strength is reached after a tenth of the lifetime; at t = 0.05 the alpha is
            // halved.
            pi.color.a *= std::min(1.0f, t * 10.0f);  // a quick fade-in hides popping
            pi.rotation = glm::radians(p.rotation);
            if (ps->look == ParticleLook::Streak) {
                // The 3x3 part leaves out the translation, since a velocity turns and scales with
                // the object but has no position.
                const glm::vec3 v = ps->worldSpace ? p.velocity : glm::mat3(m) * p.velocity;
                pi.axis = v * ps->streakSeconds;
            }
            f.particles.push_back(pi);
        }
        b.count = static_cast<std::uint32_t>(f.particles.size()) - b.first;
        f.particleBatches.push_back(b);
    }
}

// Labels in the world, laid out (once per change of text) only when the backend draws them.
void RenderSystem::collectWorldText(RenderFrame& f) {
    f.worldTexts.clear();
    if (texts_.empty() || !backend_->drawsWorldText()) return;
    Font* font = fonts.regular();
    if (!font) return;
    for (const TextMesh* t : texts_) {
        if (t->text.empty() || t->fontSize <= 0.0f) continue;
        const TextLayout& l = textLayouts_.layout(t, *font, t->runs(), t->layoutBox(), TextMesh::kLayoutSize, t->anchor, t->wraps());
        if (l.glyphs.empty()) continue;
        // glm::scale multiplies on the right, so glyphs are first scaled from layout units to
        // metres and then placed by the object's transform.
        const glm::mat4 model = glm::scale(t->transform().localToWorld(), glm::vec3(t->metresPerUnit()));
        f.worldTexts.push_back(WorldText{font, l.glyphs, t->layoutOffset(), model, t->billboard, t->object().layer});
    }
}

// The 2D layer: canvases, then the painters, then the overlay.
void RenderSystem::collectUi(RenderFrame& f) {
    f.ui.clear();
    const glm::vec2 screen(f.screen);
    if (auto* ui = world_.system<UiSystem>()) paintUi(f.ui, *ui, *this, textLayouts_, icons_);
    for (auto& p : painters_) p(f.ui, screen);
    // Appended last, so it lies on top. It is cleared in render(), not here, so calling collect()
    // by itself does not use it up.
    f.ui.append(overlay_);
}

// Sums over all passes and counts submeshes, so a mesh with two submeshes seen by two cameras adds
// four to meshesDrawn.
void RenderSystem::countStats(const RenderFrame& f) {
    stats_.passes = static_cast<int>(f.passes.size());
    stats_.meshesDrawn = stats_.meshesCulled = stats_.triangles = 0;
    for (const auto& p : f.passes) {
        stats_.meshesDrawn += static_cast<int>(p.opaque.size() + p.transparent.size());
        stats_.meshesCulled += p.culled;
        for (const auto* list : {&p.opaque, &p.transparent})
            for (const DrawItem& d : *list) stats_.triangles += static_cast<int>(d.mesh->submeshes()[d.submesh].indexCount / 3);
    }
    stats_.particles = static_cast<int>(f.particles.size());
    stats_.lines = static_cast<int>(f.lines.size());
    stats_.uiTriangles = static_cast<int>(f.ui.triangleCount());
}

void RenderSystem::render() {
    if (!drawFrames || backend_->discardsFrames()) {
        stats_ = {};
        // Dropped even though nothing is drawn; otherwise the overlay would grow with every
        // skipped frame.
        overlay_.clear();
        return;
    }
    collect();
    const auto t0 = Clock::now();
    backend_->draw(frame_);
    stats_.backendMs = msSince(t0);
    // Read after draw(), as the backend reports the cost of its latest frame.
    stats_.drawCalls = backend_->lastStats().drawCalls;
    overlay_.clear();
}

// Replaces the previous frame's record; frames_ alone adds up. The record holds bare camera,
// texture and mesh pointers and does not keep those objects alive.
void NullRenderBackend::draw(const RenderFrame& frame) {
    ++frames_;
    stats_ = {};
    resizeKeeping(passes_, spare_, frame.passes.size());  // records keep their lists' capacity from frame to frame
    for (std::size_t i = 0; i < frame.passes.size(); ++i) {
        const CameraPass& p = frame.passes[i];
        PassRecord& r = passes_[i];
        r.camera = p.camera;
        r.target = p.target;
        r.opaque = static_cast<int>(p.opaque.size());
        r.transparent = static_cast<int>(p.transparent.size());
        r.culled = p.culled;
        r.meshes.clear();
        for (const auto* list : {&p.opaque, &p.transparent})
            for (const DrawItem& d : *list) {
                r.meshes.push_back(d.mesh);
                stats_.triangles += static_cast<int>(d.mesh->submeshes()[d.submesh].indexCount / 3);
            }
        // Counts one call per item, without merging equal neighbours into instanced draws.
        stats_.drawCalls += r.opaque + r.transparent;
    }
    particles_ = static_cast<int>(frame.particles.size());
    lines_ = static_cast<int>(frame.lines.size());
    uiTriangles_ = static_cast<int>(frame.ui.triangleCount());
    glyphs_ = frame.ui.glyphCount();
    worldTexts_ = static_cast<int>(frame.worldTexts.size());
    worldGlyphs_ = 0;
    for (const WorldText& t : frame.worldTexts) worldGlyphs_ += static_cast<int>(t.glyphs.size());
    sky_ = frame.env.sky;
    lightOn_ = frame.env.hasLight;
}

}  // namespace sky
