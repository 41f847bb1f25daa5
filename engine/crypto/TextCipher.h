#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Raised when an enciphered text cannot be turned back into text: bad Base64, a text too
// short or too long, a wrong passphrase or bad padding, or bytes that are not UTF-8.
class CipherError : public std::runtime_error {
public:
    explicit CipherError(const std::string& what) : std::runtime_error(what) {}
};

// Passphrase-enciphered texts. The enciphered form is the Base64 text of the bytes
//   salt (32) | initialisation vector (32) | Rijndael-256-CBC ciphertext (PKCS#7 padded)
// with the 32-byte key derived from the passphrase and the salt by PBKDF2-HMAC-SHA1 with
// 1000 iterations. The passphrase is taken as its UTF-8 bytes.
class TextCipher {
public:
    static constexpr std::size_t kSaltBytes = 32;
    static constexpr std::size_t kVectorBytes = 32;
    static constexpr std::size_t kKeyBytes = 32;
    static constexpr int kIterations = 1000;
    // Longest enciphered text accepted, in Base64 characters.
    static constexpr std::size_t kMaxEncipheredChars = 8u * 1024 * 1024;

    // Enciphers with a fresh random salt and vector.
    static std::string Encrypt(std::string_view plainText, std::string_view passphrase);
    // Enciphers with the given salt and vector (32 bytes each), for reproducible files and
    // test vectors; throws std::invalid_argument for other sizes.
    static std::string Encrypt(std::string_view plainText, std::string_view passphrase,
                               std::span<const std::uint8_t> salt, std::span<const std::uint8_t> vector);
    // Deciphers; throws CipherError naming the reason, never returns garbage.
    static std::string Decrypt(std::string_view cipherText, std::string_view passphrase);

    // True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
    static bool IsUtf8(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
