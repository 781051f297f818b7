#include "landscape/Smoothing.h"

#include "platform/Services.h"

void SmoothRegion(Services&, std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                  std::int16_t, float, bool, KeyPollPoint) {}

void ShowHintAndSmooth(Services&) {}
