#include "platform/linux/Signals.h"

#include <signal.h>

#include <atomic>

namespace {

// Signal handlers can reach nothing but process-wide lock-free flags.
std::atomic<int> interruptsReceived{0};
std::atomic<bool> endReceived{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) { interruptsReceived.fetch_add(1); }
extern "C" void OnEnd(int) { endReceived.store(true); }

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait for events returns early and the request is seen at once.
  action.sa_flags = 0;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallSignalHandlers() {
  Install(SIGINT, OnInterrupt);
  Install(SIGTERM, OnEnd);
  Install(SIGHUP, OnEnd);
}

int TakeInterruptRequests() { return interruptsReceived.exchange(0); }

bool EndRequested() { return endReceived.load(); }
