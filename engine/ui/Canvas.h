#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The root of a UI tree. Every canvas shares one canvas space: the screen in units of the
// CanvasScaler (1280x720 on the reference screen), origin bottom-left, y up (the renderer maps
// drawable pixels onto it). A root canvas's rect is its reference resolution centred on that
// screen, grown by whatever the screen has beyond the 1280x720 reference, so a canvas keeps its
// margins to the screen's edges on any screen; its own transform is ignored. Canvases draw,
// and take hits, in sortingOrder, higher on top.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    Vec2 referenceResolution{1280, 720};

    static void Describe(TypeBuilder<Canvas>& t);
    ~Canvas() override;

    void OnEnable() override;
    void OnDisable() override;

    // Returns the size of the screen in canvas units.
    static Vec2 ScreenSize() { return CanvasScaler::ScreenSize(); }
    // Returns the frame of this canvas when it is a root canvas.
    UiFrame RootFrame() const;
    // Returns the outermost canvas above or on `object`, or nullptr when it is not in one.
    static Canvas* RootCanvasOf(const GameObject& object);
    // The canvases that draw on their own, in drawing order: enabled canvases of active objects
    // with no canvas above them (a disabled one hides those below it too), by sortingOrder, ties
    // in the order of the loaded scenes and of their trees, depth first. Kept from the canvases'
    // own enabling, so finding them needs no walk over the scenes.
    static std::vector<Canvas*> RootCanvases();

private:
    // True when this canvas is its object's canvas and no object above has one.
    bool IsRoot() const;
};

}  // namespace engine
