#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Base64 of RFC 4648 (standard alphabet, '=' padding) over OpenSSL's block coder.
class Base64 {
public:
    // Returns the Base64 text of the bytes, without line breaks.
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // Returns the bytes of a Base64 text, or nullopt when it is not strict Base64: a length
    // that is not a multiple of four, a character outside the alphabet, misplaced padding, or
    // a last character before the padding whose unused low bits are not zero ("Zh==", "JDJ=").
    // Whitespace at either end (a file's last line break) is ignored.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
