#include "platform/web/DomKeys.h"

#include <array>
#include <optional>

namespace {

struct NamedKey {
  std::string_view name;
  std::uint8_t code;
  bool extended;  // delivered as 0 and the code
};

constexpr std::array<NamedKey, 25> NAMED_KEYS = {{
    {"Escape", 27, false},    {"Enter", 13, false},    {"Backspace", 8, false},
    {"Tab", 9, false},        {"ArrowUp", 72, true},   {"ArrowLeft", 75, true},
    {"ArrowRight", 77, true}, {"ArrowDown", 80, true}, {"Home", 71, true},
    {"End", 79, true},        {"PageUp", 73, true},    {"PageDown", 81, true},
    {"Insert", 82, true},     {"Delete", 83, true},    {"F1", 59, true},
    {"F2", 60, true},         {"F3", 61, true},        {"F4", 62, true},
    {"F5", 63, true},         {"F6", 64, true},        {"F7", 65, true},
    {"F8", 66, true},         {"F9", 67, true},        {"F10", 68, true},
    {"F12", 134, true},
}};

// The code point of a key name that is exactly one character of UTF-8. Named keys are
// several ASCII letters, so anything longer than one character is not a character.
std::optional<char32_t> SingleCharacter(std::string_view key) {
  if (key.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(key[0]);
  const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                           : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || key.size() != length) return std::nullopt;
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(key[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  return code;
}

}  // namespace

KeyString KeyFromDomKey(std::string_view key, bool control) {
  if (const auto code = SingleCharacter(key)) {
    const char32_t lower = *code >= 'A' && *code <= 'Z' ? *code - 'A' + 'a' : *code;
    if (control && lower >= 'a' && lower <= 'z') {
      return KeyString::Character(static_cast<std::uint8_t>(lower - 'a' + 1));
    }
    return KeyString::Character(*code <= 0xFF ? static_cast<std::uint8_t>(*code) : SUBSTITUTE_CHARACTER);
  }
  for (const NamedKey& named : NAMED_KEYS) {
    if (named.name == key) {
      return named.extended ? KeyString::Extended(named.code) : KeyString::Character(named.code);
    }
  }
  return {};
}
