/*
 * Runs a world: it owns the object tree, sends components their hooks, advances the clocks and
 * swaps scenes. frame() fixes the order: physics steps, first starts, frame hooks, delayed calls,
 * sequences, after-frame hooks, then destruction, scene switches and drawing. Hooks may create,
 * stop or destroy things while a pass runs, so the main passes go by index or over moved-out
 * queues, and holes are compacted afterwards. A component passes through created_, activeSent_ and
 * started_, and joins the hook lists only when active and started. Objects built inside a Batch
 * stay dormant until the outermost Batch ends.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_dir.h"
#include "engine/storage/preference_store.h"

namespace sky {

// ---- hook lists ------------------------------------------------------------------------------
// Components join a list when they start (or are re-activated after starting) and leave it when
// deactivated or destroyed. Slots are kept in the component so leaving is O(1); holes are compacted
// after a pass.

void World::HookList::add(Component& c) {
    // The slot has three states: -1 not in the list, -2 waiting in `added`, 0 or more the index in
    // `items`. A second add therefore does nothing.
    int& s = c.hookSlot_[slot];
    if (s != -1) return;
    if (iterating) {
        s = -2;
        added.push_back(&c);
    } else {
        s = static_cast<int>(items.size());
        items.push_back(&c);
    }
}

void World::HookList::remove(Component& c) {
    int& s = c.hookSlot_[slot];
    if (s >= 0) {
        // Nulled, not erased: erasing would shift the slots of later components and upset a pass
        // in progress. A component removed before its turn is not called in that pass.
        items[static_cast<std::size_t>(s)] = nullptr;
        ++dead;
    } else if (s == -2) {
        std::erase(added, &c);
    }
    s = -1;
}

void World::HookList::settle() {
    // Compacts only when more than half the entries are holes: of 10 entries, 5 holes stay and 6
    // go. Indexes shift, so the survivors' slots are rewritten, and newcomers are appended only
    // after that.
    if (dead * 2 > static_cast<int>(items.size())) {
        std::erase(items, nullptr);
        dead = 0;
        for (std::size_t i = 0; i < items.size(); ++i) items[i]->hookSlot_[slot] = static_cast<int>(i);
    }
    for (Component* c : added) {
        c->hookSlot_[slot] = static_cast<int>(items.size());
        items.push_back(c);
    }
    added.clear();
}

// While `iterating` is set, joining components wait in `added`, so `items` neither grows nor moves
// under the loop; they are first called in the next pass.
template <class F>
void World::HookList::each(F&& f) {
    iterating = true;
    const std::size_t n = items.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = items[i]) f(*c);
    iterating = false;
    settle();
}

// Nested builds share one depth count. A template instantiated by a scene builder takes it from 1
// to 2 and back to 1, which wakes nothing; the builder's own Batch reaches 0 and wakes every noted
// root.
class World::Batch {
public:
    explicit Batch(World& w) : w_(w) { ++w_.batchDepth_; }
    ~Batch() {
        if (--w_.batchDepth_ != 0) return;
        // Moved out first because the hooks run below may instantiate more, and that opens a new
        // Batch which fills batchRoots_ again.
        auto roots = std::move(w_.batchRoots_);
        w_.batchRoots_.clear();
        for (auto& r : roots)
            if (Object* o = r.get(); o && !o->alive_) w_.bringToLife(*o);
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    World& w_;
};

// ---- construction ----------------------------------------------------------------------------

World::World(WorldConfig config) : config_(std::move(config)), random_(config_.seed) {
    std::filesystem::path prefsFile;
    if (!config_.dataDir.empty()) {
        const auto& dir = config_.dataDir;
        std::string why;
        if (!createFolder(dir, why)) {
            noSavingBecause_ = "data folder: " + why + "; this game runs without saving";
        } else if (config_.lockDataDir) {
            if (!(dataDirLock_ = DataDirLock::acquire(dir, why))) noSavingBecause_ = why + "; this game runs without saving";
            else removeStaleTempFiles(dir);  // ours alone now: any temp file is a killed save's
        }
        // Set even when the folder or its lock could not be had; the store is handed the reason
        // along with the path.
        prefsFile = dir / kPreferenceFileName;
    }
    prefs_ = std::make_unique<PreferenceStore>(prefsFile, noSavingBecause_);
}

bool World::saveFailed() const { return saveFailed_ || prefs_->failing(); }

World::~World() {
    // Stays true to the end. Teardown runs here, in the body, because it reports each component to
    // systems_, which must still exist.
    tearingDown_ = true;
    for (const auto& r : roots_) teardown(*r);
    roots_.clear();
    // A coroutine handle frees nothing by itself, so a frame still listed has to be destroyed by
    // hand.
    for (auto& s : sequences_)
        if (s.handle) s.handle.destroy();
    sequences_.clear();
}

// ---- objects ---------------------------------------------------------------------------------

Object& World::createObject(std::string name, Object* parent) {
    auto obj = std::make_unique<Object>(*this, std::move(name));
    Object& o = *obj;
    o.parent_ = parent;
    if (parent) parent->children_.push_back(std::move(obj));
    else roots_.push_back(std::move(obj));
    if (batchDepth_ > 0) {
        // Only the top of a new subtree is noted, since bringToLife() walks down from it. When a
        // template builds A with child B, B's parent is not alive yet, so A alone is queued.
        if (!parent || parent->alive_) batchRoots_.emplace_back(o);
    } else {
        o.alive_ = true;
        o.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    }
    return o;
}

Object& World::instantiate(const Template& tpl, Object* parent) {
    SKY_CHECK(tpl != nullptr, "instantiate: empty template", createObject("(missing template)", parent));
    // Holds back the hooks until tpl->build() has attached everything. It ends on return, so the
    // caller gets a live object unless an outer Batch is still open.
    Batch batch(*this);
    Object& o = createObject(tpl->name + "(Clone)", parent);
    if (tpl->build) tpl->build(o);
    return o;
}

Object& World::instantiate(const Template& tpl, glm::vec3 position, glm::quat rotation, Object* parent) {
    // Keeps the depth above 0 past the inner instantiate(), so the pose is set before the new
    // object's onCreate() and onActivate() run.
    Batch batch(*this);
    Object& o = instantiate(tpl, parent);
    o.transform().setPositionAndRotation(position, rotation);
    return o;
}

void World::destroy(Object& o, float delay) {
    if (o.destroyPending_) return;
    // Flagged at once when there is no delay, so roots() and the tag searches skip the object
    // although it lives until flushDestroys(). A delayed one stays visible and may be queued
    // again; the Ref makes a leftover entry harmless.
    if (delay <= 0.0f) o.destroyPending_ = true;
    destroyQueue_.emplace_back(Ref<Object>(o), time_.time + std::max(0.0f, delay));
}

void World::destroy(Component& c) {
    if (c.destroying_) return;
    componentDestroyQueue_.emplace_back(c);
}

// The flag goes on the root because switchScene() looks only at roots; keeping a child keeps its
// whole tree.
void World::keepOnLoad(Object& o) { o.root()->keepOnLoad_ = true; }

std::vector<Object*> World::roots() const {
    std::vector<Object*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_)
        if (!r->destroyPending_) out.push_back(r.get());
    return out;
}

Object* World::find(std::string_view path) const {
    if (path.starts_with('/')) path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // Roots may share a name, so one that lacks the rest of the path does not end the search. For
    // "/A/B/C", each root named A is asked for "B/C".
    for (const auto& r : roots_) {
        if (r->name != first || r->destroyPending_) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Object* o = r->find(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

namespace {
// Depth first, parents before children. An inactive or destroy-pending object hides its whole
// subtree.
void collectTagged(Object& o, std::string_view tag, std::vector<Object*>& out, bool first) {
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    if (o.tag == tag) {
        out.push_back(&o);
        if (first) return;
    }
    for (const auto& c : o.children()) {
        collectTagged(*c, tag, out, first);
        if (first && !out.empty()) return;
    }
}
}  // namespace

Object* World::findWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (const auto& r : roots_) {
        collectTagged(*r, tag, out, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (const auto& r : roots_) collectTagged(*r, tag, out, false);
    return out;
}

// Takes ownership. A negative index, or one at or past the end, appends.
Object& World::adoptRoot(std::unique_ptr<Object> o, int index) {
    Object& ref = *o;
    if (index < 0 || index >= static_cast<int>(roots_.size())) roots_.push_back(std::move(o));
    else roots_.insert(roots_.begin() + index, std::move(o));
    return ref;
}

// Hands ownership to the caller, with no teardown; null when `o` is not a root. Dropping the
// result frees the object.
std::unique_ptr<Object> World::releaseRoot(Object& o) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &o; });
    if (it == roots_.end()) return nullptr;
    auto self = std::move(*it);
    roots_.erase(it);
    return self;
}

int World::rootIndex(const Object& o) const {
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == &o) return static_cast<int>(i);
    return -1;
}

// ---- life cycle ------------------------------------------------------------------------------

void World::bringToLife(Object& o) {
    // Wakes parents before children. The loops go by index because a hook may attach components or
    // children and so move the vectors' storage.
    const bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : true;
    o.alive_ = true;
    o.activeInHierarchy_ = o.activeSelf_ && parentActive;
    if (o.activeInHierarchy_)
        for (std::size_t i = 0; i < o.components_.size(); ++i) activateComponent(*o.components_[i]);
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        if (!o.children_[i]->alive_) bringToLife(*o.children_[i]);
}

void World::componentAttached(Component& c) {
    Object& o = c.object();
    if (o.alive_ && o.activeInHierarchy_) activateComponent(c);
}

void World::objectActiveChanged(Object& o) {
    if (!o.alive_) return;
    const bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : true;
    sendActivation(o, o.activeSelf_ && parentActive);
}

// Pushes the state down the tree: a child is active only when everything above it is too. Under a
// parent switched on, a child whose activeSelf_ is false gets false, and so does all below it.
void World::sendActivation(Object& o, bool active) {
    if (o.activeInHierarchy_ != active && !o.destroyPending_) {
        o.activeInHierarchy_ = active;
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (active) {
                activateComponent(c);
            } else {
                deactivateComponent(c);
                // Sequences end when the object goes inactive; disabling just the component, in
                // componentEnabledChanged(), leaves them running.
                stopSequences(c);
            }
            // The nested call has already walked the components and children with the newer state;
            // going on would send them the old one.
            if (o.activeInHierarchy_ != active) return;  // a hook flipped the object back
        }
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) {
        Object& ch = *o.children_[i];
        if (ch.alive_) sendActivation(ch, active && ch.activeSelf_);
    }
}

void World::componentEnabledChanged(Component& c) {
    Object& o = c.object();
    if (!o.alive_ || !o.activeInHierarchy_) return;
    if (c.enabled_) activateComponent(c);
    else deactivateComponent(c);
}

void World::activateComponent(Component& c) {
    if (c.destroying_) return;
    // onCreate() runs once, when the component is first on an active object, even if the component
    // is disabled. It may deactivate the object, hence the second check.
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
        if (c.destroying_ || !c.object().activeInHierarchy_) return;
    }
    if (!c.enabled_ || c.activeSent_) return;
    // Pairs each onActivate() with one onDeactivate(). Set before the call, so that a deactivation
    // from inside the hook is not ignored.
    c.activeSent_ = true;
    c.onActivate();
    if (!c.activeSent_) return;  // deactivated from inside onActivate
    if (c.started_) registerHooks(c);
    else if (!c.startQueued_) {
        c.startQueued_ = true;
        pendingStarts_.emplace_back(c);
    }
}

void World::deactivateComponent(Component& c) {
    if (!c.activeSent_) return;
    // Flag and hook lists are cleared before the hook runs, so a re-activation from inside
    // onDeactivate() is not undone afterwards.
    c.activeSent_ = false;
    unregisterHooks(c);
    c.onDeactivate();
}

void World::registerHooks(Component& c) {
    if (c.hooks_ & kHookPhysicsStep) physicsHooks_.add(c);
    if (c.hooks_ & kHookFrame) frameHooks_.add(c);
    if (c.hooks_ & kHookAfterFrame) afterFrameHooks_.add(c);
}

void World::unregisterHooks(Component& c) {
    physicsHooks_.remove(c);
    frameHooks_.remove(c);
    afterFrameHooks_.remove(c);
}

void World::runPendingStarts() {
    // Moved out so that components activated by an onStart() queue for the next frame instead of
    // growing the list being walked.
    auto starts = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& ref : starts) {
        Component* c = ref.get();
        if (!c) continue;
        // Cleared even when the start is skipped below, so the next activation can queue the
        // component again.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled() || !c->activeSent_) continue;
        c->started_ = true;
        c->onStart();
        if (c->activeSent_ && c->isActiveAndEnabled()) registerHooks(*c);
    }
}

// ---- frame loop ------------------------------------------------------------------------------

void World::frame(float realSeconds) {
    realSeconds = std::max(0.0f, realSeconds);
    ++time_.frameCount;  // the frame in progress; a frame wait resumes in a later one
    time_.unscaledDeltaTime = realSeconds;
    time_.unscaledTime += realSeconds;
    const float scaled = realSeconds * std::max(0.0f, time_.timeScale);
    time_.deltaTime = scaled;
    time_.time += scaled;

    for (auto& s : systems_) s->beginFrame();

    accumulator_ += scaled;
    const double fixed = std::max(1e-4f, time_.fixedDeltaTime);
    int steps = 0;
    // Runs the whole steps that fit and carries the rest: with steps of 0.02 and 0.05 gathered,
    // two run and 0.01 stays. The 1e-9 admits a step missed only by rounding.
    while (accumulator_ + 1e-9 >= fixed && steps < time_.maxStepsPerFrame) {
        inPhysicsStep_ = true;
        // Hooks see the step length as deltaTime; the frame's own value is put back after the
        // loop. time_.time already stands at the end of the frame.
        time_.deltaTime = static_cast<float>(fixed);
        physicsHooks_.each([](Component& c) { c.onPhysicsStep(); });
        for (auto& s : systems_) s->physicsStep(static_cast<float>(fixed));
        // Counted before sequences resume: a physics wait taken in onPhysicsStep() at count 12
        // resumes within this step, at 13, after the systems have stepped.
        ++time_.stepCount;
        resumeSequences(true);
        inPhysicsStep_ = false;
        accumulator_ -= fixed;
        ++steps;
    }
    // Drops the backlog of a long stall. With a limit of 5 steps of 0.02 and 0.5 gathered, 0.4 is
    // left over and cut to 0.02; otherwise slow frames would pile up ever more steps.
    if (steps == time_.maxStepsPerFrame) accumulator_ = std::min(accumulator_, fixed);
    time_.deltaTime = scaled;

    // Before the frame hooks, so a component started now also gets this frame's onFrame(). Its
    // physics hook first runs in a later frame.
    runPendingStarts();
    frameHooks_.each([](Component& c) { c.onFrame(); });
    runDelayedCalls();
    resumeSequences(false);
    afterFrameHooks_.each([](Component& c) { c.onAfterFrame(); });
    for (auto& s : systems_) s->endFrame();
    flushDestroys();
    advanceAsyncLoads();
    if (pendingScene_ >= 0) {
        // Reset before the switch, so a loadScene() made by the hooks or builder it runs is kept
        // for the next frame.
        const int next = std::exchange(pendingScene_, -1);
        switchScene(next);
    }
    prefs_->tick(realSeconds);
    for (auto& s : systems_) s->render();
    input_.endFrame();
}

void World::redraw() {
    for (auto& s : systems_) s->render();
}

// ---- timed sequences -------------------------------------------------------------------------

void World::startSequence(Component& owner, Sequence seq) {
    SKY_CHECK(seq, "startSequence: empty sequence");
    if (!owner.object().activeInHierarchy() || owner.destroying_) {
        logWarning("sequence not started: {} on {} is inactive", owner.typeName(), owner.object().path());
        return;
    }
    // Ownership passes to the entry in sequences_. The first stretch runs before this returns;
    // entry and count must be in place by then, as that stretch may stop its own owner's
    // sequences.
    Sequence::Handle h = seq.release();
    h.promise().owner = &owner;
    sequences_.push_back({&owner, h});
    ++owner.sequences_;
    resume(h);
}

void World::runChild(Component& owner, Sequence::Handle child) {
    child.promise().owner = &owner;
    sequences_.push_back({&owner, child});
    ++owner.sequences_;
    resume(child);
}

bool Sequence::await_suspend(Handle parent) {
    Handle child = release();
    promise_type& pp = parent.promise();
    child.promise().parent = &pp;
    // Set before the child runs, because a child that finishes at once turns it back to None. Set
    // afterwards, it would overwrite that and leave the parent waiting.
    pp.wait = WaitKind::Child;
    pp.owner->world().runChild(*pp.owner, child);
    if (pp.wait == WaitKind::None) return false;  // the child finished at once: carry on
    return true;
}

void Wait::await_suspend(Sequence::Handle h) const { h.promise().owner->world().wait(h, *this); }

void World::wait(Sequence::Handle h, const Wait& w) {
    auto& p = h.promise();
    // Deadlines are absolute: 0.5 s from game time 10 is due at 10.5. Count waits store the
    // current count and need a greater one, so a wait made in frame 7 resumes in frame 8.
    p.wait = w.kind;
    switch (w.kind) {
        case WaitKind::GameTime: p.until = time_.time + w.seconds; break;
        case WaitKind::RealTime: p.until = time_.unscaledTime + w.seconds; break;
        case WaitKind::Frame: p.afterCount = time_.frameCount; break;
        case WaitKind::PhysicsStep: p.afterCount = time_.stepCount; break;
        case WaitKind::Until: p.condition = w.condition; break;
        default: break;
    }
}

void World::resume(Sequence::Handle h) {
    auto& p = h.promise();
    p.wait = WaitKind::None;
    p.condition = nullptr;
    // Tells stopSequences() that this coroutine is executing and must not be destroyed yet; it is
    // marked cancelled instead and released below.
    p.running = true;
    h.resume();
    p.running = false;
    if (p.cancelled || h.done()) {
        // Finished or stopped while running: release it now.
        for (auto& e : sequences_)
            if (e.handle == h) {
                // Emptied rather than erased, since resumeSequences() may be indexing the vector.
                // A cancelled sequence matches no entry: stopSequences() already nulled it and
                // zeroed the owner's count.
                e.handle = nullptr;
                if (!p.cancelled) --e.owner->sequences_;
                break;
            }
        h.destroy();
    }
}

void World::stopSequences(Component& owner) {
    if (owner.sequences_ == 0) return;
    // Nobody of this owner needs waking any more; a running child must not touch a freed parent.
    for (auto& e : sequences_)
        if (e.owner == &owner && e.handle) e.handle.promise().parent = nullptr;
    for (auto& e : sequences_) {
        if (e.owner != &owner || !e.handle) continue;
        auto& p = e.handle.promise();
        if (p.running) {
            p.cancelled = true;  // resume() releases it when it next suspends
        } else {
            e.handle.destroy();
        }
        e.handle = nullptr;
    }
    owner.sequences_ = 0;
}

void World::resumeSequences(bool physicsPhase) {
    // Sequences started during the pass have already run to their first wait and are looked at
    // next time. The handle is copied because a resume may make the vector grow.
    const std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Sequence::Handle h = sequences_[i].handle;
        if (!h) continue;
        auto& p = h.promise();
        bool due = false;
        if (physicsPhase) {
            due = p.wait == WaitKind::PhysicsStep && time_.stepCount > p.afterCount;
        } else {
            switch (p.wait) {
                // Covers a parent whose child has finished. The physics phase does not take it, so
                // a child ending in a physics step lets its parent go on later in the same frame.
                case WaitKind::None: due = true; break;
                case WaitKind::GameTime: due = time_.time + 1e-7 >= p.until; break;
                case WaitKind::RealTime: due = time_.unscaledTime + 1e-7 >= p.until; break;
                case WaitKind::Frame: due = time_.frameCount > p.afterCount; break;
                case WaitKind::Until: due = !p.condition || p.condition(); break;
                default: break;
            }
        }
        if (due) resume(h);
    }
    compactSequences();
}

void World::compactSequences() {
    std::erase_if(sequences_, [](const SeqEntry& e) { return !e.handle; });
}

// ---- delayed calls ---------------------------------------------------------------------------

void World::invoke(Component& c, std::string_view op, float delay, float repeat) {
    SKY_CHECK(opsOf(c).contains(op), fmt::format("invoke: {} has no operation {}", c.typeName(), op));
    delayed_.push_back({Ref<Component>(c), std::string(op), time_.time + std::max(0.0f, delay), repeat});
}

void World::cancelInvoke(Component& c, std::string_view op) {
    // Only the target is cleared; runDelayedCalls() erases the entry after its loop, so an
    // operation may cancel calls while that loop runs.
    for (auto& d : delayed_)
        if (d.target.get() == &c && (op.empty() || d.op == op)) d.target.reset();
}

bool World::isInvoking(const Component& c, std::string_view op) const {
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const Delayed& d) {
        return d.target.get() == &c && (op.empty() || d.op == op);
    });
}

void World::runDelayedCalls() {
    const std::size_t n = delayed_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = delayed_[i].target.get();
        if (!c || time_.time + 1e-7 < delayed_[i].due) continue;
        // Copied because the operation may call invoke() and move the vector's storage.
        const std::string op = delayed_[i].op;
        // Updated before the call, so a cancelInvoke() inside the operation holds. The next time
        // counts from the due time: due at 1.0, repeating every 0.5 and called at 1.2, it is next
        // due at 1.5. An entry runs at most once per frame.
        if (delayed_[i].repeat > 0.0f) delayed_[i].due += delayed_[i].repeat;
        else delayed_[i].target.reset();
        callOp(*c, op);
    }
    std::erase_if(delayed_, [](const Delayed& d) { return !d.target; });
}

const World::OpTable& World::opsOf(Component& c) {
    const std::type_index key(typeid(c));
    auto it = opCache_.find(key);
    if (it != opCache_.end()) return it->second;
    struct Collect : Describer {
        OpTable* table;
        bool wantsFields() const override { return false; }
        void onOp(std::string_view name, const OpInfo& info) override { table->emplace(std::string(name), info); }
    } collect;
    // References into a std::map survive later insertions, so the returned table stays valid as
    // more classes are added.
    OpTable& table = opCache_[key];
    collect.table = &table;
    c.describe(collect);
    return table;
}

// ---- destruction -----------------------------------------------------------------------------

void World::flushDestroys() {
    // Components go first, so an object destroyed from their onDestroy() is still handled in this
    // flush. Both queues are moved out; what hooks add to a queue being walked waits for the next
    // flush.
    if (!componentDestroyQueue_.empty()) {
        auto queue = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& r : queue)
            if (Component* c = r.get()) destroyComponentNow(*c);
    }
    if (destroyQueue_.empty()) return;
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& [ref, due] : queue) {
        Object* o = ref.get();
        if (!o) continue;
        if (time_.time + 1e-7 < due) {
            destroyQueue_.emplace_back(std::move(ref), due);
            continue;
        }
        destroyNow(*o);
    }
}

namespace {
void collectSubtree(Object& o, std::vector<Object*>& out) {
    out.push_back(&o);
    for (const auto& c : o.children()) collectSubtree(*c, out);
}
}  // namespace

void World::destroyNow(Object& o) {
    teardown(o);
    if (Object* p = o.parent_) {
        std::erase_if(p->children_, [&](const auto& c) { return c.get() == &o; });
    } else {
        auto owned = releaseRoot(o);  // freed here
    }
}

void World::teardown(Object& o) {
    // Works in passes over the whole subtree: flag, deactivate, destroy, then end the objects'
    // lifetimes. Every component is thus deactivated before the first onDestroy(), and Refs to the
    // objects hold until the last one has run.
    std::vector<Object*> subtree;
    collectSubtree(o, subtree);
    for (Object* s : subtree) s->destroyPending_ = true;
    for (Object* s : subtree) {
        for (const auto& c : s->components_) {
            if (c->destroying_) continue;
            deactivateComponent(*c);
            stopSequences(*c);
        }
        s->activeInHierarchy_ = false;
    }
    for (Object* s : subtree)
        for (const auto& c : s->components_) {
            if (c->destroying_) continue;
            c->destroying_ = true;
            // A component that was never on an active object had no onCreate(), so it gets no
            // onDestroy(); the systems are told either way.
            if (c->created_) c->onDestroy();
            tellSystemsDestroyed(*c);
            c->lifetime_.end();
        }
    for (Object* s : subtree) s->lifetime_.end();
}

void World::tellSystemsDestroyed(Component& c) {
    constexpr std::size_t kBits = 64;
    // The answer is cached per class, so watchesDestroyed() must depend on the class alone. A mask
    // of binary 101 means systems 0 and 2 are told.
    auto [it, fresh] = destroyWatchers_.try_emplace(&typeid(c), 0);
    if (fresh)
        for (std::size_t i = 0; i < systems_.size() && i < kBits; ++i)
            if (systems_[i]->watchesDestroyed(c)) it->second |= std::uint64_t{1} << i;
    const std::uint64_t watchers = it->second;
    // Systems from index 64 on have no bit and are told every time; testing that first also avoids
    // an undefined shift by 64 or more.
    for (std::size_t i = 0; i < systems_.size(); ++i)
        if (i >= kBits || (watchers >> i & 1u)) systems_[i]->componentDestroyed(c);
}

void World::destroyComponentNow(Component& c) {
    if (c.destroying_) return;
    deactivateComponent(c);
    stopSequences(c);
    c.destroying_ = true;
    if (c.created_) c.onDestroy();
    tellSystemsDestroyed(c);
    c.lifetime_.end();
    auto& list = c.object().components_;
    std::erase_if(list, [&](const auto& p) { return p.get() == &c; });
}

// ---- scenes ----------------------------------------------------------------------------------

void World::registerScene(int buildIndex, std::string name, SceneBuilder builder) {
    scenes_[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

void World::loadScene(int buildIndex) {
    SKY_CHECK(scenes_.contains(buildIndex), fmt::format("loadScene: no scene with build index {}", buildIndex));
    // Only noted here, so the last request in a frame wins and the calling hook's object is not
    // freed under it.
    pendingScene_ = buildIndex;
}

std::shared_ptr<SceneLoad> World::loadSceneAsync(int buildIndex) {
    auto load = std::make_shared<SceneLoad>();
    load->buildIndex = buildIndex;
    SKY_CHECK(scenes_.contains(buildIndex), fmt::format("loadSceneAsync: no scene with build index {}", buildIndex), load);
    asyncLoads_.clear();  // a newer request replaces an unfinished one
    asyncLoads_.emplace_back(load, std::max(1, asyncLoadFrames));
    return load;
}

void World::advanceAsyncLoads() {
    if (asyncLoads_.empty()) return;
    auto& [load, left] = asyncLoads_.front();
    if (left > 0) --left;
    // With 3 frames the progress reads 0.3, 0.6, 0.9. On the third call, if activation is allowed,
    // pendingScene_ is set and frame() switches right after.
    const int total = std::max(1, asyncLoadFrames);
    load->progress = 0.9f * static_cast<float>(total - left) / static_cast<float>(total);
    if (left == 0 && load->allowSceneActivation) {
        pendingScene_ = load->buildIndex;
        load->progress = 1.0f;
        load->isDone = true;
        asyncLoads_.clear();
    }
}

void World::loadSceneNow(int buildIndex) {
    SKY_CHECK(scenes_.contains(buildIndex), fmt::format("loadScene: no scene with build index {}", buildIndex));
    // Frees the old objects immediately, so it must not be called from one of their hooks.
    switchScene(buildIndex);
}

void World::switchScene(int buildIndex) {
    auto it = scenes_.find(buildIndex);
    if (it == scenes_.end()) return;
    std::vector<Object*> doomed;
    for (const auto& r : roots_)
        if (!r->keepOnLoad_) doomed.push_back(r.get());
    tearingDown_ = true;
    // All doomed roots are torn down before any is freed, so their hooks can still reach one
    // another's memory. The erase below finds them by their ended lifetimes.
    for (Object* o : doomed) teardown(*o);
    tearingDown_ = false;
    std::erase_if(roots_, [](const auto& r) { return !r->lifetime().alive(); });
    activeScene_ = buildIndex;
    // Holds back the hooks until the builder is done, so the first onCreate() sees the whole
    // scene; activeScene_ already names it.
    Batch batch(*this);
    it->second.build(*this);
}

}  // namespace sky
