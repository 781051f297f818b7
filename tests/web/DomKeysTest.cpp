/*
 * Runs a table of DOM key names through KeyFromDomKey and compares each result with the expected
 * key string, both first turned into text by Bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/web/DomKeys.h"

namespace {

struct Case {
  const char* key;
  // Left as {} where the key must give no key string at all.
  KeyString expected;
};

std::string Bytes(const KeyString& key) {
  std::string text;
  // Without the cast, a platform with signed char would print 0xE9 as -23 instead of 233.
  for (const char c : key.View()) text += std::to_string(static_cast<unsigned char>(c)) + " ";
  return text.empty() ? "(none)" : text;
}

TEST(DomKeys, KeysHaveTheWindowsCodes) {
  // The names are UTF-8: C3 A9 decodes to 0xC0 + 0x29 = 0xE9, which fits one byte, while C4 85
  // gives 0x105, which does not.
  const Case cases[] = {
      {"z", KeyString::Character('z')},
      {"Z", KeyString::Character('Z')},
      {"?", KeyString::Character('?')},
      {" ", KeyString::Character(' ')},
      {"^", KeyString::Character('^')},
      {"Escape", KeyString::Character(27)},
      {"Enter", KeyString::Character(13)},
      {"Backspace", KeyString::Character(8)},
      {"ArrowUp", KeyString::Extended(72)},
      {"ArrowLeft", KeyString::Extended(75)},
      {"ArrowRight", KeyString::Extended(77)},
      {"ArrowDown", KeyString::Extended(80)},
      {"Home", KeyString::Extended(71)},
      {"End", KeyString::Extended(79)},
      {"PageUp", KeyString::Extended(73)},
      {"PageDown", KeyString::Extended(81)},
      {"Insert", KeyString::Extended(82)},
      {"Delete", KeyString::Extended(83)},
      // Latin-1 letters keep their code; beyond 0xFF no one-byte code exists.
      {"\xC3\xA9", KeyString::Character(0xE9)},
      {"\xC4\x85", KeyString::Character(SUBSTITUTE_CHARACTER)},
      {"\xE2\x82\xAC", KeyString::Character(SUBSTITUTE_CHARACTER)},
      // No code: modifiers alone, unknown named keys, Tab and the function keys (the
      // page's), and broken UTF-8.
      {"Shift", {}},
      {"Tab", {}},
      {"F1", {}},
      {"F12", {}},
      {"Control", {}},
      {"AudioVolumeUp", {}},
      {"F11", {}},
      {"Dead", {}},
      {"", {}},
      {"\xC4", {}},
      {"\xC4z", {}},
  };
  for (const Case& c : cases) {
    const KeyString actual = KeyFromDomKey(c.key);
    // Comparing as text makes a mismatch print the codes, and EXPECT lets the remaining rows run.
    EXPECT_EQ(Bytes(actual), Bytes(c.expected)) << "key \"" << c.key << "\"";
  }
}

}  // namespace
