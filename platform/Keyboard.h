#pragma once
// Keys in the order they were typed. A key with a character is one byte, its code as
// typed (Esc 27, Enter 13); a key without one is two bytes, 0 then its key code.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/Activity.h"
#include "platform/Backend.h"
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

// A key a scripted run types just before key poll `poll` (counted from 1). Only a backend
// without a screen has such keys: a shown screen's keys arrive when it is paced or idles,
// never at a poll, so without them every poll between two backend calls finds what the
// queue held.
struct KeyAtPoll {
  std::uint64_t poll;
  KeyString key;
};

// A bounded queue: keys beyond its capacity are dropped, so typing never blocks. It holds
// CAPACITY keys whatever their length, so an arrow costs as much room as a letter. It also
// counts the polls made of it and types scripted keys just before exact ones itself: one
// compare per poll, and a run of polls known to be empty is counted in one step.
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

  // Counts polls from 1 again from now on and types each of `keys` (sorted by poll, and in
  // the order given for one poll) just before its poll; keys for poll 0 are passed over.
  // The keys stay where they are and must outlive the queue's use of them.
  void ScriptPolls(std::span<const KeyAtPoll> keys);
  std::uint64_t PollsCounted() const { return polls_; }
  // Whether a scripted key is still to be typed.
  bool ScriptedKeysPending() const { return !script_.empty(); }

  // The keyboard's side: one poll is about to look at the queue.
  void BeforePoll() {
    if (++polls_ == nextKeyedPoll_) TypeScriptedKeys();
  }
  // Whether `count` polls in a row, with nothing typed between them but by the script,
  // would all find the queue empty. When true they are counted as made.
  bool TakeEmptyPolls(std::uint64_t count) {
    if (!Empty() || count >= nextKeyedPoll_ - polls_) return false;
    polls_ += count;
    return true;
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
  // Types the scripted keys for the poll just counted, and finds the next keyed poll.
  void TypeScriptedKeys();

  std::span<const KeyAtPoll> script_;  // the scripted keys not typed yet
  std::uint64_t polls_ = 0;
  std::uint64_t nextKeyedPoll_ = NEVER_AGAIN;
};

class Keyboard {
 public:
  // Empty polls are noted in `activity`, which idles the backend when the program is only
  // waiting (see Activity.h).
  Keyboard(Backend& backend, Activity& activity) : backend_(backend), activity_(activity) {}

  // The oldest key, or the empty string at once when none is waiting.
  KeyString PollKey() {
    queue_.BeforePoll();
    if (!queue_.Empty()) return queue_.PopKey();
    activity_.NoteEmptyPoll();
    return {};
  }
  // Waits for a key and returns its first byte (0 for a key without a character).
  std::uint8_t WaitKey();
  // Tells the backend what the eruption's key just read did (Backend.h).
  void EruptionKeyActed(KeyEffect effect, bool fire, bool smoke) { backend_.EruptionKeyActed(effect, fire, smoke); }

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
