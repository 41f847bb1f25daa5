#pragma once

#include <string>

namespace EncryptStringSample {

// The privacy-text cipher: Base64 of salt (32 bytes), vector (32 bytes) and a Rijndael
// ciphertext with a 256-bit block and key in CBC mode, the key derived from the passphrase by
// PBKDF2-HMAC-SHA1. The engine's TextCipher does the work.
class StringCipher {
public:
    static constexpr int Keysize = 256;
    static constexpr int DerivationIterations = 1000;

    // Enciphers with a fresh random salt and vector.
    static std::string Encrypt(const std::string& plainText, const std::string& passPhrase);
    // Deciphers; throws engine::CipherError when the text cannot be deciphered with the passphrase.
    static std::string Decrypt(const std::string& cipherText, const std::string& passPhrase);
};

}  // namespace EncryptStringSample
