#include "engine/core/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Asset.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

const std::set<std::string> kObjectKeys = {"name",       "tag",      "layer",    "active",   "position",
                                           "euler",      "scale",    "components", "children", "prefab",
                                           "overrides"};
const std::set<std::string> kComponentKeys = {"type", "enabled", "fields"};
const std::set<std::string> kOverrideKeys = {"path", "active", "name", "tag", "position", "euler",
                                             "scale", "component", "fields", "components"};
const std::set<std::string> kSceneKeys = {"scene", "objects", "description"};

Json ParseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneLoadError(path + ": cannot be read");
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        return Json::parse(buffer.str(), nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        throw SceneLoadError(path + ": not valid JSON: " + e.what());
    }
}

}  // namespace

// Collects the problems of one build and resolves references once every object exists.
class SceneLoader::FileContext : public LoadContext {
public:
    explicit FileContext(Scene* scene) : scene_(scene) {}

    void DeferObject(const std::string& path, std::function<void(GameObject&)> assign) override {
        deferred_.push_back({path, fileRoot_, std::move(assign), where_, field_});
    }
    // Marks the field about to be set. References deferred by an earlier setting of the same
    // field (a prefab's value, then an instance's override) are dropped: they point into
    // storage the new value replaces.
    void BeginField(const Component& component, const FieldInfo& field) {
        field_ = {&component, &field};
        for (Deferred& entry : deferred_) {
            if (entry.field == field_) entry.assign = nullptr;
        }
    }
    void EndField() { field_ = {}; }
    void Error(const std::string& message) override { errors_.push_back(where_ + ": " + message); }
    std::string AssetPath(const std::string& relative) override { return Assets::Resolve(relative); }

    void SetWhere(std::string where) { where_ = std::move(where); }
    const std::string& Where() const { return where_; }
    GameObject* FileRoot() const { return fileRoot_; }
    void SetFileRoot(GameObject* root) { fileRoot_ = root; }
    const std::vector<std::string>& Errors() const { return errors_; }

    void ResolveAll() {
        // Index loop: resolving a binding may defer nothing new, but stay safe if it does.
        for (std::size_t i = 0; i < deferred_.size(); ++i) {
            Deferred entry = deferred_[i];
            if (!entry.assign) continue;
            where_ = entry.where;
            GameObject* target = Lookup(entry.path, entry.fileRoot);
            if (!target) {
                Error("no object at path \"" + entry.path + "\"");
                continue;
            }
            entry.assign(*target);
        }
    }

    void ThrowIfFailed() const {
        if (errors_.empty()) return;
        std::string all;
        for (const std::string& e : errors_) all += (all.empty() ? "" : "\n") + e;
        throw SceneLoadError(all);
    }

private:
    using FieldKey = std::pair<const Component*, const FieldInfo*>;
    struct Deferred {
        std::string path;
        GameObject* fileRoot;
        std::function<void(GameObject&)> assign;  // empty once the field was set again
        std::string where;
        FieldKey field;
    };

    GameObject* Lookup(const std::string& path, GameObject* fileRoot) const {
        if (path == ".") return fileRoot;
        if (path.rfind("./", 0) == 0) {
            if (fileRoot) return fileRoot->FindChild(path.substr(2));
            return scene_ ? scene_->FindByPath(path.substr(1)) : nullptr;
        }
        if (path.rfind("/", 0) == 0) {
            if (scene_) {
                if (GameObject* found = scene_->FindByPath(path)) return found;
            }
            return FindByPathInLoadedScenes(path);
        }
        return nullptr;
    }

    Scene* scene_;
    GameObject* fileRoot_ = nullptr;
    std::string where_;
    FieldKey field_{};
    std::vector<Deferred> deferred_;
    std::vector<std::string> errors_;
};

// Builds objects from their JSON descriptions into a scene that is not live yet.
class SceneLoader::Builder {
public:
    Builder(FileContext& context, std::string fileLabel) : context_(context) { files_.push_back(std::move(fileLabel)); }

    // Builds one object (or prefab instance) and attaches it under `parent` or to `scene`.
    GameObject* Build(const Json& node, GameObject* parent, Scene* scene) {
        if (!node.is_object()) {
            Report(ParentPath(parent), "an object must be a JSON object");
            return nullptr;
        }
        CheckKeys(node, kObjectKeys, OwnPath(node, parent));
        if (node.contains("prefab")) return BuildInstance(node, parent, scene);
        if (!node.contains("name") || !node["name"].is_string()) {
            Report(ParentPath(parent), "an object needs a \"name\" text");
            return nullptr;
        }
        GameObject* object = Attach(std::make_unique<GameObject>(node["name"].get<std::string>()), parent, scene);
        if (node.contains("overrides")) Report(object->Path(), "\"overrides\" needs a \"prefab\" to apply to");
        ApplyObjectSettings(*object, node);
        BuildComponents(*object, node);
        BuildChildren(*object, node);
        return object;
    }

private:
    GameObject* Attach(std::unique_ptr<GameObject> object, GameObject* parent, Scene* scene) {
        GameObject* raw = object.get();
        if (parent) parent->AttachChild(std::move(object));
        else scene->AddRoot(std::move(object));
        return raw;
    }

    void ApplyObjectSettings(GameObject& object, const Json& node) {
        std::string where = object.Path();
        if (node.contains("name") && node["name"].is_string()) object.SetName(node["name"].get<std::string>());
        if (node.contains("tag")) {
            if (node["tag"].is_string()) object.SetTag(node["tag"].get<std::string>());
            else Report(where, "\"tag\" must be a text");
        }
        if (node.contains("layer")) {
            if (node["layer"].is_number_integer()) object.SetLayer(node["layer"].get<int>());
            else Report(where, "\"layer\" must be a whole number");
        }
        if (node.contains("active")) {
            if (node["active"].is_boolean()) object.activeSelf_ = node["active"].get<bool>();
            else Report(where, "\"active\" must be true or false");
        }
        Vec3 value;
        if (ReadVec3(node, "position", where, value)) object.transform().SetLocalPosition(value);
        if (ReadVec3(node, "euler", where, value)) object.transform().SetLocalEulerAngles(value);
        if (ReadVec3(node, "scale", where, value)) object.transform().SetLocalScale(value);
    }

    bool ReadVec3(const Json& node, const char* key, const std::string& where, Vec3& out) {
        if (!node.contains(key)) return false;
        if (!detail::DecodeFloats(node[key], &out.x, 3, 3)) {
            Report(where, std::string("\"") + key + "\" must be [x, y, z]");
            return false;
        }
        return true;
    }

    void BuildComponents(GameObject& object, const Json& node) {
        if (!node.contains("components")) return;
        const Json& list = node["components"];
        if (!list.is_array()) {
            Report(object.Path(), "\"components\" must be a list");
            return;
        }
        for (const Json& entry : list) BuildComponent(object, entry);
    }

    void BuildComponent(GameObject& object, const Json& entry) {
        std::string where = object.Path();
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Report(where, "a component needs a \"type\" text");
            return;
        }
        CheckKeys(entry, kComponentKeys, where);
        std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (!type) {
            Report(where, "unknown component type \"" + typeName + "\"");
            return;
        }
        if (!type->factory) {
            Report(where, "component type \"" + typeName + "\" cannot be created");
            return;
        }
        std::unique_ptr<Component> component = TypeRegistry::Get().Create(*type);
        Component& ref = *component;
        object.AddComponent(std::move(component));
        if (entry.contains("enabled")) {
            if (entry["enabled"].is_boolean()) ref.enabled_ = entry["enabled"].get<bool>();
            else Report(where, "\"enabled\" must be true or false");
        }
        if (entry.contains("fields")) ApplyFields(ref, entry["fields"], where);
    }

    void ApplyFields(Component& component, const Json& fields, const std::string& where) {
        const TypeInfo& type = component.Type();
        if (!fields.is_object()) {
            Report(where, type.name + ": \"fields\" must be an object");
            return;
        }
        for (const auto& [name, value] : fields.items()) {
            const FieldInfo* field = type.FindField(name);
            if (!field) Report(where, "unknown field \"" + name + "\" of " + type.name);
            else if (field->readOnly) Report(where, "field \"" + name + "\" of " + type.name + " cannot be set");
        }
        // Fields are set in their registered order, not the file's, so a setter may rely on
        // the fields registered before it (a UI position on its pivot and size).
        for (const FieldInfo* field : type.AllFields()) {
            if (field->readOnly || !fields.contains(field->name)) continue;
            context_.SetWhere(Label(where) + ": " + type.name + "." + field->name);
            context_.BeginField(component, *field);
            try {
                field->set(component, fields[field->name], context_);
            } catch (const std::exception& e) {
                context_.Error(e.what());
            }
            context_.EndField();
        }
    }

    void BuildChildren(GameObject& object, const Json& node) {
        if (!node.contains("children")) return;
        const Json& list = node["children"];
        if (!list.is_array()) {
            Report(object.Path(), "\"children\" must be a list");
            return;
        }
        for (const Json& child : list) Build(child, &object, nullptr);
    }

    GameObject* BuildInstance(const Json& node, GameObject* parent, Scene* scene) {
        std::string where = OwnPath(node, parent);
        if (!node["prefab"].is_string()) {
            Report(where, "\"prefab\" must be a file path");
            return nullptr;
        }
        std::string prefab = node["prefab"].get<std::string>();
        // Normalised, so that "prefabs/../prefabs/x.json" is seen to be the file being built.
        std::string path = std::filesystem::path(Assets::Resolve(prefab)).lexically_normal().string();
        for (const std::string& open : files_) {
            if (std::filesystem::path(open).lexically_normal().string() == path) {
                Report(ParentPath(parent), "prefab \"" + prefab + "\" contains itself");
                return nullptr;
            }
        }
        const Json* document = LoadPrefab(path, prefab, where);
        if (!document) return nullptr;
        if (!document->is_object() || !document->contains("object")) {
            Report(where, "prefab \"" + prefab + "\" needs an \"object\" entry");
            return nullptr;
        }
        files_.push_back(path);
        GameObject* outerRoot = context_.FileRoot();
        GameObject* root = BuildPrefabRoot((*document)["object"], parent, scene);
        files_.pop_back();
        if (!root) {
            context_.SetFileRoot(outerRoot);
            return nullptr;
        }
        // The instance's own settings and overrides speak of the instance: "./" is its root.
        context_.SetFileRoot(root);
        ApplyObjectSettings(*root, node);
        BuildComponents(*root, node);
        ApplyOverrides(*root, node);
        BuildChildren(*root, node);
        context_.SetFileRoot(outerRoot);
        return root;
    }

    GameObject* BuildPrefabRoot(const Json& rootSpec, GameObject* parent, Scene* scene) {
        if (!rootSpec.is_object() || !rootSpec.contains("name") || !rootSpec["name"].is_string()) {
            Report(ParentPath(parent), Label("") + " prefab root needs a \"name\" text");
            return nullptr;
        }
        GameObject* root = Attach(std::make_unique<GameObject>(rootSpec["name"].get<std::string>()), parent, scene);
        context_.SetFileRoot(root);
        CheckKeys(rootSpec, kObjectKeys, root->Path());
        ApplyObjectSettings(*root, rootSpec);
        BuildComponents(*root, rootSpec);
        BuildChildren(*root, rootSpec);
        return root;
    }

    void ApplyOverrides(GameObject& root, const Json& node) {
        if (!node.contains("overrides")) return;
        const Json& list = node["overrides"];
        if (!list.is_array()) {
            Report(root.Path(), "\"overrides\" must be a list");
            return;
        }
        for (const Json& entry : list) {
            if (!entry.is_object()) {
                Report(root.Path(), "an override must be a JSON object");
                continue;
            }
            CheckKeys(entry, kOverrideKeys, root.Path());
            std::string childPath = entry.contains("path") && entry["path"].is_string() ? entry["path"].get<std::string>() : "";
            GameObject* target = childPath.empty() ? &root : root.FindChild(childPath);
            if (!target) {
                Report(root.Path(), "override names no child \"" + childPath + "\"");
                continue;
            }
            ApplyObjectSettings(*target, entry);
            // An instance may add components to a child of its prefab.
            BuildComponents(*target, entry);
            if (!entry.contains("component")) continue;
            const TypeInfo* type = entry["component"].is_string() ? TypeRegistry::Get().Find(entry["component"].get<std::string>()) : nullptr;
            Component* component = type ? target->GetComponent(*type) : nullptr;
            if (!component) {
                Report(target->Path(), "override names a component the object does not have");
                continue;
            }
            if (entry.contains("fields")) ApplyFields(*component, entry["fields"], target->Path());
        }
    }

    const Json* LoadPrefab(const std::string& path, const std::string& prefab, const std::string& where) {
        auto it = prefabs_.find(path);
        if (it != prefabs_.end()) return &it->second;
        try {
            return &prefabs_.emplace(path, ParseFile(path)).first->second;
        } catch (const std::exception& e) {
            Report(where, "prefab \"" + prefab + "\": " + e.what());
            return nullptr;
        }
    }

    void CheckKeys(const Json& node, const std::set<std::string>& allowed, const std::string& where) {
        for (const auto& [key, value] : node.items()) {
            if (!allowed.count(key)) Report(where, "unknown key \"" + key + "\"");
        }
    }

    static std::string ParentPath(GameObject* parent) { return parent ? parent->Path() : "/"; }
    // Returns the path the object described by `node` will have (its parent's when it names none).
    static std::string OwnPath(const Json& node, GameObject* parent) {
        if (!node.contains("name") || !node["name"].is_string()) return ParentPath(parent);
        return (parent ? parent->Path() : std::string()) + "/" + node["name"].get<std::string>();
    }
    std::string Label(const std::string& objectPath) const { return files_.back() + ": " + objectPath; }
    void Report(const std::string& objectPath, const std::string& message) {
        context_.SetWhere(Label(objectPath));
        context_.Error(message);
    }

    FileContext& context_;
    std::vector<std::string> files_;
    std::map<std::string, Json> prefabs_;
};

std::unique_ptr<Scene> SceneLoader::LoadFile(const std::string& path, const std::string& sceneName, int buildIndex) {
    Json document = ParseFile(path);
    return LoadJson(document, path, sceneName, buildIndex);
}

std::unique_ptr<Scene> SceneLoader::LoadJson(const Json& document, const std::string& fileLabel,
                                             const std::string& sceneName, int buildIndex) {
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        throw SceneLoadError(fileLabel + ": a scene file needs an \"objects\" list");
    }
    std::string name = sceneName;
    if (name.empty()) {
        name = document.contains("scene") && document["scene"].is_string()
                   ? document["scene"].get<std::string>()
                   : std::filesystem::path(fileLabel).stem().string();
    }
    auto scene = std::make_unique<Scene>(name, buildIndex);
    FileContext context(scene.get());
    for (const auto& [key, value] : document.items()) {
        if (!kSceneKeys.count(key)) {
            context.SetWhere(fileLabel);
            context.Error("unknown key \"" + key + "\"");
        }
    }
    Builder builder(context, fileLabel);
    for (const Json& node : document["objects"]) {
        context.SetFileRoot(nullptr);
        builder.Build(node, nullptr, scene.get());
    }
    context.SetFileRoot(nullptr);
    context.ResolveAll();
    // Refused whole: the scene is freed before any creation hook has run.
    context.ThrowIfFailed();
    return scene;
}

GameObject& SceneLoader::Instantiate(const std::string& prefabPath, GameObject* parent) {
    Engine& engine = Engine::Get();
    Scene* target = parent ? parent->scene() : engine.scenes().ActiveScene();
    if (!target) throw SceneLoadError("no scene is loaded to instantiate " + prefabPath + " in");
    Scene staging("staging", -1);
    FileContext context(&staging);
    Builder builder(context, "instance");
    GameObject* root = builder.Build(Json{{"prefab", prefabPath}}, nullptr, &staging);
    context.ResolveAll();
    context.ThrowIfFailed();
    std::unique_ptr<GameObject> owned = staging.RemoveRoot(*root);
    if (parent) parent->AttachChild(std::move(owned));
    else target->AddRoot(std::move(owned));
    if (root->ParentActiveInHierarchy()) engine.ActivateTree(*root);
    return *root;
}

void RuntimeLoadContext::DeferObject(const std::string& path, std::function<void(GameObject&)> assign) {
    GameObject* found = FindByPathInLoadedScenes(path);
    if (!found) {
        Error("no object at path \"" + path + "\"");
        return;
    }
    assign(*found);
}

void RuntimeLoadContext::Error(const std::string& message) {
    if (firstError_.empty()) firstError_ = message;
}

std::string RuntimeLoadContext::AssetPath(const std::string& relative) { return Assets::Resolve(relative); }

void RuntimeLoadContext::ThrowIfFailed() const {
    if (!firstError_.empty()) throw std::runtime_error(firstError_);
}

GameObject* FindByPathInLoadedScenes(std::string_view path) {
    Engine* engine = Engine::TryGet();
    if (!engine) return nullptr;
    for (Scene* scene : engine->scenes().LoadedScenes()) {
        if (GameObject* found = scene->FindByPath(path)) return found;
    }
    return nullptr;
}

}  // namespace engine
