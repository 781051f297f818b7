#include "platform/KeyCodes.h"

#include <string>

namespace {

// The smallest code point each length may carry: anything below has a shorter form, and
// an overlong form would let a byte pose as another (C1 BA as z).
constexpr char32_t SMALLEST_OF_LENGTH[] = {0, 0, 0x80, 0x800, 0x10000};
constexpr char32_t LARGEST_CODE_POINT = 0x10FFFF;

bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

}  // namespace

char32_t TakeCodePoint(std::string_view& text) {
  if (text.empty()) return NOT_A_CODE_POINT;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                           : (lead >> 3) == 0x1E ? 4 : 0;
  // Whatever is wrong, only the first byte is taken, so broken text still advances and
  // the bytes after it are read again on their own.
  const auto malformed = [&text] {
    text.remove_prefix(1);
    return NOT_A_CODE_POINT;
  };
  if (length == 0 || text.size() < length) return malformed();
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return malformed();
    code = (code << 6) | (next & 0x3F);
  }
  if (code < SMALLEST_OF_LENGTH[length] || code > LARGEST_CODE_POINT || IsSurrogate(code)) return malformed();
  text.remove_prefix(length);
  return code;
}

namespace {

std::string HexEscape(unsigned char byte) {
  constexpr char DIGITS[] = "0123456789abcdef";
  return {'\\', 'x', DIGITS[byte >> 4], DIGITS[byte & 0xF]};
}

}  // namespace

std::string ShownArgument(std::string_view argument) {
  std::string shown;
  while (!argument.empty()) {
    const std::string_view rest = argument;
    const char32_t code = TakeCodePoint(argument);
    const std::string_view taken = rest.substr(0, rest.size() - argument.size());
    if (code == '\n') {
      shown += "\\n";
    } else if (code == '\t') {
      shown += "\\t";
    } else if (code == '\r') {
      shown += "\\r";
    } else if (code == '\\') {
      shown += "\\\\";
    } else if (code == NOT_A_CODE_POINT || code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
      for (const char byte : taken) shown += HexEscape(static_cast<unsigned char>(byte));
    } else {
      shown += taken;
    }
  }
  return shown;
}
