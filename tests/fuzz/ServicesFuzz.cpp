// Drives the display and the keyboard with arbitrary operations and arguments. Every
// call is checked against an independent model of what it may do: a rejected call ends
// through FatalErrorSignal with exactly one of the two messages and draws nothing; an
// accepted one changes only the pixels it may reach, and only to attributes 0..15.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Keyboard.h"
#include "platform/ProgramEnd.h"
#include "tests/fuzz/PixelChecks.h"

namespace {

// WaitKey on an empty queue would wait for ever; here it ends the operation instead.
// Empty polls idle too, and those must simply return.
struct NoKeyComing {};

// Stands in for the real surroundings with fixed answers: the clock reads 0 and no pacing is asked
// for, so a run depends on its input bytes alone.
class FuzzBackend : public Backend {
 public:
  void Attach(const Display&, KeyQueue&) override {}
  std::uint64_t Pace() override { return NEVER_AGAIN; }
  void IdleForKey() override {
    // The exception unwinds out of the keyboard's wait into the handler in Step, the one place
    // that raises the flag.
    if (inWaitKey) throw NoKeyComing{};
  }
  float SecondsSinceMidnight(bool) override { return 0; }

  bool inWaitKey = false;
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "services fuzz: %s\n", what.c_str());
  std::abort();
}

// The values are bits, so that a call with several faults at once can allow either message.
enum Rejection : unsigned { NONE = 0, ILLEGAL = 1, OVERFLOWS = 2 };

// The pixel coordinate of a single, or nothing when it does not fit 32 bits.
std::optional<std::int16_t> ModelCoordinate(float value) {
  // NaN has to go first: it compares false with both limits below and would reach the integer
  // cast.
  if (std::isnan(value)) return std::nullopt;
  // In the default rounding mode halves go to the even neighbour: 10.5 becomes 10 and 11.5 becomes
  // 12.
  const long double rounded = std::nearbyintl(value);
  if (rounded < -2147483648.0L || rounded > 2147483647.0L) return std::nullopt;
  const auto whole = static_cast<std::int64_t>(rounded);
  // A value that fits 32 bits but not 16 is no overflow; its low 16 bits are kept. 65636 becomes
  // 100, and 32768 becomes -32768.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(whole & 0xFFFF));
}

// Only the low byte counts, and it is then capped at 15: 16 gives 15, 256 gives 0, and -1 gives
// 255 and so 15.
std::uint8_t ModelAttribute(std::int16_t colour) {
  const int low = static_cast<std::uint16_t>(colour) & 0xFF;
  return static_cast<std::uint8_t>(std::min(low, 15));
}

// Halves that test the rounding, the screen's edges, both sides of the 16-bit and 32-bit limits,
// and values that are not finite. Random bits would seldom hit these.
constexpr float SPECIAL_SINGLES[] = {
    0.0f, -0.0f, 0.5f, 1.5f, -0.5f, 10.5f, 11.5f, 639.5f, 639.0f, 640.0f, 479.5f, 480.0f,
    -1.0f, 32767.0f, 32767.5f, 32768.0f, 65535.0f, 65536.0f + 100.0f, -32768.5f,
    2147483520.0f, 2147483648.0f, -2147483648.0f, -2147483904.0f, 1e9f, -1e9f, 1e30f,
    std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
    std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
    -std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::signaling_NaN(),
};

constexpr std::int16_t SPECIAL_INT16S[] = {
    -32768, -2, -1, 0, 1, 15, 16, 29, 30, 31, 79, 80, 81, 255, 256, 479, 480, 639, 640, 32767,
};

// Pairs the display and keyboard under test with what they should hold: a queue of expected keys
// and a copy of the pixels from before the latest checked call. Run picks operations from the
// input bytes, and each step compares the outcome with the model.
class Session {
 public:
  Session() : display_(activity_), keyboard_(backend_, activity_) {}

  void Run(FuzzedDataProvider& input) {
    display_.SetGraphicsMode();
    keyboard_.Queue().Clear();
    // The model has to be emptied together with the real queue, or keys left by the previous input
    // would count as lost.
    model_.clear();
    CheckInvariants();
    // Each step takes at least one byte to choose its operation, so the loop ends.
    while (input.remaining_bytes() > 0) {
      Step(input);
      CheckInvariants();
    }
    // This reads every pixel of the screen, so it runs once per input and not after each step.
    if (!AllAttributesValid(display_.Pixels())) Fail("a pixel holds an attribute above 15");
  }

 private:
  float Single(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
      case 0: return input.PickValueInArray(SPECIAL_SINGLES);
      case 1: {
        // Raw bits can form any single, including denormals and NaNs with unusual payloads, which
        // a numeric range would not give.
        const auto bits = input.ConsumeIntegral<std::uint32_t>();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
      }
      case 2: return input.ConsumeFloatingPointInRange<float>(-1000.0f, 1000.0f);
      // An integer of 16 bits plus a half is exact in a single, so each of these values lands on a
      // rounding tie.
      default: return static_cast<float>(input.ConsumeIntegral<std::int16_t>()) + 0.5f;
    }
  }

  float Radius(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange<int>(0, 2)) {
      case 0: return Single(input);
      case 1: return input.ConsumeFloatingPointInRange<float>(-1e9f, 1e9f);
      // This range crosses both limits that Circle models, 0 and 32767, while most of it stays
      // drawable.
      default: return input.ConsumeFloatingPointInRange<float>(-2.0f, 40000.0f);
    }
  }

  std::int16_t Int16(FuzzedDataProvider& input) {
    if (input.ConsumeBool()) return input.PickValueInArray(SPECIAL_INT16S);
    return input.ConsumeIntegral<std::int16_t>();
  }

  PaletteValue PaletteArgument(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
      case 0: return -1;
      case 1: return input.ConsumeIntegral<PaletteValue>();
      // The mask leaves six bits in each of the three low bytes, so every component is at most 63.
      case 2: return input.ConsumeIntegral<PaletteValue>() & 0x003F3F3F;
      default: {
        const PaletteValue valid = input.ConsumeIntegral<PaletteValue>() & 0x003F3F3F;
        const auto strayBit = input.ConsumeIntegralInRange<unsigned>(0, 31);
        // The extra bit may fall inside the mask and leave the value valid. Step judges the
        // finished value, so either outcome is modelled.
        return static_cast<PaletteValue>(static_cast<std::uint32_t>(valid) | (1u << strayBit));
      }
    }
  }

  KeyString Key(FuzzedDataProvider& input) {
    const auto first = input.ConsumeIntegral<std::uint8_t>();
    if (input.ConsumeBool()) return KeyString::Character(first);
    return KeyString::Extended(first);
  }

  // Runs one display call; a FatalErrorSignal must carry one of the expected messages
  // and leave the screen as it was.
  template <typename Call>
  bool Expect(unsigned allowed, const char* name, Call call) {
    // The copy is a member because ChangedOnlyWithin reads it after the call. Nothing else may
    // draw on the display between the two, or its pixels would be blamed on this call.
    before_ = display_.Pixels();
    const Palette palette = display_.CurrentPalette();
    const auto row = display_.TextRow();
    const auto column = display_.TextColumn();
    const auto colour = display_.TextColour();
    try {
      call();
    } catch (const FatalErrorSignal& signal) {
      unsigned got = NONE;
      // Messages are matched by their text, not by their address. An unknown or null message
      // leaves NONE, which fails below.
      if (signal.message != nullptr && std::strcmp(signal.message, ILLEGAL_FUNCTION_CALL) == 0) got = ILLEGAL;
      if (signal.message != nullptr && std::strcmp(signal.message, OVERFLOW_MESSAGE) == 0) got = OVERFLOWS;
      // One matching bit is enough: when both faults are allowed, the call may report whichever it
      // finds first.
      if (got == NONE || (allowed & got) == 0) {
        Fail(std::string(name) + " raised '" + (signal.message ? signal.message : "(null)") + "'");
      }
      if (signal.where == nullptr || *signal.where == '\0') Fail(std::string(name) + " raised without a location");
      if (display_.Pixels() != before_ || display_.CurrentPalette() != palette || display_.TextRow() != row ||
          display_.TextColumn() != column || display_.TextColour() != colour) {
        Fail(std::string(name) + " changed the screen before rejecting its arguments");
      }
      return false;
    }
    // Reaching this line means the call returned normally, which is wrong if any rejection was
    // due. True tells the caller to check the effect; false means the call was properly refused
    // and there is nothing more to check.
    if (allowed != NONE) Fail(std::string(name) + " accepted arguments it must reject");
    return true;
  }

  // Every pixel that changed lies in the box and now holds `attribute`.
  void ChangedOnlyWithin(const char* name, long left, long top, long right, long bottom,
                         std::optional<std::uint8_t> attribute) const {
    // A pixel that already held the attribute does not count as changed, and a call that draws
    // nothing passes. ExpectPixel and BoxHolds cover that side.
    if (const auto stray = StrayChange(before_, display_.Pixels(), {left, top, right, bottom}, attribute)) {
      Fail(std::string(name) + " changed pixel (" + std::to_string(stray->first) + ", " +
           std::to_string(stray->second) + ")");
    }
  }

  void ExpectPixel(const char* name, long x, long y, std::uint8_t attribute) {
    // Positions off the screen have no pixel to read, so they pass.
    if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT) return;
    if (display_.Pixels()[y * SCREEN_WIDTH + x] != attribute) {
      Fail(std::string(name) + " did not set (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    }
  }

  std::uint8_t ShapeAttribute(std::int16_t colour) const {
    // For shapes -1 means the current text colour. SetPixel has no such rule: there -1 is capped
    // to 15 like other large low bytes.
    return colour == -1 ? ModelAttribute(display_.TextColour()) : ModelAttribute(colour);
  }

  void Step(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange<int>(0, 16)) {
      case 0: Expect(NONE, "SetGraphicsMode", [&] { display_.SetGraphicsMode(); }); break;
      case 1: Expect(NONE, "ClearScreen", [&] { display_.ClearScreen(); }); break;
      case 2: {
        const auto row = Int16(input);
        const auto column = Int16(input);
        // Rows and columns count from 1, so 0 is refused as well as anything past the last one.
        const bool bad = row < 1 || row > TEXT_ROWS || column < 1 || column > TEXT_COLUMNS;
        if (Expect(bad ? ILLEGAL : NONE, "SetTextCursor", [&] { display_.SetTextCursor(row, column); }) &&
            (display_.TextRow() != row || display_.TextColumn() != column)) {
          Fail("SetTextCursor did not move the cursor");
        }
        break;
      }
      case 3: {
        const auto colour = Int16(input);
        // The text colour is not capped as drawing colours are: 16 is refused here, while SetPixel
        // takes it as 15.
        const bool bad = colour < 0 || colour > 15;
        Expect(bad ? ILLEGAL : NONE, "SetTextColour", [&] { display_.SetTextColour(colour); });
        break;
      }
      case 4: {
        const std::string text = input.ConsumeRandomLengthString(200);
        // The starting row has to be read before the call, which moves the cursor.
        const long firstRow = display_.TextRow();
        // This is an upper bound. Text that exactly fills a row from column 1 counts as two rows,
        // and empty text counts as one.
        const long rows = (display_.TextColumn() - 1 + static_cast<long>(text.size())) / TEXT_COLUMNS + 1;
        Expect(NONE, "PrintLine", [&] { display_.PrintLine(text); });
        if (display_.TextColumn() != 1) Fail("PrintLine left the cursor off column 1");
        // Text that fits above the last row paints only the rows it covers; text that
        // scrolls moves everything, but still only in attributes 0..15.
        if (firstRow + rows > TEXT_ROWS) {
          ChangedOnlyWithin("PrintLine", 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, std::nullopt);
        } else {
          ChangedOnlyWithin("PrintLine", 0, (firstRow - 1) * CELL_HEIGHT, SCREEN_WIDTH - 1,
                            (firstRow - 1 + rows) * CELL_HEIGHT - 1, std::nullopt);
        }
        break;
      }
      case 5: {
        const auto attribute = Int16(input);
        const auto value = PaletteArgument(input);
        // -1 has every bit set and would fail the mask, so it is let through separately; it leaves
        // the entry as it was.
        const bool bad = attribute < 0 || attribute > 15 || (value != -1 && (value & ~0x003F3F3F) != 0);
        const Palette old = display_.CurrentPalette();
        if (Expect(bad ? ILLEGAL : NONE, "SetPaletteEntry", [&] { display_.SetPaletteEntry(attribute, value); })) {
          Palette expected = old;
          if (value != -1) {
            // Components are taken from the low byte upwards: 0x00010203 gives 3, 2 and 1.
            expected[attribute] = {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF),
                                   static_cast<std::uint8_t>((value >> 16) & 0xFF)};
          }
          if (display_.CurrentPalette() != expected) Fail("SetPaletteEntry set the wrong entry");
          // The grid holds attributes rather than colours, so a palette change must leave it
          // alone.
          if (display_.Pixels() != before_) Fail("SetPaletteEntry changed pixels");
        }
        break;
      }
      case 6: {
        const auto x = Int16(input);
        const auto y = Int16(input);
        const auto colour = Int16(input);
        // Integer coordinates cannot overflow, so no call is refused. Off the screen the allowed
        // box holds no pixel, and any change at all is reported.
        Expect(NONE, "SetPixel", [&] { display_.SetPixel(x, y, colour); });
        ChangedOnlyWithin("SetPixel", x, y, x, y, ModelAttribute(colour));
        ExpectPixel("SetPixel", x, y, ModelAttribute(colour));
        break;
      }
      case 7: {
        const float x = Single(input);
        const float y = Single(input);
        const auto colour = Int16(input);
        const auto px = ModelCoordinate(x);
        const auto py = ModelCoordinate(y);
        if (Expect(px && py ? NONE : OVERFLOWS, "SetPixel", [&] { display_.SetPixel(x, y, colour); })) {
          // Both coordinates are known to be set here, because Expect returns true only when no
          // rejection was due.
          ChangedOnlyWithin("SetPixel", *px, *py, *px, *py, ModelAttribute(colour));
          ExpectPixel("SetPixel", *px, *py, ModelAttribute(colour));
        }
        break;
      }
      case 8: {
        const auto x = Int16(input);
        const auto y = Int16(input);
        CheckGetPixel(x, y, display_.GetPixel(x, y));
        break;
      }
      case 9: {
        const float x = Single(input);
        const float y = Single(input);
        const auto px = ModelCoordinate(x);
        const auto py = ModelCoordinate(y);
        std::int16_t value = 0;
        if (Expect(px && py ? NONE : OVERFLOWS, "GetPixel", [&] { value = display_.GetPixel(x, y); })) {
          CheckGetPixel(*px, *py, value);
        }
        break;
      }
      case 10: Line(input); break;
      case 11: Box(input); break;
      case 12: Circle(input); break;
      case 13: {
        const KeyString key = Key(input);
        // An empty key and a key beyond the capacity must both be refused, and the model then
        // stays as it is.
        const bool room = key.length > 0 && model_.size() < static_cast<std::size_t>(KeyQueue::CAPACITY);
        if (keyboard_.Queue().Push(key) != room) Fail("the key queue took or dropped a key wrongly");
        if (room) model_.push_back(key);
        break;
      }
      case 14: {
        const KeyString key = keyboard_.PollKey();
        if (model_.empty()) {
          if (!key.Empty()) Fail("PollKey returned a key from an empty queue");
        } else {
          // A poll hands over the whole key, both bytes of an extended one included, where WaitKey
          // gives a single byte.
          if (!(key == model_.front())) Fail("PollKey returned keys out of order");
          model_.pop_front();
        }
        break;
      }
      case 15: {
        try {
          // The flag is lowered on both ways out. Left up, it would make a later poll of an empty
          // queue throw where nothing catches it.
          backend_.inWaitKey = true;
          const std::uint8_t byte = keyboard_.WaitKey();
          backend_.inWaitKey = false;
          if (model_.empty()) Fail("WaitKey returned a key from an empty queue");
          KeyString& front = model_.front();
          if (byte != front.bytes[0]) Fail("WaitKey returned the wrong byte");
          if (front.length == 2) {
            // An extended key takes two waits: KeyString::Extended(72) gives 0 first and stays in
            // front as the one-byte key 72. The number of queued keys does not change until the
            // second byte is taken.
            front = KeyString::Character(front.bytes[1]);
          } else {
            model_.pop_front();
          }
        } catch (const NoKeyComing&) {
          backend_.inWaitKey = false;
          if (!model_.empty()) Fail("WaitKey waited with a key in the queue");
        }
        break;
      }
      default: {
        bool ended = false;
        try {
          EndProgramOnKey(keyboard_);
        } catch (const ProgramEnded&) {
          ended = true;
        }
        // The two being equal is the error: either the program ended with no key queued, or it
        // went on although one was there. A poll that ends it also uses up the key.
        if (ended == model_.empty()) Fail("a poll ended the program wrongly");
        if (ended) {
          model_.pop_front();
        }
        break;
      }
    }
  }

  void CheckGetPixel(long x, long y, std::int16_t value) const {
    const bool on = x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT;
    // Off the screen the expected reading is -1, which no attribute can be mistaken for.
    const std::int16_t expected = on ? display_.Pixels()[y * SCREEN_WIDTH + x] : -1;
    if (value != expected) Fail("GetPixel read the wrong value");
  }

  void Line(FuzzedDataProvider& input) {
    // Separate declarators are evaluated from left to right, so the same input bytes always give
    // the same coordinates. Calls placed as function arguments would have no fixed order.
    const float x1 = Single(input), y1 = Single(input), x2 = Single(input), y2 = Single(input);
    const auto colour = Int16(input);
    const auto a = ModelCoordinate(x1), b = ModelCoordinate(y1), c = ModelCoordinate(x2), d = ModelCoordinate(y2);
    const bool fits = a && b && c && d;
    if (!Expect(fits ? NONE : OVERFLOWS, "DrawLine", [&] { display_.DrawLine(x1, y1, x2, y2, colour); })) return;
    const std::uint8_t attribute = ShapeAttribute(colour);
    // The ends may come in either order, so the box is built from the smaller and larger of each
    // coordinate.
    ChangedOnlyWithin("DrawLine", std::min(*a, *c), std::min(*b, *d), std::max(*a, *c), std::max(*b, *d), attribute);
    ExpectPixel("DrawLine", *a, *b, attribute);
    ExpectPixel("DrawLine", *c, *d, attribute);
    // The same line from the other end sets the same pixels.
    forward_->ClearScreen();
    // Both comparison screens still show the line from an earlier step, which would mix into the
    // comparison.
    backward_->ClearScreen();
    forward_->DrawLine(x1, y1, x2, y2, 1);
    backward_->DrawLine(x2, y2, x1, y1, 1);
    if (forward_->Pixels() != backward_->Pixels()) Fail("DrawLine depends on which end comes first");
  }

  void Box(FuzzedDataProvider& input) {
    const float x1 = Single(input), y1 = Single(input), x2 = Single(input), y2 = Single(input);
    const auto colour = Int16(input);
    const auto a = ModelCoordinate(x1), b = ModelCoordinate(y1), c = ModelCoordinate(x2), d = ModelCoordinate(y2);
    const bool fits = a && b && c && d;
    if (!Expect(fits ? NONE : OVERFLOWS, "FillBox", [&] { display_.FillBox(x1, y1, x2, y2, colour); })) return;
    const std::uint8_t attribute = ShapeAttribute(colour);
    const long left = std::min(*a, *c), right = std::max(*a, *c), top = std::min(*b, *d), bottom = std::max(*b, *d);
    ChangedOnlyWithin("FillBox", left, top, right, bottom, attribute);
    // The box is clipped to the screen for this check. Together with the one above it pins the
    // result down: nothing outside changed, and everything visible inside is filled.
    if (!BoxHolds(display_.Pixels(), {left, top, right, bottom}, attribute)) Fail("FillBox left a pixel of its box unfilled");
  }

  void Circle(FuzzedDataProvider& input) {
    const float cx = Single(input), cy = Single(input);
    const float radius = Radius(input);
    const auto colour = Int16(input);
    const auto px = ModelCoordinate(cx), py = ModelCoordinate(cy);
    // Every fault is collected, since the model does not fix which one is reported first. A NaN
    // centre with colour -2 allows both messages.
    unsigned allowed = NONE;
    if (!px || !py) allowed |= OVERFLOWS;
    // -1 picks the text colour and values above 15 are capped, so only those below -1 are refused.
    if (colour < -1) allowed |= ILLEGAL;
    // A NaN radius has no size to draw: it is an Overflow, like a NaN coordinate.
    if (std::isnan(radius)) {
      allowed |= OVERFLOWS;
    } else if (radius < 0) {
      // The sign is tested before rounding: -0.4 is refused although it would round to 0, while
      // -0.0 is not below 0 and passes.
      allowed |= ILLEGAL;
    } else if (std::nearbyintl(radius) > 32767.0L) {
      // The limit applies to the rounded radius: 32767.25 rounds to 32767 and is accepted, 32767.5
      // rounds to 32768 and overflows.
      allowed |= OVERFLOWS;
    }
    if (!Expect(allowed, "DrawCircle", [&] { display_.DrawCircle(cx, cy, radius, colour); })) return;
    const std::uint8_t attribute = ShapeAttribute(colour);
    const auto r = static_cast<long>(std::nearbyintl(radius));
    // The sums are made in long, so a centre of 32767 with an equal radius reaches 65534 without
    // wrapping.
    ChangedOnlyWithin("DrawCircle", *px - r, *py - r, *px + r, *py + r, attribute);
    // Only the four outermost points are required. The rest of the outline is merely held within
    // the box and to the one attribute.
    ExpectPixel("DrawCircle", *px + r, *py, attribute);
    ExpectPixel("DrawCircle", *px - r, *py, attribute);
    ExpectPixel("DrawCircle", *px, *py + r, attribute);
    ExpectPixel("DrawCircle", *px, *py - r, attribute);
  }

  // Runs after the reset and after each step, so a broken rule is caught at the operation that
  // broke it.
  void CheckInvariants() {
    for (const PaletteEntry& entry : display_.CurrentPalette()) {
      if (entry.red > 63 || entry.green > 63 || entry.blue > 63) Fail("a palette component above 63");
    }
    if (display_.TextRow() < 1 || display_.TextRow() > TEXT_ROWS || display_.TextColumn() < 1 ||
        display_.TextColumn() > TEXT_COLUMNS) {
      Fail("the text cursor left the screen");
    }
    if (display_.TextColour() < 0 || display_.TextColour() > 15) Fail("the text colour left 0..15");
    // Only the count is compared here; the contents are checked as keys are taken out.
    if (keyboard_.Queue().Size() != static_cast<int>(model_.size())) Fail("the key queue lost or gained keys");
  }

  // Members are built in the order they are declared. The backend must precede the activities that
  // refer to it, and each activity must precede the display or keyboard that is given it.
  FuzzBackend backend_;
  Activity activity_{backend_};
  Display display_;
  Keyboard keyboard_;
  PixelGrid before_{};
  std::deque<KeyString> model_;
  // The comparison screens keep their own count, apart from the screen under test.
  Activity forwardActivity_{backend_};
  Activity backwardActivity_{backend_};
  std::unique_ptr<Display> forward_ = std::make_unique<Display>(forwardActivity_);
  std::unique_ptr<Display> backward_ = std::make_unique<Display>(backwardActivity_);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One session for all inputs: each run starts by resetting the screen and the queue,
  // which spares allocating four screens per input.
  static const auto session = std::make_unique<Session>();
  FuzzedDataProvider input(data, size);
  // A failed check aborts the process, so no later input runs on a session whose model and screen
  // disagree.
  session->Run(input);
  return 0;
}
