#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {
namespace {

bool VisitTree(GameObject& object, const std::function<bool(GameObject&)>& visit) {
    if (!visit(object)) return false;
    // Index loop: a visitor may add children.
    for (std::size_t i = 0; i < object.children().size(); ++i) {
        if (!VisitTree(*object.children()[i], visit)) return false;
    }
    return true;
}

// Visits the components of `object` and of its descendants, depth first; false once `visit` asks
// to stop. Without `includeInactive` an inactive object's branch is skipped whole: its children
// are inactive in the hierarchy too, and searches of large scenes with switched-off level groups
// need not walk them.
bool VisitComponentsInTree(GameObject& object, const std::function<bool(Component&)>& visit, bool includeInactive) {
    if (!includeInactive && !object.activeInHierarchy()) return true;
    // Index loops: a visitor may add components or children.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        if (!visit(*object.components()[i])) return false;
    }
    for (std::size_t i = 0; i < object.children().size(); ++i) {
        if (!VisitComponentsInTree(*object.children()[i], visit, includeInactive)) return false;
    }
    return true;
}

}  // namespace

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { roots_.clear(); }

void Scene::AddRoot(std::unique_ptr<GameObject> root, int index) {
    root->parent_ = nullptr;
    root->SetSceneRecursive(this);
    if (index < 0 || index > static_cast<int>(roots_.size())) roots_.push_back(std::move(root));
    else roots_.insert(roots_.begin() + index, std::move(root));
}

std::unique_ptr<GameObject> Scene::RemoveRoot(GameObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

GameObject* Scene::FindByPath(std::string_view path) const {
    if (path.empty() || path.front() != '/') return nullptr;
    path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& root : roots_) {
        if (root->name() != first) continue;
        if (rest.empty()) return root.get();
        if (GameObject* found = root->FindChild(rest)) return found;
    }
    return nullptr;
}

bool Scene::VisitObjects(const std::function<bool(GameObject&)>& visit) const {
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        if (!VisitTree(*roots_[i], visit)) return false;
    }
    return true;
}

void VisitLoadedComponents(const std::function<bool(Component&)>& visit, bool includeInactive) {
    Engine* engine = Engine::TryGet();
    if (!engine) return;
    for (Scene* scene : engine->scenes().LoadedScenes()) {
        for (std::size_t i = 0; i < scene->roots().size(); ++i) {
            if (!VisitComponentsInTree(*scene->roots()[i], visit, includeInactive)) return;
        }
    }
}

}  // namespace engine
