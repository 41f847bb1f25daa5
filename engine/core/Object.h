#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Errors.h"

namespace engine {

// Identifies an engine object by slot and generation; a destroyed object's id never
// matches a later object's.
struct ObjectId {
    std::uint32_t index = 0;  // 0 is the empty id
    std::uint32_t generation = 0;
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

// Base of everything a handle can point at (game objects and components). Registers itself
// in the object table on construction and leaves it on destruction.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Returns this object's handle id.
    ObjectId Id() const { return id_; }
    // Returns a short description for error lines ("GameObject /Canvas/Start").
    virtual std::string Describe() const = 0;

private:
    ObjectId id_;
};

// The process-wide table behind handles. Lookup of a stale or empty id gives nullptr.
class ObjectTable {
public:
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    static Object* Lookup(ObjectId id);
    // Number of live objects (for leak checks in tests).
    static std::size_t LiveCount();
};

// Returns a type's name without namespaces, for error lines.
std::string DemangledName(const std::type_info& type);
template <class T>
std::string ReadableTypeName() {
    return DemangledName(typeid(T));
}

// A checked handle to an engine object. Following an empty or stale handle throws
// MissingReference instead of touching freed memory.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // Returns the object, or nullptr when the handle is empty or the object is gone.
    T* Get() const { return static_cast<T*>(ObjectTable::Lookup(id_)); }
    // Returns the object or throws MissingReference.
    T& Deref() const {
        T* object = Get();
        if (!object) throw MissingReference("missing reference to " + ReadableTypeName<T>());
        return *object;
    }
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }
    // True while the object is alive.
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    ObjectId id_;
};

}  // namespace engine
