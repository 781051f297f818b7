#include "platform/web/DomKeys.h"

#include <array>
#include <cstdint>

namespace {

struct NamedKey {
  std::string_view name;
  std::uint8_t code;
  bool extended;  // delivered as 0 and the code
};

constexpr std::array<NamedKey, 24> NAMED_KEYS = {{
    {"Escape", 27, false},    {"Enter", 13, false},    {"Backspace", 8, false},
    {"Tab", 9, false},        {"ArrowUp", 72, true},   {"ArrowLeft", 75, true},
    {"ArrowRight", 77, true}, {"ArrowDown", 80, true}, {"Home", 71, true},
    {"End", 79, true},        {"PageUp", 73, true},    {"PageDown", 81, true},
    {"Insert", 82, true},     {"Delete", 83, true},    {"F1", 59, true},
    {"F2", 60, true},         {"F3", 61, true},        {"F4", 62, true},
    {"F5", 63, true},         {"F6", 64, true},        {"F7", 65, true},
    {"F8", 66, true},         {"F9", 67, true},        {"F10", 68, true},
}};

// A key name of one ASCII character; other characters have no one-byte code.
int SingleCharacter(std::string_view key) {
  if (key.size() != 1) return -1;
  const auto byte = static_cast<unsigned char>(key[0]);
  return byte < 0x80 ? byte : -1;
}

}  // namespace

KeyString KeyFromDomKey(std::string_view key) {
  if (const int code = SingleCharacter(key); code > 0) {
    return KeyString::Character(static_cast<std::uint8_t>(code));
  }
  for (const NamedKey& named : NAMED_KEYS) {
    if (named.name == key) {
      return named.extended ? KeyString::Extended(named.code) : KeyString::Character(named.code);
    }
  }
  return {};
}
