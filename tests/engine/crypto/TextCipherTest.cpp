/*
 * Checks a passphrase cipher against fixed results from another implementation and by deciphering
 * its own output. The enciphered form is one Base64 text that holds a 32-byte salt, a 32-byte
 * vector and then 32-byte blocks, and the tests cut and alter it at those borders. Encrypt is
 * given the salt and vector where a result must repeat, and goes without them where two results
 * must differ. Decrypt takes both from the text and throws CipherError on the bad inputs here. Key
 * derivation and Base64 are also tested alone, so a failure can be traced to its layer.
 */
#include "engine/crypto/TextCipher.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Pbkdf2.h"

namespace engine {
namespace {

std::vector<std::uint8_t> Sequence(std::uint8_t first) {
    std::vector<std::uint8_t> bytes(32);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

const std::string kPassphrase = "Rq8Yy8Iq0Qc6He2K";

// Made by tools/cipher/reference_cipher.py, a separate pure-Python Rijndael, with the salt
// 00 01 .. 1f and the vector a0 a1 .. bf.
struct Vector {
    const char* plain;
    const char* enciphered;
};
constexpr Vector kVectors[] = {
    {"Zelvora privacy text: drive safely!",
     "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh+goaKjpKWmp6ipqqusra6vsLGys7S1tre4ubq7vL2+v1Ta45Oi5LxtJtwAJ+/"
     "sSDyIBRNUAKmtUQmM8ql8bzLr7isLjjWbXAee1zkuPmPib+ny0azBpaB12aHgHWRAgoI="},
    {"",
     "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh+goaKjpKWmp6ipqqusra6vsLGys7S1tre4ubq7vL2+v3MdSQ8O6AvVm4GrxVpMz1P5kzM3"
     "cecfayuAmW67AKLE"},
};

// A mistake made alike in both directions would survive a round trip, so each direction is
// compared with the fixed text on its own.
TEST(TextCipherTest, FixedVectorsMatchAnIndependentImplementation) {
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(v.plain);
        EXPECT_EQ(TextCipher::Encrypt(v.plain, kPassphrase, Sequence(0x00), Sequence(0xa0)), v.enciphered);
        EXPECT_EQ(TextCipher::Decrypt(v.enciphered, kPassphrase), v.plain);
    }
}

TEST(TextCipherTest, KeyDerivationMatchesThePublishedPbkdf2Vector) {
    // RFC 6070, case 2: "password" / "salt", 2 iterations, 20 bytes.
    const std::string salt = "salt";
    // The span is a view into salt and copies nothing, which is why salt is a named string that
    // outlives the call.
    std::vector<std::uint8_t> key = Pbkdf2::HmacSha1(
        "password", std::span(reinterpret_cast<const std::uint8_t*>(salt.data()), salt.size()), 2, 20);
    EXPECT_EQ(Base64::Encode(key), "6mwBTcctb4zNHtkqzh1B8NjeiVc=");
}

TEST(TextCipherTest, RoundTripsWithFreshSaltAndVectorEachTime) {
    // Mixes two- and three-byte UTF-8 characters with a line break. A hex escape swallows any hex
    // digits that follow it, so a letter from a to f must not come straight after one.
    const std::string text = "Privacy \xC3\xA9t\xC3\xA9 \xE2\x9C\x93 and a line\nthat is longer than one block of 32 bytes.";
    std::string first = TextCipher::Encrypt(text, kPassphrase);
    std::string second = TextCipher::Encrypt(text, kPassphrase);
    EXPECT_NE(first, second);
    EXPECT_EQ(TextCipher::Decrypt(first, kPassphrase), text);
    EXPECT_EQ(TextCipher::Decrypt(second + "\n", kPassphrase), text);  // a file's last line break
}

TEST(TextCipherTest, AnotherPassphraseFailsCleanly) {
    for (const Vector& v : kVectors) {
        // This passphrase differs from kPassphrase in the case of its last letter alone. The
        // enciphered texts are fixed, so the outcome is the same on every run.
        EXPECT_THROW(TextCipher::Decrypt(v.enciphered, "Rq7Lm2Xc9Tb4Vn8k"), CipherError);
        EXPECT_THROW(TextCipher::Decrypt(v.enciphered, ""), CipherError);
    }
}

TEST(TextCipherTest, CorruptedInputsAreCleanFailures) {
    const std::string good = kVectors[0].enciphered;
    std::string flippedLast = good;
    // The text ends in one "=", so the character before that carries two unused bits, and changing
    // it could fail as Base64 already. The one at size - 3 carries data bits only, so the text
    // still decodes and the failure comes from the cipher.
    flippedLast[flippedLast.size() - 3] = flippedLast[flippedLast.size() - 3] == 'A' ? 'B' : 'A';
    // In the one-block vector, the vector's last byte reaches the padding byte.
    std::vector<std::uint8_t> raw = *Base64::Decode(kVectors[1].enciphered);
    raw[63] ^= 0x5a;
    const std::string badPadding = Base64::Encode(raw);
    const std::vector<std::uint8_t> goodBytes = *Base64::Decode(good);
    // Encrypt takes bytes that are not UTF-8, so the blocks and padding here are sound and it is
    // the deciphered text that Decrypt refuses.
    const std::string notUtf8 = TextCipher::Encrypt("\xff\xfe broken", kPassphrase, Sequence(0), Sequence(0xa0));
    struct Case {
        const char* name;
        std::string text;
    };
    // The 44 characters of "salt only" decode to 33 bytes, short of the 64 that salt and vector
    // need. The truncated case keeps 40 bytes after those 64: one whole block and 8 bytes of the
    // next. The stray character and the middle padding replace as many characters as they remove,
    // so the length stays a multiple of four and cannot be the reason for the failure.
    const Case cases[] = {
        {"empty", ""},
        {"whitespace only", " \n"},
        {"not Base64", "this is not Base64!"},
        {"stray character", good.substr(0, 40) + "*" + good.substr(41)},
        {"padding in the middle", good.substr(0, 8) + "====" + good.substr(12)},
        {"length not a multiple of four", good.substr(0, good.size() - 1)},
        {"salt only", good.substr(0, 44)},
        {"salt and vector only", Base64::Encode(std::span(raw).first(64))},
        {"truncated inside a block", Base64::Encode(std::span(goodBytes).first(64 + 40))},
        {"last block changed", flippedLast},
        {"bad padding", badPadding},
        {"not UTF-8", notUtf8},
        {"oversized", std::string(TextCipher::kMaxEncipheredChars + 4, 'A')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(TextCipher::Decrypt(c.text, kPassphrase), CipherError);
    }
}

TEST(Base64Test, DecodesOnlyStrictBase64) {
    struct Case {
        const char* text;
        bool valid;
        const char* bytes;
    };
    const Case cases[] = {
        {"", true, ""},          {"Zg==", true, "f"},   {"Zm8=", true, "fo"},    {"Zm9v", true, "foo"},
        {"Zm9vYmFy", true, "foobar"}, {"Zm9", false, ""}, {"Z===", false, ""},   {"Zg=a", false, ""},
        {"Zm-v", false, ""},     {"Zm9v\n", true, "foo"},
        // The bits after the last byte must be zero: one text per byte sequence.
        {"JDI=", true, "$2"},    {"JDJ=", false, ""},   {"JDL=", false, ""},     {"Zh==", false, ""},
        {"Zw==", true, "g"},     {"Zx==", false, ""},   {"Z/==", false, ""},     {"//8=", true, "\xff\xff"},
        {"//9=", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto decoded = Base64::Decode(c.text);
        // Must stop the test on a mismatch, because the next step dereferences decoded.
        ASSERT_EQ(decoded.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.bytes);
        }
    }
    const std::string foobar = "foobar";
    // Takes five of the six letters, "fooba", so the last group holds two bytes and gets one "=".
    EXPECT_EQ(Base64::Encode(std::span(reinterpret_cast<const std::uint8_t*>(foobar.data()), 5)), "Zm9vYmE=");
}

}  // namespace
}  // namespace engine
