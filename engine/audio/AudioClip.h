#pragma once

#include <memory>
#include <string>

#include "engine/core/Asset.h"

struct Mix_Chunk;

namespace engine {

// A sound loaded from a WAV or OGG file. Clips are cached by path: loading the same file
// again returns the clip already in use.
class AudioClip : public Asset {
public:
    explicit AudioClip(std::string path) : path_(std::move(path)) {}
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Returns the clip of a file, loading it on first use; throws std::runtime_error naming
    // the path when the file is missing or cannot be read as sound.
    static std::shared_ptr<AudioClip> LoadAsset(const std::string& absolutePath);

    // Length in seconds.
    float length() const { return static_cast<float>(length_); }
    double lengthAsDouble() const { return length_; }
    const std::string& path() const { return path_; }

    // Returns the decoded samples for the open mixer, decoding on first use; nullptr while
    // no mixer is open or when decoding fails.
    Mix_Chunk* Chunk();
    // Frees the decoded samples of every cached clip (before the mixer closes).
    static void ReleaseAllChunks();

private:
    void ReleaseChunk();

    std::string path_;
    double length_ = 0;
    Mix_Chunk* chunk_ = nullptr;  // owned; in the format of the mixer that was open
};

}  // namespace engine
