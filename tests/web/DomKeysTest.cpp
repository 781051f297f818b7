#include <gtest/gtest.h>

#include <string>

#include "platform/web/DomKeys.h"

namespace {

struct Case {
  const char* key;
  bool control;
  KeyString expected;
};

std::string Bytes(const KeyString& key) {
  std::string text;
  for (const char c : key.View()) text += std::to_string(static_cast<unsigned char>(c)) + " ";
  return text.empty() ? "(none)" : text;
}

TEST(DomKeys, KeysHaveTheWindowsCodes) {
  const Case cases[] = {
      {"z", false, KeyString::Character('z')},
      {"Z", false, KeyString::Character('Z')},
      {"?", false, KeyString::Character('?')},
      {" ", false, KeyString::Character(' ')},
      {"^", false, KeyString::Character('^')},
      {"Escape", false, KeyString::Character(27)},
      {"Enter", false, KeyString::Character(13)},
      {"Backspace", false, KeyString::Character(8)},
      {"Tab", false, KeyString::Character(9)},
      {"ArrowUp", false, KeyString::Extended(72)},
      {"ArrowLeft", false, KeyString::Extended(75)},
      {"ArrowRight", false, KeyString::Extended(77)},
      {"ArrowDown", false, KeyString::Extended(80)},
      {"Home", false, KeyString::Extended(71)},
      {"End", false, KeyString::Extended(79)},
      {"PageUp", false, KeyString::Extended(73)},
      {"PageDown", false, KeyString::Extended(81)},
      {"Insert", false, KeyString::Extended(82)},
      {"Delete", false, KeyString::Extended(83)},
      {"F1", false, KeyString::Extended(59)},
      {"F10", false, KeyString::Extended(68)},
      {"F12", false, KeyString::Extended(134)},
      // Latin-1 letters keep their code; beyond 0xFF no one-byte code exists.
      {"\xC3\xA9", false, KeyString::Character(0xE9)},
      {"\xC4\x85", false, KeyString::Character(SUBSTITUTE_CHARACTER)},
      {"\xE2\x82\xAC", false, KeyString::Character(SUBSTITUTE_CHARACTER)},
      // Ctrl turns a letter of either case into its control code and leaves other keys.
      {"z", true, KeyString::Character(26)},
      {"A", true, KeyString::Character(1)},
      {"1", true, KeyString::Character('1')},
      {"Enter", true, KeyString::Character(13)},
      {"ArrowUp", true, KeyString::Extended(72)},
      // No code: modifiers alone, unknown named keys, F11 and broken UTF-8.
      {"Shift", false, {}},
      {"Control", false, {}},
      {"AudioVolumeUp", false, {}},
      {"F11", false, {}},
      {"Dead", false, {}},
      {"", false, {}},
      {"\xC4", false, {}},
      {"\xC4z", false, {}},
  };
  for (const Case& c : cases) {
    const KeyString actual = KeyFromDomKey(c.key, c.control);
    EXPECT_EQ(Bytes(actual), Bytes(c.expected)) << "key \"" << c.key << "\" control " << c.control;
  }
}

}  // namespace
