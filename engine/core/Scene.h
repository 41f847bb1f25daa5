#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// A loaded scene: an ordered list of root objects, which it owns.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // True once the scene is live (its objects get creation hooks); false while it is built.
    bool isLoaded() const { return isLoaded_; }

    // Finds an object by "/Root/Child" path (inactive ones included); nullptr if none.
    GameObject* FindByPath(std::string_view path) const;
    // Visits every object depth-first in file order; stop by returning false.
    bool VisitObjects(const std::function<bool(GameObject&)>& visit) const;

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneLoader;
    friend class SceneManager;
    friend void DontDestroyOnLoad(GameObject& object);

    void AddRoot(std::unique_ptr<GameObject> root, int index = -1);
    std::unique_ptr<GameObject> RemoveRoot(GameObject& root);

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    bool isLoaded_ = false;
};

// Visits every component of the loaded scenes (active scene first, then the persistent
// one) in hierarchy order; stop by returning false.
void VisitLoadedComponents(const std::function<bool(Component&)>& visit, bool includeInactive);

// Returns the first active, enabled component of type T in the loaded scenes, or nullptr.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    VisitLoadedComponents(
        [&](Component& component) {
            if (auto* match = dynamic_cast<T*>(&component)) {
                if (includeInactive || match->isActiveAndEnabled()) {
                    found = match;
                    return false;
                }
            }
            return true;
        },
        includeInactive);
    return found;
}

// Returns every active, enabled component of type T in the loaded scenes.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    VisitLoadedComponents(
        [&](Component& component) {
            if (auto* match = dynamic_cast<T*>(&component)) {
                if (includeInactive || match->isActiveAndEnabled()) found.push_back(match);
            }
            return true;
        },
        includeInactive);
    return found;
}

}  // namespace engine
