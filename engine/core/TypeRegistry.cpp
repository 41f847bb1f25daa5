/*
 * Holds the run-time catalogue of component types: lookup by name or C++ type, creation through a
 * stored factory, and member lookup along the chain of base types. The header's templates fill
 * each TypeInfo when a type is registered, and the functions here read it. A base type must be
 * registered before a type that names it in Describe, because that step looks the base up and
 * throws when it is absent.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace engine {

namespace detail {

// Checks every element before writing the first, so a rejected list leaves out untouched. With
// count 4 and minimum 3, as Color passes, a list of three numbers leaves out[3] at the alpha of 1
// set beforehand.
bool DecodeFloats(const Json& j, float* out, int count, int minimum) {
    if (!j.is_array() || static_cast<int>(j.size()) < minimum || static_cast<int>(j.size()) > count) return false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number() || !FitsFloating<float>(j[i])) return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) out[i] = j[i].get<float>();
    return true;
}

// Reached from by-name calls of methods that return a Routine; only components derived from
// Behaviour can run one.
void StartRoutineOn(Component& owner, Routine routine) {
    auto* behaviour = dynamic_cast<Behaviour*>(&owner);
    if (!behaviour) throw std::logic_error(owner.Describe() + " cannot run routines");
    behaviour->StartCoroutine(std::move(routine));
}

}  // namespace detail

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // Walks from the derived type to its bases, so a field redeclared under the same name hides
    // the base's.
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const FieldInfo& field : t->fields) {
            if (field.name == fieldName) return &field;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const MethodInfo& method : t->methods) {
            if (method.name == methodName) return &method;
        }
    }
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> all;
    // The chain was gathered derived first; going through it backwards puts the root type's fields
    // at the front.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const FieldInfo& field : (*it)->fields) all.push_back(&field);
    }
    return all;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo& ref = *info;
    byType_[type] = &ref;
    byName_.emplace(std::move(name), std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> TypeRegistry::Create(const TypeInfo& type) const {
    if (!type.factory) throw std::logic_error("component type " + type.name + " cannot be created (abstract)");
    std::unique_ptr<Component> component = type.factory();
    // Set only after the factory returns, so the component's constructor runs before this
    // assignment.
    component->type_ = &type;
    return component;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : byName_) names.push_back(name);
    // The map has no defined order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

void RegisterCoreTypes(TypeRegistry&) {
    // The core has no concrete components of its own: transforms are part of every object,
    // and each other module registers its types from its own function.
}

}  // namespace engine
