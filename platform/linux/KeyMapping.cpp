#include "platform/linux/KeyMapping.h"

#include <limits>

namespace {

bool IsModifier(SDL_Keycode key) {
  switch (key) {
    case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LSHIFT: case SDLK_RSHIFT:
    case SDLK_LALT: case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI:
    case SDLK_MODE: case SDLK_CAPSLOCK: case SDLK_NUMLOCKCLEAR: case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

std::optional<std::uint8_t> ControlCharacter(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return 27;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    default: return std::nullopt;
  }
}

// The keypad without Num Lock types nothing and acts as the cursor block.
std::optional<std::uint8_t> KeypadCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_8: return 72;
    case SDLK_KP_4: return 75;
    case SDLK_KP_6: return 77;
    case SDLK_KP_2: return 80;
    case SDLK_KP_7: return 71;
    case SDLK_KP_1: return 79;
    case SDLK_KP_9: return 73;
    case SDLK_KP_3: return 81;
    case SDLK_KP_0: return 82;
    case SDLK_KP_PERIOD: return 83;
    default: return std::nullopt;
  }
}

// Decodes one code point from the front of `text`, advancing it; malformed bytes count
// as one code point each, so a broken sequence still delivers a key.
char32_t NextCodePoint(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || static_cast<int>(text.size()) < length) {
    text.remove_prefix(1);
    return std::numeric_limits<char32_t>::max();
  }
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) {
      text.remove_prefix(1);
      return std::numeric_limits<char32_t>::max();
    }
    code = (code << 6) | (next & 0x3F);
  }
  text.remove_prefix(length);
  return code;
}

}  // namespace

std::optional<std::uint8_t> ExtendedKeyCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP: return 72;
    case SDLK_LEFT: return 75;
    case SDLK_RIGHT: return 77;
    case SDLK_DOWN: return 80;
    case SDLK_HOME: return 71;
    case SDLK_END: return 79;
    case SDLK_PAGEUP: return 73;
    case SDLK_PAGEDOWN: return 81;
    case SDLK_INSERT: return 82;
    case SDLK_DELETE: return 83;
    case SDLK_F12: return 134;
    default:
      if (key >= SDLK_F1 && key <= SDLK_F10) return static_cast<std::uint8_t>(59 + (key - SDLK_F1));
      return std::nullopt;
  }
}

WindowControl KeyTranslator::KeyDown(const SDL_Keysym& key, double now, KeyQueue& keys) {
  // A new key-down means the previous one's text is not coming.
  Flush(std::numeric_limits<double>::infinity(), keys);
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_ALT) != 0;
  if (key.sym == SDLK_F11 || (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER))) {
    return WindowControl::ToggleFullScreen;
  }
  if (ctrl && (key.sym == SDLK_c || key.sym == SDLK_PAUSE || key.sym == SDLK_CANCEL)) {
    return WindowControl::Break;
  }
  if (IsModifier(key.sym)) return WindowControl::None;
  if (const auto code = ControlCharacter(key.sym)) {
    Deliver(KeyString::Character(*code), keys);
  } else if (const auto extended = ExtendedKeyCode(key.sym)) {
    Deliver(KeyString::Extended(*extended), keys);
  } else {
    waiting_ = key;
    waitingSince_ = now;
  }
  return WindowControl::None;
}

void KeyTranslator::TextInput(std::string_view utf8, KeyQueue& keys) {
  // The text belongs to the waiting key-down, or came on its own from an input method.
  waiting_.reset();
  while (!utf8.empty()) {
    const char32_t code = NextCodePoint(utf8);
    Deliver(KeyString::Character(code <= 0xFF ? static_cast<std::uint8_t>(code) : SUBSTITUTE_CHARACTER),
            keys);
  }
}

void KeyTranslator::Flush(double now, KeyQueue& keys) {
  if (!waiting_ || now < waitingSince_ + TEXT_WAIT_SECONDS) return;
  const SDL_Keysym key = *waiting_;
  waiting_.reset();
  BuildFromKeyDown(key, keys);
}

std::optional<double> KeyTranslator::TextDeadline() const {
  if (!waiting_) return std::nullopt;
  return waitingSince_ + TEXT_WAIT_SECONDS;
}

void KeyTranslator::BuildFromKeyDown(const SDL_Keysym& key, KeyQueue& keys) {
  if (const auto keypad = KeypadCode(key.sym)) {
    Deliver(KeyString::Extended(*keypad), keys);
    return;
  }
  // Keys that type no ASCII character by themselves (dead keys, media keys) are no key.
  if (key.sym < 0x20 || key.sym > 0x7E) return;
  auto character = static_cast<std::uint8_t>(key.sym);
  const bool letter = character >= 'a' && character <= 'z';
  if (letter && (key.mod & KMOD_CTRL) != 0) {
    character = static_cast<std::uint8_t>(character - 'a' + 1);
  } else if (letter && ((key.mod & KMOD_SHIFT) != 0) != ((key.mod & KMOD_CAPS) != 0)) {
    character = static_cast<std::uint8_t>(character - 'a' + 'A');
  }
  Deliver(KeyString::Character(character), keys);
}

void KeyTranslator::Deliver(KeyString key, KeyQueue& keys) {
  if (keys.Push(key)) ++delivered_;
}
