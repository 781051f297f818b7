// The web page's key mapping against a model: a key name that is one character of UTF-8
// (read by the independent table) is that character's byte; a name of the table is its
// code; anything else is no key at all. (Keys typed with Ctrl never reach the mapping: the
// browser keeps them.)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/web/DomKeys.h"
#include "tests/fuzz/Utf8Model.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "dom keys fuzz: %s\n", what);
  std::abort();
}

// Written out again from the key codes, so a slip in the product's table shows. Tab and
// the function keys are not among them: the page leaves those to the browser.
const std::map<std::string, KeyString>& Names() {
  static const std::map<std::string, KeyString> names = {
      {"Escape", KeyString::Character(27)},    {"Enter", KeyString::Character(13)},
      {"Backspace", KeyString::Character(8)},  {"ArrowUp", KeyString::Extended(72)},
      {"ArrowLeft", KeyString::Extended(75)},  {"ArrowRight", KeyString::Extended(77)},
      {"ArrowDown", KeyString::Extended(80)},  {"Home", KeyString::Extended(71)},
      {"End", KeyString::Extended(79)},        {"PageUp", KeyString::Extended(73)},
      {"PageDown", KeyString::Extended(81)},   {"Insert", KeyString::Extended(82)},
      {"Delete", KeyString::Extended(83)},
  };
  return names;
}

KeyString Model(const std::string& name) {
  if (!name.empty()) {
    const ModelCodePoint first = ModelTakeCodePoint(name);
    if (first.wellFormed && first.length == name.size()) {
      const char32_t code = first.code;
      return KeyString::Character(code <= 0xFF ? static_cast<std::uint8_t>(code) : 0x1A);
    }
  }
  const auto named = Names().find(name);
  return named == Names().end() ? KeyString{} : named->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  const KeyString key = KeyFromDomKey(name);
  if (!(key == Model(name))) Fail("a key name maps to another key than the model's");
  if (key.length == 2 && key.bytes[0] != 0) Fail("a two-byte key does not begin with 0");
  return 0;
}
