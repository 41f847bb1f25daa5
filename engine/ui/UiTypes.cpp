/*
 * Enters the UI component types into the registry it is given, each under the name of its class,
 * so a new type needs its header included here and a line of its own below.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SelectableLook.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTransition.h"

namespace engine {

// The names are plain strings, so renaming a class leaves its registered name as it was until the
// string is changed too.
void RegisterUiTypes(TypeRegistry& registry) {
    // Base types come before the types built on them.
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<RectMask2D>("RectMask2D");
    registry.Register<Graphic>("Graphic");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Selectable>("Selectable");
    registry.Register<Button>("Button");
    registry.Register<Slider>("Slider");
    registry.Register<ScrollRect>("ScrollRect");
    registry.Register<SelectableLook>("SelectableLook");
    registry.Register<UiTransition>("UiTransition");
}

}  // namespace engine
