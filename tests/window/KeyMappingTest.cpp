#include "platform/linux/KeyMapping.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

SDL_Keysym Key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
  SDL_Keysym key{};
  key.sym = sym;
  key.mod = mod;
  key.scancode = scancode;
  return key;
}

std::vector<std::string> Drain(KeyQueue& queue) {
  std::vector<std::string> keys;
  while (!queue.Empty()) keys.emplace_back(queue.PopKey().View());
  return keys;
}

constexpr double LATER = std::numeric_limits<double>::infinity();
using Keys = std::vector<std::string>;

}  // namespace

TEST(KeyTranslator, AKeyDownTakesItsCharacterFromTheTextThatFollows) {
  KeyQueue queue;
  KeyTranslator translator;
  // A German layout: the key SDL names y types z, and Shift+ß types ?.
  EXPECT_EQ(translator.KeyDown(Key(SDLK_y), KeyStroke::Pressed, 0.0, queue), WindowControl::None);
  translator.TextInput("z", queue);
  translator.KeyDown(Key(SDLK_MINUS, KMOD_LSHIFT), KeyStroke::Pressed, 0.1, queue);
  translator.TextInput("?", queue);
  translator.Flush(LATER, queue);
  EXPECT_EQ(Drain(queue), (Keys{"z", "?"}));
}

TEST(KeyTranslator, KeysWithoutTextComeFromTheKeyDown) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    std::string expected;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, KMOD_NONE, "\x1b"},
      {SDLK_RETURN, KMOD_NONE, "\r"},
      {SDLK_KP_ENTER, KMOD_NONE, "\r"},
      {SDLK_BACKSPACE, KMOD_NONE, "\b"},
      {SDLK_TAB, KMOD_NONE, "\t"},
      {SDLK_RIGHT, KMOD_NONE, std::string("\0\x4d", 2)},
      {SDLK_UP, KMOD_NONE, std::string("\0\x48", 2)},
      {SDLK_DELETE, KMOD_NONE, std::string("\0\x53", 2)},
      {SDLK_F1, KMOD_NONE, std::string("\0\x3b", 2)},
      {SDLK_F10, KMOD_NONE, std::string("\0\x44", 2)},
      {SDLK_z, KMOD_LCTRL, "\x1a"},
      {SDLK_z, KMOD_LALT, "z"},
      {SDLK_z, KMOD_LALT | KMOD_LSHIFT, "Z"},
      {SDLK_KP_6, KMOD_NONE, std::string("\0\x4d", 2)},
      // Caps Lock gives upper case, and Shift under Caps Lock lower case again.
      {SDLK_z, KMOD_CAPS, "Z"},
      {SDLK_x, KMOD_CAPS, "X"},
      {SDLK_n, KMOD_CAPS | KMOD_LSHIFT, "n"},
      {SDLK_5, KMOD_CAPS, "5"},
  };
  for (const Case& c : cases) {
    KeyQueue queue;
    KeyTranslator translator;
    translator.KeyDown(Key(c.sym, c.mod), KeyStroke::Pressed, 0.0, queue);
    translator.Flush(LATER, queue);
    EXPECT_EQ(Drain(queue), Keys{c.expected}) << "key " << c.sym << " with modifiers " << c.mod;
  }
}

TEST(KeyTranslator, ModifiersAloneAndDeadKeysDeliverNothing) {
  KeyQueue queue;
  KeyTranslator translator;
  for (SDL_Keycode sym : {SDLK_LSHIFT, SDLK_RCTRL, SDLK_LALT, SDLK_RALT, SDLK_LGUI, SDLK_CAPSLOCK, SDLK_MODE}) {
    translator.KeyDown(Key(sym), KeyStroke::Pressed, 0.0, queue);
  }
  // A dead key's own key-down types nothing; the character comes with the next key.
  translator.KeyDown(Key(0x40000000 | 0x1FE), KeyStroke::Pressed, 0.0, queue);
  translator.Flush(LATER, queue);
  EXPECT_TRUE(queue.Empty());
}

TEST(KeyTranslator, TextIsAwaitedBrieflyThenTheKeyDownCounts) {
  KeyQueue queue;
  KeyTranslator translator;
  translator.KeyDown(Key(SDLK_t), KeyStroke::Pressed, 10.0, queue);
  ASSERT_TRUE(translator.TextDeadline().has_value());
  translator.Flush(10.0 + KeyTranslator::TEXT_WAIT_SECONDS / 2, queue);
  EXPECT_TRUE(queue.Empty());
  translator.Flush(10.0 + KeyTranslator::TEXT_WAIT_SECONDS, queue);
  EXPECT_EQ(Drain(queue), Keys{"t"});
  EXPECT_FALSE(translator.TextDeadline().has_value());
}

TEST(KeyTranslator, TypingAheadKeepsEveryKeyInOrder) {
  KeyQueue queue;
  KeyTranslator translator;
  for (int i = 0; i < 3; ++i) {
    translator.KeyDown(Key(SDLK_x), KeyStroke::Pressed, 0.0, queue);
    translator.TextInput("x", queue);
  }
  translator.KeyDown(Key(SDLK_RIGHT), KeyStroke::Pressed, 0.0, queue);
  translator.KeyDown(Key(SDLK_n), KeyStroke::Pressed, 0.0, queue);  // its text has not come yet
  translator.KeyDown(Key(SDLK_ESCAPE), KeyStroke::Pressed, 0.0, queue);
  EXPECT_EQ(Drain(queue), (Keys{"x", "x", "x", std::string("\0\x4d", 2), "n", "\x1b"}));
}

TEST(KeyTranslator, AHeldKeyCountsOnceAndAgainWhenPressedAgain) {
  KeyQueue queue;
  KeyTranslator translator;
  double now = 0;
  // z held: one press, then the keyboard's repeats, each with its text.
  translator.KeyDown(Key(SDLK_z), KeyStroke::Pressed, now, queue);
  translator.TextInput("z", queue);
  for (int i = 0; i < 20; ++i) {
    now += 0.033;
    EXPECT_EQ(translator.KeyDown(Key(SDLK_z), KeyStroke::Repeated, now, queue), WindowControl::None);
    translator.TextInput("z", queue);
  }
  // A repeat whose text never comes is no key either.
  translator.KeyDown(Key(SDLK_z), KeyStroke::Repeated, now, queue);
  translator.Flush(LATER, queue);
  EXPECT_EQ(Drain(queue), Keys{"z"});
  // Released and pressed again: it counts again.
  translator.KeyDown(Key(SDLK_z), KeyStroke::Pressed, now, queue);
  translator.TextInput("z", queue);
  EXPECT_EQ(Drain(queue), Keys{"z"});
  // Keys without text and the window controls repeat nothing either.
  for (const SDL_Keysym held : {Key(SDLK_ESCAPE), Key(SDLK_RIGHT), Key(SDLK_F11), Key(SDLK_RETURN, KMOD_LALT),
                                Key(SDLK_c, KMOD_LCTRL)}) {
    EXPECT_EQ(translator.KeyDown(held, KeyStroke::Repeated, now, queue), WindowControl::None) << held.sym;
  }
  translator.Flush(LATER, queue);
  EXPECT_TRUE(queue.Empty());
}

TEST(KeyTranslator, OtherAlphabetsCountAsTheLatinLetterOfThePhysicalKey) {
  struct Case {
    const char* layout;
    SDL_Scancode scancode;
    Uint16 mod;
    const char* text;
    std::string expected;
  };
  const Case cases[] = {
      {"ru", SDL_SCANCODE_T, KMOD_NONE, "\xd0\xb5", "t"},            // е
      {"ru", SDL_SCANCODE_N, KMOD_NONE, "\xd1\x82", "n"},            // т
      {"ru", SDL_SCANCODE_Z, KMOD_NONE, "\xd1\x8f", "z"},            // я
      {"ru", SDL_SCANCODE_X, KMOD_NONE, "\xd1\x87", "x"},            // ч
      {"ru", SDL_SCANCODE_Z, KMOD_LSHIFT, "\xd0\xaf", "Z"},          // Я
      {"ru", SDL_SCANCODE_Z, KMOD_CAPS, "\xd0\xaf", "Z"},            // Я under Caps Lock
      {"ru", SDL_SCANCODE_N, KMOD_CAPS | KMOD_LSHIFT, "\xd1\x82", "n"},
      {"ua", SDL_SCANCODE_S, KMOD_NONE, "\xd1\x96", "s"},            // і
      {"gr", SDL_SCANCODE_T, KMOD_NONE, "\xcf\x84", "t"},            // τ
      {"gr", SDL_SCANCODE_X, KMOD_NONE, "\xcf\x87", "x"},            // χ
      // What a layout types that is no letter of another alphabet stays as it is.
      {"gr", SDL_SCANCODE_Q, KMOD_NONE, ";", ";"},
      {"ru", SDL_SCANCODE_7, KMOD_LSHIFT, "?", "?"},
      {"ru", SDL_SCANCODE_LEFTBRACKET, KMOD_NONE, "\xd1\x85", std::string(1, SUBSTITUTE_CHARACTER)},  // х
      {"lt", SDL_SCANCODE_2, KMOD_NONE, "\xc4\x8d", std::string(1, SUBSTITUTE_CHARACTER)},            // č
      {"de", SDL_SCANCODE_Y, KMOD_NONE, "z", "z"},
      {"de", SDL_SCANCODE_APOSTROPHE, KMOD_NONE, "\xc3\xa4", "\xe4"},                                  // ä
      {"fr", SDL_SCANCODE_Q, KMOD_NONE, "a", "a"},
      {"vn", SDL_SCANCODE_A, KMOD_NONE, "\xe1\xba\xa1", std::string(1, SUBSTITUTE_CHARACTER)},         // ạ, Latin
  };
  for (const Case& c : cases) {
    KeyQueue queue;
    KeyTranslator translator;
    // With text to follow, the key-down's own name plays no part.
    translator.KeyDown(Key(SDLK_a, c.mod, c.scancode), KeyStroke::Pressed, 0.0, queue);
    translator.TextInput(c.text, queue);
    EXPECT_EQ(Drain(queue), Keys{c.expected}) << c.layout << " key " << SDL_GetScancodeName(c.scancode);
  }
}

TEST(KeyTranslator, AKeyDownNamedInAnotherAlphabetCountsAsItsLatinLetter) {
  // Where no text follows (Ctrl held, or the text is late), the key's own name is used.
  KeyQueue queue;
  KeyTranslator translator;
  const SDL_Keycode es = 0x441;  // the Cyrillic letter on the physical C key
  EXPECT_EQ(translator.KeyDown(Key(es, KMOD_LCTRL, SDL_SCANCODE_C), KeyStroke::Pressed, 0.0, queue),
            WindowControl::Break);
  translator.KeyDown(Key(0x44f, KMOD_NONE, SDL_SCANCODE_Z), KeyStroke::Pressed, 0.0, queue);
  translator.KeyDown(Key(0x442, KMOD_CAPS, SDL_SCANCODE_N), KeyStroke::Pressed, 0.0, queue);
  translator.KeyDown(Key(0x444, KMOD_LCTRL, SDL_SCANCODE_A), KeyStroke::Pressed, 0.0, queue);
  translator.Flush(LATER, queue);
  EXPECT_EQ(Drain(queue), (Keys{"z", "N", "\x01"}));
}

TEST(KeyTranslator, WindowControlsAndTheBreakKeyNeverReachTheQueue) {
  KeyQueue queue;
  KeyTranslator translator;
  EXPECT_EQ(translator.KeyDown(Key(SDLK_F11), KeyStroke::Pressed, 0.0, queue), WindowControl::ToggleFullScreen);
  EXPECT_EQ(translator.KeyDown(Key(SDLK_RETURN, KMOD_LALT), KeyStroke::Pressed, 0.0, queue), WindowControl::ToggleFullScreen);
  EXPECT_EQ(translator.KeyDown(Key(SDLK_c, KMOD_LCTRL), KeyStroke::Pressed, 0.0, queue), WindowControl::Break);
  EXPECT_EQ(translator.KeyDown(Key(SDLK_PAUSE, KMOD_RCTRL), KeyStroke::Pressed, 0.0, queue), WindowControl::Break);
  translator.Flush(LATER, queue);
  EXPECT_TRUE(queue.Empty());
}

TEST(KeyTranslator, TypedTextBeyondOneByteStaysOneKey) {
  KeyQueue queue;
  KeyTranslator translator;
  translator.KeyDown(Key(SDLK_2), KeyStroke::Pressed, 0.0, queue);
  translator.TextInput("\xc4\x8d", queue);  // č on a Lithuanian keyboard
  translator.TextInput("\xc3\xa4", queue);  // ä, within one byte
  translator.TextInput("\xff", queue);      // not UTF-8 at all
  EXPECT_EQ(Drain(queue), (Keys{std::string(1, SUBSTITUTE_CHARACTER), "\xe4", std::string(1, SUBSTITUTE_CHARACTER)}));
}

TEST(KeyTranslator, AFullQueueKeepsTheFirstKeys) {
  KeyQueue queue;
  KeyTranslator translator;
  // Two-byte keys fill the queue at its capacity in keys; the rest are dropped.
  for (int i = 0; i < KeyQueue::CAPACITY + 5; ++i) translator.KeyDown(Key(SDLK_RIGHT), KeyStroke::Pressed, 0.0, queue);
  translator.KeyDown(Key(SDLK_ESCAPE), KeyStroke::Pressed, 0.0, queue);
  const Keys kept = Drain(queue);
  EXPECT_EQ(kept, Keys(KeyQueue::CAPACITY, std::string("\0\x4d", 2)));
}
