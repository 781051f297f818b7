#pragma once
// The 24-bit linear congruential generator that fixes the picture for a given seed.
#include <cstdint>

inline constexpr std::uint32_t RANDOM_INITIAL_STATE = 0x050000;
inline constexpr std::uint32_t RANDOM_MULTIPLIER = 0xFD43FD;
inline constexpr std::uint32_t RANDOM_INCREMENT = 0xC39EC3;

class RandomSource {
 public:
  // Bits 32..47 XOR bits 48..63 of the double's pattern become bits 8..23 of the state.
  void Seed(double seed);

  // The next state divided by 2^24: a single in [0, 1), exact.
  float Next() {
    state_ = (state_ * RANDOM_MULTIPLIER + RANDOM_INCREMENT) & 0xFFFFFF;
    ++draws_;
    return static_cast<float>(state_) / 16777216.0f;
  }
  // Some callers pass 2; any argument draws the next number in the same way.
  float Next(float /*argument*/) { return Next(); }

  std::uint32_t State() const { return state_; }
  void SetState(std::uint32_t state) { state_ = state & 0xFFFFFF; }
  std::uint64_t Draws() const { return draws_; }  // numbers drawn since the start

 private:
  std::uint32_t state_ = RANDOM_INITIAL_STATE;
  std::uint64_t draws_ = 0;
};

// Runs `body` with a copy of `random` and hands the copy's state back however the body
// ends. A loop that draws numbers and writes pixels needs it for speed: the compiler must
// assume a pixel write could change the generator, so the generator's state would make a
// round trip through memory between every two draws, while a local copy stays in a register.
template <typename Body>
void DrawLocally(RandomSource& random, Body&& body) {
  RandomSource local = random;
  try {
    body(local);
  } catch (...) {
    random = local;
    throw;
  }
  random = local;
}
