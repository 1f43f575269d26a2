#pragma once
// Shared set-up for the physics tests: a world with physics, one fixed step per frame, and
// helpers that build the usual bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/wheel_collider.h"

namespace sky::test {

// Writes every contact hook it hears as "<hook>:<other object's name>".
class ContactLog : public Component {
    SKY_COMPONENT(ContactLog)
public:
    std::vector<std::string> events;
    std::vector<Collision> collisions;  // every collision hook's argument, in order
    void onTriggerEnter(Collider& c) override { events.push_back("TriggerEnter:" + c.object().name); }
    void onTriggerStay(Collider& c) override { events.push_back("TriggerStay:" + c.object().name); }
    void onTriggerExit(Collider& c) override { events.push_back("TriggerExit:" + c.object().name); }
    void onCollisionEnter(const Collision& c) override { note("CollisionEnter:", c); }
    void onCollisionStay(const Collision& c) override { note("CollisionStay:", c); }
    void onCollisionExit(const Collision& c) override { note("CollisionExit:", c); }
    int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    int countPrefix(const std::string& p) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const std::string& e) { return e.starts_with(p); }));
    }

private:
    void note(const char* hook, const Collision& c) {
        events.push_back(hook + (c.object ? c.object->name : std::string("?")));
        collisions.push_back(c);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    World world;
    PhysicsWorld& physics = enablePhysics(world);
    float dt() const { return world.time().fixedDeltaTime; }

    /// Runs `n` frames of exactly one fixed step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.frame(world.time().fixedDeltaTime);
    }

    Object& object(const std::string& name, glm::vec3 pos = {}, Object* parent = nullptr) {
        Object& o = world.createObject(name, parent);
        if (parent) o.transform().setLocalPosition(pos);  // under a parent: a local position
        else o.transform().setPosition(pos);
        return o;
    }
    /// A static box (e.g. the ground: size {100, 1, 100} at y = -0.5 puts its top at y = 0).
    Object& staticBox(const std::string& name, glm::vec3 pos, glm::vec3 size, std::string tag = "Untagged") {
        Object& o = object(name, pos);
        o.tag = std::move(tag);
        o.addComponent<BoxCollider>(size);
        return o;
    }
    Object& ground(float top = 0.0f) { return staticBox("Ground", {0, top - 0.5f, 0}, {400, 1, 400}, "Ground"); }
    /// A dynamic box with its collider on the same object.
    Object& dynamicBox(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(1.0f), float mass = 1.0f) {
        Object& o = object(name, pos);
        o.addComponent<BoxCollider>(size);
        o.addComponent<RigidBody>().mass = mass;
        return o;
    }
    static RigidBody& body(Object& o) { return *o.getComponent<RigidBody>(); }
};

}  // namespace sky::test
