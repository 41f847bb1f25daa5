#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"

namespace engine {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.field("sortingOrder", &Canvas::sortingOrder).field("referenceResolution", &Canvas::referenceResolution);
}

UiFrame Canvas::RootFrame() const {
    UiFrame frame;
    frame.pivotPoint = ScreenSize() * 0.5f;
    frame.size = glm::max(referenceResolution + ScreenSize() - CanvasScaler::kReferenceScreen, Vec2{0, 0});
    frame.pivot = {0.5f, 0.5f};
    frame.scale = {1, 1};
    return frame;
}

Canvas* Canvas::RootCanvasOf(const GameObject& object) {
    Canvas* outermost = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (Canvas* canvas = o->GetComponent<Canvas>()) outermost = canvas;
    }
    return outermost;
}

}  // namespace engine
