#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Array.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "support/EngineTest.h"

namespace engine::coretest {

// Returns the path of a file under tests/fixtures/core.
std::string FixturePath(const std::string& name);

// The hook calls recorded by the probes, in call order, as "<label>:<hook>".
class Trace {
public:
    // Returns every line recorded since the last Clear.
    static std::vector<std::string>& Lines();
    // Appends one line.
    static void Add(std::string line);
    // Forgets every line.
    static void Clear();
    // Returns the position of the next line, to read what comes after it.
    static std::size_t Mark() { return Lines().size(); }
    // Returns the lines recorded since `mark`.
    static std::vector<std::string> Since(std::size_t mark);
    // Returns the lines since `mark` whose label is one of `labels`.
    static std::vector<std::string> Of(const std::vector<std::string_view>& labels, std::size_t mark = 0);
};

// Records every lifecycle hook it receives; a test may hang actions on Awake and Update.
class CoreProbe : public Behaviour {
public:
    std::string label;
    std::function<void(CoreProbe&)> onAwake;
    std::function<void(CoreProbe&)> onUpdate;

    static void Describe(TypeBuilder<CoreProbe>& t) {
        t.field("label", &CoreProbe::label).method("Ping", &CoreProbe::Ping);
    }

    void Awake() override {
        Record("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override {
        Record("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void Ping() { Record("Ping"); }

    // Appends "<label>:<what>" to the trace (the object's name when no label is set).
    void Record(std::string_view what) const;
};

// Holds one field of every kind the loader and the dump know, and no per-frame hook.
class CoreFieldBag : public Behaviour {
public:
    float speed = 0;
    int count = 0;
    bool flag = false;
    std::string label;
    Vec3 offset{0, 0, 0};
    Ref<GameObject> target;
    Ref<CoreProbe> probe;
    Array<Ref<GameObject>> targets;
    Array<int> values;
    Event onClick;
    int pings = 0;

    static void Describe(TypeBuilder<CoreFieldBag>& t) {
        t.field("speed", &CoreFieldBag::speed)
            .field("count", &CoreFieldBag::count)
            .field("flag", &CoreFieldBag::flag)
            .field("label", &CoreFieldBag::label)
            .field("offset", &CoreFieldBag::offset)
            .field("target", &CoreFieldBag::target)
            .field("probe", &CoreFieldBag::probe)
            .field("targets", &CoreFieldBag::targets)
            .field("values", &CoreFieldBag::values)
            .field("onClick", &CoreFieldBag::onClick)
            .method("Ping", &CoreFieldBag::Ping);
    }
    void Ping() { ++pings; }
};

// Registers the test components shared by the core tests.
void RegisterCoreTestTypes(TypeRegistry& registry);

// A fresh engine with quiet logs, the shared test types registered, error lines collected and
// the asset folder pointed at tests/fixtures/core. Checks at the end that every engine
// object was freed.
class CoreTest : public testsupport::EngineTest {
protected:
    CoreTest() : EngineTest("core") {}

    void SetUp() override;
    void TearDown() override;

    // Loads tests/fixtures/core/<name> as the active scene.
    bool Load(const std::string& name);
};

}  // namespace engine::coretest
