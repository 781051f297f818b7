/*
 * Decodes and encodes UTF-8 from a table of lead and second byte ranges. The second byte's range
 * alone rules out overlong forms, surrogates and values above 10FFFF, so the decoded value needs
 * no check. ModelEncode reverses ModelTakeCodePoint, so the bytes can be compared.
 */
#include "tests/fuzz/Utf8Model.h"

namespace {

struct Row {
  unsigned char leadFirst, leadLast;
  unsigned char secondFirst, secondLast;  // the second byte's own range
  std::size_t length;
};

// The well-formed sequences: after the second byte every byte is 80..BF.
constexpr Row ROWS[] = {
    {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3}, {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3},
    {0xEE, 0xEF, 0x80, 0xBF, 3}, {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
};

}  // namespace

// The text must hold at least one byte, since byte(0) is read without a size check.
ModelCodePoint ModelTakeCodePoint(std::string_view text) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (byte(0) < 0x80) return {true, byte(0), 1};
  for (const Row& row : ROWS) {
    if (byte(0) < row.leadFirst || byte(0) > row.leadLast) continue;
    // The size test comes first so that no byte past the end is read. Lead ranges do not overlap,
    // so no later row could match.
    if (text.size() < row.length || byte(1) < row.secondFirst || byte(1) > row.secondLast) break;
    bool continuing = true;
    for (std::size_t i = 2; i < row.length; ++i) continuing = continuing && byte(i) >= 0x80 && byte(i) <= 0xBF;
    if (!continuing) break;
    // Each byte contributes its low bits below the lead's: 5, 4 or 3 bits of the lead.
    const unsigned leadBits = row.length == 2 ? 0x1F : row.length == 3 ? 0x0F : 0x07;
    char32_t code = byte(0) & leadBits;
    // E2 82 AC gives 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 20AC.
    for (std::size_t i = 1; i < row.length; ++i) code = code * 64 + (byte(i) - 0x80);
    return {true, code, row.length};
  }
  // Leads 80..C1 and F5..FF match no row and end here too.
  return {false, 0, 1};
}

std::string ModelEncode(char32_t code) {
  std::string bytes;
  if (code < 0x80) {
    bytes += static_cast<char>(code);
  } else if (code < 0x800) {
    bytes += static_cast<char>(0xC0 + code / 64);
    bytes += static_cast<char>(0x80 + code % 64);
  } else if (code < 0x10000) {
    bytes += static_cast<char>(0xE0 + code / 4096);
    bytes += static_cast<char>(0x80 + code / 64 % 64);
    bytes += static_cast<char>(0x80 + code % 64);
  } else {
    bytes += static_cast<char>(0xF0 + code / 262144);
    bytes += static_cast<char>(0x80 + code / 4096 % 64);
    bytes += static_cast<char>(0x80 + code / 64 % 64);
    bytes += static_cast<char>(0x80 + code % 64);
  }
  return bytes;
}
