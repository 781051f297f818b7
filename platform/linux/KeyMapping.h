#pragma once
// The window's key events as the program's keys. SDL reports the character a key types
// only in a text-input event after its key-down, and none for Esc, Enter, Tab, Backspace
// or Ctrl and Alt combinations; so a key-down that may type a character waits briefly
// for its text, and one whose text never comes is built from the key-down itself.
//
// Delivered: the typed character as one byte (code points above 0xFF, which no command
// uses, as SUBSTITUTE_CHARACTER); Esc 27, Enter 13, Backspace 8, Tab 9; keys without a
// character as 0 and their code of ExtendedKeyCode (platform/KeyCodes.h); Ctrl with a letter as its control
// code. Modifiers alone deliver nothing.
//
// A held key counts once: the key-downs and the text a held key repeats are dropped, for
// every key and the window controls too, so holding z switches the fire once and never
// strobes the screen. Pressed again after its release, it counts again.
//
// Every layout: a letter key that types a letter of another alphabet (Cyrillic, Greek, …)
// counts as the Latin letter printed on the same physical key of a US keyboard, so the
// questions and the eruption's keys work on Russian, Ukrainian or Greek layouts. Latin
// layouts keep the character they type. Shift and Caps Lock give upper case.
//
// Alt+Enter and F11 are window controls, Ctrl+C and Ctrl+Break the break key: neither
// reaches the queue.
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/KeyCodes.h"
#include "platform/Keyboard.h"

enum class WindowControl { None, ToggleFullScreen, Break };

// A key-down as the user made it, or one the keyboard repeats while the key is held.
enum class KeyStroke { Pressed, Repeated };

// The code after the leading 0 for keys that type no character, or nothing.
std::optional<std::uint8_t> ExtendedKeyCode(SDL_Keycode key);

class KeyTranslator {
 public:
  // A key-down waits this long for its text before it is built from the key-down.
  static constexpr double TEXT_WAIT_SECONDS = 0.05;

  WindowControl KeyDown(const SDL_Keysym& key, KeyStroke stroke, double now, KeyQueue& keys);
  void TextInput(std::string_view utf8, KeyQueue& keys);
  // Builds the waiting key-down once its text is overdue (or at once when `now` is
  // infinity, e.g. before the program reads the queue for good).
  void Flush(double now, KeyQueue& keys);
  // When the waiting key-down will be overdue, if one waits.
  std::optional<double> TextDeadline() const;

 private:
  void BuildFromKeyDown(const SDL_Keysym& key, KeyQueue& keys);

  std::optional<SDL_Keysym> waiting_;
  double waitingSince_ = 0;
  // The waiting key-down is a repeat: its text, when it comes, is dropped with it.
  bool waitingRepeats_ = false;
};
