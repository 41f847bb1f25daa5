#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// Key derivation with PBKDF2 over HMAC-SHA1 (RFC 8018), from OpenSSL.
class Pbkdf2 {
public:
    // Returns `length` bytes derived from the passphrase's bytes and the salt; throws
    // std::runtime_error when OpenSSL refuses.
    static std::vector<std::uint8_t> HmacSha1(std::string_view passphrase, std::span<const std::uint8_t> salt,
                                              int iterations, std::size_t length);
};

}  // namespace engine
