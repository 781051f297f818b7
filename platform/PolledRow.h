#pragma once
// A row of values written with one key poll each, the way the painting's smoothing writes
// them: a key seen by any poll ends the row there, with exactly the writes made before that
// poll on the screen. Where nothing can happen between the writes (the backend is not due
// before the row's last one and no key can come for any of its polls) the row is written
// at once and its work and polls counted in one step, leaving the services exactly as the
// writes and polls one by one would; otherwise they are made one by one.
#include <cstdint>
#include <span>

#include "platform/Keyboard.h"

struct Services;

enum class KeyPollPoint { BEFORE_WRITE, AFTER_WRITE };

struct PolledRow {
  int x;           // the first value's column; in 32 bits so that the last cannot wrap round
  std::int16_t y;  // the row
  int step;        // columns from one value to the next
  bool pairs;      // each value is also written to the pixel right of its own
  KeyPollPoint poll;
};

// Writes the values at x, x + step, ... of the row, one SetPixel each (two with pairs), and
// polls the keyboard once per value. Returns the first key a poll finds, or an empty key.
KeyString WriteRowPolling(Services& services, const PolledRow& row, std::span<const std::int16_t> values);
