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

namespace {

// Whether a code point is a letter of an alphabet other than the Latin one.
bool IsLetterOfAnotherAlphabet(char32_t c) {
  // The alphabets a keyboard layout types directly, one key a letter: Greek, Cyrillic,
  // Armenian, Hebrew, Arabic and the scripts of India and South-East Asia, Georgian,
  // Greek with accents; Glagolitic to Tifinagh; kana; Hangul. The Latin blocks among them
  // (Latin Extended Additional and -C) stay Latin.
  if (c >= 0x1E00 && c <= 0x1EFF) return false;
  if (c >= 0x2C60 && c <= 0x2C7F) return false;
  return (c >= 0x370 && c < 0x2000) || (c >= 0x2C00 && c <= 0x2DFF) || (c >= 0x3040 && c <= 0x30FF) ||
         (c >= 0x3130 && c <= 0x318F) || (c >= 0xA640 && c <= 0xA69F) || (c >= 0xAC00 && c <= 0xD7A3);
}

// The Latin letter printed on the physical key, for a key whose layout types a letter of
// another alphabet (or a letter key the layout names by such a letter).
std::optional<char> LatinLetterOfKey(SDL_Scancode scancode) {
  if (scancode < SDL_SCANCODE_A || scancode > SDL_SCANCODE_Z) return std::nullopt;
  return static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
}

bool UpperCase(Uint16 mod) { return ((mod & KMOD_SHIFT) != 0) != ((mod & KMOD_CAPS) != 0); }

// The key's name as a Latin lower-case letter where the layout names it by another
// alphabet's letter; otherwise its own name.
SDL_Keycode LatinSym(const SDL_Keysym& key) {
  if (key.sym < 0 || !IsLetterOfAnotherAlphabet(static_cast<char32_t>(key.sym))) return key.sym;
  const auto latin = LatinLetterOfKey(key.scancode);
  return latin ? static_cast<SDL_Keycode>(*latin) : key.sym;
}

}  // namespace

WindowControl KeyTranslator::KeyDown(const SDL_Keysym& key, KeyStroke stroke, double now, KeyQueue& keys) {
  // A new key-down means the previous one's text is not coming.
  Flush(std::numeric_limits<double>::infinity(), keys);
  if (stroke == KeyStroke::Repeated) {
    // Its text follows it as a new key's would; it is dropped when it comes.
    waiting_ = key;
    waitingSince_ = now;
    waitingRepeats_ = true;
    return WindowControl::None;
  }
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_ALT) != 0;
  const SDL_Keycode sym = LatinSym(key);
  if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
    return WindowControl::ToggleFullScreen;
  }
  if (ctrl && (sym == SDLK_c || sym == SDLK_PAUSE || sym == SDLK_CANCEL)) {
    return WindowControl::Break;
  }
  if (IsModifier(sym)) return WindowControl::None;
  if (const auto code = ControlCharacter(sym)) {
    keys.Push(KeyString::Character(*code));
  } else if (const auto extended = ExtendedKeyCode(sym)) {
    keys.Push(KeyString::Extended(*extended));
  } else {
    waiting_ = key;
    waitingSince_ = now;
    waitingRepeats_ = false;
  }
  return WindowControl::None;
}

void KeyTranslator::TextInput(std::string_view utf8, KeyQueue& keys) {
  // The text belongs to the waiting key-down, or came on its own from an input method.
  const std::optional<SDL_Keysym> key = waiting_;
  const bool repeated = waitingRepeats_;
  waiting_.reset();
  waitingRepeats_ = false;
  if (key && repeated) return;
  std::string_view rest = utf8;
  const char32_t first = TakeCodePoint(rest);
  if (key && rest.empty() && IsLetterOfAnotherAlphabet(first)) {
    if (const auto latin = LatinLetterOfKey(key->scancode)) {
      const char letter = UpperCase(key->mod) ? static_cast<char>(*latin - 'a' + 'A') : *latin;
      keys.Push(KeyString::Character(static_cast<std::uint8_t>(letter)));
      return;
    }
  }
  while (!utf8.empty()) keys.Push(KeyString::Character(CharacterByte(TakeCodePoint(utf8))));
}

void KeyTranslator::Flush(double now, KeyQueue& keys) {
  if (!waiting_ || now < waitingSince_ + TEXT_WAIT_SECONDS) return;
  const SDL_Keysym key = *waiting_;
  const bool repeated = waitingRepeats_;
  waiting_.reset();
  waitingRepeats_ = false;
  if (!repeated) BuildFromKeyDown(key, keys);
}

std::optional<double> KeyTranslator::TextDeadline() const {
  if (!waiting_) return std::nullopt;
  return waitingSince_ + TEXT_WAIT_SECONDS;
}

void KeyTranslator::BuildFromKeyDown(const SDL_Keysym& key, KeyQueue& keys) {
  const SDL_Keycode sym = LatinSym(key);
  if (const auto keypad = KeypadCode(sym)) {
    keys.Push(KeyString::Extended(*keypad));
    return;
  }
  // Keys that type no ASCII character by themselves (dead keys, media keys) are no key.
  if (sym < 0x20 || sym > 0x7E) return;
  auto character = static_cast<std::uint8_t>(sym);
  const bool letter = character >= 'a' && character <= 'z';
  if (letter && (key.mod & KMOD_CTRL) != 0) {
    character = ControlCode(character);
  } else if (letter && UpperCase(key.mod)) {
    character = static_cast<std::uint8_t>(character - 'a' + 'A');
  }
  keys.Push(KeyString::Character(character));
}
