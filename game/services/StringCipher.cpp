/*
 * Forwards both calls unchanged to the engine's TextCipher, and has the compiler check that the
 * sizes and iteration count published in the header agree with the engine's.
 */
#include "game/services/StringCipher.h"

#include "engine/crypto/TextCipher.h"

namespace EncryptStringSample {

// Keysize is in bits and the engine counts bytes, hence 256 / 8 = 32.
static_assert(StringCipher::Keysize / 8 == static_cast<int>(engine::TextCipher::kKeyBytes));
static_assert(StringCipher::Keysize / 8 == static_cast<int>(engine::TextCipher::kSaltBytes));
static_assert(StringCipher::DerivationIterations == engine::TextCipher::kIterations);

std::string StringCipher::Encrypt(const std::string& plainText, const std::string& passPhrase) {
    return engine::TextCipher::Encrypt(plainText, passPhrase);
}

std::string StringCipher::Decrypt(const std::string& cipherText, const std::string& passPhrase) {
    return engine::TextCipher::Decrypt(cipherText, passPhrase);
}

}  // namespace EncryptStringSample
