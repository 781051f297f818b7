#include "platform/linux/Signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>

namespace {

// How long the program may take to end in order, or to show the break screen, before the
// watchdog ends it: well inside the second it has.
constexpr auto GRACE = std::chrono::milliseconds(600);

constexpr char INTERRUPT = 'i';
constexpr char END = 'e';
constexpr char STOP_WATCHING = 'q';

// Signal handlers can reach nothing but process-wide lock-free flags and a pipe's write
// end; the watchdog reads the other end.
std::atomic<int> interruptsReceived{0};
std::atomic<bool> endReceived{false};
std::atomic<int> wakeWrite{-1};
std::atomic<int> wakeRead{-1};
// The window thread's own wake-up, apart from the watchdog's, which drains its pipe.
std::atomic<int> windowWakeWrite{-1};
std::atomic<int> windowWakeRead{-1};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

void Wake(char what) {
  const int saved = errno;
  // A full pipe already holds a wake-up; the flags say the rest.
  for (const int descriptor : {wakeWrite.load(), windowWakeWrite.load()}) {
    if (descriptor >= 0) (void)!write(descriptor, &what, 1);
  }
  errno = saved;
}

extern "C" void OnInterrupt(int) {
  interruptsReceived.fetch_add(1);
  Wake(INTERRUPT);
}
extern "C" void OnEnd(int) {
  endReceived.store(true);
  Wake(END);
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait for events returns early and the request is seen at once.
  action.sa_flags = 0;
  sigaction(signal, &action, nullptr);
}

sigset_t TerminalSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

void InstallSignalHandlers(InterruptMeans interrupt) {
  for (auto* ends : {&wakeRead, &windowWakeRead}) {
    if (ends->load() >= 0) continue;
    int descriptors[2];
    if (pipe2(descriptors, O_CLOEXEC | O_NONBLOCK) != 0) continue;
    ends->store(descriptors[0]);
    (ends == &wakeRead ? wakeWrite : windowWakeWrite).store(descriptors[1]);
  }
  Install(SIGINT, interrupt == InterruptMeans::End ? OnEnd : OnInterrupt);
  Install(SIGTERM, OnEnd);
  Install(SIGHUP, OnEnd);
}

int SignalWakeDescriptor() { return windowWakeRead.load(); }

void DrainSignalWakes() {
  const int descriptor = windowWakeRead.load();
  char bytes[64];
  if (descriptor >= 0) {
    while (read(descriptor, bytes, sizeof bytes) > 0) {
    }
  }
}

int TakeInterruptRequests() { return interruptsReceived.exchange(0); }

bool EndRequested() { return endReceived.load(); }

SignalWatchdog::SignalWatchdog() {
  // The handlers must run on the window's thread, so that a signal interrupts its wait
  // for events: the watchdog's thread never takes them.
  const sigset_t terminal = TerminalSignals();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &terminal, &previous);
  thread_ = std::thread([this] { Watch(); });
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

SignalWatchdog::~SignalWatchdog() {
  const char stop = STOP_WATCHING;
  const int descriptor = wakeWrite.load();
  if (descriptor >= 0) (void)!write(descriptor, &stop, 1);
  if (thread_.joinable()) thread_.join();
}

void SignalWatchdog::Watch() {
  using Clock = std::chrono::steady_clock;
  const int descriptor = wakeRead.load();
  if (descriptor < 0) return;
  std::optional<Clock::time_point> endBy;
  std::optional<Clock::time_point> answerBy;  // of the first SIGINT
  std::uint64_t answersAtInterrupt = 0;
  int interrupts = 0;
  for (;;) {
    // Sleeps until a signal or the nearer deadline; without one, until a signal.
    int timeout = -1;
    for (const auto& deadline : {endBy, answerBy}) {
      if (!deadline) continue;
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      const int milliseconds = static_cast<int>(std::max<long long>(left, 0));
      timeout = timeout < 0 ? milliseconds : std::min(timeout, milliseconds);
    }
    pollfd wake{descriptor, POLLIN, 0};
    if (poll(&wake, 1, timeout) > 0) {
      char what = 0;
      while (read(descriptor, &what, 1) == 1) {
        if (what == STOP_WATCHING) return;
        if (what == END && !endBy) endBy = Clock::now() + GRACE;
        if (what == INTERRUPT && ++interrupts == 1) {
          answerBy = Clock::now() + GRACE;
          answersAtInterrupt = answers_.load(std::memory_order_relaxed);
        }
      }
    }
    // The second break: the user insists, whatever the display does.
    if (interrupts >= 2) _exit(0);
    if (endBy && Clock::now() >= *endBy) _exit(0);
    if (answerBy && Clock::now() >= *answerBy) {
      if (answers_.load(std::memory_order_relaxed) == answersAtInterrupt) _exit(0);
      answerBy.reset();
    }
  }
}
