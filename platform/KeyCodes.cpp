#include "platform/KeyCodes.h"

char32_t TakeCodePoint(std::string_view& text) {
  if (text.empty()) return NOT_A_CODE_POINT;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                           : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || text.size() < length) {
    text.remove_prefix(1);
    return NOT_A_CODE_POINT;
  }
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) {
      text.remove_prefix(1);
      return NOT_A_CODE_POINT;
    }
    code = (code << 6) | (next & 0x3F);
  }
  text.remove_prefix(length);
  return code;
}
