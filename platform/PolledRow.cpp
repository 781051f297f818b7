#include "platform/PolledRow.h"

#include "platform/Services.h"

KeyString WriteRowPolling(Services& services, const PolledRow& row, std::span<const std::int16_t> values) {
  Display& display = services.display;
  Keyboard& keyboard = services.keyboard;
  Activity& activity = services.activity;
  const bool pollFirst = row.poll == KeyPollPoint::BEFORE_WRITE;
  const std::uint64_t writesPerValue = row.pairs ? 2 : 1;
  int x = row.x;
  auto write = [&](std::int16_t colour) {
    display.SetPixel(static_cast<std::int16_t>(x), row.y, colour);
    if (row.pairs) display.SetPixel(static_cast<std::int16_t>(x + 1), row.y, colour);
    x += row.step;
  };
  // A first poll with nothing drawn since the last empty one counts towards waiting, which
  // the polls of a quiet row never do: that value is written on its own.
  if (pollFirst && !values.empty() && activity.PolledSinceWork()) {
    if (const KeyString key = keyboard.PollKey(); !key.Empty()) return key;
    write(values.front());
    values = values.subspan(1);
  }
  if (values.empty()) return {};
  if (activity.QuietFor(values.size() * writesPerValue) && keyboard.Queue().TakeEmptyPolls(values.size())) {
    display.SetPixelsAlongRow(x, row.y, row.step, values, row.pairs);
    activity.NoteEmptyPollsBetweenWork(activity.Work() - (pollFirst ? writesPerValue : 0));
    return {};
  }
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
}
