#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Cryptographically strong random bytes from OpenSSL's generator (never the game's seeded
// random source, which is for gameplay).
class SecureRandom {
public:
    // Returns `count` random bytes; throws std::runtime_error when the generator fails.
    static std::vector<std::uint8_t> Bytes(std::size_t count);
};

}  // namespace engine
