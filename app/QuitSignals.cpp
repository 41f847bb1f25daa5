/*
 * The handler stores the signal's number in one process-wide flag that Requested() reads, so a
 * later signal of the other kind overwrites the first.
 */
#include "app/QuitSignals.h"

namespace app {
namespace {

volatile std::sig_atomic_t requested = 0;

extern "C" void RecordQuitSignal(int signal) { requested = signal; }

void Install(int signal, struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = RecordQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(signal, &action, &previous);
}

}  // namespace

QuitSignals::QuitSignals() {
    // Cleared before the handlers go in, or a signal arriving in between would be lost.
    requested = 0;
    Install(SIGTERM, previousTerm_);
    Install(SIGINT, previousInt_);
}

QuitSignals::~QuitSignals() {
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGINT, &previousInt_, nullptr);
}

int QuitSignals::Requested() { return requested; }

}  // namespace app
