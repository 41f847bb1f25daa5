#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Parses JSON text from outside the program (scene and prefab files, input scripts, messages)
// with a bound on how deeply arrays and objects may nest. Copying, printing and comparing a
// document recurse once per level, so an unbounded document could exhaust the stack long after
// it was read; the bound is enforced while parsing, before any deep value exists.
//
// The limits are a struct of their own, outside the class: clang does not take a nested
// struct's member initializers in a default argument of its enclosing class.
struct JsonReaderLimits {
    // Levels of nesting allowed by default: the outermost array or object is level 1.
    static constexpr int kDefaultMaxDepth = 256;
    int maxDepth = kDefaultMaxDepth;
    bool comments = false;  // accept // and /* */ comments
};

class JsonReader {
public:
    static constexpr int kDefaultMaxDepth = JsonReaderLimits::kDefaultMaxDepth;
    using Limits = JsonReaderLimits;

    // Returns the document, or nullopt with `error` set to one line beginning "not valid JSON: "
    // (syntax errors, numbers that no double holds, nesting deeper than the limit).
    template <class JsonType = nlohmann::json>
    static std::optional<JsonType> Parse(std::string_view text, std::string& error, Limits limits = {}) {
        const int maxDepth = limits.maxDepth;
        // The parser reports the depth an array or object opens at (0 for the outermost one).
        auto bound = [maxDepth](int depth, nlohmann::detail::parse_event_t event, JsonType&) {
            using Event = nlohmann::detail::parse_event_t;
            if ((event == Event::object_start || event == Event::array_start) && depth >= maxDepth) throw TooDeep{};
            return true;
        };
        try {
            return JsonType::parse(text, bound, /*allow_exceptions=*/true, limits.comments);
        } catch (const TooDeep&) {
            error = "not valid JSON: arrays and objects nest deeper than " + std::to_string(maxDepth) + " levels";
        } catch (const nlohmann::json::exception& e) {
            error = std::string("not valid JSON: ") + e.what();
        }
        return std::nullopt;
    }

private:
    struct TooDeep {};
};

}  // namespace engine
