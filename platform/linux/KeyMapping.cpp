#include "platform/linux/KeyMapping.h"

#include <limits>

#include "platform/KeyCodes.h"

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
    case SDLK_ESCAPE: return KEY_ESCAPE;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KEY_ENTER;
    case SDLK_BACKSPACE: return KEY_BACKSPACE;
    case SDLK_TAB: return KEY_TAB;
    default: return std::nullopt;
  }
}

// The keypad without Num Lock types nothing and acts as the cursor block.
std::optional<std::uint8_t> KeypadCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_8: return KEY_UP;
    case SDLK_KP_4: return KEY_LEFT;
    case SDLK_KP_6: return KEY_RIGHT;
    case SDLK_KP_2: return KEY_DOWN;
    case SDLK_KP_7: return KEY_HOME;
    case SDLK_KP_1: return KEY_END;
    case SDLK_KP_9: return KEY_PAGE_UP;
    case SDLK_KP_3: return KEY_PAGE_DOWN;
    case SDLK_KP_0: return KEY_INSERT;
    case SDLK_KP_PERIOD: return KEY_DELETE;
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<std::uint8_t> ExtendedKeyCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP: return KEY_UP;
    case SDLK_LEFT: return KEY_LEFT;
    case SDLK_RIGHT: return KEY_RIGHT;
    case SDLK_DOWN: return KEY_DOWN;
    case SDLK_HOME: return KEY_HOME;
    case SDLK_END: return KEY_END;
    case SDLK_PAGEUP: return KEY_PAGE_UP;
    case SDLK_PAGEDOWN: return KEY_PAGE_DOWN;
    case SDLK_INSERT: return KEY_INSERT;
    case SDLK_DELETE: return KEY_DELETE;
    case SDLK_F12: return KEY_F12;
    default:
      if (key >= SDLK_F1 && key <= SDLK_F10) return static_cast<std::uint8_t>(KEY_F1 + (key - SDLK_F1));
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
  while (!utf8.empty()) Deliver(KeyString::Character(CharacterByte(TakeCodePoint(utf8))), keys);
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
    character = ControlCode(character);
  } else if (letter && ((key.mod & KMOD_SHIFT) != 0) != ((key.mod & KMOD_CAPS) != 0)) {
    character = static_cast<std::uint8_t>(character - 'a' + 'A');
  }
  Deliver(KeyString::Character(character), keys);
}

void KeyTranslator::Deliver(KeyString key, KeyQueue& keys) {
  if (keys.Push(key)) ++delivered_;
}
