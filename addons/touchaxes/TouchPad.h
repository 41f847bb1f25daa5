#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace touchaxes {

// A touch area that turns finger drags into virtual axes: each frame the axes hold the drag
// movement of that frame (pixels times the sensitivity), and 0 in a frame without movement,
// after the finger lifts and while the pad is disabled. Sits on a UI object that receives
// pointer events; readers use engine::Input::GetAxis("Mouse X") and ("Mouse Y").
class TouchPad : public engine::Component {
public:
    std::string horizontalAxisName = "Mouse X";
    std::string verticalAxisName = "Mouse Y";
    float xSensitivity = 0.1f;
    float ySensitivity = 0.1f;

    static void Describe(engine::TypeBuilder<TouchPad>& t);
    ~TouchPad() override;

    // True while a finger holds the pad.
    bool pressed() const { return pressed_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;

    // Clears the axes when no drag reached the pad this frame (the touch-axes system calls it
    // in the input phase).
    void ClearIfIdle(long frame);

private:
    void Publish();
    engine::Vec2 moved_{0, 0};
    long frame_ = -1;  // frame of the movement held in moved_
    bool pressed_ = false;
    bool published_ = false;
    bool listed_ = false;
};

}  // namespace touchaxes
