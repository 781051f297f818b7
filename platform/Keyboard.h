#pragma once
// Keys in the order they were typed. A key with a character is one byte, its code as
// typed (Esc 27, Enter 13); a key without one is two bytes, 0 then its key code.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/Activity.h"
#include "platform/ProgramEnd.h"

struct KeyString {
  std::uint8_t length = 0;  // 0, 1 or 2
  std::array<std::uint8_t, 2> bytes{};

  static KeyString Character(std::uint8_t code) { return {1, {code, 0}}; }
  static KeyString Extended(std::uint8_t keyCode) { return {2, {0, keyCode}}; }
  bool Empty() const { return length == 0; }
  std::string_view View() const {
    return {reinterpret_cast<const char*>(bytes.data()), length};
  }
  friend bool operator==(const KeyString& a, const KeyString& b) { return a.View() == b.View(); }
};

// A bounded queue: keys beyond its capacity are dropped, so typing never blocks. It holds
// CAPACITY keys whatever their length, so an arrow costs as much room as a letter.
class KeyQueue {
 public:
  static constexpr int CAPACITY = 64;  // keys, each of one or two bytes

  bool Push(KeyString key);  // false when the key was dropped (queue full or empty key)
  bool Empty() const { return count_ == 0; }
  int Size() const { return keys_; }  // keys waiting
  KeyString PopKey();                 // the oldest key, whole
  // Only its first byte; the rest of a two-byte key stays queued as a key of its own.
  std::uint8_t PopByte();
  void Clear() {
    count_ = 0;
    keys_ = 0;
  }

 private:
  // One slot per byte; `startsExtended` marks the 0 that leads a two-byte key.
  struct Slot {
    std::uint8_t byte;
    bool startsExtended;
  };
  std::array<Slot, CAPACITY * 2> slots_{};
  int head_ = 0;
  int count_ = 0;  // bytes
  int keys_ = 0;
};

class Keyboard {
 public:
  // Empty polls are noted in `activity`, which idles the backend when the program is only
  // waiting (see Activity.h).
  Keyboard(Backend& backend, Activity& activity) : backend_(backend), activity_(activity) {}

  // The oldest key, or the empty string at once when none is waiting.
  KeyString PollKey() {
    backend_.BeforeKeyPoll();
    if (!queue_.Empty()) return queue_.PopKey();
    activity_.NoteEmptyPoll();
    return {};
  }
  // Whether `count` polls in a row, with no other backend call between them, would all find
  // no key: the queue is empty and the backend types none before them. When true the
  // polls count as made for the backend; SkipEmptyPolls then notes them as activity.
  bool KeyPollsWouldBeEmpty(std::uint64_t count) { return queue_.Empty() && backend_.KeyPollsWithoutKeys(count); }
  // Stands for those polls, each after some drawing work, the last of them when the
  // activity's work stood at `workAtLastPoll` (Activity.h, quiet runs).
  void SkipEmptyPolls(std::uint64_t workAtLastPoll) { activity_.NoteEmptyPollsBetweenWork(workAtLastPoll); }
  // Waits for a key and returns its first byte (0 for a key without a character).
  std::uint8_t WaitKey();

  KeyQueue& Queue() { return queue_; }

 private:
  Backend& backend_;
  Activity& activity_;
  KeyQueue queue_;
};

// The painting steps' poll: any key ends the program.
inline void EndProgramOnKey(Keyboard& keyboard) {
  if (!keyboard.PollKey().Empty()) EndProgram();
}
