#pragma once
// The 24-bit linear congruential generator that fixes the picture for a given seed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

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

  // The next numbers, as many as `numbers` holds, the same as Next() for each in turn.
  // A block is worked out from the state it starts with, each number by its own jump,
  // so the numbers do not wait for one another.
  void NextBlock(std::span<float> numbers) {
    std::size_t i = 0;
    for (; i + BLOCK <= numbers.size(); i += BLOCK) {
      for (std::size_t k = 0; k < BLOCK; ++k) numbers[i + k] = Jumped(k);
      state_ = JumpedState(BLOCK - 1);
    }
    const std::size_t rest = numbers.size() - i;
    for (std::size_t k = 0; k < rest; ++k) numbers[i + k] = Jumped(k);
    if (rest > 0) state_ = JumpedState(rest - 1);
    draws_ += numbers.size();
  }

  std::uint32_t State() const { return state_; }
  void SetState(std::uint32_t state) { state_ = state & 0xFFFFFF; }
  std::uint64_t Draws() const { return draws_; }  // numbers drawn since the start

 private:
  static constexpr std::size_t BLOCK = 8;
  struct Jump {
    std::uint32_t multiplier, increment;
  };
  // Jump k moves the state k + 1 steps at once: the step applied k + 1 times, folded into
  // one multiply and add (all modulo 2^24, which 32-bit arithmetic keeps).
  static constexpr std::array<Jump, BLOCK> JUMPS = [] {
    std::array<Jump, BLOCK> jumps{};
    Jump jump = {RANDOM_MULTIPLIER, RANDOM_INCREMENT};
    for (Jump& entry : jumps) {
      entry = {jump.multiplier & 0xFFFFFF, jump.increment & 0xFFFFFF};
      jump = {jump.multiplier * RANDOM_MULTIPLIER, jump.increment * RANDOM_MULTIPLIER + RANDOM_INCREMENT};
    }
    return jumps;
  }();
  std::uint32_t JumpedState(std::size_t k) const {
    return (state_ * JUMPS[k].multiplier + JUMPS[k].increment) & 0xFFFFFF;
  }
  float Jumped(std::size_t k) const { return static_cast<float>(JumpedState(k)) / 16777216.0f; }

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
