#pragma once
// The picture's one filter: an in-place average of ten samples around each pixel of a
// rectangle, pass after pass, polling the keyboard once per computed value.
#include <cstdint>

struct Services;

enum class KeyPollPoint { BEFORE_WRITE, AFTER_WRITE };

void SmoothRegion(Services& services, std::int16_t xFirst, std::int16_t xLast, std::int16_t xStep,
                  std::int16_t yFirst, std::int16_t yLast, std::int16_t passes, float divisor,
                  bool writeRightNeighbour, KeyPollPoint keyPoll);

// Shows the key hint on text row 1 while the volcano's rectangle is softened.
void ShowHintAndSmooth(Services& services);
