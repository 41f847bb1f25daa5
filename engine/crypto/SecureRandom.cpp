/*
 * Fills a byte vector from OpenSSL's generator and turns a refused count or a failed draw into an
 * exception.
 */
#include "engine/crypto/SecureRandom.h"

#include <openssl/rand.h>

#include <limits>
#include <stdexcept>

namespace engine {

std::vector<std::uint8_t> SecureRandom::Bytes(std::size_t count) {
    // RAND_bytes takes its length as an int, so a larger count would not survive the cast below.
    if (count > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::runtime_error("random bytes: too many asked");
    }
    std::vector<std::uint8_t> bytes(count);
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        throw std::runtime_error("random bytes: the generator failed");
    }
    return bytes;
}

}  // namespace engine
