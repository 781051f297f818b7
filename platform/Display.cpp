#include "platform/Display.h"

void Display::SetPixelsAlongRow(int x, std::int16_t y, int step, std::span<const std::int16_t> colours, bool pairs) {
  const std::uint64_t units = colours.size() * (pairs ? 2 : 1);
  Batch(units, [&] { screen_.SetPixelsAlongRow(x, y, step, colours, pairs); },
        [&] {
          for (const std::int16_t colour : colours) {
            SetPixel(static_cast<std::int16_t>(x), y, colour);
            if (pairs) SetPixel(static_cast<std::int16_t>(x + 1), y, colour);
            x += step;
          }
        });
}

KeyString Display::WriteRowPolling(Keyboard& keyboard, const PolledRow& row, std::span<const std::int16_t> values) {
  const bool pollFirst = row.poll == KeyPollPoint::BEFORE_WRITE;
  const std::uint64_t writesPerValue = row.pairs ? 2 : 1;
  int x = row.x;
  auto write = [&](std::int16_t colour) {
    SetPixel(static_cast<std::int16_t>(x), row.y, colour);
    if (row.pairs) SetPixel(static_cast<std::int16_t>(x + 1), row.y, colour);
    x += row.step;
  };
  // A first poll with nothing drawn since the last empty one counts towards waiting, which
  // the polls of a quiet row never do: that value is written on its own.
  if (pollFirst && !values.empty() && activity_.PolledSinceWork()) {
    if (const KeyString key = keyboard.PollKey(); !key.Empty()) return key;
    write(values.front());
    values = values.subspan(1);
  }
  if (values.empty()) return {};
  const std::uint64_t units = values.size() * writesPerValue;
  const auto wholeRow = [&] {
    screen_.SetPixelsAlongRow(x, row.y, row.step, values, row.pairs);
    // None of the row's polls follows one without work; the last follows the last write
    // but one when the polls come before the writes.
    activity_.NoteEmptyPollsBetweenWork(activity_.Work() + units - (pollFirst ? writesPerValue : 0));
  };
  const auto oneByOne = [&]() -> KeyString {
    for (const std::int16_t colour : values) {
      if (pollFirst) {
        if (const KeyString key = keyboard.PollKey(); !key.Empty()) return key;
      }
      write(colour);
      if (!pollFirst) {
        if (const KeyString key = keyboard.PollKey(); !key.Empty()) return key;
      }
    }
    return {};
  };
  return Batch(units, wholeRow, oneByOne, [&] { return keyboard.Queue().TakeEmptyPolls(values.size()); });
}
