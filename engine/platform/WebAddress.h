#pragma once

#include <string_view>

namespace engine {

// Checks an address from outside the program (a message, a setting) before the address opener
// is handed it. An accepted address names its scheme, has something after "<scheme>://" and
// holds no space, control character or DEL, so it stays one argument that reads as an address.
class WebAddress {
public:
    // True for an "http://" or "https://" address (scheme in any case).
    static bool IsWeb(std::string_view address);
    // True for an address of the given lower-case scheme ("market" accepts "market://...").
    static bool HasScheme(std::string_view address, std::string_view scheme);
};

}  // namespace engine
