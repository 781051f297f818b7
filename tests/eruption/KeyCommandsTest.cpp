/*
 * Checks what one HandleKey call does to the switches, the palette, the screen and the key queue.
 * A test pushes keys into the keyboard queue first and then makes one call for each read it
 * expects, while the switches in the settings and the palette carry over from one read to the
 * next. Two keys do not return normally: Esc throws ProgramEnded, and the question mark draws the
 * credit line and waits, which ends in ProgramEnded if a key is queued and in RunStopped if none
 * is. The last test records what the backend is told about each key.
 */
#include <vector>

#include "eruption/KeyCommands.h"
#include "platform/Services.h"
#include "sky/Palettes.h"
#include "tests/fixtures/CountingBackend.h"
#include "tests/fixtures/EruptionFixture.h"

namespace {

constexpr std::uint8_t ESCAPE = 27;
constexpr std::uint8_t RIGHT_ARROW = 77;

// Attribute 4 differs between the default, calm and fire palettes, so reading this one entry shows
// which of them was set last.
const PaletteEntry DEFAULT_FOUR = DEFAULT_PALETTE[4];
constexpr PaletteEntry CALM_FOUR = {25, 25, 23};
constexpr PaletteEntry FIRE_FOUR = {35, 35, 23};

KeyString Key(char c) { return KeyString::Character(static_cast<std::uint8_t>(c)); }

// The switches are the values after the key has acted. The defaulted comparison lets a whole list
// of reports be checked at once, including its order and length.
struct Told {
  KeyEffect effect;
  bool fireOn, smokeOn;
  friend bool operator==(const Told&, const Told&) = default;
};

// Keeps what the program tells it each key did.
class TellingBackend : public CountingBackend {
 public:
  void EruptionKeyActed(KeyEffect effect, bool fireOn, bool smokeOn) override {
    told.push_back({effect, fireOn, smokeOn});
  }
  std::vector<Told> told;
};

}  // namespace

TEST(KeyCommands, EachReadHandlesAtMostOneKeyByteForByte) {
  struct Case {
    const char* name;
    bool changeColours;
    std::vector<KeyString> keys;  // one read for each; an empty key is a read of an empty queue
    bool fire, smoke;
    PaletteEntry four;  // attribute 4; the default one means neither palette was set
  };
  // With z typed twice, the first read turns the fire on and sets attribute 4 to (35, 35, 23); the
  // second turns it off and sets (25, 25, 23), so the default entry does not come back. With the
  // colours fixed, z changes neither switch nor palette, while x works either way.
  const Case cases[] = {
      {"no key", true, {KeyString{}}, false, false, DEFAULT_FOUR},
      {"z", true, {Key('z')}, true, false, FIRE_FOUR},
      {"z twice", true, {Key('z'), Key('z')}, false, false, CALM_FOUR},
      {"z three times", true, {Key('z'), Key('z'), Key('z')}, true, false, FIRE_FOUR},
      {"z, colours fixed", false, {Key('z')}, false, false, DEFAULT_FOUR},
      {"z twice, colours fixed", false, {Key('z'), Key('z')}, false, false, DEFAULT_FOUR},
      {"x", true, {Key('x')}, false, true, DEFAULT_FOUR},
      {"x, colours fixed", false, {Key('x')}, false, true, DEFAULT_FOUR},
      {"x twice", true, {Key('x'), Key('x')}, false, false, DEFAULT_FOUR},
      {"z then x", true, {Key('z'), Key('x')}, true, true, FIRE_FOUR},
      {"upper-case Z and X", true, {Key('Z'), Key('X')}, false, false, DEFAULT_FOUR},
      {"right arrow", true, {KeyString::Extended(RIGHT_ARROW)}, false, false, DEFAULT_FOUR},
      {"two-byte keys ending in z, x, Esc", true,
       {KeyString::Extended('z'), KeyString::Extended('x'), KeyString::Extended(ESCAPE)}, false, false, DEFAULT_FOUR},
      {"other keys", true, {Key('t'), Key(' '), Key(13)}, false, false, DEFAULT_FOUR},
  };
  for (const Case& c : cases) {
    EruptionRun run;
    run.settings().changeColours = c.changeColours;
    for (const KeyString& key : c.keys) {
      // An empty key is not pushed, so HandleKey meets an empty queue and must return with nothing
      // changed.
      if (!key.Empty()) run.keyboard().Queue().Push(key);
      HandleKey(run.services(), run.settings());
      // A two-byte key has to leave the queue in a single read. If its second byte stayed behind,
      // the next read would take it for a typed z, x or Esc.
      EXPECT_TRUE(run.keyboard().Queue().Empty()) << c.name;
    }
    EXPECT_EQ(run.settings().fireSwitch, c.fire) << c.name;
    EXPECT_EQ(run.settings().smokeSwitch, c.smoke) << c.name;
    EXPECT_EQ(run.display().CurrentPalette()[4], c.four) << c.name;
  }
}

TEST(KeyCommands, TwoWaitingKeysTakeTwoReads) {
  EruptionRun run;
  run.keyboard().Queue().Push(Key('x'));
  run.keyboard().Queue().Push(Key('z'));
  HandleKey(run.services(), run.settings());
  EXPECT_TRUE(run.settings().smokeSwitch);
  EXPECT_FALSE(run.settings().fireSwitch);
  HandleKey(run.services(), run.settings());
  EXPECT_TRUE(run.settings().fireSwitch);
}

TEST(KeyCommands, EscEndsAtOnce) {
  EruptionRun run;
  // The box stands in for a picture: its pixel still being 3 afterwards shows that Esc does not
  // clear the screen.
  run.display().FillBox(0, 0, 9, 9, 3);
  run.keyboard().Queue().Push(Key(ESCAPE));
  EXPECT_THROW(HandleKey(run.services(), run.settings()), ProgramEnded);
  EXPECT_EQ(run.display().GetPixel(std::int16_t{5}, std::int16_t{5}), 3);
}

TEST(KeyCommands, CreditLineReplacesThePictureAndAnyKeyEnds) {
  struct Case {
    const char* name;
    KeyString after;
    int bytesLeft;  // the credit line's key takes only the first byte of a key
  };
  const Case cases[] = {
      {"letter", Key('a'), 0},
      {"Esc", Key(ESCAPE), 0},
      {"question mark", Key('?'), 0},
      {"right arrow", KeyString::Extended(RIGHT_ARROW), 1},
  };
  for (const Case& c : cases) {
    EruptionRun run;
    // The fire palette is set beforehand to show that the credit line clears the pixels but keeps
    // the palette.
    SetPaletteFire(run.display());
    run.display().FillBox(0, 0, 639, 479, 9);
    run.keyboard().Queue().Push(Key('?'));
    // The second key must be queued before the call, because the same HandleKey call that reads
    // the question mark also waits for the key that ends the program.
    run.keyboard().Queue().Push(c.after);
    EXPECT_THROW(HandleKey(run.services(), run.settings()), ProgramEnded) << c.name;
    EXPECT_EQ(run.keyboard().Queue().Size(), c.bytesLeft) << c.name;

    const Display& display = run.display();
    EXPECT_EQ(TextOnRow(display, 1), CREDIT_LINE) << c.name;
    EXPECT_EQ(display.TextColour(), 4) << c.name;
    EXPECT_EQ(display.CurrentPalette()[4], FIRE_FOUR) << c.name;
    const auto& pixels = display.Pixels();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      // Pixels are stored row by row, so text row 1 is the first CELL_HEIGHT screen rows. There
      // attributes 0 and 4 may appear, and below it only 0.
      const bool inRowOne = i < static_cast<std::size_t>(SCREEN_WIDTH * CELL_HEIGHT);
      if (pixels[i] != 0 && !(inRowOne && pixels[i] == 4)) {
        ADD_FAILURE() << c.name << ": attribute " << int{pixels[i]} << " at "
                      << Pixel(static_cast<int>(i % SCREEN_WIDTH), static_cast<int>(i / SCREEN_WIDTH));
        // One report is enough; an uncleared screen would otherwise add a failure for nearly every
        // pixel.
        break;
      }
    }
  }
}

TEST(KeyCommands, CreditLineWaitsForItsKey) {
  EruptionRun run;
  run.keyboard().Queue().Push(Key('?'));
  try {
    HandleKey(run.services(), run.settings());
    FAIL() << "the credit line did not wait";
  } catch (const RunStopped& stop) {
    // The reason is checked because RunStopped is also thrown for other stops, such as reaching
    // the stop cycle.
    EXPECT_EQ(stop.reason, StopReason::WaitKey);
  }
  EXPECT_EQ(TextOnRow(run.display(), 1), CREDIT_LINE);
}

TEST(KeyCommands, TheBackendIsToldWhatEachKeyDid) {
  using enum KeyEffect;
  struct Case {
    const char* name;
    bool changeColours;
    std::vector<KeyString> keys;  // one read for each
    std::vector<Told> told;
  };
  const Case cases[] = {
      {"z on and off", true, {Key('z'), Key('z')}, {{FireSwitched, true, false}, {FireSwitched, false, false}}},
      {"z, colours fixed", false, {Key('z'), Key('z')}, {{ColoursStay, false, false}, {ColoursStay, false, false}}},
      {"x, then z", true, {Key('x'), Key('z')}, {{SmokeSwitched, false, true}, {FireSwitched, true, true}}},
      {"x, colours fixed, then z", false, {Key('x'), Key('z')},
       {{SmokeSwitched, false, true}, {ColoursStay, false, true}}},
      {"keys that do nothing", true, {Key('Z'), Key('X'), KeyString::Extended('z'), Key('t')}, {}},
  };
  for (const Case& c : cases) {
    TellingBackend backend;
    Services services(backend);
    EruptionSettings settings = EruptionStartSettings(c.changeColours);
    for (const KeyString& key : c.keys) {
      services.keyboard.Queue().Push(key);
      // Reading after each push keeps one key to one read. Keys that do nothing must leave the
      // list empty, not add a report of no effect.
      HandleKey(services, settings);
    }
    EXPECT_EQ(backend.told, c.told) << c.name;
  }
  // The credit is told once it is on the screen.
  TellingBackend backend;
  Services services(backend);
  EruptionSettings settings = EruptionStartSettings(true);
  // Smoke is switched on beforehand so that the report must carry the real switches: false for the
  // fire and true for the smoke.
  settings.smokeSwitch = true;
  services.keyboard.Queue().Push(Key('?'));
  services.keyboard.Queue().Push(Key('a'));
  EXPECT_THROW(HandleKey(services, settings), ProgramEnded);
  // The report is there although the call ended by throwing, and the key that ended the wait adds
  // none of its own.
  EXPECT_EQ(backend.told, (std::vector<Told>{{KeyEffect::CreditShown, false, true}}));
}
