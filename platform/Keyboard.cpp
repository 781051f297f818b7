/*
 * Keys are kept in a ring of byte slots with two counts, one of bytes and one of whole keys: the
 * limit is judged in keys, while the positions go by bytes. Scripted keys enter through the same
 * Push as typed ones, just before the poll they are set for.
 */
#include "platform/Keyboard.h"

#include "platform/Backend.h"

bool KeyQueue::Push(KeyString key) {
  if (key.Empty() || keys_ == CAPACITY) return false;
  for (int i = 0; i < key.length; ++i) {
    // With 128 slots, head_ 127 and two bytes held, the next byte goes to slot 129 % 128 = 1.
    const int tail = (head_ + count_) % static_cast<int>(slots_.size());
    slots_[tail] = {key.bytes[i], i == 0 && key.length == 2};
    ++count_;
  }
  ++keys_;
  return true;
}

std::uint8_t KeyQueue::PopByte() {
  const std::uint8_t byte = slots_[head_].byte;
  // The lead 0 of a two-byte key leaves its code behind as a key: the count stays.
  if (!slots_[head_].startsExtended || count_ == 1) --keys_;
  head_ = (head_ + 1) % static_cast<int>(slots_.size());
  --count_;
  return byte;
}

KeyString KeyQueue::PopKey() {
  // Read before PopByte, which moves head_ on to the next slot.
  const bool extended = slots_[head_].startsExtended;
  const std::uint8_t first = PopByte();
  if (!extended || count_ == 0) return KeyString::Character(first);
  return {2, {first, PopByte()}};
}

void KeyQueue::ScriptPolls(std::span<const KeyAtPoll> keys) {
  polls_ = 0;
  // BeforePoll increments before it compares, so a key for poll 0 would never match and would hold
  // up those behind it.
  script_ = keys;
  while (!script_.empty() && script_.front().poll == 0) script_ = script_.subspan(1);
  nextKeyedPoll_ = script_.empty() ? NEVER_AGAIN : script_.front().poll;
}

void KeyQueue::TypeScriptedKeys() {
  // A key that finds the queue full is dropped, and the script still moves past it.
  for (; !script_.empty() && script_.front().poll == polls_; script_ = script_.subspan(1)) Push(script_.front().key);
  nextKeyedPoll_ = script_.empty() ? NEVER_AGAIN : script_.front().poll;
}

std::uint8_t Keyboard::WaitKey() {
  while (queue_.Empty()) backend_.IdleForKey();
  return queue_.PopByte();
}
