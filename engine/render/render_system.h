#pragma once
// RenderSystem: each frame it advances particle effects (game time), then collects what every
// enabled camera sees — culled against its frustum, sorted for drawing — plus lines, particles and
// the 2D layer, and hands the frame to its backend (a backend that keeps nothing of a frame is
// handed none, and nothing is collected for it). It knows the scene only through the renderers,
// cameras, lights and particle systems that register with it while active.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/system.h"
#include "engine/render/font.h"
#include "engine/render/icons.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_settings.h"
#include "engine/render/text_layout.h"

namespace sky {

class World;
class MeshRenderer;
class LineRenderer;
class Light;
class TextMesh;

/// Counts of the last frame, for the stats overlay and tests.
struct RenderStats {
    int passes = 0;
    int meshesDrawn = 0;
    int meshesCulled = 0;
    int triangles = 0;
    int particles = 0;
    int lines = 0;
    int uiTriangles = 0;
    /// From the backend (instancing makes this smaller than meshesDrawn).
    int drawCalls = 0;
    /// CPU time to collect the frame and to run the backend, milliseconds.
    float collectMs = 0.0f;
    float backendMs = 0.0f;
};

class RenderSystem : public WorldSystem {
public:
    /// Draws through `backend` (a NullRenderBackend when none is given).
    explicit RenderSystem(World& world, std::unique_ptr<RenderBackend> backend = nullptr);
    ~RenderSystem() override;

    /// Sky, ambient light and fog.
    RenderSettings settings;
    /// The faces text is drawn with.
    FontSet fonts;
    /// The graphics level the player chose; Auto follows `autoQuality`, which the runner sets: from
    /// the frame rate it sees in play, fixed for screenshots, tests and headless runs (so their
    /// pictures are the same on every machine).
    GraphicsQuality quality = GraphicsQuality::Auto;
    GraphicsQuality autoQuality = GraphicsQuality::Low;
    /// The level frames are drawn at now (never Auto).
    GraphicsQuality effectiveQuality() const;
    /// The sun's shadow box at High: its half width (metres) and how far ahead of the camera its
    /// centre lies; the depth map's size (texels).
    float shadowHalfWidth = 70.0f;
    float shadowAhead = 45.0f;
    int shadowMapSize = 2048;

    RenderBackend& backend() { return *backend_; }
    /// False while the world runs frames nobody will see (a start's steps through the menus before
    /// the window shows anything): they are neither collected nor drawn.
    bool drawFrames = true;

    /// Swaps the backend (null puts back a NullRenderBackend).
    void setBackend(std::unique_ptr<RenderBackend> b);
    /// The backend as its concrete type, or null.
    template <class B> B* backendAs() { return dynamic_cast<B*>(backend_.get()); }

    /// The first enabled camera tagged "MainCamera" (null when none).
    Camera* mainCamera() const;
    /// Enabled cameras on active objects, in registration order.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    /// Mesh and line renderers that draw (enabled, on active objects), in registration order.
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_; }
    const std::vector<LineRenderer*>& lineRenderers() const { return lines_; }
    /// The active directional light, or null.
    Light* sun() const;

    /// A render texture by name: a camera's target texture, or one given to setTexture (null when none).
    const RenderTexture* texture(std::string_view name) const;
    /// Names a texture UI images can show (null removes the name).
    void setTexture(const std::string& name, RenderTexturePtr t);

    /// Draws a named sprite into a rect (x, y, width, height pixels) tinted by a colour: pictures
    /// content paints from shapes (flags, avatars, logos) instead of loading images.
    using SpritePainter = std::function<void(DrawList2D&, glm::vec4 rect, glm::vec4 color)>;
    /// Names a painted sprite UI images can show (an empty painter removes the name).
    void setSprite(const std::string& name, SpritePainter p);
    /// The painter of a sprite name, or null.
    const SpritePainter* sprite(std::string_view name) const;

    /// 2D drawing on top of everything this frame (cleared after each render).
    DrawList2D& overlay() { return overlay_; }
    /// Painters add the 2D layer each frame (the UI registers one); drawn in order, before the overlay.
    using Painter = std::function<void(DrawList2D&, glm::vec2 screenSize)>;
    void addPainter(Painter p) { painters_.push_back(std::move(p)); }

    /// Registers every active renderer, camera, light and particle system already in the world
    /// (for a system added after a scene was built; components register themselves otherwise).
    void registerExisting();

    /// Collects the frame without drawing it (render() does this, then draws).
    const RenderFrame& collect();
    const RenderFrame& lastFrame() const { return frame_; }
    const RenderStats& stats() const { return stats_; }

    void endFrame() override;
    void render() override;
    void componentDestroyed(Component& c) override;
    bool watchesDestroyed(const Component& c) const override;

    // Registration by the components themselves (while active and enabled).
    void add(MeshRenderer& r);
    void remove(MeshRenderer& r);
    void add(LineRenderer& r);
    void remove(LineRenderer& r);
    void add(Camera& c);
    void remove(Camera& c);
    void add(Light& l);
    void remove(Light& l);
    void add(ParticleSystem& p);
    void remove(ParticleSystem& p);
    void add(TextMesh& t);
    void remove(TextMesh& t);

private:
    template <class T> void addTo(std::vector<T*>& list, T& item);
    template <class T> void removeFrom(std::vector<T*>& list, T& item);
    void collectEnvironment(Environment& env) const;
    void collectShadow(RenderFrame& f);
    void collectPasses(RenderFrame& f);
    void collectPass(CameraPass& pass, const Camera& cam);
    void collectLines(RenderFrame& f) const;
    void collectParticles(RenderFrame& f) const;
    void collectWorldText(RenderFrame& f);
    void collectUi(RenderFrame& f);
    void countStats(const RenderFrame& f);
    std::uint32_t batchOf(MeshRenderer& r, std::uint32_t submesh, const Material* m);
    void sortOpaque(CameraPass& pass);

    World& world_;
    std::unique_ptr<RenderBackend> backend_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<LineRenderer*> lines_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particles_;
    std::vector<TextMesh*> texts_;
    std::vector<Painter> painters_;
    std::map<std::string, RenderTexturePtr, std::less<>> textures_;
    std::map<std::string, SpritePainter, std::less<>> sprites_;
    DrawList2D overlay_;
    TextLayoutCache textLayouts_;
    IconCache icons_;
    RenderFrame frame_;
    RenderStats stats_;
    std::vector<const Camera*> order_;
    // Opaque items are sorted by small keys: a number per material, mesh and submesh (found once
    // per renderer, kept until one of them changes), the nearest depth of that batch, then depth.
    struct BatchKey {
        const Mesh* mesh;
        const Material* material;
        std::uint32_t submesh;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        std::size_t operator()(const BatchKey& k) const;
    };
    std::unordered_map<BatchKey, std::uint32_t, BatchKeyHash> batchIds_;
    std::uint64_t batchGeneration_ = 1;  // renderers' cached numbers from another generation are stale
    struct OpaqueCandidate {
        const MeshRenderer* renderer;
        const Material* material;
        std::uint32_t submesh;
        std::uint32_t batch;
        float depth;
    };
    std::vector<OpaqueCandidate> candidates_;  // the pass's opaque items before sorting
    std::vector<float> batchNearest_;          // by batch number, within one pass
    struct SortKey {
        std::uint64_t batch;  // the batch's nearest depth, then its number
        std::uint64_t item;   // depth, then the candidate
        bool operator<(const SortKey& o) const { return batch != o.batch ? batch < o.batch : item < o.item; }
    };
    std::vector<SortKey> keys_;
    std::vector<CameraPass> sparePasses_;
};

}  // namespace sky
