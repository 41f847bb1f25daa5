/*
 * Turns text into one self-contained Base64 string under a passphrase, and back. Encryption lays
 * salt, vector and ciphertext end to end, so decryption can slice the first two off the front and
 * derive the same key again from the passphrase. Decryption tests length and block alignment
 * before the costly key derivation, and tests the result as UTF-8 before handing it out. No state
 * is kept between calls.
 */
#include "engine/crypto/TextCipher.h"

#include <optional>
#include <vector>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/crypto/Rijndael256Cbc.h"
#include "engine/crypto/SecureRandom.h"

namespace engine {

std::string TextCipher::Encrypt(std::string_view plainText, std::string_view passphrase) {
    std::vector<std::uint8_t> salt = SecureRandom::Bytes(kSaltBytes);
    std::vector<std::uint8_t> vector = SecureRandom::Bytes(kVectorBytes);
    return Encrypt(plainText, passphrase, salt, vector);
}

std::string TextCipher::Encrypt(std::string_view plainText, std::string_view passphrase,
                                std::span<const std::uint8_t> salt, std::span<const std::uint8_t> vector) {
    if (salt.size() != kSaltBytes || vector.size() != kVectorBytes) {
        throw std::invalid_argument("text cipher: the salt and the vector must be 32 bytes each");
    }
    std::vector<std::uint8_t> key = Pbkdf2::HmacSha1(passphrase, salt, kIterations, kKeyBytes);
    std::span<const std::uint8_t> plain(reinterpret_cast<const std::uint8_t*>(plainText.data()), plainText.size());
    std::vector<std::uint8_t> cipher = Rijndael256Cbc::Encrypt(key, vector, plain);
    std::vector<std::uint8_t> whole(salt.begin(), salt.end());
    whole.insert(whole.end(), vector.begin(), vector.end());
    whole.insert(whole.end(), cipher.begin(), cipher.end());
    return Base64::Encode(whole);
}

std::string TextCipher::Decrypt(std::string_view cipherText, std::string_view passphrase) {
    // Comes before the decoding, so an oversized input costs neither the buffer nor the key
    // derivation.
    if (cipherText.size() > kMaxEncipheredChars) throw CipherError("the enciphered text is too long");
    std::optional<std::vector<std::uint8_t>> whole = Base64::Decode(cipherText);
    if (!whole) throw CipherError("the enciphered text is not Base64");
    constexpr std::size_t kHeader = kSaltBytes + kVectorBytes;
    // Padding adds at least one byte, so even an empty text fills one block: with 32-byte blocks
    // the shortest input is 32 + 32 + 32 = 96 bytes.
    if (whole->size() < kHeader + Rijndael256Cbc::kBlockBytes) throw CipherError("the enciphered text is too short");
    if ((whole->size() - kHeader) % Rijndael256Cbc::kBlockBytes != 0) {
        throw CipherError("the enciphered text is not whole cipher blocks");
    }
    std::span<const std::uint8_t> bytes(*whole);
    std::vector<std::uint8_t> key = Pbkdf2::HmacSha1(passphrase, bytes.first(kSaltBytes), kIterations, kKeyBytes);
    std::optional<std::vector<std::uint8_t>> plain =
        Rijndael256Cbc::Decrypt(key, bytes.subspan(kSaltBytes, kVectorBytes), bytes.subspan(kHeader));
    if (!plain) throw CipherError("the text cannot be deciphered with this passphrase");
    // A wrong key can by chance leave acceptable padding, so the bytes have to pass this second
    // test as well.
    if (!IsUtf8(*plain)) throw CipherError("the deciphered bytes are not UTF-8 text");
    return std::string(plain->begin(), plain->end());
}

// Takes one sequence at a time: the lead byte gives the length and the top bits, and each
// continuation byte adds six more. For E2 82 AC the code grows from 0x2 to 0x82 to 0x20AC. Empty
// input counts as valid.
bool TextCipher::IsUtf8(std::span<const std::uint8_t> bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t code = 0;
        if ((lead & 0xe0) == 0xc0) {
            length = 2;
            code = lead & 0x1fu;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3;
            code = lead & 0x0fu;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return false;
        }
        // Since i is below the size here, the subtraction cannot wrap, and a sequence cut off at
        // the end is refused before the loop reads past it.
        if (bytes.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xc0) != 0x80) return false;
            code = (code << 6) | (bytes[i + k] & 0x3fu);
        }
        static constexpr std::uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        // Indexed by sequence length. C0 80 decodes to 0, below the 0x80 a two-byte form must
        // reach, so it is refused.
        if (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += length;
    }
    return true;
}

}  // namespace engine
