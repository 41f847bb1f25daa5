#pragma once

#include <csignal>

namespace app {

// Turns SIGTERM and SIGINT into a request to end the run the normal way: the frame loop checks
// Requested() after each frame and leaves as a quit would (dumps, printed preferences, the
// store closed). The handler only sets a flag. It runs once per signal kind: a second SIGINT
// while the run is ending stops the process at once, as an impatient user expects.
class QuitSignals {
public:
    // Installs the handlers; the destructor puts the previous ones back.
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Returns the signal that asked the run to end, or 0.
    static int Requested();

private:
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
};

}  // namespace app
