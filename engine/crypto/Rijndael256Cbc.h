#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// Rijndael with a 256-bit block and a 256-bit key (not AES, whose block is 128 bits) in CBC
// mode with PKCS#7 padding, over libmcrypt's "rijndael-256".
class Rijndael256Cbc {
public:
    static constexpr std::size_t kBlockBytes = 32;
    static constexpr std::size_t kKeyBytes = 32;

    // Pads and enciphers; throws std::runtime_error for a key or vector of the wrong size or
    // when libmcrypt cannot open the cipher.
    static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                             std::span<const std::uint8_t> plain);
    // Deciphers and removes the padding; nullopt when the ciphertext is empty, not whole
    // blocks, or its padding is not valid PKCS#7. Throws like Encrypt for bad parameters.
    static std::optional<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> key,
                                                            std::span<const std::uint8_t> iv,
                                                            std::span<const std::uint8_t> cipher);
};

}  // namespace engine
