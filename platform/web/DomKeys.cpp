#include "platform/web/DomKeys.h"

#include <array>
#include <optional>

namespace {

struct NamedKey {
  std::string_view name;
  std::uint8_t code;
  bool extended;  // delivered as 0 and the code
};

constexpr std::uint8_t F(int number) { return static_cast<std::uint8_t>(KEY_F1 + number - 1); }

constexpr std::array<NamedKey, 25> NAMED_KEYS = {{
    {"Escape", KEY_ESCAPE, false},   {"Enter", KEY_ENTER, false},    {"Backspace", KEY_BACKSPACE, false},
    {"Tab", KEY_TAB, false},         {"ArrowUp", KEY_UP, true},      {"ArrowLeft", KEY_LEFT, true},
    {"ArrowRight", KEY_RIGHT, true}, {"ArrowDown", KEY_DOWN, true},  {"Home", KEY_HOME, true},
    {"End", KEY_END, true},          {"PageUp", KEY_PAGE_UP, true},  {"PageDown", KEY_PAGE_DOWN, true},
    {"Insert", KEY_INSERT, true},    {"Delete", KEY_DELETE, true},   {"F1", F(1), true},
    {"F2", F(2), true},              {"F3", F(3), true},             {"F4", F(4), true},
    {"F5", F(5), true},              {"F6", F(6), true},             {"F7", F(7), true},
    {"F8", F(8), true},              {"F9", F(9), true},             {"F10", F(10), true},
    {"F12", KEY_F12, true},
}};

// The code point of a key name that is exactly one character of UTF-8. Named keys are
// several ASCII letters, so anything longer than one character is not a character.
std::optional<char32_t> SingleCharacter(std::string_view key) {
  const char32_t code = TakeCodePoint(key);
  if (code == NOT_A_CODE_POINT || !key.empty()) return std::nullopt;
  return code;
}

}  // namespace

KeyString KeyFromDomKey(std::string_view key) {
  if (const auto code = SingleCharacter(key)) return KeyString::Character(CharacterByte(*code));
  for (const NamedKey& named : NAMED_KEYS) {
    if (named.name == key) {
      return named.extended ? KeyString::Extended(named.code) : KeyString::Character(named.code);
    }
  }
  return {};
}
