#include "platform/web/DomKeys.h"

#include <array>
#include <optional>

namespace {

struct NamedKey {
  std::string_view name;
  std::uint8_t code;
  bool extended;  // delivered as 0 and the code
};

// Tab and the function keys are not among them: the page keeps those for the browser
// (web/page.mjs), so they never reach the program.
constexpr std::array<NamedKey, 13> NAMED_KEYS = {{
    {"Escape", KEY_ESCAPE, false},  {"Enter", KEY_ENTER, false},      {"Backspace", KEY_BACKSPACE, false},
    {"ArrowUp", KEY_UP, true},      {"ArrowLeft", KEY_LEFT, true},    {"ArrowRight", KEY_RIGHT, true},
    {"ArrowDown", KEY_DOWN, true},  {"Home", KEY_HOME, true},         {"End", KEY_END, true},
    {"PageUp", KEY_PAGE_UP, true},  {"PageDown", KEY_PAGE_DOWN, true}, {"Insert", KEY_INSERT, true},
    {"Delete", KEY_DELETE, true},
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
