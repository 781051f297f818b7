#include "platform/linux/KeyMapping.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

SDL_Keysym Key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Keysym key{};
  key.sym = sym;
  key.mod = mod;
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
  EXPECT_EQ(translator.KeyDown(Key(SDLK_y), 0.0, queue), WindowControl::None);
  translator.TextInput("z", queue);
  translator.KeyDown(Key(SDLK_MINUS, KMOD_LSHIFT), 0.1, queue);
  translator.TextInput("?", queue);
  translator.Flush(LATER, queue);
  EXPECT_EQ(Drain(queue), (Keys{"z", "?"}));
  EXPECT_EQ(translator.KeysDelivered(), 2u);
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
  };
  for (const Case& c : cases) {
    KeyQueue queue;
    KeyTranslator translator;
    translator.KeyDown(Key(c.sym, c.mod), 0.0, queue);
    translator.Flush(LATER, queue);
    EXPECT_EQ(Drain(queue), Keys{c.expected}) << "key " << c.sym << " with modifiers " << c.mod;
  }
}

TEST(KeyTranslator, ModifiersAloneAndDeadKeysDeliverNothing) {
  KeyQueue queue;
  KeyTranslator translator;
  for (SDL_Keycode sym : {SDLK_LSHIFT, SDLK_RCTRL, SDLK_LALT, SDLK_RALT, SDLK_LGUI, SDLK_CAPSLOCK, SDLK_MODE}) {
    translator.KeyDown(Key(sym), 0.0, queue);
  }
  // A dead key's own key-down types nothing; the character comes with the next key.
  translator.KeyDown(Key(0x40000000 | 0x1FE), 0.0, queue);
  translator.Flush(LATER, queue);
  EXPECT_TRUE(queue.Empty());
}

TEST(KeyTranslator, TextIsAwaitedBrieflyThenTheKeyDownCounts) {
  KeyQueue queue;
  KeyTranslator translator;
  translator.KeyDown(Key(SDLK_t), 10.0, queue);
  ASSERT_TRUE(translator.TextDeadline().has_value());
  translator.Flush(10.0 + KeyTranslator::TEXT_WAIT_SECONDS / 2, queue);
  EXPECT_TRUE(queue.Empty());
  translator.Flush(10.0 + KeyTranslator::TEXT_WAIT_SECONDS, queue);
  EXPECT_EQ(Drain(queue), Keys{"t"});
  EXPECT_FALSE(translator.TextDeadline().has_value());
}

TEST(KeyTranslator, AutoRepeatAndTypingAheadKeepEveryKeyInOrder) {
  KeyQueue queue;
  KeyTranslator translator;
  for (int i = 0; i < 3; ++i) {
    translator.KeyDown(Key(SDLK_x), 0.0, queue);
    translator.TextInput("x", queue);
  }
  translator.KeyDown(Key(SDLK_RIGHT), 0.0, queue);
  translator.KeyDown(Key(SDLK_n), 0.0, queue);  // its text has not come yet
  translator.KeyDown(Key(SDLK_ESCAPE), 0.0, queue);
  EXPECT_EQ(Drain(queue), (Keys{"x", "x", "x", std::string("\0\x4d", 2), "n", "\x1b"}));
}

TEST(KeyTranslator, WindowControlsAndTheBreakKeyNeverReachTheQueue) {
  KeyQueue queue;
  KeyTranslator translator;
  EXPECT_EQ(translator.KeyDown(Key(SDLK_F11), 0.0, queue), WindowControl::ToggleFullScreen);
  EXPECT_EQ(translator.KeyDown(Key(SDLK_RETURN, KMOD_LALT), 0.0, queue), WindowControl::ToggleFullScreen);
  EXPECT_EQ(translator.KeyDown(Key(SDLK_c, KMOD_LCTRL), 0.0, queue), WindowControl::Break);
  EXPECT_EQ(translator.KeyDown(Key(SDLK_PAUSE, KMOD_RCTRL), 0.0, queue), WindowControl::Break);
  translator.Flush(LATER, queue);
  EXPECT_TRUE(queue.Empty());
}

TEST(KeyTranslator, TypedTextBeyondOneByteStaysOneKey) {
  KeyQueue queue;
  KeyTranslator translator;
  translator.KeyDown(Key(SDLK_2), 0.0, queue);
  translator.TextInput("\xc4\x8d", queue);  // č on a Lithuanian keyboard
  translator.TextInput("\xc3\xa4", queue);  // ä, within one byte
  translator.TextInput("\xff", queue);      // not UTF-8 at all
  EXPECT_EQ(Drain(queue), (Keys{std::string(1, SUBSTITUTE_CHARACTER), "\xe4", std::string(1, SUBSTITUTE_CHARACTER)}));
}

TEST(KeyTranslator, AFullQueueDropsKeysWithoutCountingThem) {
  KeyQueue queue;
  KeyTranslator translator;
  // Two-byte keys fill the queue at its capacity in keys.
  for (int i = 0; i < KeyQueue::CAPACITY + 5; ++i) translator.KeyDown(Key(SDLK_RIGHT), 0.0, queue);
  EXPECT_EQ(translator.KeysDelivered(), static_cast<std::uint64_t>(KeyQueue::CAPACITY));
}
