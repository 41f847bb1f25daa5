#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class TypeInfo;

// A named node of a scene with a transform, a tag, an active flag, components and children.
// Objects own their children; scenes own their root objects.
class GameObject : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    // Creates an object in the active scene (or under `parent`); it is active at once.
    static GameObject& Create(std::string name, GameObject* parent = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // True once Destroy was called on it (the object goes at the end of the frame).
    bool IsBeingDestroyed() const { return destroyRequested_; }
    // Activates or deactivates the object; creation hooks run for newly active objects.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    // Returns the path from the scene root, e.g. "/Canvas/StoryPanel".
    std::string Path() const;
    std::string Describe() const override { return "GameObject " + Path(); }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // Returns child `index`; throws MissingReference when there is none.
    GameObject& GetChild(int index) const;
    // Finds a descendant by name or "a/b" path, inactive ones included; nullptr if none.
    GameObject* FindChild(std::string_view path) const;
    // Like FindChild, but throws MissingReference when nothing matches.
    GameObject& Child(std::string_view path) const;
    // Moves the object under a new parent (nullptr: to its scene's root), keeping its world
    // pose when `worldPositionStays`.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    // Adds a component of a registered type; if the object is active, Awake and OnEnable
    // run at once.
    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(MakeComponent(typeid(T))));
    }
    Component& AddComponent(std::unique_ptr<Component> component);
    // Returns the first component of type T, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        }
        return nullptr;
    }
    // Returns every component of type T.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        }
        return found;
    }
    // Returns the first component of type T on this object or a descendant.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    // Returns every component of type T on this object and its descendants.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    // Returns the first component of type T on this object or a parent.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* object = this; object; object = object->parent_) {
            if (T* found = object->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    // Returns the first component whose registered type is `type` or derives from it.
    Component* GetComponent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Finds an active object by name (or by "/a/b" path) in the loaded scenes.
    static GameObject* Find(std::string_view nameOrPath);
    // Finds the first active object with the tag.
    static GameObject* FindWithTag(std::string_view tag);
    // Finds every active object with the tag.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Engine;
    friend class Scene;
    friend class SceneLoader;

    static std::unique_ptr<Component> MakeComponent(const std::type_info& type);
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        }
        for (const auto& child : children_) child->template CollectInChildren<T>(found, includeInactive);
    }
    std::unique_ptr<GameObject> DetachFromParent();
    void AttachChild(std::unique_ptr<GameObject> child, int index = -1);
    void SetSceneRecursive(Scene* scene);
    bool ParentActiveInHierarchy() const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    Transform transform_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

// Destroys an object (with its children) or a component at the end of the frame.
void Destroy(GameObject& object);
void Destroy(Component& component);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine
