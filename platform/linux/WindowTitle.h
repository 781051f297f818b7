#pragma once
// What the window's title bar says. The picture speaks Lithuanian and stays exactly as it
// is; the title gives a waiting question's meaning in English, for those who cannot read
// the screen's, and is the program's name otherwise.
#include <optional>
#include <string>

#include "platform/Backend.h"

inline constexpr const char* PROGRAM_NAME = "Ugnikalnis";

std::string WindowTitle(std::optional<Question> waiting);
