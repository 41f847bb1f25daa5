/*
 * Implements the object tree: creation, parenting, sibling order, component ownership and
 * searches. Ownership moves as unique_ptr between a parent's child list and a scene's root list,
 * while parent_ and scene_ are plain back pointers that must be updated with it. Tree changes are
 * finished first, and only then is the engine asked to activate or deactivate the subtree, so
 * lifecycle hooks see the final structure. Name and path searches walk the same lists depth first.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// Splits "a/b/c" into its first name and the rest.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view path) {
    std::size_t slash = path.find('/');
    // "a/b/c" gives "a" and "b/c"; "a" gives "a" and an empty rest, which tells callers that this
    // is the last name. Both views point into the caller's text.
    if (slash == std::string_view::npos) return {path, {}};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// Finds an active descendant along an "a/b" path, trying every child of a matching name.
GameObject* FindActiveChild(const GameObject& parent, std::string_view path) {
    auto [first, rest] = SplitFirst(path);
    for (const auto& child : parent.children()) {
        if (child->name() != first || !child->activeInHierarchy()) continue;
        if (rest.empty()) return child.get();
        if (GameObject* found = FindActiveChild(*child, rest)) return found;
    }
    return nullptr;
}

}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, then components, so handles to them go stale before ours does.
    children_.clear();
    // Cleared explicitly because automatic member destruction runs in reverse declaration order
    // and would free components_ before children_.
    components_.clear();
}

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *object;
    if (parent) {
        parent->AttachChild(std::move(object));
    } else {
        Scene* scene = Engine::Get().scenes().ActiveScene();
        if (!scene) throw MissingReference("no scene is loaded to create " + ref.name() + " in");
        scene->AddRoot(std::move(object));
    }
    // Runs after attaching, since the check reads parent_ and scene_. Under an inactive parent the
    // object is created without being activated.
    if (ref.ParentActiveInHierarchy()) Engine::Get().ActivateTree(ref);
    return ref;
}

std::string GameObject::Path() const {
    std::string path;
    // Walks from the object up to its root, putting each name in front: "/StoryPanel" becomes
    // "/Canvas/StoryPanel".
    for (const GameObject* o = this; o; o = o->parent_) path.insert(0, "/" + o->name_);
    return path;
}

bool GameObject::ParentActiveInHierarchy() const {
    // A root has no parent to ask, so its scene's loaded flag stands in. Objects in a scene that
    // is not loaded yet therefore stay inactive.
    if (parent_) return parent_->activeInHierarchy_;
    return scene_ != nullptr && scene_->isLoaded_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent only the object's own flag changes, because its effective state
    // stays inactive either way.
    if (!ParentActiveInHierarchy()) return;
    if (active) Engine::Get().ActivateTree(*this);
    else Engine::Get().DeactivateTree(*this);
}

GameObject& GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        throw MissingReference("child " + std::to_string(index) + " of " + Path() + " (it has " +
                               std::to_string(childCount()) + ")");
    }
    return *children_[static_cast<std::size_t>(index)];
}

GameObject* GameObject::FindChild(std::string_view path) const {
    auto [first, rest] = SplitFirst(path);
    // Each path part is matched against direct children only, so "B" does not find a grandchild.
    // When a matching child lacks the rest of the path, the search goes on to its later namesakes.
    for (const auto& child : children_) {
        if (child->name_ != first) continue;
        if (rest.empty()) return child.get();
        if (GameObject* found = child->FindChild(rest)) return found;
    }
    return nullptr;
}

GameObject& GameObject::Child(std::string_view path) const {
    GameObject* found = FindChild(path);
    if (!found) throw MissingReference("no child \"" + std::string(path) + "\" under " + Path());
    return *found;
}

std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
        // Ownership is taken out before the erase, which would otherwise free this object. The
        // caller must store the result, or the whole subtree is destroyed when it goes out of
        // scope.
        std::unique_ptr<GameObject> self = std::move(*it);
        siblings.erase(it);
        parent_ = nullptr;
        transform_.MarkMoved();
        return self;
    }
    if (scene_) return scene_->RemoveRoot(*this);
    return nullptr;
}

void GameObject::AttachChild(std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    child->transform_.MarkMoved();
    // The whole subtree takes the new parent's scene, as each object keeps its own scene pointer.
    child->SetSceneRecursive(scene_);
    if (index < 0 || index > childCount()) children_.push_back(std::move(child));
    else children_.insert(children_.begin() + index, std::move(child));
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Starts at newParent itself, so parenting an object to itself is refused too. This has to
    // come before detaching, so that a refused move leaves the tree untouched.
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) throw std::invalid_argument("cannot parent " + Path() + " under its own descendant");
    }
    // Read while the old parent is still attached; afterwards these values would be computed from
    // the new one.
    Vec3 worldPosition = transform_.position();
    Quat worldRotation = transform_.rotation();
    Vec3 worldScale = transform_.lossyScale();
    bool wasActive = activeInHierarchy_;
    Scene* scene = scene_;
    std::unique_ptr<GameObject> self = DetachFromParent();
    // An object held by neither a parent nor a scene has no list that can hand over its ownership,
    // so the move ends here.
    if (!self) return;
    if (newParent) newParent->AttachChild(std::move(self));
    else if (scene) scene->AddRoot(std::move(self));
    if (worldPositionStays) {
        transform_.SetPosition(worldPosition);
        transform_.SetRotation(worldRotation);
        Vec3 parentScale = newParent ? newParent->transform().lossyScale() : Vec3(1);
        // Undoes the parent's scale per axis: world 6 under parent 2 gives local 3, and under
        // parent -2 gives -3. The small floor avoids dividing by zero; a zero parent axis yields a
        // local scale of 0.
        transform_.SetLocalScale(worldScale / glm::max(glm::abs(parentScale), Vec3(1e-9f)) * glm::sign(parentScale));
    }
    // Compared with the state before the move, so going from one active parent to another triggers
    // neither activation nor deactivation.
    bool nowActive = activeSelf_ && ParentActiveInHierarchy();
    if (nowActive && !wasActive) Engine::Get().ActivateTree(*this);
    if (!nowActive && wasActive) Engine::Get().DeactivateTree(*this);
}

int GameObject::GetSiblingIndex() const {
    if (!parent_ && !scene_) return 0;  // not in any scene: no siblings
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_ && !scene_) return;
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& s) { return s.get() == this; });
    if (it == siblings.end()) return;  // held by no list (being built or torn down)
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    // Clamped after the removal, so the size is one smaller and the index is the final position.
    // In A, B, C, moving A to 2 leaves B, C, and inserting at 2 gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, std::move(self));
}

// Relies on the clamp in SetSiblingIndex to turn this oversized index into the last position.
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

std::unique_ptr<Component> GameObject::MakeComponent(const std::type_info& type) {
    const TypeInfo* info = TypeRegistry::Get().Find(std::type_index(type));
    if (!info) throw std::logic_error("component type " + DemangledName(type) + " is not registered");
    return TypeRegistry::Get().Create(*info);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.owner_ = this;
    // typeid on the reference yields the concrete class, so a component handed over as its base
    // type still gets its own type entry.
    if (!ref.type_) ref.type_ = TypeRegistry::Get().Find(std::type_index(typeid(ref)));
    components_.push_back(std::move(component));
    // Owner, type and list entry are all in place by now, so a hook run from here can already use
    // GetComponent. On an inactive object the engine is not told yet.
    if (activeInHierarchy_) Engine::Get().ComponentAdded(ref);
    return ref;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& component : components_) {
        if (type.isInstance && type.isInstance(*component)) return component.get();
    }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') {
        // Every object along the path is tried, so an inactive one does not hide an active
        // namesake after it.
        auto [first, rest] = SplitFirst(nameOrPath.substr(1));
        for (Scene* scene : Engine::Get().scenes().LoadedScenes()) {
            for (const auto& root : scene->roots()) {
                if (root->name_ != first || !root->activeInHierarchy_) continue;
                if (rest.empty()) return root.get();
                if (GameObject* found = FindActiveChild(*root, rest)) return found;
            }
        }
        return nullptr;
    }
    // Without a leading slash the text is compared as one whole name, so "A/B" matches only an
    // object actually called that.
    GameObject* found = nullptr;
    for (Scene* scene : Engine::Get().scenes().LoadedScenes()) {
        scene->VisitObjects([&](GameObject& object) {
            if (object.activeInHierarchy() && object.name() == nameOrPath) {
                found = &object;
                // Returning false ends the visit of this scene; the check after it keeps later
                // scenes from being searched.
                return false;
            }
            return true;
        });
        if (found) break;
    }
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    for (Scene* scene : Engine::Get().scenes().LoadedScenes()) {
        scene->VisitObjects([&](GameObject& object) {
            if (object.activeInHierarchy() && object.tag() == tag) found.push_back(&object);
            return true;
        });
    }
    return found;
}

void Destroy(GameObject& object) { Engine::Get().RequestDestroy(object); }
void Destroy(Component& component) { Engine::Get().RequestDestroy(component); }

void DontDestroyOnLoad(GameObject& object) {
    // Climbs to the root first, so passing a child keeps its entire tree alive.
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    Scene& persistent = Engine::Get().scenes().PersistentScene();
    // Makes repeated calls on the same tree do nothing.
    if (root->scene() == &persistent) return;
    root->SetParent(nullptr);  // already a root; keeps the pose
    Scene* from = root->scene();
    if (!from) return;
    // The tree has no owner except this local until AddRoot takes it, so the two calls belong
    // together.
    std::unique_ptr<GameObject> owned = from->RemoveRoot(*root);
    persistent.AddRoot(std::move(owned));
}

}  // namespace engine
