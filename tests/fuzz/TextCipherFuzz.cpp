// Base64 and the privacy-text cipher. Base64: a text that decodes is the encoding of its bytes
// (strict Base64 has one spelling per byte string), and bytes come back from their encoding.
// The cipher: deciphering returns UTF-8 text or throws CipherError, and a text enciphered with
// a fixed salt and vector comes back unchanged.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/TextCipher.h"

namespace {

constexpr std::string_view kPassphrase = "Fz3Kq8Lm1Rt6Wx9B";
constexpr std::array<std::uint8_t, engine::TextCipher::kSaltBytes> kSalt = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr std::array<std::uint8_t, engine::TextCipher::kVectorBytes> kVector = {9, 8, 7, 6, 5, 4, 3, 2};

std::string_view TrimmedWhitespace(std::string_view text) {
    constexpr std::string_view kWhitespace = " \t\r\n\f\v";
    std::size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

void CheckBase64(std::string_view text, std::span<const std::uint8_t> bytes) {
    if (auto decoded = engine::Base64::Decode(text)) {
        if (engine::Base64::Encode(*decoded) != TrimmedWhitespace(text)) {
            fuzzsupport::Fail("a text that decodes is not the encoding of its bytes");
        }
    }
    auto back = engine::Base64::Decode(engine::Base64::Encode(bytes));
    if (!back || !std::equal(back->begin(), back->end(), bytes.begin(), bytes.end())) {
        fuzzsupport::Fail("bytes do not come back from their Base64 encoding");
    }
}

void CheckCipher(std::string_view text, std::span<const std::uint8_t> bytes) {
    try {
        std::string plain = engine::TextCipher::Decrypt(text, kPassphrase);
        if (!engine::TextCipher::IsUtf8({reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()})) {
            fuzzsupport::Fail("deciphering returned bytes that are not UTF-8");
        }
    } catch (const engine::CipherError&) {
    }
    if (!engine::TextCipher::IsUtf8(bytes)) return;
    std::string enciphered = engine::TextCipher::Encrypt(text, kPassphrase, kSalt, kVector);
    if (engine::TextCipher::Decrypt(enciphered, kPassphrase) != text) {
        fuzzsupport::Fail("an enciphered text does not come back unchanged");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::StartOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzzsupport::Text(data, size);
    const std::span<const std::uint8_t> bytes(data, size);
    CheckBase64(text, bytes);
    CheckCipher(text, bytes);
    return 0;
}
