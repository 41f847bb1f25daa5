/*
 * Turns presses, drags and assigned values into one clamped value and moves the fill and handle
 * anchors to match. Pointer input passes from SetFromPointer through SetNormalizedValue and
 * SetValue to Set, which clamps, stores, redraws and then notifies. A value assigned before Awake
 * is stored raw, and OnEnable later clamps it without an event.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.base<Selectable>()
        .field("minValue", &Slider::minValue, &Slider::AfterSettingsChanged)
        .field("maxValue", &Slider::maxValue, &Slider::AfterSettingsChanged)
        .field("wholeNumbers", &Slider::wholeNumbers, &Slider::AfterSettingsChanged)
        .property("value", &Slider::value, &Slider::SetAuthoredValue)
        .field("direction", &Slider::direction, &Slider::AfterSettingsChanged)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged);
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const { return ShareOf(value_); }

// A minValue above maxValue works too, as the span turns negative: 10 and 0 with share 0.25 give
// 7.5.
void Slider::SetNormalizedValue(float share) { SetValue(minValue + (maxValue - minValue) * Clamp01(share)); }

// The inverse of SetFromPointer: value 25 in 0..100 on a right-to-left slider has share 0.25,
// flipped to 0.75, so x lies three quarters along the area.
Vec2 Slider::PointForValue(float value) const {
    UiRect area = RectTransform::CanvasRect(ClickArea());
    float share = ShareOf(ClampValue(value));
    if (Reversed()) share = 1 - share;
    Vec2 point = area.Center();
    if (Axis() == 0) point.x = area.x + share * area.width;
    else point.y = area.y + share * area.height;
    return point;
}

void Slider::Awake() { awoken_ = true; }

void Slider::OnEnable() {
    Set(value_, false);
    // Set returns early when the value is already in range, so the anchors need their own update
    // here.
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (!MayInteract()) return;
    // The value follows the finger from its first move, without a drag threshold.
    event.useDragThreshold = false;
    SetFromPointer(event.position);
}

void Slider::OnDrag(PointerEventData& event) {
    if (MayInteract()) SetFromPointer(event.position);
}

void Slider::Set(float value, bool notify) {
    float clamped = ClampValue(value);
    // An unchanged value stops here, so a listener that sets the same value again does not
    // recurse.
    if (clamped == value_) return;
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::ClampValue(float value) const {
    float low = std::min(minValue, maxValue);
    float high = std::max(minValue, maxValue);
    // std::clamp would pass NaN through, so NaN goes to the low end.
    float clamped = std::isnan(value) ? low : std::clamp(value, low, high);
    return wholeNumbers ? std::nearbyint(clamped) : clamped;
}

float Slider::ShareOf(float value) const {
    float range = maxValue - minValue;
    // Equal bounds would divide by zero; such a slider reads as share 0.
    if (std::fabs(range) < 1e-6f) return 0;
    return Clamp01((value - minValue) / range);
}

int Slider::Axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

const GameObject& Slider::ClickArea() const {
    for (const Ref<RectTransform>* part : {&handleRect, &fillRect}) {
        if (RectTransform* rect = part->Get()) {
            if (GameObject* container = rect->gameObject().parent()) return *container;
        }
    }
    return gameObject();
}

void Slider::SetFromPointer(Vec2 position) {
    UiRect area = RectTransform::CanvasRect(ClickArea());
    int axis = Axis();
    float length = axis == 0 ? area.width : area.height;
    if (length <= 0) return;
    float along = axis == 0 ? position.x - area.x : position.y - area.y;
    float share = Clamp01(along / length);
    SetNormalizedValue(Reversed() ? 1 - share : share);
}

void Slider::UpdateVisuals() {
    float share = normalizedValue();
    int axis = Axis();
    bool reversed = Reversed();
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 anchorMin(0, 0);
        Vec2 anchorMax(1, 1);
        Image* fillImage = fill->GetComponent<Image>();
        // A Filled image shows the share itself and keeps spanning its parent. Other fills are
        // resized: share 0.3 ends at 0.3, or starts at 0.7 when reversed.
        if (fillImage && fillImage->type == ImageType::Filled) fillImage->SetFillAmount(share);
        else if (reversed) anchorMin[axis] = 1 - share;
        else anchorMax[axis] = share;
        fill->SetAnchors(anchorMin, anchorMax);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 anchorMin(0, 0);
        Vec2 anchorMax(1, 1);
        // Equal anchors pin the handle to one point along the axis; across it the handle still
        // spans the parent.
        anchorMin[axis] = anchorMax[axis] = reversed ? 1 - share : share;
        handle->SetAnchors(anchorMin, anchorMax);
    }
}

void Slider::SetAuthoredValue(float value) {
    if (awoken_) SetValueWithoutNotify(value);
    else value_ = value;
}

void Slider::AfterSettingsChanged() {
    // Before Awake the other bound may not be set yet, and clamping to half a range could lose the
    // authored value.
    if (!awoken_) return;
    Set(value_, false);
    UpdateVisuals();
}

}  // namespace engine
