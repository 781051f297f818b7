#pragma once
// The one key read after every cycle: z switches the fire and the palette (only when the
// colours may change), x the smoke, ? shows the credit line and ends after one more key,
// Esc ends at once. Keys compare byte for byte; every other key is ignored.
#include <string_view>

#include "eruption/EruptionSettings.h"

struct Services;

inline constexpr std::string_view CREDIT_LINE = "Ugnikalnis: naktinis issiverzimas. Aciu, kad ziurejote!";

// Reads at most one key without waiting; returns unless the key ends the program.
void HandleKey(Services& services, EruptionSettings& settings);
