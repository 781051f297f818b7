#pragma once
// What the window's title bar says. The picture speaks Lithuanian and stays exactly as it
// is; the title gives a waiting question's meaning in the reader's language (English
// unless the locale has a translation), for those who cannot read the screen's, and once
// the painting has begun the clock reading that made the landscape,
// so that --clock can bring it back. "saved" follows while a picture saved with F12 is news.
#include <optional>
#include <string>

#include "platform/Backend.h"

inline constexpr const char* PROGRAM_NAME = "Ugnikalnis";

// A waiting question's meaning and keys in the reader's language (UTF-8), as the title and
// the caption beside the picture give it.
std::string QuestionInWords(Question question);

std::string WindowTitle(std::optional<Question> waiting, std::optional<float> reading, bool saved);
