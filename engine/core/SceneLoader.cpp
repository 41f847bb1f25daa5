/*
 * Turns scene and prefab JSON into object trees, in two passes that share one FileContext. The
 * Builder walks the document first, creating objects and components, setting fields and splicing
 * prefab files in where they are named; problems are collected on the way instead of stopping at
 * the first. References to other objects are put aside during that walk and looked up by
 * ResolveAll once the trees exist. ThrowIfFailed must come after that, so lookup errors are
 * reported with the rest. Calls made on a running game use RuntimeLoadContext instead, which looks
 * paths up at once.
 */
#include "engine/core/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneDocuments.h"

namespace engine {
namespace {

const std::set<std::string> kObjectKeys = {"name",       "tag",      "layer",    "active",   "position",
                                           "euler",      "scale",    "components", "children", "prefab",
                                           "overrides"};
const std::set<std::string> kComponentKeys = {"type", "enabled", "fields"};
const std::set<std::string> kOverrideKeys = {"path", "active", "name", "tag", "position", "euler",
                                             "scale", "component", "fields", "components"};
const std::set<std::string> kSceneKeys = {"scene", "objects", "description"};

// A file read ahead is taken as it was parsed then; any other is read and parsed here.
Json ParseFile(const std::string& path) {
    if (std::optional<Json> read = SceneDocuments::Take(path)) return std::move(*read);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneLoadError(path + ": cannot be read");
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string error;
    std::optional<Json> document = SceneDocuments::Parse(buffer.str(), error);
    if (!document) throw SceneLoadError(path + ": " + error);
    return std::move(*document);
}

// Returns the absolute form of a path with "." and ".." taken out (no file is looked at).
std::filesystem::path Normalised(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::absolute(path, ignored).lexically_normal();
}

// True when a normalised path names something below the asset folder.
bool InsideAssetFolder(const std::filesystem::path& file) {
    // Compared part by part, not as text, so a folder that merely starts with the same letters
    // does not pass: with the root /game/assets, the file /game/assets2/x.json fails at its third
    // part, "assets2" against "assets".
    const std::filesystem::path root = Normalised(Assets::Root());
    auto part = file.begin();
    for (const std::filesystem::path& rootPart : root) {
        if (rootPart.empty()) continue;  // a trailing separator
        if (part == file.end() || *part != rootPart) return false;
        ++part;
    }
    return part != file.end() && !part->empty();
}

}  // namespace

// Collects the problems of one build and resolves references once every object exists.
class SceneLoader::FileContext : public LoadContext {
public:
    explicit FileContext(Scene* scene) : scene_(scene) {}

    // Stores the reference because the object it names may come later in the file. The file root
    // and the error place are stored with it, since both may have changed by the time ResolveAll
    // runs.
    void DeferObject(const std::string& path, std::function<void(GameObject&)> assign) override {
        // size() is the index the entry gets on the next line, so this has to come before the
        // push: with three entries stored, 3 is noted and the new entry becomes deferred_[3].
        if (field_.first) deferredByField_[field_].push_back(deferred_.size());
        deferred_.push_back({path, fileRoot_, std::move(assign), where_});
    }
    // Marks the field about to be set. References deferred by an earlier setting of the same
    // field (a prefab's value, then an instance's override) are dropped: they point into
    // storage the new value replaces.
    void BeginField(const Component& component, const FieldInfo& field) {
        // The key is a pair of addresses. An override works on the very component the prefab
        // built, so its second setting of a field finds the references of the first under the same
        // key.
        field_ = {&component, &field};
        auto earlier = deferredByField_.find(field_);
        if (earlier == deferredByField_.end()) return;
        // Emptied, not erased: erasing would shift the later entries and spoil the indices kept
        // for other fields.
        for (std::size_t index : earlier->second) deferred_[index].assign = nullptr;
        deferredByField_.erase(earlier);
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

    // Joins the messages with newlines into one exception; the scene manager splits them again to
    // log one line per problem.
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
    };

    // With a file root, "./Door/Handle" becomes FindChild("Door/Handle"); without one it becomes
    // the scene path "/Door/Handle", as substr(1) keeps the slash. Apart from ".", a path with
    // neither "./" nor "/" in front, such as "Door", finds nothing and ends as an error in
    // ResolveAll.
    GameObject* Lookup(const std::string& path, GameObject* fileRoot) const {
        if (path == ".") return fileRoot;
        if (path.rfind("./", 0) == 0) {
            if (fileRoot) return fileRoot->FindChild(path.substr(2));
            return scene_ ? scene_->FindByPath(path.substr(1)) : nullptr;
        }
        if (path.rfind("/", 0) == 0) {
            // The scene being built is not among the loaded ones yet, so it is searched first and
            // on its own; the loaded scenes follow, which lets a file refer to an object that
            // already exists there.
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
    std::map<FieldKey, std::vector<std::size_t>> deferredByField_;  // indices into deferred_
    std::vector<std::string> errors_;
};

// Builds objects from their JSON descriptions into a scene that is not live yet.
//
// Object paths for error lines are carried down as the tree is built (each object's path is its
// parent's plus its name), so no object walks back up its parents.
class SceneLoader::Builder {
public:
    // `baseDepth` is the depth of the object the built tree will hang under (0: a scene root).
    Builder(FileContext& context, std::string fileLabel, int baseDepth = 0) : context_(context), depth_(baseDepth) {
        files_.push_back(std::move(fileLabel));
    }

    // Builds one object (or prefab instance) and attaches it under `parent` (whose path is
    // `parentPath`, "" for none) or to `scene`.
    GameObject* Build(const Json& node, GameObject* parent, const std::string& parentPath, Scene* scene) {
        // A null result comes with a reported problem on each path that gives one, so callers may
        // ignore it during the walk and leave the failure to ThrowIfFailed.
        if (!node.is_object()) {
            Report(ShownPath(parentPath), "an object must be a JSON object");
            return nullptr;
        }
        // depth_ is the parent's depth: 0 for a scene root, which itself is level 1. A parent at
        // level 255 can still have children, and one at level 256 cannot. The check also bounds
        // the recursion through children and nested prefabs.
        if (depth_ >= kMaxObjectDepth) {
            Report(ShownPath(parentPath), "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            return nullptr;
        }
        CheckKeys(node, kObjectKeys, OwnPath(node, parentPath));
        if (node.contains("prefab")) return BuildInstance(node, parent, parentPath, scene);
        // The contains test has to come first: on a const document, operator[] with a missing key
        // is undefined behaviour in this JSON library. The same pairing recurs throughout the
        // builder.
        if (!node.contains("name") || !node["name"].is_string()) {
            Report(ShownPath(parentPath), "an object needs a \"name\" text");
            return nullptr;
        }
        const std::string& name = node["name"].get_ref<const std::string&>();
        GameObject* object = Attach(std::make_unique<GameObject>(name), parent, scene);
        const std::string path = parentPath + "/" + name;
        if (node.contains("overrides")) Report(path, "\"overrides\" needs a \"prefab\" to apply to");
        ApplyObjectSettings(*object, node, path);
        BuildComponents(*object, node, path);
        BuildChildren(*object, node, path);
        return object;
    }

private:
    GameObject* Attach(std::unique_ptr<GameObject> object, GameObject* parent, Scene* scene) {
        GameObject* raw = object.get();
        if (parent) parent->AttachChild(std::move(object));
        else scene->AddRoot(std::move(object));
        return raw;
    }

    // `where` is the object's path before a "name" setting renames it.
    void ApplyObjectSettings(GameObject& object, const Json& node, const std::string& where) {
        if (node.contains("name") && node["name"].is_string()) object.SetName(node["name"].get<std::string>());
        if (node.contains("tag")) {
            if (node["tag"].is_string()) object.SetTag(node["tag"].get<std::string>());
            else Report(where, "\"tag\" must be a text");
        }
        if (node.contains("layer")) {
            const Json& layer = node["layer"];
            // The order matters: get<int> would cut a larger number down without a word, turning
            // 3000000000 into -1294967296, so the range is tested before it is read.
            if (!layer.is_number_integer()) Report(where, "\"layer\" must be a whole number");
            else if (!FitsInt(layer)) Report(where, "\"layer\" is out of range");
            else object.SetLayer(layer.get<int>());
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

    static bool FitsInt(const Json& number) {
        // The library keeps non-negative whole numbers from a file as unsigned. Read as signed,
        // 18446744073709551615 would come out as -1 and pass; compared unsigned, it is refused.
        // Negative numbers take the signed test below.
        if (number.is_number_unsigned()) return number.get<unsigned long long>() <= std::numeric_limits<int>::max();
        const long long value = number.get<long long>();
        return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    }

    bool ReadVec3(const Json& node, const char* key, const std::string& where, Vec3& out) {
        if (!node.contains(key)) return false;
        // Writes through the address of x, so Vec3 must keep x, y and z as floats next to each
        // other in that order.
        if (!detail::DecodeFloats(node[key], &out.x, 3, 3)) {
            Report(where, std::string("\"") + key + "\" must be [x, y, z] of numbers a float holds");
            return false;
        }
        return true;
    }

    void BuildComponents(GameObject& object, const Json& node, const std::string& path) {
        if (!node.contains("components")) return;
        const Json& list = node["components"];
        if (!list.is_array()) {
            Report(path, "\"components\" must be a list");
            return;
        }
        for (const Json& entry : list) BuildComponent(object, entry, path);
    }

    void BuildComponent(GameObject& object, const Json& entry, const std::string& where) {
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
        // Taken before the move, as `component` is empty afterwards while the object it held stays
        // where it is. Fields are set after the component is added, so a setter runs on one that
        // already belongs to its object.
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
            // Set before the setter runs, because DeferObject copies this place and a failed
            // lookup later has nothing else to name the field by.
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

    void BuildChildren(GameObject& object, const Json& node, const std::string& path) {
        if (!node.contains("children")) return;
        const Json& list = node["children"];
        if (!list.is_array()) {
            Report(path, "\"children\" must be a list");
            return;
        }
        ++depth_;
        for (const Json& child : list) Build(child, &object, path, nullptr);
        --depth_;
    }

    GameObject* BuildInstance(const Json& node, GameObject* parent, const std::string& parentPath, Scene* scene) {
        std::string where = OwnPath(node, parentPath);
        if (!node["prefab"].is_string()) {
            Report(where, "\"prefab\" must be a file path");
            return nullptr;
        }
        std::string prefab = node["prefab"].get<std::string>();
        // Normalised, so that "prefabs/../prefabs/x.json" is seen to be the file being built.
        const std::filesystem::path normalised = Normalised(Assets::Resolve(prefab));
        if (!InsideAssetFolder(normalised)) {
            Report(where, "prefab \"" + prefab + "\" lies outside the asset folder");
            return nullptr;
        }
        const std::string path = normalised.string();
        // files_ holds the chain of files open at this moment, not those already finished, so
        // using a prefab twice side by side is fine. If a.json uses b.json and b.json uses a.json,
        // the chain is scene, a, b when a comes up again, and the build stops there instead of
        // recursing without end.
        for (const std::string& open : files_) {
            if (Normalised(open).string() == path) {
                Report(ShownPath(parentPath), "prefab \"" + prefab + "\" contains itself");
                return nullptr;
            }
        }
        // Points into prefabs_ and stays in use while nested prefabs add entries; std::map does
        // not move its entries on insertion, which this depends on.
        const Json* document = LoadPrefab(path, prefab, where);
        if (!document) return nullptr;
        if (!document->is_object() || !document->contains("object")) {
            Report(where, "prefab \"" + prefab + "\" needs an \"object\" entry");
            return nullptr;
        }
        // While the prefab is open, errors are labelled with its path. It is closed before the
        // instance's settings are applied, as those are written in the outer file.
        files_.push_back(path);
        GameObject* outerRoot = context_.FileRoot();
        GameObject* root = BuildPrefabRoot((*document)["object"], parent, parentPath, scene);
        files_.pop_back();
        if (!root) {
            context_.SetFileRoot(outerRoot);
            return nullptr;
        }
        // The instance's own settings and overrides speak of the instance: "./" is its root.
        context_.SetFileRoot(root);
        // The order decides what wins and what is found. Settings come after the prefab's own and
        // replace them, and may rename the root, hence the path is made again on the next line.
        // Overrides come after the instance's components, so they can reach those, but before its
        // children, so their paths are looked up among the prefab's objects.
        ApplyObjectSettings(*root, node, parentPath + "/" + root->name());
        const std::string rootPath = parentPath + "/" + root->name();
        BuildComponents(*root, node, rootPath);
        ApplyOverrides(*root, node, rootPath);
        BuildChildren(*root, node, rootPath);
        context_.SetFileRoot(outerRoot);
        return root;
    }

    // Built here and not through Build, which already checked the depth for this place: the
    // prefab's root takes the instance's level and adds none of its own.
    GameObject* BuildPrefabRoot(const Json& rootSpec, GameObject* parent, const std::string& parentPath, Scene* scene) {
        if (!rootSpec.is_object() || !rootSpec.contains("name") || !rootSpec["name"].is_string()) {
            Report(ShownPath(parentPath), Label("") + " prefab root needs a \"name\" text");
            return nullptr;
        }
        const std::string& name = rootSpec["name"].get_ref<const std::string&>();
        GameObject* root = Attach(std::make_unique<GameObject>(name), parent, scene);
        const std::string path = parentPath + "/" + name;
        context_.SetFileRoot(root);
        CheckKeys(rootSpec, kObjectKeys, path);
        ApplyObjectSettings(*root, rootSpec, path);
        BuildComponents(*root, rootSpec, path);
        BuildChildren(*root, rootSpec, path);
        return root;
    }

    void ApplyOverrides(GameObject& root, const Json& node, const std::string& rootPath) {
        if (!node.contains("overrides")) return;
        const Json& list = node["overrides"];
        if (!list.is_array()) {
            Report(rootPath, "\"overrides\" must be a list");
            return;
        }
        for (const Json& entry : list) {
            if (!entry.is_object()) {
                Report(rootPath, "an override must be a JSON object");
                continue;
            }
            CheckKeys(entry, kOverrideKeys, rootPath);
            std::string childPath = entry.contains("path") && entry["path"].is_string() ? entry["path"].get<std::string>() : "";
            GameObject* target = childPath.empty() ? &root : root.FindChild(childPath);
            if (!target) {
                Report(rootPath, "override names no child \"" + childPath + "\"");
                continue;
            }
            // The child's path is the root's and the names along `childPath`, until a "name"
            // setting renames the child.
            std::string targetPath = childPath.empty() ? rootPath : rootPath + "/" + childPath;
            ApplyObjectSettings(*target, entry, targetPath);
            // Only the last name is swapped: with root "/Car", path "Body/Door" and a new name
            // "Hatch", "/Car/Body/Door" becomes "/Car/Body/Hatch".
            targetPath = targetPath.substr(0, targetPath.rfind('/') + 1) + target->name();
            // An instance may add components to a child of its prefab.
            BuildComponents(*target, entry, targetPath);
            if (!entry.contains("component")) continue;
            // An unknown type and a type the object lacks both end as null and share one message.
            // The lookup comes after the entry's own components are added, so it can reach those
            // too.
            const TypeInfo* type = entry["component"].is_string() ? TypeRegistry::Get().Find(entry["component"].get<std::string>()) : nullptr;
            Component* component = type ? target->GetComponent(*type) : nullptr;
            if (!component) {
                Report(targetPath, "override names a component the object does not have");
                continue;
            }
            if (entry.contains("fields")) ApplyFields(*component, entry["fields"], targetPath);
        }
    }

    const Json* LoadPrefab(const std::string& path, const std::string& prefab, const std::string& where) {
        // A prefab is parsed once per build however many instances use it, as the normalised path
        // gives one key for different spellings.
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

    // The path shown for a parent: "/" for the scene root.
    static std::string ShownPath(const std::string& parentPath) { return parentPath.empty() ? "/" : parentPath; }
    // Returns the path the object described by `node` will have (its parent's when it names none).
    static std::string OwnPath(const Json& node, const std::string& parentPath) {
        if (!node.contains("name") || !node["name"].is_string()) return ShownPath(parentPath);
        return parentPath + "/" + node["name"].get<std::string>();
    }
    std::string Label(const std::string& objectPath) const { return files_.back() + ": " + objectPath; }
    void Report(const std::string& objectPath, const std::string& message) {
        context_.SetWhere(Label(objectPath));
        context_.Error(message);
    }

    FileContext& context_;
    int depth_;  // depth of the object whose children are being built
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
    // The caller's name wins, then the file's "scene" text, then the file name without its
    // extension: "scenes/menu.json" gives "menu".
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
        builder.Build(node, nullptr, "", scene.get());
    }
    context.SetFileRoot(nullptr);
    // Runs after the last root is built, so an object may refer to one further down the file.
    context.ResolveAll();
    // Refused whole: the scene is freed before any creation hook has run.
    context.ThrowIfFailed();
    return scene;
}

GameObject& SceneLoader::Instantiate(const std::string& prefabPath, GameObject* parent) {
    Engine& engine = Engine::Get();
    Scene* target = parent ? parent->scene() : engine.scenes().ActiveScene();
    if (!target) throw SceneLoadError("no scene is loaded to instantiate " + prefabPath + " in");
    // The instance is built in a scene of its own, so a refused prefab is not attached to the live
    // one and is freed with the staging scene.
    Scene staging("staging", -1);
    FileContext context(&staging);
    int parentDepth = 0;
    // Counts the parent and those above it: a parent directly under a root gives 2, so the
    // instance's root is level 3 and the depth limit covers the combined tree.
    for (const GameObject* above = parent; above; above = above->parent()) ++parentDepth;
    Builder builder(context, "instance", parentDepth);
    // The one-key document makes this the same path as an instance written in a scene file, with
    // the same checks on the asset folder and on prefabs that contain themselves.
    GameObject* root = builder.Build(Json{{"prefab", prefabPath}}, nullptr, "", &staging);
    context.ResolveAll();
    // Has to come before `root` is used: it is null when the build failed, and then an error was
    // reported and this throws.
    context.ThrowIfFailed();
    // Moved out before the staging scene goes, which would take the tree with it.
    std::unique_ptr<GameObject> owned = staging.RemoveRoot(*root);
    if (parent) parent->AttachChild(std::move(owned));
    else target->AddRoot(std::move(owned));
    if (root->ParentActiveInHierarchy()) engine.ActivateTree(*root);
    return *root;
}

// Nothing is put aside here: the path is looked up and assigned before returning, so an object
// created later is not found.
void RuntimeLoadContext::DeferObject(const std::string& path, std::function<void(GameObject&)> assign) {
    GameObject* found = FindByPathInLoadedScenes(path);
    if (!found) {
        Error("no object at path \"" + path + "\"");
        return;
    }
    assign(*found);
}

void RuntimeLoadContext::Error(const std::string& message) {
    // Later messages are dropped. An error does not stop the call by itself; ThrowIfFailed
    // afterwards turns it into an exception.
    if (firstError_.empty()) firstError_ = message;
}

std::string RuntimeLoadContext::AssetPath(const std::string& relative) { return Assets::Resolve(relative); }

void RuntimeLoadContext::ThrowIfFailed() const {
    if (!firstError_.empty()) throw std::runtime_error(firstError_);
}

// Null without an engine as well as for a path no loaded scene has. If two scenes have the path,
// the active one wins over the persistent one, by the order LoadedScenes gives.
GameObject* FindByPathInLoadedScenes(std::string_view path) {
    Engine* engine = Engine::TryGet();
    if (!engine) return nullptr;
    for (Scene* scene : engine->scenes().LoadedScenes()) {
        if (GameObject* found = scene->FindByPath(path)) return found;
    }
    return nullptr;
}

}  // namespace engine
