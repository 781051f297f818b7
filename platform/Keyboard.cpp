#include "platform/Keyboard.h"

#include "platform/Backend.h"

bool KeyQueue::Push(KeyString key) {
  if (key.Empty() || count_ + key.length > static_cast<int>(slots_.size())) return false;
  for (int i = 0; i < key.length; ++i) {
    const int tail = (head_ + count_) % static_cast<int>(slots_.size());
    slots_[tail] = {key.bytes[i], i == 0 && key.length == 2};
    ++count_;
  }
  return true;
}

std::uint8_t KeyQueue::PopByte() {
  const std::uint8_t byte = slots_[head_].byte;
  head_ = (head_ + 1) % static_cast<int>(slots_.size());
  --count_;
  return byte;
}

KeyString KeyQueue::PopKey() {
  const bool extended = slots_[head_].startsExtended;
  const std::uint8_t first = PopByte();
  if (!extended || count_ == 0) return KeyString::Character(first);
  return {2, {first, PopByte()}};
}

std::uint8_t Keyboard::WaitKey() {
  while (queue_.Empty()) backend_.IdleForKey();
  return queue_.PopByte();
}
