// Enciphers and deciphers privacy texts in the game's format (see engine/crypto/TextCipher.h).
//   zelvora_cipher encrypt --passphrase-file FILE --in PLAIN --out ENCIPHERED
//   zelvora_cipher decrypt --passphrase-file FILE --in ENCIPHERED [--out PLAIN]
// The passphrase is read from a file so that it never shows on a command line or in a log.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "engine/crypto/TextCipher.h"

namespace {

// Binary mode keeps every byte as stored, with no newline translation. An empty file succeeds and
// leaves out empty; if the file cannot be opened, out keeps its old content.
bool ReadWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Returns 2 so main can pass it on as the exit code, distinct from the 1 used when reading,
// ciphering or writing fails.
int Usage() {
    std::fputs("usage: zelvora_cipher encrypt|decrypt --passphrase-file FILE --in FILE [--out FILE]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    std::map<std::string, std::string> options;
    // Options are read as name and value pairs: with argc 6, i takes 2 and 4. The i + 1 bound
    // keeps the value inside argv, and a repeated option keeps its last value.
    for (int i = 2; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
    if ((command != "encrypt" && command != "decrypt") || !options.count("--passphrase-file") || !options.count("--in") ||
        (command == "encrypt" && !options.count("--out"))) {
        return Usage();
    }
    std::string passphrase, input;
    // The loop after this read strips trailing CR and LF, so "abc\r\n" and "abc" give the same
    // passphrase; trailing spaces still count.
    if (!ReadWhole(options["--passphrase-file"], passphrase)) {
        std::fprintf(stderr, "zelvora_cipher: cannot read the passphrase file\n");
        return 1;
    }
    while (!passphrase.empty() && (passphrase.back() == '\n' || passphrase.back() == '\r')) passphrase.pop_back();
    if (!ReadWhole(options["--in"], input)) {
        std::fprintf(stderr, "zelvora_cipher: cannot read %s\n", options["--in"].c_str());
        return 1;
    }
    std::string output;
    try {
        output = command == "encrypt" ? engine::TextCipher::Encrypt(input, passphrase)
                                      : engine::TextCipher::Decrypt(input, passphrase);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvora_cipher: %s\n", e.what());
        return 1;
    }
    // Only decrypt gets here without --out, since encrypt was turned away above.
    if (!options.count("--out")) {
        std::fwrite(output.data(), 1, output.size(), stdout);
        return 0;
    }
    const std::string target = options["--out"];
    // Writing beside the target means a failed open leaves an existing target untouched.
    const std::string partial = target + ".partial";
    {
        // The inner block destroys the stream, which flushes and closes it, before the rename
        // below.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << output;
        if (!out) {
            std::fprintf(stderr, "zelvora_cipher: cannot write %s\n", target.c_str());
            return 1;
        }
    }
    if (std::rename(partial.c_str(), target.c_str()) != 0) {
        std::fprintf(stderr, "zelvora_cipher: cannot write %s\n", target.c_str());
        return 1;
    }
    return 0;
}
