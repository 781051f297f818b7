#pragma once
// The terminal's signals as requests the window acts on at its next hook: the handlers
// only count, because nothing else is safe inside a signal handler. SIGINT is the break
// key; SIGTERM and SIGHUP end the program in order. In a screen saver's window SIGINT ends
// it too: a hack receives no keys, so nobody could answer the break screen.
//
// Each signal also wakes the window's thread where it sleeps on its events (through
// SignalWakeDescriptor), so a request is acted on at once however long the sleep.
//
// A window whose display does not answer (a stopped or hung X server) sleeps inside the
// X library and never reaches its next hook, so a watchdog of its own keeps the signals'
// promises: SIGTERM and SIGHUP end the process with status 0 within a second whatever the
// display does, a second SIGINT ends it at once, and a first SIGINT ends it within a
// second when no picture could be shown since (the break screen needs a display).
#include <atomic>
#include <cstdint>
#include <thread>

enum class InterruptMeans { Break, End };

void InstallSignalHandlers(InterruptMeans interrupt);

// Readable once a signal has arrived since the last DrainSignalWakes; for poll().
int SignalWakeDescriptor();
void DrainSignalWakes();

// SIGINTs received since the last call.
int TakeInterruptRequests();
// Whether SIGTERM or SIGHUP has been received.
bool EndRequested();

class SignalWatchdog {
 public:
  // Starts watching; InstallSignalHandlers must have run.
  SignalWatchdog();
  ~SignalWatchdog();
  SignalWatchdog(const SignalWatchdog&) = delete;
  SignalWatchdog& operator=(const SignalWatchdog&) = delete;

  // A picture reached the display: the display answers.
  void DisplayAnswered() { answers_.fetch_add(1, std::memory_order_relaxed); }

 private:
  void Watch();

  std::atomic<std::uint64_t> answers_{0};
  std::thread thread_;
};
