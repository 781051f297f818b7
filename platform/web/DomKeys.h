#pragma once
// The key a browser reports (the `key` of a keydown event) as the program's key string.
// One ASCII character is its own code; named keys without a character get 0 and the same key
// code as on the native screen. Keys the program has no code for give the empty string.
#include <string_view>

#include "platform/Keyboard.h"

KeyString KeyFromDomKey(std::string_view key);
