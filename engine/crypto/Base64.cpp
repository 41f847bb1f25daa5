/*
 * Converts between bytes and Base64 text, leaving the bit work to OpenSSL and adding the
 * strictness around it. Decode trims the ends, checks length, alphabet, padding and unused bits in
 * that order, and only then calls the block decoder.
 */
#include "engine/crypto/Base64.h"

#include <openssl/evp.h>

#include <limits>

namespace engine {
namespace {

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Expects a character that IsAlphabet accepts, since whatever matches no earlier case comes out as
// 63.
int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    return c == '+' ? 62 : 63;
}

// The bits of the last character that no byte uses (4 of them before "==", 2 before "=")
// must be zero, so that every byte sequence has exactly one Base64 text.
bool UnusedBitsAreZero(std::string_view text, std::size_t padding) {
    if (padding == 0) return true;
    // For "Zg==" this reads 'g', 32, whose low four bits are zero; for "Zh==" it reads 'h', 33,
    // which leaves 1 and is refused.
    const int last = SextetOf(text[text.size() - padding - 1]);
    return (last & (padding == 2 ? 0x0f : 0x03)) == 0;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {};
    // Keeps the encoded length within the int that OpenSSL returns; longer input gives an empty
    // text.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 4 * 3 - 3)) return {};
    // The extra byte is for the terminating NUL that EVP_EncodeBlock writes. Five bytes need 4 *
    // (7 / 3) + 1 = 9, and the resize below drops the NUL to leave 8.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(written < 0 ? 0 : static_cast<std::size_t>(written));
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::vector<std::uint8_t>{};
    if (text.size() % 4 != 0 || text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    // Looks at the last two characters only. An '=' further forward stays in the range checked
    // below and fails the alphabet test, as in "x===".
    std::size_t padding = 0;
    if (text.back() == '=') ++padding;
    if (text[text.size() - 2] == '=') ++padding;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        if (!IsAlphabet(text[i])) return std::nullopt;
    }
    if (padding == 1 && text[text.size() - 2] == '=') return std::nullopt;
    if (!UnusedBitsAreZero(text, padding)) return std::nullopt;
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    // EVP_DecodeBlock counts padding as zero bytes, so a full result is always three bytes per
    // four characters. "TQ==" gives 3, and the resize below removes 2 to leave the one real byte.
    if (written < 0 || static_cast<std::size_t>(written) != out.size()) return std::nullopt;
    out.resize(out.size() - padding);
    return out;
}

}  // namespace engine
