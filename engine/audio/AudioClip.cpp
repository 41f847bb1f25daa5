/*
 * Loads sounds through a cache keyed by path and finds their length in one of two ways. With a
 * mixer open, the file is decoded at once and the length comes from the decoded bytes; without
 * one, it comes from the file's own headers and the samples wait for Chunk. Decoded samples belong
 * to the clip and can be dropped and decoded again while the clip lives on, which lets clips
 * outlast a mixer.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// Live clips by path; an entry whose clip is gone is replaced on the next load.
std::unordered_map<std::string, std::weak_ptr<AudioClip>>& Cache() {
    // Weak pointers, so the cache does not keep a sound in memory once its last user lets go.
    static std::unordered_map<std::string, std::weak_ptr<AudioClip>> clips;
    return clips;
}

bool MixerOpen(int* frequency = nullptr, int* frameBytes = nullptr) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return false;
    if (frequency) *frequency = rate;
    // One frame is a sample for each channel: 16-bit stereo gives 2 * 2 = 4 bytes.
    if (frameBytes) *frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    return true;
}

double ChunkSeconds(const Mix_Chunk& chunk) {
    int frequency = 0, frameBytes = 0;
    if (!MixerOpen(&frequency, &frameBytes) || frequency <= 0 || frameBytes <= 0) return 0;
    // At 44100 Hz and 4 bytes a frame, 176400 bytes are 44100 frames, or 1 second.
    return static_cast<double>(chunk.alen / static_cast<Uint32>(frameBytes)) / frequency;
}

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open audio clip " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool StartsWith(const std::vector<unsigned char>& bytes, std::size_t at, const char* text) {
    const std::size_t n = std::strlen(text);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, text, n) == 0;
}

// Does not check bounds: the caller must make sure that count bytes exist from at. The bytes 44 AC
// 00 00 (hex) give 0xAC44, which is 44100.
std::uint64_t ReadLittleEndian(const std::vector<unsigned char>& bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

double WavSeconds(const std::string& path) {
    SDL_AudioSpec audioFormat{};
    Uint8* samples = nullptr;
    Uint32 byteCount = 0;
    if (!SDL_LoadWAV(path.c_str(), &audioFormat, &samples, &byteCount)) {
        throw std::runtime_error("cannot read audio clip " + path + ": " + SDL_GetError());
    }
    // Only the size and format are needed, so the samples are freed before the check below can
    // throw.
    SDL_FreeWAV(samples);
    const int frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(audioFormat.format) / 8) * audioFormat.channels;
    if (audioFormat.freq <= 0 || frameBytes <= 0) throw std::runtime_error("cannot read audio clip " + path);
    return static_cast<double>(byteCount / static_cast<Uint32>(frameBytes)) / audioFormat.freq;
}

// Reads an Ogg Vorbis stream's length: the sample rate from the identification header
// (first page) and the sample count from the granule position of the last page.
double OggSeconds(const std::string& path, const std::vector<unsigned char>& bytes) {
    constexpr std::size_t kPageHeader = 27;
    const auto bad = [&] { return std::runtime_error("cannot read audio clip " + path + ": not a Vorbis stream"); };
    if (bytes.size() < kPageHeader || !StartsWith(bytes, 0, "OggS")) throw bad();
    // Byte 26 holds the number of segments, and the table after the header has one byte for each.
    // With one segment the packet starts at 28.
    const std::size_t packet = kPageHeader + bytes[26];
    // Identification packet: type 1, "vorbis", version (4), channels (1), rate (4).
    if (bytes.size() < packet + 16 || bytes[packet] != 1 || !StartsWith(bytes, packet + 1, "vorbis")) throw bad();
    // The rate follows type (1), name (6), version (4) and channels (1), hence offset 12.
    const std::uint64_t rate = ReadLittleEndian(bytes, packet + 12, 4);
    if (rate == 0) throw bad();
    // Searches backwards, so the first match is the last page. It starts at size - 27, where a
    // whole page header still fits, which keeps the granule read within the data.
    for (std::size_t at = bytes.size() - kPageHeader + 1; at-- > 0;) {
        if (StartsWith(bytes, at, "OggS")) {
            const std::uint64_t granule = ReadLittleEndian(bytes, at + 6, 8);
            return static_cast<double>(granule) / static_cast<double>(rate);
        }
    }
    throw bad();
}

// Reads the length from the file itself, for clips loaded while no mixer is open.
double FileSeconds(const std::string& path) {
    const std::vector<unsigned char> bytes = ReadFile(path);
    if (StartsWith(bytes, 0, "RIFF")) return WavSeconds(path);
    if (StartsWith(bytes, 0, "OggS")) return OggSeconds(path, bytes);
    throw std::runtime_error("cannot read audio clip " + path + ": not a WAV or OGG file");
}

}  // namespace

AudioClip::~AudioClip() { ReleaseChunk(); }

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& absolutePath) {
    auto& cache = Cache();
    if (auto found = cache.find(absolutePath); found != cache.end()) {
        // The lock fails when the last owner is gone, and the file is then loaded anew.
        if (auto clip = found->second.lock()) return clip;
    }
    auto clip = std::make_shared<AudioClip>(absolutePath);
    clip->SetAssetName(absolutePath);
    if (MixerOpen()) {
        Mix_Chunk* chunk = Mix_LoadWAV(absolutePath.c_str());
        if (!chunk) throw std::runtime_error("cannot read audio clip " + absolutePath + ": " + Mix_GetError());
        clip->chunk_ = chunk;
        clip->length_ = ChunkSeconds(*chunk);
    } else {
        // chunk_ stays null here; Chunk decodes the file once a mixer is open.
        clip->length_ = FileSeconds(absolutePath);
    }
    // Stored only after a successful load, so a file that failed is tried again next time.
    cache[absolutePath] = clip;
    return clip;
}

Mix_Chunk* AudioClip::Chunk() {
    // A failed decode leaves chunk_ null, so the next call tries again.
    if (!chunk_ && MixerOpen()) chunk_ = Mix_LoadWAV(path_.c_str());
    return chunk_;
}

void AudioClip::ReleaseAllChunks() {
    for (auto& [path, weak] : Cache()) {
        // Locking keeps the clip alive during the release and passes over entries whose clip is
        // gone. The length is kept, so it can still be read afterwards.
        if (auto clip = weak.lock()) clip->ReleaseChunk();
    }
}

void AudioClip::ReleaseChunk() {
    if (chunk_) Mix_FreeChunk(chunk_);
    // Null makes a second release harmless and tells Chunk to decode again.
    chunk_ = nullptr;
}

}  // namespace engine
