#include "support/GameDump.h"

#include "support/GameProcess.h"

namespace testsupport {

nlohmann::json ReadDump(const std::string& path) {
    const std::string text = ReadAll(path);
    if (text.empty()) return nullptr;
    return nlohmann::json::parse(text, nullptr, false);
}

const nlohmann::json* DumpObject(const nlohmann::json& dump, const std::string& path, const std::string& scene) {
    if (!dump.is_object() || !dump.contains("objects")) return nullptr;
    for (const auto& object : dump["objects"]) {
        if (object.value("path", "") == path && (scene.empty() || object.value("scene", "") == scene)) return &object;
    }
    return nullptr;
}

nlohmann::json DumpFields(const nlohmann::json& dump, const std::string& path, const std::string& type) {
    const nlohmann::json* object = DumpObject(dump, path);
    if (!object || !object->contains("components")) return nullptr;
    for (const auto& component : (*object)["components"]) {
        if (component.value("type", "") == type) return component.value("fields", nlohmann::json());
    }
    return nullptr;
}

bool DumpActive(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* object = DumpObject(dump, path);
    return object && object->value("activeInHierarchy", false);
}

}  // namespace testsupport
