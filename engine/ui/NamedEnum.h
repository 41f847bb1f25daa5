#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace engine {

// One enumerator of a UI enum with the name scene files may use for it.
template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

// Encodes a UI enum by name; decodes a name or the enumerator's number (the numbers follow
// the editor's numbering, so converted scenes keep working). Anything else is a load error.
template <class E>
struct NamedEnumCodec {
    static Json Encode(E value, std::span<const EnumName<E>> names) {
        for (const auto& entry : names) {
            if (entry.value == value) return std::string(entry.name);
        }
        return static_cast<long long>(value);
    }
    static void Decode(E& value, const Json& j, LoadContext& ctx, std::span<const EnumName<E>> names) {
        for (const auto& entry : names) {
            bool byNumber = j.is_number_integer() && j.get<long long>() == static_cast<long long>(entry.value);
            bool byName = j.is_string() && j.get<std::string>() == entry.name;
            if (byNumber || byName) {
                value = entry.value;
                return;
            }
        }
        std::string expected;
        for (const auto& entry : names) expected += (expected.empty() ? "" : ", ") + std::string(entry.name);
        ctx.Error("expected one of " + expected + " (or its number), got " + j.dump());
    }
};

}  // namespace engine
