/*
 * Fires UI events and converts their authored bindings from and to JSON. Decoding checks an
 * entry's component and method names at once but leaves its target to a deferred callback, which
 * fills in the handle that firing later follows. Firing looks the component and method up again by
 * name, runs the bindings in list order, then the code listeners, each inside Engine::Guard so one
 * failure does not stop the next.
 */
#include "engine/core/Event.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace engine {

std::vector<std::string> EventBase::Describe() const {
    std::vector<std::string> out;
    // Prefers the target's current path over the authored one, so a moved or renamed object shows
    // where it is now. A string argument appears without quotes, other values as JSON, and a null
    // one as empty parentheses.
    for (const EventBinding& b : bindings) {
        GameObject* target = b.target.Get();
        std::string text = (target ? target->Path() : b.targetPath) + ":" + b.component + "." + b.method + "(";
        if (!b.argument.is_null()) text += b.argument.is_string() ? b.argument.get<std::string>() : b.argument.dump();
        out.push_back(text + ")");
    }
    return out;
}

void EventBase::InvokeBindings(const Json& value) const {
    // Copied first: a handler may change the bindings it runs from.
    std::vector<EventBinding> current = bindings;
    for (const EventBinding& binding : current) {
        GameObject* target = binding.target.Get();
        const TypeInfo* type = TypeRegistry::Get().Find(binding.component);
        Component* component = target && type ? target->GetComponent(*type) : nullptr;
        if (!component) {
            Log::Error("event binding " + binding.targetPath + ":" + binding.component + "." + binding.method +
                       ": the target is gone");
            continue;
        }
        const MethodInfo* method = component->Type().FindMethod(binding.method);
        if (!method) continue;
        // A slider firing 0.5 passes 0.5 when no argument is authored, but 3 when the binding
        // holds 3.
        const Json& argument = binding.argument.is_null() ? value : binding.argument;
        Engine::Guard(component, binding.method, [&] {
            RuntimeLoadContext context;
            method->call(*component, argument, context);
            // Must stay inside the guarded body, so that what it throws is reported against this
            // component and method.
            context.ThrowIfFailed();
        });
    }
}

void Event::Invoke() const {
    InvokeBindings(nullptr);
    // Copied after the bindings ran: a listener that a binding adds still runs in this call, while
    // one added by another listener waits for the next.
    auto listeners = listeners_;
    for (const auto& listener : listeners) Engine::Guard(nullptr, "event listener", [&] { listener(); });
}

void FloatEvent::Invoke(float value) const {
    InvokeBindings(value);
    auto listeners = listeners_;
    for (const auto& listener : listeners) Engine::Guard(nullptr, "event listener", [&] { listener(value); });
}

namespace detail {

Json EncodeBindings(const EventBase& event) {
    Json out = Json::array();
    for (const std::string& text : event.Describe()) out.push_back(text);
    return out;
}

void DecodeBindings(EventBase& event, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.Error("expected a list of bindings");
        return;
    }
    event.bindings.clear();
    // Sized once up front, because the deferred callbacks below keep pointers to these elements.
    // Growing the list before they run would leave those pointers dangling.
    event.bindings.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& entry = j[i];
        EventBinding& binding = event.bindings[i];
        if (!entry.is_object() || !entry.contains("target") || !entry["target"].is_string() ||
            !entry.contains("component") || !entry["component"].is_string() || !entry.contains("method") ||
            !entry["method"].is_string()) {
            ctx.Error("a binding needs \"target\", \"component\" and \"method\" texts");
            // A bad entry keeps its empty slot and the loop goes on, so one load reports the
            // problems of later entries too.
            continue;
        }
        binding.targetPath = entry["target"].get<std::string>();
        binding.component = entry["component"].get<std::string>();
        binding.method = entry["method"].get<std::string>();
        if (entry.contains("arg")) binding.argument = entry["arg"];
        const TypeInfo* type = TypeRegistry::Get().Find(binding.component);
        if (!type) {
            ctx.Error("binding names unknown component type \"" + binding.component + "\"");
            continue;
        }
        if (!type->FindMethod(binding.method)) {
            ctx.Error("binding names unknown method \"" + binding.method + "\" of " + binding.component);
            continue;
        }
        EventBinding* slot = &binding;
        LoadContext* context = &ctx;
        ctx.DeferObject(binding.targetPath, [slot, type, context](GameObject& target) {
            if (!target.GetComponent(*type)) {
                context->Error("binding target " + slot->targetPath + " has no " + slot->component);
            }
            slot->target = Ref<GameObject>(&target);
        });
    }
}

}  // namespace detail
}  // namespace engine
