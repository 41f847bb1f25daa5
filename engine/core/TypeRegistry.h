#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Array.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {

using Json = nlohmann::json;

// What a field decoder may ask of the loader: references are resolved after the whole file
// is built, so a field may name an object that comes later in the file.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Resolves `path` once every object exists and passes the object to `assign`; a path
    // that names nothing is reported as an error.
    virtual void DeferObject(const std::string& path, std::function<void(GameObject&)> assign) = 0;
    // Reports a problem with the current field; the scene is refused.
    virtual void Error(const std::string& message) = 0;
    // Returns the absolute path of an asset named relative to the asset folder.
    virtual std::string AssetPath(const std::string& relative) = 0;
};

// Encodes a field type to and from the scene format. Specialise it for new field types.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static Json Encode(bool v) { return v; }
    static void Decode(bool& v, const Json& j, LoadContext& ctx) {
        if (j.is_boolean()) v = j.get<bool>();
        else if (j.is_number_integer()) v = j.get<long long>() != 0;
        else ctx.Error("expected true or false");
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json Encode(T v) { return v; }
    static void Decode(T& v, const Json& j, LoadContext& ctx) {
        if (!j.is_number_integer()) {
            ctx.Error("expected a whole number");
            return;
        }
        // A number the field cannot hold is refused rather than wrapped.
        bool fits = j.is_number_unsigned()
                        ? j.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<T>::max())
                        : j.get<long long>() >= static_cast<long long>(std::numeric_limits<T>::min()) &&
                              (std::is_unsigned_v<T> || j.get<long long>() <= static_cast<long long>(std::numeric_limits<T>::max()));
        if (!fits) ctx.Error("number out of range");
        else v = j.get<T>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static Json Encode(T v) { return static_cast<long long>(v); }
    static void Decode(T& v, const Json& j, LoadContext& ctx) {
        if (j.is_number_integer()) v = static_cast<T>(j.get<long long>());
        else ctx.Error("expected a whole number");
    }
};

namespace detail {
// True for a JSON number that type T holds (converting a larger one would be undefined).
template <class T>
bool FitsFloating(const Json& j) {
    return !j.is_number_float() || std::abs(j.get<double>()) <= static_cast<double>(std::numeric_limits<T>::max());
}
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Json Encode(T v) { return v; }
    static void Decode(T& v, const Json& j, LoadContext& ctx) {
        if (!j.is_number()) ctx.Error("expected a number");
        else if (!detail::FitsFloating<T>(j)) ctx.Error("number out of range");
        else v = j.get<T>();
    }
};

template <>
struct FieldCodec<std::string> {
    static Json Encode(const std::string& v) { return v; }
    static void Decode(std::string& v, const Json& j, LoadContext& ctx) {
        if (j.is_string()) v = j.get<std::string>();
        else ctx.Error("expected a text");
    }
};

namespace detail {
bool DecodeFloats(const Json& j, float* out, int count, int minimum);
}

template <>
struct FieldCodec<Vec2> {
    static Json Encode(const Vec2& v) { return Json::array({v.x, v.y}); }
    static void Decode(Vec2& v, const Json& j, LoadContext& ctx) {
        if (!detail::DecodeFloats(j, &v.x, 2, 2)) ctx.Error("expected [x, y]");
    }
};
template <>
struct FieldCodec<Vec3> {
    static Json Encode(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static void Decode(Vec3& v, const Json& j, LoadContext& ctx) {
        if (!detail::DecodeFloats(j, &v.x, 3, 3)) ctx.Error("expected [x, y, z]");
    }
};
template <>
struct FieldCodec<Vec4> {
    static Json Encode(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
    static void Decode(Vec4& v, const Json& j, LoadContext& ctx) {
        if (!detail::DecodeFloats(j, &v.x, 4, 4)) ctx.Error("expected [x, y, z, w]");
    }
};
template <>
struct FieldCodec<Color> {
    static Json Encode(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void Decode(Color& c, const Json& j, LoadContext& ctx) {
        c.a = 1;
        if (!detail::DecodeFloats(j, &c.r, 4, 3)) ctx.Error("expected [r, g, b] or [r, g, b, a]");
    }
};

// A reference field names an object by path; a component reference takes the first
// component of its type on that object.
template <class U>
struct FieldCodec<Ref<U>> {
    static Json Encode(const Ref<U>& ref) {
        U* target = ref.Get();
        if (!target) return nullptr;
        if constexpr (std::is_base_of_v<GameObject, U>) {
            return target->Path();
        } else {
            GameObject* owner = target->OwnerOrNull();
            return owner ? Json(owner->Path()) : Json(nullptr);
        }
    }
    static void Decode(Ref<U>& ref, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            ref.Reset();
            return;
        }
        if (!j.is_string()) {
            ctx.Error("expected an object path or null");
            return;
        }
        Ref<U>* slot = &ref;
        std::string path = j.get<std::string>();
        if constexpr (std::is_base_of_v<GameObject, U>) {
            ctx.DeferObject(path, [slot](GameObject& object) { *slot = Ref<U>(&object); });
        } else {
            LoadContext* context = &ctx;
            ctx.DeferObject(path, [slot, context, path](GameObject& object) {
                U* component = object.GetComponent<U>();
                if (!component) context->Error(path + " has no " + ReadableTypeName<U>());
                *slot = Ref<U>(component);
            });
        }
    }
};

// An asset field names a file under the asset folder; the asset type supplies
// `static std::shared_ptr<A> LoadAsset(const std::string& absolutePath)` and
// `const std::string& AssetName() const`.
template <class A>
struct FieldCodec<std::shared_ptr<A>, std::void_t<decltype(A::LoadAsset(std::string{}))>> {
    static Json Encode(const std::shared_ptr<A>& asset) { return asset ? Json(asset->AssetName()) : Json(nullptr); }
    static void Decode(std::shared_ptr<A>& asset, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            asset.reset();
            return;
        }
        if (!j.is_string()) {
            ctx.Error("expected an asset path or null");
            return;
        }
        try {
            asset = A::LoadAsset(ctx.AssetPath(j.get<std::string>()));
            if (asset) asset->SetAssetName(j.get<std::string>());
        } catch (const std::exception& e) {
            ctx.Error(e.what());
        }
    }
};

template <class U>
struct FieldCodec<std::vector<U>> {
    static Json Encode(const std::vector<U>& items) {
        Json out = Json::array();
        for (const U& item : items) out.push_back(FieldCodec<U>::Encode(item));
        return out;
    }
    static void Decode(std::vector<U>& items, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Error("expected a list");
            return;
        }
        // Sized before filling, so deferred references keep pointing at live elements.
        items.clear();
        items.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<U>::Decode(items[i], j[i], ctx);
    }
};

template <class U>
struct FieldCodec<Array<U>> {
    static Json Encode(const Array<U>& items) { return FieldCodec<std::vector<U>>::Encode(items.Items()); }
    static void Decode(Array<U>& items, const Json& j, LoadContext& ctx) {
        FieldCodec<std::vector<U>>::Decode(items.Items(), j, ctx);
    }
};

// A field of a registered type: its name, how to read it for the dump and how to set it
// from the scene format.
struct FieldInfo {
    std::string name;
    bool readOnly = false;
    std::function<Json(const Component&)> get;
    std::function<void(Component&, const Json&, LoadContext&)> set;
};

// A method callable by name (delayed calls, UI bindings, the harness). `call` converts the
// argument from the scene format; a routine method is started on its component.
struct MethodInfo {
    std::string name;
    int arity = 0;
    std::function<void(Component&, const Json& arg, LoadContext& ctx)> call;
};

// Which per-frame hooks a type overrides, so the engine dispatches only those.
enum CallbackFlags : unsigned {
    kHasUpdate = 1u << 0,
    kHasFixedUpdate = 1u << 1,
    kHasLateUpdate = 1u << 2,
    kHasPointerDown = 1u << 3,
    kHasPointerUp = 1u << 4,
    kHasPointerClick = 1u << 5,
    kHasDrag = 1u << 6,  // begin drag, drag or end drag
};

// The registered description of a component type.
class TypeInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> factory;  // empty for abstract types
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;    // own fields; base fields come first when listed
    std::vector<MethodInfo> methods;  // own methods
    unsigned callbacks = 0;

    // Finds a field here or in a base type.
    const FieldInfo* FindField(std::string_view fieldName) const;
    // Finds a method here or in a base type.
    const MethodInfo* FindMethod(std::string_view methodName) const;
    // Returns every field, base types' first.
    std::vector<const FieldInfo*> AllFields() const;
    bool Has(unsigned flag) const { return (callbacks & flag) != 0; }
};

namespace detail {
// True for field types whose decoding leaves references to resolve into the field itself.
template <class V>
struct HoldsReference : std::false_type {};
template <class U>
struct HoldsReference<Ref<U>> : std::true_type {};
template <class U>
struct HoldsReference<std::vector<U>> : HoldsReference<U> {};
template <class U>
struct HoldsReference<Array<U>> : HoldsReference<U> {};

template <class T, class M>
constexpr bool Overrides(M T::*) {
    return true;
}
template <class M>
constexpr bool Overrides(M Component::*) {
    return false;
}

template <class A>
std::decay_t<A> DecodeArgument(const Json& arg, LoadContext& ctx) {
    std::decay_t<A> value{};
    FieldCodec<std::decay_t<A>>::Decode(value, arg, ctx);
    return value;
}

void StartRoutineOn(Component& owner, Routine routine);
}  // namespace detail

// Builds the TypeInfo of T inside its static Describe function:
//   t.field("timerText", &Timer::timerText).method("Indicate", &Timer::Indicate);
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Inherits the fields and methods of a registered base type.
    template <class B>
    TypeBuilder& base();

    // A raw field.
    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        info_.fields.push_back({std::move(name), false,
                                [member](const Component& c) {
                                    return FieldCodec<M>::Encode(static_cast<const T&>(c).*member);
                                },
                                [member](Component& c, const Json& j, LoadContext& ctx) {
                                    FieldCodec<M>::Decode(static_cast<T&>(c).*member, j, ctx);
                                }});
        return *this;
    }

    // A raw field with a hook that runs after the field is set (before the file's references
    // are resolved).
    template <class M>
    TypeBuilder& field(std::string name, M T::*member, void (T::*afterSet)()) {
        info_.fields.push_back({std::move(name), false,
                                [member](const Component& c) {
                                    return FieldCodec<M>::Encode(static_cast<const T&>(c).*member);
                                },
                                [member, afterSet](Component& c, const Json& j, LoadContext& ctx) {
                                    T& self = static_cast<T&>(c);
                                    FieldCodec<M>::Decode(self.*member, j, ctx);
                                    (self.*afterSet)();
                                }});
        return *this;
    }

    // A property made of a getter and a setter.
    template <class G, class S>
    TypeBuilder& property(std::string name, G (T::*getter)() const, void (T::*setter)(S)) {
        using V = std::decay_t<G>;
        static_assert(!detail::HoldsReference<V>::value, "references resolve into the field itself: make it a raw field");
        info_.fields.push_back({std::move(name), false,
                                [getter](const Component& c) {
                                    return FieldCodec<V>::Encode((static_cast<const T&>(c).*getter)());
                                },
                                [setter](Component& c, const Json& j, LoadContext& ctx) {
                                    V value{};
                                    FieldCodec<V>::Decode(value, j, ctx);
                                    (static_cast<T&>(c).*setter)(value);
                                }});
        return *this;
    }

    // State shown in the dump that scene files cannot set.
    template <class G>
    TypeBuilder& readonly(std::string name, G (T::*getter)() const) {
        using V = std::decay_t<G>;
        info_.fields.push_back({std::move(name), true,
                                [getter](const Component& c) {
                                    return FieldCodec<V>::Encode((static_cast<const T&>(c).*getter)());
                                },
                                {}});
        return *this;
    }

    // A method callable by name, taking nothing or one argument; a method returning a
    // Routine is started as a routine of the component.
    template <class R, class... A>
    TypeBuilder& method(std::string name, R (T::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "methods callable by name take at most one argument");
        info_.methods.push_back({std::move(name), static_cast<int>(sizeof...(A)),
                                 [fn](Component& c, [[maybe_unused]] const Json& arg,
                                      [[maybe_unused]] LoadContext& ctx) {
                                     T& self = static_cast<T&>(c);
                                     if constexpr (std::is_same_v<R, Routine>) {
                                         detail::StartRoutineOn(self, (self.*fn)(detail::DecodeArgument<A>(arg, ctx)...));
                                     } else {
                                         (self.*fn)(detail::DecodeArgument<A>(arg, ctx)...);
                                     }
                                 }});
        return *this;
    }

private:
    TypeInfo& info_;
};

// Every component type by name. Each module registers its types from one function called
// at start-up; registering a name twice keeps the first.
class TypeRegistry {
public:
    static TypeRegistry& Get();

    // Registers T under `name` and runs T::Describe.
    template <class T>
    const TypeInfo& Register(std::string name);
    // Finds a type by its registered name.
    const TypeInfo* Find(std::string_view name) const;
    // Finds the type registered for a C++ type.
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo& Of() const {
        const TypeInfo* info = Find(std::type_index(typeid(T)));
        if (!info) throw std::logic_error("component type " + ReadableTypeName<T>() + " is not registered");
        return *info;
    }
    // Creates a component of a registered, concrete type.
    std::unique_ptr<Component> Create(const TypeInfo& type) const;
    // Every registered name, sorted.
    std::vector<std::string> Names() const;

private:
    TypeInfo& Add(std::string name, std::type_index type);
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.base = &TypeRegistry::Get().Of<B>();
    info_.callbacks |= info_.base->callbacks;
    return *this;
}

template <class T>
const TypeInfo& TypeRegistry::Register(std::string name) {
    if (const TypeInfo* existing = Find(std::type_index(typeid(T)))) return *existing;
    TypeInfo& info = Add(std::move(name), std::type_index(typeid(T)));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.factory = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    if (detail::Overrides(&T::Update)) info.callbacks |= kHasUpdate;
    if (detail::Overrides(&T::FixedUpdate)) info.callbacks |= kHasFixedUpdate;
    if (detail::Overrides(&T::LateUpdate)) info.callbacks |= kHasLateUpdate;
    if (detail::Overrides(&T::OnPointerDown)) info.callbacks |= kHasPointerDown;
    if (detail::Overrides(&T::OnPointerUp)) info.callbacks |= kHasPointerUp;
    if (detail::Overrides(&T::OnPointerClick)) info.callbacks |= kHasPointerClick;
    if (detail::Overrides(&T::OnBeginDrag) || detail::Overrides(&T::OnDrag) || detail::Overrides(&T::OnEndDrag))
        info.callbacks |= kHasDrag;
    TypeBuilder<T> builder(info);
    T::Describe(builder);
    return info;
}

// Registers the engine's core component types.
void RegisterCoreTypes(TypeRegistry& registry);

}  // namespace engine
