// The window's key-event translation against a model: arbitrary key-downs (with any
// modifiers), text events of arbitrary bytes and the passing of time. Window controls and
// the break key queue nothing; a key-down that needs no text gives its one key at once;
// text gives one key per character of the independent UTF-8 table; a key-down waiting for
// text gives at most one key, and only once its deadline has passed.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/linux/KeyMapping.h"
#include "tests/fuzz/Utf8Model.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "key translator fuzz: %s\n", what);
  std::abort();
}

constexpr SDL_Keycode INTERESTING_KEYS[] = {
    SDLK_a,        SDLK_z,      SDLK_c,         SDLK_x,        SDLK_n,        SDLK_t,         SDLK_0,
    SDLK_QUESTION, SDLK_SPACE,  SDLK_ESCAPE,    SDLK_RETURN,   SDLK_KP_ENTER, SDLK_BACKSPACE, SDLK_TAB,
    SDLK_F1,       SDLK_F10,    SDLK_F11,       SDLK_F12,      SDLK_UP,       SDLK_RIGHT,     SDLK_PAUSE,
    SDLK_CANCEL,   SDLK_LCTRL,  SDLK_RALT,      SDLK_CAPSLOCK, SDLK_KP_8,     SDLK_KP_PERIOD, SDLK_KP_5,
    SDLK_DELETE,   SDLK_INSERT, SDLK_AUDIONEXT, 0x7F,          0x1F,          0xE4,
};

std::vector<KeyString> Drain(KeyQueue& queue) {
  std::vector<KeyString> keys;
  while (!queue.Empty()) keys.push_back(queue.PopKey());
  return keys;
}

void CheckKey(const KeyString& key) {
  if (key.length == 2 && (key.bytes[0] != 0 || key.bytes[1] == 0)) Fail("a two-byte key that is not 0 and a code");
  if (key.length == 0 || key.length > 2) Fail("a key of no or too many bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  KeyTranslator translator;
  KeyQueue queue;
  double now = 0;
  while (input.remaining_bytes() > 0) {
    const auto deadline = translator.TextDeadline();
    std::size_t expected = 0;  // keys the step must deliver
    std::size_t atMost = 0;    // or, for a step that may flush a waiting key-down, up to this
    switch (input.ConsumeIntegralInRange<int>(0, 2)) {
      case 0: {
        SDL_Keysym key{};
        key.sym = input.ConsumeBool() ? input.PickValueInArray(INTERESTING_KEYS) : input.ConsumeIntegral<SDL_Keycode>();
        key.mod = input.ConsumeIntegral<std::uint16_t>();
        const bool ctrl = (key.mod & KMOD_CTRL) != 0;
        const bool alt = (key.mod & KMOD_ALT) != 0;
        const WindowControl control = translator.KeyDown(key, KeyStroke::Pressed, now, queue);
        const bool toggles = key.sym == SDLK_F11 || (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER));
        const bool breaks = !toggles && ctrl && (key.sym == SDLK_c || key.sym == SDLK_PAUSE || key.sym == SDLK_CANCEL);
        if (control != (toggles  ? WindowControl::ToggleFullScreen
                        : breaks ? WindowControl::Break
                                 : WindowControl::None)) {
          Fail("a key-down gave the wrong window control");
        }
        // A key-down first gives up on the text of the one before it.
        atMost = deadline ? 1 : 0;
        const bool immediate = key.sym == SDLK_ESCAPE || key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER ||
                               key.sym == SDLK_BACKSPACE || key.sym == SDLK_TAB || ExtendedKeyCode(key.sym).has_value();
        if (!toggles && !breaks && immediate) {
          ++expected;
        }
        if (translator.TextDeadline() && *translator.TextDeadline() != now + KeyTranslator::TEXT_WAIT_SECONDS) {
          Fail("a key-down waits for its text for the wrong time");
        }
        if ((toggles || breaks || immediate) && translator.TextDeadline()) Fail("a key-down that needs no text waits");
        break;
      }
      case 1: {
        const std::string text = input.ConsumeRandomLengthString(16);
        std::vector<KeyString> model;
        for (std::string_view rest = text; !rest.empty();) {
          const ModelCodePoint code = ModelTakeCodePoint(rest);
          const char32_t value = code.wellFormed ? code.code : 0x110000;
          model.push_back(KeyString::Character(value <= 0xFF ? static_cast<std::uint8_t>(value) : 0x1A));
          rest.remove_prefix(code.length);
        }
        translator.TextInput(text, queue);
        if (translator.TextDeadline()) Fail("text left a key-down waiting");
        const std::vector<KeyString> keys = Drain(queue);
        if (keys != model) Fail("text gave other keys than its characters");
        continue;
      }
      default: {
        now += input.ConsumeFloatingPointInRange<double>(0.0, 0.2);
        translator.Flush(now, queue);
        const bool due = deadline && now >= *deadline;
        atMost = due ? 1 : 0;
        if (!due && translator.TextDeadline() != deadline) Fail("a flush before the deadline changed the wait");
        if (due && translator.TextDeadline()) Fail("an overdue key-down still waits");
        break;
      }
    }
    const std::vector<KeyString> keys = Drain(queue);
    for (const KeyString& key : keys) CheckKey(key);
    if (keys.size() < expected || keys.size() > expected + atMost) Fail("a step gave the wrong number of keys");
  }
  return 0;
}
