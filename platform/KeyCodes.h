#pragma once
// The codes of keys as the program reads them, the same whichever screen they are typed
// on (the window or the web page) and in the headless runner's key names.
#include <cstdint>
#include <string>
#include <string_view>

// Keys with a character code of their own.
inline constexpr std::uint8_t KEY_BACKSPACE = 8;
inline constexpr std::uint8_t KEY_TAB = 9;
inline constexpr std::uint8_t KEY_ENTER = 13;
inline constexpr std::uint8_t KEY_ESCAPE = 27;

// Keys without one: delivered as 0 and this code.
inline constexpr std::uint8_t KEY_HOME = 71;
inline constexpr std::uint8_t KEY_UP = 72;
inline constexpr std::uint8_t KEY_PAGE_UP = 73;
inline constexpr std::uint8_t KEY_LEFT = 75;
inline constexpr std::uint8_t KEY_RIGHT = 77;
inline constexpr std::uint8_t KEY_END = 79;
inline constexpr std::uint8_t KEY_DOWN = 80;
inline constexpr std::uint8_t KEY_PAGE_DOWN = 81;
inline constexpr std::uint8_t KEY_INSERT = 82;
inline constexpr std::uint8_t KEY_DELETE = 83;
inline constexpr std::uint8_t KEY_F1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t KEY_F12 = 134;

// Typed characters beyond one byte, which no command uses, still count as one key.
inline constexpr std::uint8_t SUBSTITUTE_CHARACTER = 0x1A;
inline constexpr char32_t NOT_A_CODE_POINT = 0xFFFFFFFF;

// The byte a typed character is delivered as.
inline std::uint8_t CharacterByte(char32_t codePoint) {
  return codePoint <= 0xFF ? static_cast<std::uint8_t>(codePoint) : SUBSTITUTE_CHARACTER;
}

// Ctrl with a letter a..z or A..Z: its control code 1..26.
inline std::uint8_t ControlCode(char32_t letter) {
  const char32_t lower = letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter;
  return static_cast<std::uint8_t>(lower - 'a' + 1);
}

// Takes one code point of UTF-8 from the front of `text`. A byte that does not begin a
// well-formed sequence (a stray or missing continuation, an overlong form, a surrogate,
// a value above U+10FFFF) is taken alone and gives NOT_A_CODE_POINT, so that broken
// text still advances; CharacterByte makes it the substitute byte.
char32_t TakeCodePoint(std::string_view& text);

// An argument as it may be echoed in a one-line message: control characters (C0, DEL,
// C1) and bytes that are not UTF-8 become escapes (\n, \t, \r, \\, \xHH), so that no
// argument can break the line or drive the terminal.
std::string ShownArgument(std::string_view argument);
