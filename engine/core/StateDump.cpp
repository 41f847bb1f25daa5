/*
 * Turns the running engine into one JSON object. Build writes the clock values, then the
 * registered sections, then a flat list of the objects in the loaded scenes, which DescribeTree
 * fills through DescribeObject. Failures are contained where they occur: a section or field that
 * throws a standard exception becomes null and the rest of the dump goes on.
 */
#include "engine/core/StateDump.h"

#include <fstream>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// A function-local static is built on first use, so sections can be added during static
// initialisation of other files. The map keeps them sorted by key, which fixes the order they run
// in.
std::map<std::string, StateDump::Section>& Sections() {
    static std::map<std::string, StateDump::Section> sections;
    return sections;
}

Json Vec(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

Json DescribeComponent(const Component& component) {
    Json fields = Json::object();
    const TypeInfo* type = nullptr;
    try {
        // When the type lookup throws, the component is still listed, under its C++ type name and
        // with empty fields.
        type = &component.Type();
    } catch (const std::exception&) {
        return {{"type", DemangledName(typeid(component))}, {"enabled", component.enabled()}, {"fields", fields}};
    }
    for (const FieldInfo* field : type->AllFields()) {
        try {
            fields[field->name] = field->get(component);
        } catch (const std::exception&) {
            fields[field->name] = nullptr;
        }
    }
    return {{"type", type->name}, {"enabled", component.enabled()}, {"fields", fields}};
}

// Adds the object before its children, so a parent precedes its descendants in the flat list.
// Inactive objects are included.
void DescribeTree(const GameObject& object, const std::string& sceneName, Json& out) {
    out.push_back(StateDump::DescribeObject(object, sceneName));
    for (const auto& child : object.children()) DescribeTree(*child, sceneName, out);
}

}  // namespace

void StateDump::AddSection(const std::string& key, Section section) { Sections()[key] = std::move(section); }
void StateDump::ClearSections() { Sections().clear(); }

Json StateDump::DescribeObject(const GameObject& object, const std::string& sceneName) {
    const Transform& t = object.transform();
    Json components = Json::array();
    for (const auto& component : object.components()) components.push_back(DescribeComponent(*component));
    return {{"scene", sceneName},
            {"path", object.Path()},
            {"name", object.name()},
            {"tag", object.tag()},
            {"activeSelf", object.activeSelf()},
            {"activeInHierarchy", object.activeInHierarchy()},
            {"position", Vec(t.position())},
            {"euler", Vec(t.eulerAngles())},
            {"localPosition", Vec(t.localPosition())},
            {"localEuler", Vec(t.localEulerAngles())},
            {"localScale", Vec(t.localScale())},
            {"components", components}};
}

Json StateDump::Build() {
    Engine& engine = Engine::Get();
    const TimeState& time = engine.time();
    Scene* active = engine.scenes().ActiveScene();
    Json dump = {{"frame", time.frameCount},
                 {"time", time.time},
                 {"unscaledTime", time.unscaledTime},
                 {"timeScale", time.timeScale},
                 {"activeScene", active ? Json(active->name()) : Json(nullptr)}};
    // Sections run after the clock entries are set, so one registered as "frame" or "time"
    // replaces the built-in value.
    for (const auto& [key, section] : Sections()) {
        try {
            dump[key] = section();
        } catch (const std::exception& e) {
            Log::Error("state dump: section " + key + " failed: " + e.what());
            dump[key] = nullptr;
        }
    }
    Json objects = Json::array();
    for (Scene* scene : engine.scenes().LoadedScenes()) {
        for (const auto& root : scene->roots()) DescribeTree(*root, scene->name(), objects);
    }
    // Set last, so the object list wins over a section with the same key.
    dump["objects"] = std::move(objects);
    return dump;
}

bool StateDump::WriteFile(const std::string& path) {
    // Opening comes first so that an unwritable path fails before the dump is built.
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        Log::Error("state dump: cannot write " + path);
        return false;
    }
    out << Build().dump(2) << "\n";
    return static_cast<bool>(out);
}

}  // namespace engine
