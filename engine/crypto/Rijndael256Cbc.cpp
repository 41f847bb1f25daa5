/*
 * Enciphers and deciphers whole buffers in memory, using libmcrypt for the cipher and handling the
 * padding here. Each call opens its own CipherContext, copies the input, transforms the copy in
 * place and closes the context on return or throw. Wrong key or vector sizes throw, while
 * ciphertext that cannot be unpadded gives nullopt.
 */
#include "engine/crypto/Rijndael256Cbc.h"

#include <mcrypt.h>

#include <limits>
#include <stdexcept>

namespace engine {
namespace {

// One libmcrypt cipher context set up with a key and vector, closed on every path out.
class CipherContext {
public:
    CipherContext(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
        if (key.size() != Rijndael256Cbc::kKeyBytes || iv.size() != Rijndael256Cbc::kBlockBytes) {
            throw std::runtime_error("rijndael-256: the key and the vector must be 32 bytes each");
        }
        // Mutable arrays, because libmcrypt's parameters are plain char pointers.
        char algorithm[] = "rijndael-256";
        char mode[] = "cbc";
        td_ = mcrypt_module_open(algorithm, nullptr, mode, nullptr);
        if (td_ == MCRYPT_FAILED) throw std::runtime_error("rijndael-256: libmcrypt cannot open the cipher");
        // libmcrypt takes non-const pointers but copies both.
        std::vector<std::uint8_t> keyCopy(key.begin(), key.end());
        std::vector<std::uint8_t> ivCopy(iv.begin(), iv.end());
        if (mcrypt_generic_init(td_, keyCopy.data(), static_cast<int>(keyCopy.size()), ivCopy.data()) < 0) {
            // A constructor that throws never gets its destructor run, so the module must be
            // closed here.
            mcrypt_module_close(td_);
            throw std::runtime_error("rijndael-256: libmcrypt refused the key");
        }
    }
    ~CipherContext() {
        mcrypt_generic_deinit(td_);
        mcrypt_module_close(td_);
    }
    // A copy would share td_, and both destructors would then close the same handle.
    CipherContext(const CipherContext&) = delete;
    CipherContext& operator=(const CipherContext&) = delete;

    // Works in place and needs whole 32-byte blocks. The CBC chain stays in td_ between calls, so
    // a separate message needs a fresh context.
    void Encrypt(std::vector<std::uint8_t>& data) { mcrypt_generic(td_, data.data(), static_cast<int>(data.size())); }
    void Decrypt(std::vector<std::uint8_t>& data) { mdecrypt_generic(td_, data.data(), static_cast<int>(data.size())); }

private:
    MCRYPT td_ = MCRYPT_FAILED;
};

// The margin of 64 leaves room for up to 32 bytes of padding before the size is cast to int.
constexpr std::size_t kLengthLimit = static_cast<std::size_t>(std::numeric_limits<int>::max()) - 64;

}  // namespace

std::vector<std::uint8_t> Rijndael256Cbc::Encrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                                  std::span<const std::uint8_t> plain) {
    if (plain.size() > kLengthLimit) throw std::runtime_error("rijndael-256: the text is too long");
    CipherContext context(key, iv);
    const std::size_t pad = kBlockBytes - plain.size() % kBlockBytes;  // 1..32: a whole block when aligned
    std::vector<std::uint8_t> data(plain.begin(), plain.end());
    // Each added byte holds the padding length, which is how Decrypt knows what to remove. For 40
    // bytes, pad is 32 - 8 = 24 and the total becomes 64.
    data.insert(data.end(), pad, static_cast<std::uint8_t>(pad));
    context.Encrypt(data);
    return data;
}

std::optional<std::vector<std::uint8_t>> Rijndael256Cbc::Decrypt(std::span<const std::uint8_t> key,
                                                                 std::span<const std::uint8_t> iv,
                                                                 std::span<const std::uint8_t> cipher) {
    // Built before the ciphertext is checked, so a bad key or vector throws even when the
    // ciphertext is empty.
    CipherContext context(key, iv);
    if (cipher.empty() || cipher.size() % kBlockBytes != 0 || cipher.size() > kLengthLimit) return std::nullopt;
    std::vector<std::uint8_t> data(cipher.begin(), cipher.end());
    context.Decrypt(data);
    const std::uint8_t pad = data.back();
    // This bound keeps the loop's start index from going below zero, as data holds at least 32
    // bytes. With 64 bytes ending in 24, indexes 40 to 63 must all be 24, and 40 bytes remain.
    if (pad == 0 || pad > kBlockBytes) return std::nullopt;
    for (std::size_t i = data.size() - pad; i < data.size(); ++i) {
        if (data[i] != pad) return std::nullopt;
    }
    data.resize(data.size() - pad);
    return data;
}

}  // namespace engine
