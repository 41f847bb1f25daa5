/*
 * Derives a key of the requested length from a passphrase and salt in one OpenSSL call, turning
 * bad parameters and failure into exceptions.
 */
#include "engine/crypto/Pbkdf2.h"

#include <openssl/evp.h>

#include <limits>
#include <stdexcept>

namespace engine {

std::vector<std::uint8_t> Pbkdf2::HmacSha1(std::string_view passphrase, std::span<const std::uint8_t> salt,
                                           int iterations, std::size_t length) {
    constexpr std::size_t kLimit = static_cast<std::size_t>(std::numeric_limits<int>::max());
    // OpenSSL takes these sizes as int, so they are bounded before the casts below. An empty
    // passphrase or salt passes this check.
    if (iterations < 1 || length == 0 || length > kLimit || passphrase.size() > kLimit || salt.size() > kLimit) {
        throw std::runtime_error("key derivation: bad parameters");
    }
    std::vector<std::uint8_t> key(length);
    if (PKCS5_PBKDF2_HMAC_SHA1(passphrase.data(), static_cast<int>(passphrase.size()), salt.data(),
                               static_cast<int>(salt.size()), iterations, static_cast<int>(length), key.data()) != 1) {
        throw std::runtime_error("key derivation failed");
    }
    return key;
}

}  // namespace engine
