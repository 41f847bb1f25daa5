/*
 * Sums the drag movement of one frame and publishes the scaled total as two input axes. OnEnable
 * lists the pad with the touch-axes system, which then calls ClearIfIdle to bring the axes back to
 * 0; OnDisable zeroes them itself, because it also leaves that list.
 */
#include "addons/touchaxes/TouchPad.h"

#include "addons/touchaxes/TouchAxesSystem.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"

namespace touchaxes {

void TouchPad::Describe(engine::TypeBuilder<TouchPad>& t) {
    t.field("horizontalAxisName", &TouchPad::horizontalAxisName)
        .field("verticalAxisName", &TouchPad::verticalAxisName)
        .field("xSensitivity", &TouchPad::xSensitivity)
        .field("ySensitivity", &TouchPad::ySensitivity);
}

TouchPad::~TouchPad() {
    if (listed_) {
        // Current returns nullptr when no system is running, where Get would throw, and an
        // exception leaving a destructor ends the program.
        if (TouchAxesSystem* system = TouchAxesSystem::Current()) system->Remove(*this);
    }
}

void TouchPad::OnEnable() {
    TouchAxesSystem::Get().Add(*this);
    listed_ = true;
}

void TouchPad::OnDisable() {
    pressed_ = false;
    moved_ = {0, 0};
    // A pad that has published nothing leaves the axes alone, as another pad may be writing the
    // same names.
    if (published_) {
        engine::Input::SetAxis(horizontalAxisName, 0);
        engine::Input::SetAxis(verticalAxisName, 0);
        published_ = false;
    }
    if (TouchAxesSystem* system = TouchAxesSystem::Current()) system->Remove(*this);
    listed_ = false;
}

void TouchPad::OnPointerDown(engine::PointerEventData& /*event*/) { pressed_ = true; }

void TouchPad::OnPointerUp(engine::PointerEventData& /*event*/) { pressed_ = false; }

void TouchPad::OnDrag(engine::PointerEventData& event) {
    const long frame = engine::Time::frameCount();
    // Several drags in one frame add up: 3 and 4 pixels at sensitivity 0.1 publish 0.7.
    if (frame != frame_) {
        moved_ = {0, 0};
        frame_ = frame;
    }
    moved_ += event.delta;
    Publish();
}

void TouchPad::Publish() {
    engine::Input::SetAxis(horizontalAxisName, moved_.x * xSensitivity);
    engine::Input::SetAxis(verticalAxisName, moved_.y * ySensitivity);
    published_ = true;
}

void TouchPad::ClearIfIdle(long frame) {
    if (frame_ == frame || !published_) return;
    moved_ = {0, 0};
    engine::Input::SetAxis(horizontalAxisName, 0);
    engine::Input::SetAxis(verticalAxisName, 0);
    published_ = false;
}

}  // namespace touchaxes
