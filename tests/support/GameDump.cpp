/*
 * Parses the dump text and searches the result from front to back. The component lookups go
 * through the object lookup, and the two activity queries call it without a scene, so they see the
 * first object with that path. Returned pointers and references lead into the caller's dump, which
 * must outlive them and stay unchanged.
 */
#include "support/GameDump.h"

#include <stdexcept>

#include "support/GameProcess.h"

namespace testsupport {

nlohmann::json ReadDump(const std::string& path) {
    const std::string text = ReadAll(path);
    if (text.empty()) return nullptr;
    // Text that does not parse gives a discarded value instead of an exception. Like the null
    // above it is not an object, so the lookups find nothing in it.
    return nlohmann::json::parse(text, nullptr, false);
}

const nlohmann::json* DumpObject(const nlohmann::json& dump, const std::string& path, const std::string& scene) {
    // The const operator[] must not be given a missing key, so contains has to come first.
    if (!dump.is_object() || !dump.contains("objects")) return nullptr;
    for (const auto& object : dump["objects"]) {
        if (object.value("path", "") == path && (scene.empty() || object.value("scene", "") == scene)) return &object;
    }
    return nullptr;
}

const nlohmann::json* DumpComponent(const nlohmann::json& dump, const std::string& path, const std::string& type,
                                    const std::string& scene) {
    const nlohmann::json* object = DumpObject(dump, path, scene);
    if (!object || !object->contains("components")) return nullptr;
    for (const auto& component : (*object)["components"]) {
        if (component.value("type", "") == type) return &component;
    }
    return nullptr;
}

const nlohmann::json& DumpFields(const nlohmann::json& dump, const std::string& path, const std::string& type,
                                 const std::string& scene) {
    const nlohmann::json* component = DumpComponent(dump, path, type, scene);
    if (!component || !component->contains("fields")) throw std::runtime_error("no " + type + " on " + path + " in the dump");
    return (*component)["fields"];
}

bool DumpActiveSelf(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* object = DumpObject(dump, path);
    if (!object) throw std::runtime_error("no object " + path + " in the dump");
    // An object without the key counts as inactive.
    return object->value("activeSelf", false);
}

bool DumpActive(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* object = DumpObject(dump, path);
    return object && object->value("activeInHierarchy", false);
}

}  // namespace testsupport
