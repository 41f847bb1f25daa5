#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Raised when game code follows a reference that is empty or stale, indexes past the end of
// an array or asks for a child that does not exist. The engine catches it around every
// callback and writes one error line; the rest of the frame goes on.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

// Raised by the scene loader; the message lists every problem found, each with its file
// and object path.
class SceneLoadError : public std::runtime_error {
public:
    explicit SceneLoadError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
