#pragma once
// An independent reading of UTF-8 for the fuzz targets to check against: the table of
// well-formed byte sequences, row by row, with no arithmetic shared with the program.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct ModelCodePoint {
  bool wellFormed;
  char32_t code;       // when well formed
  std::size_t length;  // bytes taken: the sequence, or 1 when malformed
};

ModelCodePoint ModelTakeCodePoint(std::string_view text);

// The UTF-8 bytes of a code point the model accepts.
std::string ModelEncode(char32_t code);
