#pragma once
// The key a browser reports (the `key` of a keydown event) as the program's key string,
// with the same codes as the window: one character is its code (code points above 0xFF,
// which no command uses, as SUBSTITUTE_CHARACTER); Esc 27, Enter 13, Backspace 8; the
// arrows and the editing keys 0 and their key code. Keys the program has no code for
// (modifiers alone, media keys) give the empty string, and so do Tab and the function
// keys, which the page never passes on. The page passes on no key typed with Ctrl, Alt or
// Meta either, so there is no control code and no break key: Ctrl+C stays the browser's
// copy.
#include <cstdint>
#include <string_view>

#include "platform/KeyCodes.h"
#include "platform/Keyboard.h"

KeyString KeyFromDomKey(std::string_view key);
