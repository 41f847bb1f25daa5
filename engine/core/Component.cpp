/*
 * Links a component to its owning object, its registered type and the running engine. Enabled
 * changes are stored here, but the engine runs the resulting hooks, and only while the owner is
 * active in the hierarchy.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

Component::~Component() {
    // Normally OnDisable has taken it off the update lists already; this covers a component
    // freed without going through the engine (an engine torn down mid-frame).
    if (Engine* engine = Engine::TryGet()) engine->ComponentFreed(*this);
}

GameObject& Component::gameObject() const {
    if (!owner_) throw MissingReference("component " + Type().name + " is not attached to an object");
    return *owner_;
}

Transform& Component::transform() const { return gameObject().transform(); }

// On an inactive object only the flag changes; Engine::ActivateTree reads it when the object
// becomes active.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_ && owner_->activeInHierarchy()) Engine::Get().ComponentEnabledChanged(*this);
}

// Walks up the parents because a destroy request marks just the object it was made on, not its
// descendants.
bool Component::IsBeingDestroyed() const {
    if (destroyRequested_) return true;
    for (const GameObject* object = owner_; object; object = object->parent()) {
        if (object->IsBeingDestroyed()) return true;
    }
    return false;
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

// typeid(*this) yields the most derived type, and the lookup is cached in type_ after the first
// success.
const TypeInfo& Component::Type() const {
    if (!type_) {
        const TypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(*this)));
        if (!info) throw std::logic_error("component type " + DemangledName(typeid(*this)) + " is not registered");
        const_cast<Component*>(this)->type_ = info;
    }
    return *type_;
}

// Reads type_ directly instead of calling Type(), which would throw for an unregistered type.
std::string Component::Describe() const {
    std::string name = type_ ? type_->name : DemangledName(typeid(*this));
    return name + " on " + (owner_ ? owner_->Path() : std::string("no object"));
}

}  // namespace engine
