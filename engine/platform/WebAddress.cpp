/*
 * Accepts an address by its scheme, the "://" after it, and the bytes of the whole text.
 */
#include "engine/platform/WebAddress.h"

namespace engine {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool HoldsOnlyVisibleBytes(std::string_view text) {
    for (char c : text) {
        // Unsigned, so that bytes from 0x80 up (UTF-8) pass instead of comparing as negative.
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    return true;
}

}  // namespace

bool WebAddress::HasScheme(std::string_view address, std::string_view scheme) {
    if (address.size() <= scheme.size() + 3) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (Lower(address[i]) != scheme[i]) return false;
    }
    if (address.substr(scheme.size(), 3) != "://") return false;
    return HoldsOnlyVisibleBytes(address);
}

bool WebAddress::IsWeb(std::string_view address) { return HasScheme(address, "https") || HasScheme(address, "http"); }

}  // namespace engine
