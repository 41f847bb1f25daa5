#pragma once

#include <array>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/NamedEnum.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Which way a slider's value grows (numbered as in the editor).
enum class SliderDirection : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

inline constexpr std::array<EnumName<SliderDirection>, 4> kSliderDirectionNames{{
    {SliderDirection::LeftToRight, "LeftToRight"},
    {SliderDirection::RightToLeft, "RightToLeft"},
    {SliderDirection::BottomToTop, "BottomToTop"},
    {SliderDirection::TopToBottom, "TopToBottom"},
}};

template <>
struct FieldCodec<SliderDirection> {
    static Json Encode(SliderDirection v) { return NamedEnumCodec<SliderDirection>::Encode(v, kSliderDirectionNames); }
    static void Decode(SliderDirection& v, const Json& j, LoadContext& ctx) {
        NamedEnumCodec<SliderDirection>::Decode(v, j, ctx, kSliderDirectionNames);
    }
};

// A value between minValue and maxValue that a finger sets by pressing and dragging along
// the slider. The value maps onto the handle's parent rect (else the fill's parent, else the
// slider's own rect); the fill's and the handle's anchors follow the value.
class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;    // optional
    Ref<RectTransform> handleRect;  // optional
    FloatEvent onValueChanged;

    static void Describe(TypeBuilder<Slider>& t);

    // Returns the current value, within the range.
    float value() const { return value_; }
    // Sets the value, clamped to the range (and rounded for wholeNumbers); runs
    // onValueChanged only when the value changes.
    void SetValue(float value);
    // Sets the value like SetValue without running onValueChanged.
    void SetValueWithoutNotify(float value);
    // Returns the value as a share of the range, 0..1.
    float normalizedValue() const;
    // Sets the value from a share of the range, 0..1.
    void SetNormalizedValue(float share);
    // Returns the canvas-space point that a press must hit to give `value`.
    Vec2 PointForValue(float value) const;

    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    float ShareOf(float value) const;
    int Axis() const;
    bool Reversed() const;
    const GameObject& ClickArea() const;
    void SetFromPointer(Vec2 position);
    void UpdateVisuals();
    // The scene loader's setter: keeps the authored value until Awake, when the range is known.
    void SetAuthoredValue(float value);
    void AfterSettingsChanged();

    float value_ = 0;
    bool awoken_ = false;
};

}  // namespace engine
