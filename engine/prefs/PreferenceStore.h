#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The saved preferences: 32-bit integer and text keys in one SQLite file.
//
// Reads come from an in-memory copy loaded when the store opens, so reading a key every frame
// costs a map lookup. Every write updates that copy and is committed to the file before the
// call returns, one transaction per write, so a killed process loses nothing that was set.
// A store is used from one thread (the game thread).
//
// Only a file that SQLite reports damaged, or that is no store of ours, is ever moved aside.
// A file that is locked, full, failing or read-only keeps its bytes: the store plays on with
// what it could read and says so in one error line. Unless the file is read-only or another
// copy of the game has it open, every later write tries the file again and, once one gets
// through, every value still unsaved is written with it.
class PreferenceStore {
public:
    // One key and its value, as All() lists them; textValue is set for text keys only.
    struct Entry {
        std::string key;
        bool isText = false;
        int intValue = 0;
        std::string textValue;
    };

    // Opens the store file at path, creating it and its parent folders if needed; ":memory:"
    // gives a store with no file. A damaged file is moved aside to "<path>.corrupt-<N>" with
    // one error line, and the store starts empty. While open, the store holds "<path>.lock":
    // a second store opened on the same path (in any process) reads the file but saves nothing.
    // Throws std::runtime_error when path names something other than a regular file, or when
    // no store can be created at path at all.
    static std::unique_ptr<PreferenceStore> Open(const std::string& path);

    // Makes one last attempt to write the unsaved values, then closes the file.
    ~PreferenceStore();

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Returns the key's integer, or defaultValue when the key is missing or holds text.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    // Stores an integer under key, replacing whatever the key held.
    void SetInt(std::string_view key, int value);
    // Returns the key's text, or defaultValue when the key is missing or holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    // Stores a text under key, replacing whatever the key held.
    void SetString(std::string_view key, std::string_view value);
    // Returns whether the key holds a value of either kind.
    bool HasKey(std::string_view key) const;
    // Returns every key with its value, sorted by key in byte order.
    std::vector<Entry> All() const;
    // Returns the path the store was opened with.
    const std::string& Path() const;

private:
    struct Impl;
    explicit PreferenceStore(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
