/*
 * Keeps a registry of enabled canvases and derives from it which of them are roots, in what order
 * they draw and what frame a root gives its UI tree. OnEnable and OnDisable maintain the registry,
 * and the destructor removes whatever is left. RootCanvases filters that registry afresh on each
 * call and sorts by sortingOrder, then by place in the scene trees.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Every enabled canvas of an active object, in the order they were enabled.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void Forget(const Canvas* canvas) { std::erase(Enabled(), canvas); }

// Where an object sits in the loaded scenes: its scene's place, then its own place among its
// siblings at every level from the scene's roots down. Comparing two of these orders the
// objects as a depth-first walk over the scenes meets them.
std::vector<int> TreePlace(const GameObject& object, const std::vector<Scene*>& scenes) {
    std::vector<int> place;
    // Indices are gathered from the object upwards and reversed below. The third child of a
    // scene's second root, in the first scene, gives {0, 1, 2}. Its parent's {0, 1} is a prefix of
    // that and so compares as less, which puts parents before children.
    for (const GameObject* o = &object; o; o = o->parent()) place.push_back(o->GetSiblingIndex());
    const auto scene = std::find(scenes.begin(), scenes.end(), object.scene());
    place.push_back(static_cast<int>(scene - scenes.begin()));
    std::reverse(place.begin(), place.end());
    return place;
}

}  // namespace

Canvas::~Canvas() { Forget(this); }

void Canvas::OnEnable() {
    // The search keeps a canvas from being listed twice, which would return it twice from
    // RootCanvases.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Canvas::OnDisable() { Forget(this); }

bool Canvas::IsRoot() const {
    const GameObject* owner = OwnerOrNull();
    // With several canvases on one object, only the one GetComponent returns can be a root.
    if (!owner || owner->GetComponent<Canvas>() != this) return false;
    for (const GameObject* o = owner->parent(); o; o = o->parent()) {
        if (o->GetComponent<Canvas>()) return false;
    }
    return true;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    Engine* engine = Engine::TryGet();
    if (!engine) return {};
    const std::vector<Scene*> scenes = engine->scenes().LoadedScenes();
    struct Placed {
        Canvas* canvas;
        std::vector<int> place;
    };
    std::vector<Placed> roots;
    for (Canvas* canvas : Enabled()) {
        if (!canvas->isActiveAndEnabled() || !canvas->IsRoot()) continue;
        const GameObject& owner = canvas->gameObject();
        // TreePlace needs a scene that is in this list; for another one its search would yield the
        // end position as if it were a real place.
        if (std::find(scenes.begin(), scenes.end(), owner.scene()) == scenes.end()) continue;
        roots.push_back({canvas, TreePlace(owner, scenes)});
    }
    std::sort(roots.begin(), roots.end(), [](const Placed& a, const Placed& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.place < b.place;
    });
    std::vector<Canvas*> ordered;
    ordered.reserve(roots.size());
    for (const Placed& root : roots) ordered.push_back(root.canvas);
    return ordered;
}

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.field("sortingOrder", &Canvas::sortingOrder).field("referenceResolution", &Canvas::referenceResolution);
}

UiFrame Canvas::RootFrame() const {
    UiFrame frame;
    frame.pivotPoint = ScreenSize() * 0.5f;
    // On a 1280x800 screen a 1000x600 reference becomes 1000x680. The floor at zero matters for
    // small references: 100 wide on a 1120 screen would give -60.
    frame.size = glm::max(referenceResolution + ScreenSize() - CanvasScaler::kReferenceScreen, Vec2{0, 0});
    frame.pivot = {0.5f, 0.5f};
    frame.scale = {1, 1};
    return frame;
}

Canvas* Canvas::RootCanvasOf(const GameObject& object) {
    Canvas* outermost = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        // The walk goes on after a match, so the last canvas found, the one nearest the root,
        // wins. Disabled canvases count too.
        if (Canvas* canvas = o->GetComponent<Canvas>()) outermost = canvas;
    }
    return outermost;
}

}  // namespace engine
