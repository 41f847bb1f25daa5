/*
 * Gives physics tests an engine ready to load fixtures and a log of the callbacks its objects
 * receive. Recorders in a loaded scene append text lines to one static list, so lines from
 * different objects stand in call order for tests to search or count. That list outlives a test,
 * so set-up and tear-down both empty it.
 */
#include "engine/physics/PhysicsTestSupport.h"

#include <algorithm>

#include "addons/minimap/MinimapTypes.h"
#include "addons/touchaxes/TouchAxesTypes.h"
#include "addons/vehicle/ControlInputs.h"
#include "addons/vehicle/VehicleTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine::physicstest {

// A bare "drop.json" resolves to "physics/drop.json" under the fixture root; a name containing a
// slash is taken from the root itself.
std::string FixturePath(const std::string& name) {
    if (name.find('/') != std::string::npos) return std::string(ZELVORA_TEST_FIXTURES) + "/" + name;
    return std::string(ZELVORA_TEST_FIXTURES) + "/physics/" + name;
}

std::vector<std::string>& ContactRecorder::Lines() {
    static std::vector<std::string> lines;
    return lines;
}

void ContactRecorder::Add(std::string_view hook, const GameObject* other) const {
    std::string line = gameObject().name() + ":" + std::string(hook);
    if (other) line += ":" + other->name() + ":" + other->tag();
    Lines().push_back(line);
}

// The match must end at a colon or the line's end, so "Trigger" does not count "TriggerEnter". The
// hook may include the other object: "TriggerEnter:Sensor" matches
// "MarkerT:TriggerEnter:Sensor:Player".
int ContactRecorder::Count(std::string_view object, std::string_view hook) {
    const std::string prefix = std::string(object) + ":" + std::string(hook);
    int count = 0;
    for (const std::string& line : Lines()) {
        if (line == prefix || line.starts_with(prefix + ":")) ++count;
    }
    return count;
}

void ContactRecorder::FixedUpdate() {
    if (logFixedUpdate) Add("FixedUpdate", nullptr);
}
void ContactRecorder::Update() {
    if (logFixedUpdate) Add("Update", nullptr);
}
void ContactRecorder::OnTriggerEnter(Collider& other) {
    Add("TriggerEnter", &other.gameObject());
    // Comes after the line is logged, since that reads the other object's name and tag.
    if (destroyOtherOnEnter) Destroy(other.gameObject());
}
void ContactRecorder::OnTriggerStay(Collider& other) { Add("TriggerStay", &other.gameObject()); }
void ContactRecorder::OnTriggerExit(Collider& other) { Add("TriggerExit", &other.gameObject()); }
void ContactRecorder::OnCollisionEnter(Collision& collision) {
    // Speed and impulse keep their maximum over all impacts, while the normal is overwritten by
    // each one.
    lastImpactSpeed = std::max(lastImpactSpeed, glm::length(collision.relativeVelocity));
    hardestImpulse = std::max(hardestImpulse, collision.impulse);
    lastNormal = collision.normal;
    Add("CollisionEnter", collision.gameObject.Get());
}

void PhysicsTest::SetUp() {
    EngineTest::SetUp();
    TypeRegistry& registry = TypeRegistry::Get();
    RegisterCoreTypes(registry);
    RegisterUiTypes(registry);
    RegisterRenderTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterAnimTypes(registry);
    vehicle::RegisterVehicleTypes(registry);
    minimap::RegisterMinimapTypes(registry);
    touchaxes::RegisterTouchAxesTypes(registry);
    registry.Register<ContactRecorder>("ContactRecorder");
    ContactRecorder::Lines().clear();
    Input::Reset();
    vehicle::ControlInputs::Reset();
    StartEngine();
    Time::SetTimeScale(1);
}

void PhysicsTest::TearDown() {
    EngineTest::TearDown();
    // Clearing after the base tear-down also drops lines logged during it.
    ContactRecorder::Lines().clear();
    Input::Reset();
    vehicle::ControlInputs::Reset();
}

bool PhysicsTest::Load(const std::string& name) { return engine().scenes().LoadFileNow(FixturePath(name)); }

}  // namespace engine::physicstest
