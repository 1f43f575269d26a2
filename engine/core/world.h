#pragma once
// World: owns the scene (root objects and everything below), the frame loop, time, timed sequences,
// delayed calls, scene loading, the random source, the preference store and the engine systems.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/sequence.h"
#include "engine/core/system.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace sky {

class PreferenceStore;
class DataDirLock;

/// How a world starts.
struct WorldConfig {
    /// Where preferences and record files live (created if missing).
    std::filesystem::path dataDir;
    /// Seed of the world's random source.
    std::uint64_t seed = 1;
    /// No window, no audio device.
    bool headless = true;
    /// Hold the data folder's lock for the world's life (the game does; tests need not). A world
    /// that cannot get it runs without saving.
    bool lockDataDir = false;
};

/// Builds a scene's root objects into the world.
using SceneBuilder = std::function<void(World&)>;

/// An asynchronous scene load in progress.
struct SceneLoad {
    int buildIndex = -1;
    /// 0..1; reaches 0.9 while waiting for activation and 1 once the scene is live.
    float progress = 0.0f;
    /// When false the load stops at 0.9 until it is set.
    bool allowSceneActivation = true;
    bool isDone = false;
};

class World {
public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- objects --------------------------------------------------------------------------
    /// Creates an empty object (a root when `parent` is null); it comes to life at once unless a
    /// scene or template is being built.
    Object& createObject(std::string name, Object* parent = nullptr);
    /// Builds a fresh instance of `tpl` named "<name>(Clone)" at a world pose.
    Object& instantiate(const Template& tpl, glm::vec3 position, glm::quat rotation, Object* parent = nullptr);
    /// Builds an instance at the template's own pose (under `parent` when given).
    Object& instantiate(const Template& tpl, Object* parent = nullptr);
    /// Destroys an object and its subtree at the end of the frame (or after `delaySeconds`).
    void destroy(Object& o, float delaySeconds = 0.0f);
    /// Destroys one component at the end of the frame.
    void destroy(Component& c);
    /// Keeps a root object (and its subtree) alive across scene loads.
    void keepOnLoad(Object& o);

    /// Root objects in order.
    std::vector<Object*> roots() const;
    /// Object by path "/Root/Child" (leading "/" optional); nullptr when absent.
    Object* find(std::string_view path) const;
    /// First active object with this tag, or nullptr.
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    /// First active component of type T anywhere in the scene.
    template <class T> T* findComponent() const;

    // ---- scenes ---------------------------------------------------------------------------
    /// Registers the builder of a scene by build index.
    void registerScene(int buildIndex, std::string name, SceneBuilder builder);
    /// Loads a scene at the end of this frame: every object not kept is destroyed, then the
    /// scene is built. Unknown index: one log line, nothing happens.
    void loadScene(int buildIndex);
    /// Loads a scene over a few frames; the old scene stays until the new one replaces it.
    std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex);
    /// Build index of the scene now live (-1 before the first load).
    int activeSceneIndex() const { return activeScene_; }
    /// Loads a scene at once (outside a frame): for start-up and tests.
    void loadSceneNow(int buildIndex);
    /// Frames an asynchronous load takes before it activates.
    int asyncLoadFrames = 3;

    // ---- frame loop -----------------------------------------------------------------------
    /// Runs one frame of `realSeconds` (scaled by time().timeScale for game time).
    void frame(float realSeconds);
    /// Draws the world as it stands again, running nothing else (a paused replay's free camera).
    void redraw();
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    /// Game seconds carried toward the next physics step (less than one fixed step): with the
    /// clocks and the random source, what a recording restores so its steps fall where they fell.
    double physicsCarry() const { return accumulator_; }
    void setPhysicsCarry(double seconds) { accumulator_ = seconds; }
    Input& input() { return input_; }
    /// The preference store (one file in dataDir()).
    PreferenceStore& prefs() { return *prefs_; }
    const std::filesystem::path& dataDir() const { return config_.dataDir; }
    /// True when this world may write to dataDir(): the folder exists and, when asked for, its lock
    /// is held. Otherwise nothing is saved there (the preference store said once why).
    bool canSave() const { return noSavingBecause_.empty(); }
    /// Why canSave() is false; empty while it is true.
    const std::string& noSavingBecause() const { return noSavingBecause_; }
    /// A save to the data folder failed (each failure logged its own line): the game plays on,
    /// but a script run then ends with exit 1.
    void noteSaveFailure() { saveFailed_ = true; }
    /// True when a record file's save failed in this run or the preferences' last save did.
    bool saveFailed() const;
    const WorldConfig& config() const { return config_; }
    /// True while a frame's physics steps run.
    bool inPhysicsStep() const { return inPhysicsStep_; }
    /// True while a scene switch or the world's end destroys objects wholesale (no contact exits then).
    bool tearingDown() const { return tearingDown_; }
    /// Bumped whenever an object changes parent (a cached search up the hierarchy is still good
    /// while it is unchanged).
    std::uint64_t reparentings() const { return reparentings_; }

    // ---- systems --------------------------------------------------------------------------
    /// Adds an engine system; the world owns it and drives it every frame.
    template <class S> S& addSystem(std::unique_ptr<S> s);
    /// The system of type S, or nullptr.
    template <class S> S* system() const;

private:
    // Internal operations of objects, components and sequences: they reach them through these friends.
    friend class Object;
    friend class Component;
    friend class Sequence;
    friend struct Wait;
    friend const OpInfo* findOp(Component& c, std::string_view name);
    void startSequence(Component& owner, Sequence seq);
    void stopSequences(Component& owner);
    void invoke(Component& c, std::string_view op, float delay, float repeat);
    void cancelInvoke(Component& c, std::string_view op);
    bool isInvoking(const Component& c, std::string_view op) const;
    void componentAttached(Component& c);
    void objectActiveChanged(Object& o);
    void componentEnabledChanged(Component& c);
    Object& adoptRoot(std::unique_ptr<Object> o, int index = -1);
    std::unique_ptr<Object> releaseRoot(Object& o);
    int rootIndex(const Object& o) const;
    void wait(Sequence::Handle h, const Wait& w);
    void runChild(Component& owner, Sequence::Handle child);
    /// Named operations of a component's class, described once and cached per class.
    using OpTable = std::map<std::string, OpInfo, std::less<>>;
    const OpTable& opsOf(Component& c);


    struct SeqEntry {
        Component* owner;
        Sequence::Handle handle;
    };
    struct Delayed {
        Ref<Component> target;
        std::string op;
        double due;
        float repeat;
    };
    struct HookList {
        explicit HookList(int s) : slot(s) {}
        int slot;                       // which of the component's hook slots this list uses
        std::vector<Component*> items;  // null entries are holes left by components that left
        std::vector<Component*> added;  // joined during a pass; folded in after it
        int dead = 0;
        bool iterating = false;
        void add(Component& c);
        void remove(Component& c);
        void settle();
        template <class F> void each(F&& f);
    };
    struct SceneEntry {
        std::string name;
        SceneBuilder build;
    };

    class Batch;  // defers bringing objects to life while a scene or template is built
    void bringToLife(Object& root);
    void sendActivation(Object& o, bool active);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void registerHooks(Component& c);
    void unregisterHooks(Component& c);
    void runPendingStarts();
    void resumeSequences(bool physicsPhase);
    void resume(Sequence::Handle h);
    void compactSequences();
    void runDelayedCalls();
    void flushDestroys();
    void destroyNow(Object& o);
    void teardown(Object& o);  // hooks and lifetimes of a subtree; the caller frees it
    void destroyComponentNow(Component& c);
    void tellSystemsDestroyed(Component& c);
    void switchScene(int buildIndex);
    void advanceAsyncLoads();

    WorldConfig config_;
    Time time_;
    Random random_;
    Input input_;
    std::unique_ptr<DataDirLock> dataDirLock_;
    std::string noSavingBecause_;
    bool saveFailed_ = false;
    std::unique_ptr<PreferenceStore> prefs_;  // after the lock: its last save runs while it is held
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<std::unique_ptr<Object>> roots_;  // after systems_: objects go first on teardown
    // A few dozen at most, looked up many times a frame: a scan comparing type_info addresses beats
    // a map ordered by mangled names (a string compare per node).
    std::vector<std::pair<const std::type_info*, WorldSystem*>> systemByType_;
    std::map<int, SceneEntry> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    std::vector<std::pair<std::shared_ptr<SceneLoad>, int>> asyncLoads_;  // load, frames left

    HookList physicsHooks_{0}, frameHooks_{1}, afterFrameHooks_{2};
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<SeqEntry> sequences_;
    std::vector<Delayed> delayed_;
    std::vector<std::pair<Ref<Object>, double>> destroyQueue_;  // object, due game time
    std::vector<Ref<Component>> componentDestroyQueue_;
    int batchDepth_ = 0;
    std::vector<Ref<Object>> batchRoots_;
    std::map<std::type_index, OpTable> opCache_;
    // Per component class: bit i set when systems_[i] watches its destruction (i < 64).
    std::unordered_map<const std::type_info*, std::uint64_t> destroyWatchers_;
    double accumulator_ = 0.0;
    bool inPhysicsStep_ = false;
    bool tearingDown_ = false;
    std::uint64_t reparentings_ = 0;
};

template <class T>
T* World::findComponent() const {
    for (const auto& r : roots_)
        if (auto* t = r->getComponentInChildren<T>(false)) return t;
    return nullptr;
}

template <class S>
S& World::addSystem(std::unique_ptr<S> s) {
    S& ref = *s;
    const auto same = std::find_if(systemByType_.begin(), systemByType_.end(), [](const auto& e) { return *e.first == typeid(S); });
    if (same != systemByType_.end()) same->second = s.get();
    else systemByType_.emplace_back(&typeid(S), s.get());
    systems_.push_back(std::move(s));
    destroyWatchers_.clear();
    return ref;
}

template <class S>
S* World::system() const {
    for (const auto& [type, s] : systemByType_)
        if (type == &typeid(S)) return static_cast<S*>(s);
    for (const auto& [type, s] : systemByType_)  // one type named twice (across shared libraries)
        if (*type == typeid(S)) return static_cast<S*>(s);
    return nullptr;
}

}  // namespace sky
