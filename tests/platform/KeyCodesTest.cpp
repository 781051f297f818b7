/*
 * Checks how UTF-8 text is taken apart one code point at a time. ReadAll calls TakeCodePoint until
 * the text is used up, and the table compares the codes with those expected, BAD standing for each
 * rejected byte. A last test follows a rejected sequence on into CharacterByte.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/KeyCodes.h"

namespace {

constexpr char32_t BAD = NOT_A_CODE_POINT;

// The view is a copy that TakeCodePoint shortens from the front; the loop ends because even a
// rejected byte is taken.
std::vector<char32_t> ReadAll(std::string_view text) {
  std::vector<char32_t> codes;
  while (!text.empty()) codes.push_back(TakeCodePoint(text));
  return codes;
}

}  // namespace

TEST(TakeCodePoint, ReadsWellFormedTextAndRejectsEveryOtherSequenceByteByByte) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<char32_t> codes;
  };
  const std::vector<Case> cases = {
      {"ASCII", "z?", {U'z', U'?'}},
      {"smallest and largest of each length",
       "\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
       {0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF}},
      {"around the surrogates", "\xed\x9f\xbf\xee\x80\x80", {0xD7FF, 0xE000}},
      {"overlong z", "\xc1\xba", {BAD, BAD}},
      {"overlong NUL", "\xc0\x80", {BAD, BAD}},
      {"overlong of three bytes", "\xe0\x9f\xbf", {BAD, BAD, BAD}},
      {"overlong of four bytes", "\xf0\x8f\xbf\xbf", {BAD, BAD, BAD, BAD}},
      {"first surrogate", "\xed\xa0\x80", {BAD, BAD, BAD}},
      {"last surrogate", "\xed\xbf\xbf", {BAD, BAD, BAD}},
      {"above U+10FFFF", "\xf4\x90\x80\x80", {BAD, BAD, BAD, BAD}},
      {"largest lead", "\xf7\xbf\xbf\xbf", {BAD, BAD, BAD, BAD}},
      {"leads that are never UTF-8", "\xf8\xff", {BAD, BAD}},
      {"stray continuation", "\x80z", {BAD, U'z'}},
      {"cut short, then a letter", "\xe2\x82z", {BAD, BAD, U'z'}},
      {"cut short at the end", "\xf0\x9f\x98", {BAD, BAD, BAD}},
  };
  for (const Case& test : cases) EXPECT_EQ(ReadAll(test.bytes), test.codes) << test.name;
}

TEST(TakeCodePoint, RejectedTextBecomesTheSubstituteByteNotTheCharacterItPosesAs) {
  // Decoded without a length check, C1 BA would be 1 * 64 + 0x3A = 0x7A, the letter z.
  std::string_view overlong = "\xc1\xba";
  EXPECT_EQ(CharacterByte(TakeCodePoint(overlong)), SUBSTITUTE_CHARACTER);
}
