#pragma once
// The colour of one ground pixel: |cos(column / 100 x row x r) x 10|, the argument and
// the cosine worked out in extended precision, rounded to the nearest integer with ties
// to even; 0..10. Fast for the ground's columns 0..640 and rows up to 450.
#include <cstdint>
#include <span>

std::int16_t TextureColour(std::int16_t column, std::int16_t row, float r);

// TextureColour of rows firstRow, firstRow + 1, ... of one column, with the numbers of
// `r` in turn, into `colours` (as long as `r`). Rows past 32767 are not meaningful.
void TextureColours(std::int16_t column, std::int16_t firstRow, std::span<const float> r,
                    std::span<std::int16_t> colours);
