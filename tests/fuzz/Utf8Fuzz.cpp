// The UTF-8 reader against the table of well-formed sequences: every call takes what the
// model takes and gives what it gives; a malformed byte is taken alone; whatever is read
// well formed encodes back to exactly the bytes taken.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/KeyCodes.h"
#include "tests/fuzz/Utf8Model.h"

namespace {

[[noreturn]] void Fail(const char* what, std::size_t offset) {
  std::fprintf(stderr, "utf-8 fuzz: %s at byte %zu\n", what, offset);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  std::string_view text = all;
  while (!text.empty()) {
    const std::size_t offset = all.size() - text.size();
    const ModelCodePoint expected = ModelTakeCodePoint(text);
    const std::string_view before = text;
    const char32_t code = TakeCodePoint(text);
    const std::size_t taken = before.size() - text.size();
    if (taken != expected.length) Fail("took a different number of bytes than the model", offset);
    if (!expected.wellFormed) {
      if (code != NOT_A_CODE_POINT) Fail("accepted a sequence the model rejects", offset);
      if (CharacterByte(code) != SUBSTITUTE_CHARACTER) Fail("a rejected sequence is not the substitute byte", offset);
      continue;
    }
    if (code != expected.code) Fail("read a different code point than the model", offset);
    if (ModelEncode(code) != before.substr(0, taken)) Fail("the code point does not encode to the bytes taken", offset);
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) Fail("gave a value that is no code point", offset);
  }
  std::string_view empty;
  if (TakeCodePoint(empty) != NOT_A_CODE_POINT) Fail("read a code point from nothing", 0);
  return 0;
}
