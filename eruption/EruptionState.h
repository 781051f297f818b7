#pragma once
// Everything the eruption keeps from frame to frame. Tables are indexed as the picture
// numbers them: particles 1..150 and ring slots 1..1550, with entry 0 unused, so the
// particle number is both the index and the angle that enters COS(n) and SIN(n).
#include <array>
#include <cstdint>

inline constexpr std::int16_t PARTICLE_COUNT = 50;      // particles animated, one frame each per cycle
inline constexpr std::int16_t LAUNCH_TABLE_SIZE = 150;  // entries the fill launches
inline constexpr std::int16_t SMOKE_RING_SIZE = 1550;   // 31 cycles of 50 frames
inline constexpr float AGE_STEP = 3;

struct EruptionState {
  // Launch tables.
  std::array<float, LAUNCH_TABLE_SIZE + 1> offsetX{};  // path's offset from craterX, pixels
  std::array<float, LAUNCH_TABLE_SIZE + 1> speedY{};   // pixels per unit of age, never positive
  std::array<float, LAUNCH_TABLE_SIZE + 1> age{};      // a whole multiple of 3

  // Frame.
  float particleColour = 0;  // never reset: carries over where no age rule applies
  float particleX = 0;
  float particleY = 0;

  // Smoke ring: positions only; a slot never written holds (0, 0).
  std::array<float, SMOKE_RING_SIZE + 1> ringX{};
  std::array<float, SMOKE_RING_SIZE + 1> ringY{};
  std::int16_t ringSlot = 0;  // 1..1550 from the first frame on
  float ringColour = 0;

  std::uint64_t framesStepped = 0;  // frames run since the eruption began
  std::uint64_t cyclesRun = 0;      // cycles whose 50 frames have all run
};
