#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine {

// One authored binding of a UI event: call `method` of the first `component` on `target`,
// with `argument` when one is authored, else with the event's own value.
struct EventBinding {
    Ref<GameObject> target;
    std::string targetPath;
    std::string component;
    std::string method;
    Json argument;  // null: pass the event's value (or nothing)
};

// A UI event (a button's click, a slider's value change): authored bindings first, then
// listeners added in code. Each binding and listener is guarded on its own.
class EventBase {
public:
    std::vector<EventBinding> bindings;
    // Returns the bindings as "path:Component.Method(arg)" texts, as the dump shows them.
    std::vector<std::string> Describe() const;
    std::size_t ListenerCount() const { return listenerCount_; }

protected:
    void InvokeBindings(const Json& value) const;
    std::size_t listenerCount_ = 0;
};

// An event without a value (a button click).
class Event : public EventBase {
public:
    void AddListener(std::function<void()> listener) {
        listeners_.push_back(std::move(listener));
        listenerCount_ = listeners_.size();
    }
    void RemoveAllListeners() {
        listeners_.clear();
        listenerCount_ = 0;
    }
    void Invoke() const;

private:
    std::vector<std::function<void()>> listeners_;
};

// An event carrying a float (a slider's value).
class FloatEvent : public EventBase {
public:
    void AddListener(std::function<void(float)> listener) {
        listeners_.push_back(std::move(listener));
        listenerCount_ = listeners_.size();
    }
    void RemoveAllListeners() {
        listeners_.clear();
        listenerCount_ = 0;
    }
    void Invoke(float value) const;

private:
    std::vector<std::function<void(float)>> listeners_;
};

namespace detail {
template <>
struct HoldsReference<Event> : std::true_type {};
template <>
struct HoldsReference<FloatEvent> : std::true_type {};

Json EncodeBindings(const EventBase& event);
void DecodeBindings(EventBase& event, const Json& j, LoadContext& ctx);
}  // namespace detail

// In scene files an event is a list of {"target", "component", "method", "arg"?}.
template <>
struct FieldCodec<Event> {
    static Json Encode(const Event& e) { return detail::EncodeBindings(e); }
    static void Decode(Event& e, const Json& j, LoadContext& ctx) { detail::DecodeBindings(e, j, ctx); }
};
template <>
struct FieldCodec<FloatEvent> {
    static Json Encode(const FloatEvent& e) { return detail::EncodeBindings(e); }
    static void Decode(FloatEvent& e, const Json& j, LoadContext& ctx) { detail::DecodeBindings(e, j, ctx); }
};

}  // namespace engine
