#pragma once
// The window's key events as the program's keys. SDL reports the character a key types
// only in a text-input event after its key-down, and none for Esc, Enter, Tab, Backspace
// or Ctrl and Alt combinations; so a key-down that may type a character waits briefly
// for its text, and one whose text never comes is built from the key-down itself.
//
// Delivered: the typed character as one byte (code points above 0xFF, which no command
// uses, as SUBSTITUTE_CHARACTER); Esc 27, Enter 13, Backspace 8, Tab 9; keys without a
// character as 0 and their code of ExtendedKeyCode (platform/KeyCodes.h); Ctrl with a letter as its control
// code. Modifiers alone deliver nothing. Auto-repeated key-downs count as keys.
// Alt+Enter and F11 are window controls, Ctrl+C and Ctrl+Break the break key: neither
// reaches the queue.
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/KeyCodes.h"
#include "platform/Keyboard.h"

enum class WindowControl { None, ToggleFullScreen, Break };

// The code after the leading 0 for keys that type no character, or nothing.
std::optional<std::uint8_t> ExtendedKeyCode(SDL_Keycode key);

class KeyTranslator {
 public:
  // A key-down waits this long for its text before it is built from the key-down.
  static constexpr double TEXT_WAIT_SECONDS = 0.05;

  WindowControl KeyDown(const SDL_Keysym& key, double now, KeyQueue& keys);
  void TextInput(std::string_view utf8, KeyQueue& keys);
  // Builds the waiting key-down once its text is overdue (or at once when `now` is
  // infinity, e.g. before the program reads the queue for good).
  void Flush(double now, KeyQueue& keys);
  // When the waiting key-down will be overdue, if one waits.
  std::optional<double> TextDeadline() const;

  // How many keys were put into the queue so far.
  std::uint64_t KeysDelivered() const { return delivered_; }

 private:
  void Deliver(KeyString key, KeyQueue& keys);
  void BuildFromKeyDown(const SDL_Keysym& key, KeyQueue& keys);

  std::optional<SDL_Keysym> waiting_;
  double waitingSince_ = 0;
  std::uint64_t delivered_ = 0;
};
