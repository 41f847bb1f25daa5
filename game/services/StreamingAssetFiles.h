#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace game {

// The files of the read-only asset folder that the consent and privacy components use, named
// folder + "/" + the stored "GameId" + file name (the prefix joined without a separator).
class StreamingAssetFiles {
public:
    static constexpr float kPixelsPerUnit = 128;
    static constexpr int kPlaceholderSize = 512;

    // Returns the file's path; throws std::runtime_error when the stored prefix is not a plain
    // file-name prefix (a separator or "..": the file would lie outside the folder).
    static std::string Path(const std::string& fileName);
    // Returns the address a picture is fetched from: the path itself on Android, the path
    // after "file:///" everywhere else.
    static std::string PictureAddress(const std::string& fileName);
    // Like PictureAddress, but writes "filenotfound" and the reason to the info log and
    // returns nullopt when no address can be built.
    static std::optional<std::string> TryPictureAddress(const std::string& fileName);

    // Fetches a picture and puts it on the target's image, which it enables; when the fetch
    // fails or the picture does not decode whole, writes "filenotfound" and the error text to
    // the info log and the target keeps its look.
    // `placed` runs after a picture has been set.
    static engine::Routine LoadPicture(engine::Ref<engine::GameObject> target, std::string address,
                                       std::function<void()> placed = {});

    // Reads the enciphered privacy text at once and deciphers it with the passphrase; throws
    // when it cannot be read (std::runtime_error) or deciphered (engine::CipherError).
    static std::string ReadPrivacyText(const std::string& path);
    // Fetches the enciphered privacy text as an address and hands the deciphered text on;
    // writes "filenotfound" to the info log when the fetch fails, and throws
    // engine::CipherError when the text cannot be deciphered.
    static engine::Routine FetchPrivacyText(std::string address, std::function<void(const std::string&)> deciphered);
};

}  // namespace game
