#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "support/EngineTest.h"

namespace engine::physicstest {

// Returns the path of a file under tests/fixtures/physics.
std::string FixturePath(const std::string& name);

// Writes every contact and fixed-step hook it receives as "<object>:<hook>:<other object>:<tag>"
// into a shared list, so a test reads the order across objects.
class ContactRecorder : public Behaviour {
public:
    static std::vector<std::string>& Lines();
    float lastImpactSpeed = 0;  // the hardest impact so far
    float hardestImpulse = 0;   // the largest impact impulse so far
    Vec3 lastNormal{0, 0, 0};
    bool destroyOtherOnEnter = false;
    bool logFixedUpdate = false;

    static void Describe(TypeBuilder<ContactRecorder>& t) {
        t.field("destroyOtherOnEnter", &ContactRecorder::destroyOtherOnEnter).field("logFixedUpdate", &ContactRecorder::logFixedUpdate);
    }
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(Collision& collision) override;

    // Returns how many lines start with "<object>:<hook>".
    static int Count(std::string_view object, std::string_view hook);

private:
    void Add(std::string_view hook, const GameObject* other) const;
};

// A fresh engine with the engine, physics, animation and vehicle types registered, quiet logs,
// error lines collected; checks at the end that every engine object was freed.
class PhysicsTest : public testsupport::EngineTest {
protected:
    PhysicsTest() : EngineTest("physics") {}

    void SetUp() override;
    void TearDown() override;

    // Loads a fixture of tests/fixtures/physics (or a path relative to tests/fixtures).
    bool Load(const std::string& name);
    // Runs frames until `seconds` of frame time have passed.
    void RunSeconds(double seconds, double dt = 1.0 / 60.0) { RunFrames(static_cast<int>(seconds / dt + 0.5), dt); }
};

}  // namespace engine::physicstest
