#pragma once
// What the program is doing, as the services share it: how much it has drawn, and whether
// it is only waiting (polling for a key or reading the clock with nothing drawn between).
// The backend paces and idles by it.
//
// Owner: Services builds one Activity and hands it to Display, Keyboard and Clock; nothing
// else writes it. The protocol, in one place:
//   - Every drawing operation of Display calls NoteWork() exactly once (one unit of work).
//     Every NoteWork() that reaches the count the backend asked for calls Backend::Pace().
//   - Every empty key poll calls NoteEmptyPoll(). WAITING_AFTER empty polls in a row with
//     no work between them mean the program is only waiting, so Backend::IdleForKey().
//   - Every clock reading asks ClockReadingIsIdle(): true when no work was done since the
//     previous reading, so the backend may sleep instead of letting the loop spin.
//   - A quiet run stands for many of those at once where nothing can happen between them:
//     the backend is not due for a call (QuietFor) and every poll finds no key, each after
//     some work. NoteQuietWork and NoteEmptyPollsBetweenWork leave the state exactly as
//     the single notes in turn would. Only Display makes quiet runs, in one place (its
//     batches of pixels and its polled rows, Display.h); the picture never counts its own
//     work.
// The fast paths (NoteWork, NoteEmptyPoll) are inline: painting and the eruption's key
// polls call them millions of times.
#include <cstdint>

#include "platform/Backend.h"

class Activity {
 public:
  // Two empty polls in a row happen where one painting step ends with a poll and the next
  // begins with one, so only more than that is waiting.
  static constexpr int WAITING_AFTER = 2;

  explicit Activity(Backend& backend) : backend_(backend) {}
  Activity(const Activity&) = delete;
  Activity& operator=(const Activity&) = delete;

  // How many drawing operations have run: backends present when it moves.
  std::uint64_t Work() const { return work_; }

  void NoteWork() {
    if (++work_ >= nextPace_) Pace();
  }

  void NoteEmptyPoll() {
    if (work_ != workAtLastEmptyPoll_) {
      workAtLastEmptyPoll_ = work_;
      emptyPollsWithoutWork_ = 0;
      return;
    }
    if (emptyPollsWithoutWork_ < WAITING_AFTER) ++emptyPollsWithoutWork_;
    if (emptyPollsWithoutWork_ >= WAITING_AFTER) backend_.IdleForKey();
  }

  // Whether `units` more units of work can be noted without the backend being called.
  bool QuietFor(std::uint64_t units) const { return units < nextPace_ - work_; }

  // `units` units of work for which QuietFor held.
  void NoteQuietWork(std::uint64_t units) { work_ += units; }

  // Empty polls, each after some work since the one before, the last of them when
  // `workAtLastPoll` units had been done. Only the last one leaves a trace: none of them
  // follows a poll without work, so none is waiting.
  void NoteEmptyPollsBetweenWork(std::uint64_t workAtLastPoll) {
    workAtLastEmptyPoll_ = workAtLastPoll;
    emptyPollsWithoutWork_ = 0;
  }

  // Whether nothing was drawn since the last empty poll: a poll now would count towards
  // waiting.
  bool PolledSinceWork() const { return workAtLastEmptyPoll_ == work_; }

  bool ClockReadingIsIdle() {
    const bool idle = work_ == workAtLastReading_;
    workAtLastReading_ = work_;
    return idle;
  }

 private:
  static constexpr std::uint64_t NEVER = ~std::uint64_t{0};

  void Pace() {
    const std::uint64_t interval = backend_.Pace();
    nextPace_ = interval >= NEVER_AGAIN - work_ ? NEVER_AGAIN : work_ + (interval > 1 ? interval : 1);
  }

  Backend& backend_;
  std::uint64_t work_ = 0;
  std::uint64_t nextPace_ = 1;
  std::uint64_t workAtLastEmptyPoll_ = NEVER;
  int emptyPollsWithoutWork_ = 0;
  std::uint64_t workAtLastReading_ = NEVER;
};
