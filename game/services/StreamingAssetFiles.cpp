/*
 * Builds file paths from the asset folder and the stored GameId prefix, and loads pictures and the
 * enciphered privacy text. Path is the base of both picture-address methods. The fetching methods
 * hand over to coroutines in FileRoutines, which check for a fetch error before they use the data,
 * while ReadPrivacyText reads a local file at once. Both ways of getting the text decipher it with
 * the same passphrase.
 */
#include "game/services/StreamingAssetFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/crypto/TextCipher.h"
#include "engine/platform/Fetch.h"
#include "engine/platform/PictureFile.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/Keys.h"
#include "game/services/AGameUtils.h"
#include "game/services/StringCipher.h"

namespace game {
namespace {

// The prefix is joined directly to the file name, so "game1_" gives "game1_UserContent.txt" inside
// the folder, whereas "../x" would lead out of it. An empty prefix passes and leaves the bare file
// name.
bool IsPlainPrefix(const std::string& prefix) {
    return prefix.find_first_of("/\\") == std::string::npos && prefix.find('\0') == std::string::npos &&
           prefix != "." && prefix != "..";
}

// The routines' bodies are member functions, not free ones: clang 14 cannot build a free
// coroutine with both UBSan's function-type check and libFuzzer's coverage hooks ("cannot
// represent a difference across sections"). The object holds nothing.
struct FileRoutines {
    // The parameters are taken by value because the coroutine goes on after its caller has
    // returned; a reference to the caller's string could dangle after the first co_await.
    engine::Routine LoadPicture(engine::Ref<engine::GameObject> target, std::string address,
                                std::function<void()> placed) const {
        engine::Fetch fetch = engine::Fetch::Start(address);
        co_await fetch;
        if (!fetch.error().empty()) {
            engine::Log::Info("filenotfound" + fetch.error());
            co_return;
        }
        // A picture that does not decode whole is as good as missing: the target keeps its look.
        if (const std::string problem = engine::PictureFile::Problem(fetch.bytes()); !problem.empty()) {
            const std::string error = "unreadable picture " + fetch.localPath() + ": " + problem;
            engine::Log::Info("filenotfound" + error);
            co_return;
        }
        std::shared_ptr<engine::Sprite> picture;
        try {
            // The fetched file is the texture; the picture covers all of it.
            picture = engine::Sprite::LoadAsset(fetch.localPath());
            picture->SetAssetName(fetch.localPath());
        } catch (const std::exception& e) {
            engine::Log::Info(std::string("filenotfound") + e.what());
            co_return;
        }
        if (engine::Image* image = target->GetComponent<engine::Image>()) {
            image->SetEnabled(true);
            image->sprite = picture;
        }
        // The failure paths above return early, so the callback does not run for a picture that
        // could not be fetched, decoded or loaded.
        if (placed) placed();
    }

    engine::Routine FetchPrivacyText(std::string address, std::function<void(const std::string&)> deciphered) const {
        engine::Fetch fetch = engine::Fetch::Start(address);
        co_await fetch;
        if (!fetch.error().empty()) {
            engine::Log::Info("filenotfound");
            co_return;
        }
        // An exception from Decrypt is not caught here: it leaves the coroutine before the
        // callback is reached, so no partial text is handed on.
        std::string text = EncryptStringSample::StringCipher::Decrypt(fetch.text(), AGameUtils::Cipher_Passwords);
        if (deciphered) deciphered(text);
    }
};
// The coroutines are members and keep a pointer to this object while suspended, so it has static
// storage and outlasts the calls that start them.
constexpr FileRoutines kFileRoutines{};

}  // namespace

std::string StreamingAssetFiles::Path(const std::string& fileName) {
    const std::string prefix = engine::Prefs::GetString(keys::kGameId);
    if (!IsPlainPrefix(prefix)) {
        throw std::runtime_error("the GameId \"" + prefix + "\" is not a plain file-name prefix");
    }
    return engine::Platform::StreamingAssetsFolder() + "/" + prefix + fileName;
}

std::string StreamingAssetFiles::PictureAddress(const std::string& fileName) {
    std::string path = Path(fileName);
    if (engine::Platform::Kind() == engine::PlatformKind::Android) return path;
    return "file:///" + path;
}

std::optional<std::string> StreamingAssetFiles::TryPictureAddress(const std::string& fileName) {
    // Turns the exception Path throws for a bad prefix into an empty result, for callers that can
    // do without the picture.
    try {
        return PictureAddress(fileName);
    } catch (const std::exception& e) {
        engine::Log::Info(std::string("filenotfound") + e.what());
        return std::nullopt;
    }
}

engine::Routine StreamingAssetFiles::LoadPicture(engine::Ref<engine::GameObject> target, std::string address,
                                                 std::function<void()> placed) {
    return kFileRoutines.LoadPicture(std::move(target), std::move(address), std::move(placed));
}

std::string StreamingAssetFiles::ReadPrivacyText(const std::string& path) {
    std::error_code code;
    // The overload with an error code reports a missing file through code rather than by its own
    // exception, so the message below can name the path.
    std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code) throw std::runtime_error("cannot read the privacy text " + path);
    // Checked before reading, so an oversized file is never pulled into memory; a size exactly at
    // the limit is accepted.
    if (size > engine::TextCipher::kMaxEncipheredChars) throw engine::CipherError("the enciphered text is too long");
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened leaves the stream failed without end-of-file, and is
    // reported here instead of passing on as empty text.
    if (!in && !in.eof()) throw std::runtime_error("cannot read the privacy text " + path);
    return EncryptStringSample::StringCipher::Decrypt(text, AGameUtils::Cipher_Passwords);
}

engine::Routine StreamingAssetFiles::FetchPrivacyText(std::string address,
                                                      std::function<void(const std::string&)> deciphered) {
    return kFileRoutines.FetchPrivacyText(std::move(address), std::move(deciphered));
}

}  // namespace game
