// Signal handlers that only store the signal's number; everything else happens on the main thread.
#include "platform/app/StopSignals.h"

#include <atomic>
#include <csignal>

namespace moto {
namespace {

std::atomic<int> receivedSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

void onSignal(int signal) {
    receivedSignal.store(signal, std::memory_order_relaxed);
}

}  // namespace

void StopSignals::install() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // The handler is reset after its first signal: a second one ends the process as usual.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignals::received() {
    return receivedSignal.load(std::memory_order_relaxed);
}

}  // namespace moto
