// Runs the eruption headless for a given number of cycles with random keys queued at
// random cycles (z, x and every other one- and two-byte key, never ? or Esc), and checks
// after every cycle that the ring slot, the frame counter and the tables stay in range
// and that the switches follow the z and x keys taken. Reports the time taken and the
// resident memory at the start, after a warm-up and at the end; fails when memory grew
// after the warm-up. The first cycles touch pages for the first time (the ring, both
// palettes, the sanitizers' shadow of them), which is not growth.
//   ugnikalnis-soak CYCLES [SEED]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "app/Program.h"
#include "platform/KeyCodes.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

constexpr std::uint64_t FRAMES_PER_CYCLE = PARTICLE_COUNT;
constexpr std::uint64_t PROGRESS_EVERY = 100000;  // cycles
constexpr std::uint64_t WARM_UP_CYCLES = 1000;    // every ring slot used many times over
// Resident memory may move by a few pages (the sanitizers' own bookkeeping); anything
// beyond this is growth.
constexpr long ALLOWED_GROWTH_KB = 1024;

struct Memory {
  long residentKb = -1;
  long peakKb = -1;
};

// Read without allocating, so that the soak's own bookkeeping never shows as growth.
long StatusField(const char* status, const char* name) {
  const char* field = std::strstr(status, name);
  return field == nullptr ? -1 : std::strtol(field + std::strlen(name), nullptr, 10);
}

Memory ReadMemory() {
  static char status[8192];
  Memory memory;
  const int file = open("/proc/self/status", O_RDONLY);
  if (file < 0) return memory;
  const ssize_t length = read(file, status, sizeof status - 1);
  close(file);
  if (length <= 0) return memory;
  status[length] = '\0';
  memory.residentKb = StatusField(status, "VmRSS:");
  memory.peakKb = StatusField(status, "VmHWM:");
  return memory;
}

[[noreturn]] void Fail(std::uint64_t cycle, const std::string& what) {
  std::fprintf(stderr, "ugnikalnis-soak: cycle %llu: %s\n", static_cast<unsigned long long>(cycle), what.c_str());
  std::exit(1);
}

bool Finite(float value) { return std::isfinite(value); }

class SoakBackend : public HeadlessBackend {
 public:
  SoakBackend(std::uint64_t cycles, std::uint64_t seed)
      : HeadlessBackend(Script(cycles)), randomKeys_(seed), cycles_(cycles) {}

  void Watch(const Program& program) { program_ = &program; }

  void BeforeCycleKeyRead(std::uint64_t cycle) override {
    CheckCycle(cycle);
    QueueRandomKeys();
    HeadlessBackend::BeforeCycleKeyRead(cycle);
  }

  void AfterCycleKeyRead(std::uint64_t cycle) override {
    if (queuedCount_ > 0) {
      const KeyString taken = queued_[queuedHead_];
      queuedHead_ = (queuedHead_ + 1) % queued_.size();
      --queuedCount_;
      if (taken == KeyString::Character('z')) fire_ = !fire_;
      if (taken == KeyString::Character('x')) smoke_ = !smoke_;
      ++keysTaken_;
    }
    if (program_->settings.fireSwitch != fire_ || program_->settings.smokeSwitch != smoke_) {
      Fail(cycle, "the switches do not follow the z and x keys taken");
    }
    if (cycle == WARM_UP_CYCLES || cycle % PROGRESS_EVERY == 0) Progress(cycle);
    if (cycle == WARM_UP_CYCLES) warm_ = ReadMemory();
    // The last reading comes before the run unwinds, whose first exception pulls pages of
    // its own into memory.
    if (cycle == cycles_) end_ = ReadMemory();
    HeadlessBackend::AfterCycleKeyRead(cycle);
  }

  const Memory& Warm() const { return warm_; }
  const Memory& End() const { return end_; }
  std::uint64_t KeysQueued() const { return keysQueued_; }
  std::uint64_t KeysTaken() const { return keysTaken_; }

 private:
  static HeadlessScript Script(std::uint64_t cycles) {
    HeadlessScript script;
    script.stopAfterCycle = cycles;
    return script;
  }

  static void Progress(std::uint64_t cycle) {
    const Memory memory = ReadMemory();
    std::printf("cycle %llu: VmRSS %ld kB, VmHWM %ld kB\n", static_cast<unsigned long long>(cycle), memory.residentKb,
                memory.peakKb);
    std::fflush(stdout);
  }

  // Mostly nothing, now and then one to three keys: fewer than one a cycle on average,
  // so the queue never fills for good.
  void QueueRandomKeys() {
    const int count = std::uniform_int_distribution<int>(0, 15)(randomKeys_) < 3 ? 1 + static_cast<int>(randomKeys_() % 3) : 0;
    for (int i = 0; i < count; ++i) {
      const KeyString key = RandomKey();
      if (keys_->Push(key)) {
        queued_[(queuedHead_ + queuedCount_) % queued_.size()] = key;
        ++queuedCount_;
        ++keysQueued_;
      }
    }
  }

  KeyString RandomKey() {
    switch (randomKeys_() % 4) {
      case 0: return KeyString::Character('z');
      case 1: return KeyString::Character('x');
      case 2: {
        std::uint8_t code;
        do {
          code = static_cast<std::uint8_t>(randomKeys_());
        } while (code == '?' || code == KEY_ESCAPE);
        return KeyString::Character(code);
      }
      default: return KeyString::Extended(static_cast<std::uint8_t>(randomKeys_()));
    }
  }

  void CheckCycle(std::uint64_t cycle) const {
    const EruptionState& state = program_->eruption;
    const auto expectedSlot = static_cast<std::int16_t>((cycle * FRAMES_PER_CYCLE - 1) % SMOKE_RING_SIZE + 1);
    if (state.ringSlot != expectedSlot) Fail(cycle, "ring slot " + std::to_string(state.ringSlot) + " out of step");
    if (state.framesStepped != cycle * FRAMES_PER_CYCLE) Fail(cycle, "frames lost or gained");
    for (std::int16_t n = 1; n <= PARTICLE_COUNT; ++n) {
      const float age = state.age[n];
      if (!Finite(age) || age < 0 || std::fmod(age, 3.0f) != 0) Fail(cycle, "age of particle " + std::to_string(n));
      if (!Finite(state.offsetX[n]) || std::fabs(state.offsetX[n]) >= 15) {
        Fail(cycle, "offset of particle " + std::to_string(n));
      }
      if (!(state.speedY[n] < 0 && state.speedY[n] > -3)) Fail(cycle, "speed of particle " + std::to_string(n));
    }
    // The 50 slots this cycle recorded.
    for (int back = 0; back < PARTICLE_COUNT; ++back) {
      const int slot = (state.ringSlot - 1 - back + SMOKE_RING_SIZE) % SMOKE_RING_SIZE + 1;
      if (!Finite(state.ringX[slot]) || !Finite(state.ringY[slot]) || state.ringY[slot] > 230) {
        Fail(cycle, "ring slot " + std::to_string(slot) + " holds a position off the plume");
      }
    }
    const float colour = state.particleColour;
    if (colour != 4 && colour != 14 && colour != 7 && colour != 8) Fail(cycle, "particle colour");
    if (state.ringColour != 0 && state.ringColour != 8 && state.ringColour != 12) Fail(cycle, "ring colour");
  }

  const Program* program_ = nullptr;
  std::mt19937_64 randomKeys_;
  // The keys waiting in the program's queue, in order; a fixed ring like the queue
  // itself, so that the soak allocates nothing while it runs.
  std::array<KeyString, KeyQueue::CAPACITY> queued_{};
  std::size_t queuedHead_ = 0;
  std::size_t queuedCount_ = 0;
  bool fire_ = false;
  bool smoke_ = false;
  std::uint64_t keysQueued_ = 0;
  std::uint64_t keysTaken_ = 0;
  std::uint64_t cycles_;
  Memory warm_;
  Memory end_;
};

bool ParseWhole(const char* text, std::uint64_t& value) {
  char* end = nullptr;
  if (*text < '0' || *text > '9') return false;
  value = std::strtoull(text, &end, 10);
  return *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t cycles = 0;
  std::uint64_t seed = 1;
  if (argc < 2 || argc > 3 || !ParseWhole(argv[1], cycles) || cycles == 0 || (argc == 3 && !ParseWhole(argv[2], seed))) {
    std::fprintf(stderr, "usage: ugnikalnis-soak CYCLES [SEED]\n");
    return 2;
  }

  SoakBackend backend(cycles, seed);
  auto program = std::make_unique<Program>(backend);
  backend.Watch(*program);
  program->services.display.SetGraphicsMode();
  program->settings.changeColours = true;

  const Memory start = ReadMemory();
  const auto began = std::chrono::steady_clock::now();
  try {
    program->Animate();
  } catch (const RunStopped& stop) {
    if (stop.reason != StopReason::Cycles) Fail(program->eruption.cyclesRun, "the eruption stopped early");
  } catch (const ProgramEnded&) {
    Fail(program->eruption.cyclesRun, "a key ended the program");
  } catch (const FatalErrorSignal& failure) {
    Fail(program->eruption.cyclesRun, std::string(failure.message) + " in " + failure.where);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  const Memory& end = backend.End();

  for (const std::uint8_t pixel : program->services.display.Pixels()) {
    if (pixel > 15) Fail(cycles, "a pixel holds an attribute above 15");
  }
  std::printf("cycles %llu, frames %llu, seed %llu, keys queued %llu, keys taken %llu\n",
              static_cast<unsigned long long>(program->eruption.cyclesRun),
              static_cast<unsigned long long>(program->eruption.framesStepped),
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(backend.KeysQueued()),
              static_cast<unsigned long long>(backend.KeysTaken()));
  std::printf("duration %.1f s\n", seconds);
  std::printf("start: VmRSS %ld kB, VmHWM %ld kB\n", start.residentKb, start.peakKb);
  const Memory& warm = cycles >= WARM_UP_CYCLES ? backend.Warm() : start;
  std::printf("after %llu cycles: VmRSS %ld kB, VmHWM %ld kB\n",
              static_cast<unsigned long long>(std::min(cycles, WARM_UP_CYCLES)), warm.residentKb, warm.peakKb);
  std::printf("end:   VmRSS %ld kB, VmHWM %ld kB\n", end.residentKb, end.peakKb);
  if (warm.residentKb < 0 || end.residentKb < 0) Fail(cycles, "cannot read /proc/self/status");
  if (end.residentKb > warm.residentKb + ALLOWED_GROWTH_KB) Fail(cycles, "resident memory grew");
  return 0;
}
