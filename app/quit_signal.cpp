#include "app/quit_signal.h"

#include <csignal>

namespace app {
namespace {
// The one thing a signal handler may safely touch.
volatile std::sig_atomic_t quitSignal = 0;

void onQuitSignal(int sig) { quitSignal = sig; }
}  // namespace

void installQuitSignals() {
    struct sigaction sa {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND | SA_RESTART;  // reset: the second signal takes the default action
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

bool quitRequested() { return quitSignal != 0; }

}  // namespace app
