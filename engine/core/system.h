#pragma once
// A world system: an engine service (physics, UI, audio, rendering) that the frame loop drives.
// Core knows only this interface, so each service stays in its own folder.

namespace sky {

class Object;
class Component;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// Input phase, first thing in a frame (UI pointer events are dispatched here).
    virtual void beginFrame() {}
    /// One fixed step of `dt` seconds, after every component's onPhysicsStep.
    virtual void physicsStep(float /*dt*/) {}
    /// After the frame's onAfterFrame hooks, before deferred destroys (audio mix, UI layout).
    virtual void endFrame() {}
    /// Last thing in a frame: draw.
    virtual void render() {}
    /// A component is about to be destroyed (drop anything that points at it).
    virtual void componentDestroyed(Component&) {}
    /// Whether componentDestroyed needs to hear of components of `c`'s class. Asked once per
    /// class and kept, so it must answer by the class alone; a scene teardown then skips the
    /// systems that have nothing to drop.
    virtual bool watchesDestroyed(const Component& /*c*/) const { return true; }
};

}  // namespace sky
