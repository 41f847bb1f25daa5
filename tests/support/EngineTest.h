#pragma once
// The base of the engine suites: a fresh engine with quiet logs, error lines collected, the asset
// folder pointed at one folder of tests/fixtures, and a check at the end that every engine
// object was freed. A suite's SetUp calls EngineTest::SetUp(), registers its types, then
// StartEngine().
// The engine starts with the engine's own systems but audio (engine::StartSystems) and a suite's
// AddSystems.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/startup/SystemStartup.h"

namespace testsupport {

class EngineTest : public ::testing::Test {
protected:
    // `fixtures` is the folder under tests/fixtures the assets load from.
    explicit EngineTest(std::string fixtures) : fixtures_(std::move(fixtures)) {}

    void SetUp() override;
    void TearDown() override;

    // Counts the live engine objects, then creates the engine and starts its systems.
    void StartEngine();
    // Adds a suite's own systems to the engine's start-up (add-ons, probes).
    virtual void AddSystems(engine::SystemStartup& /*startup*/) {}
    engine::Engine& engine() { return *engine_; }
    // Replaces the engine with a new one (the old one unloads its scenes first).
    void RestartEngine();
    // Runs `count` frames of `dt` seconds.
    void RunFrames(int count, double dt = 1.0 / 60.0);
    // Returns the object at `path` in the loaded scenes (inactive ones too); throws if none.
    engine::GameObject& Object(std::string_view path) const;
    // Returns the first component T on the object at `path`; throws if none.
    template <class T>
    T& Get(std::string_view path) const {
        T* component = Object(path).GetComponent<T>();
        if (!component) {
            throw engine::MissingReference("test: no " + engine::ReadableTypeName<T>() + " at " + std::string(path));
        }
        return *component;
    }
    // The error lines written since SetUp (or the last ClearErrors).
    const std::vector<std::string>& Errors() const { return errors_; }
    void ClearErrors() { errors_.clear(); }

private:
    void CreateEngine();

    std::string fixtures_;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> errors_;
    int listener_ = 0;
    std::string previousAssetRoot_;
    std::size_t liveObjectsBefore_ = 0;
};

}  // namespace testsupport
