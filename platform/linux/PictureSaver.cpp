/*
 * Hands pictures through a locked queue to one worker thread and collects the outcomes under the
 * same mutex.
 */
#include "platform/linux/PictureSaver.h"

#include <utility>

#include "platform/KeyCodes.h"

SaveOutcome OutcomeOf(const SavedPicture& saved, const std::string& home) {
  return {saved.saved, ShownArgument(PathForPeople(saved.path, home)), ShownArgument(saved.reason)};
}

PictureSaver::~PictureSaver() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  asked_.notify_one();
  if (worker_.joinable()) worker_.join();
}

void PictureSaver::Save(PictureToSave picture) {
  {
    const std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(picture));
  }
  // The thread handle is used outside the mutex, so Save and the destructor must not run at the
  // same time.
  if (!worker_.joinable()) worker_ = std::thread(&PictureSaver::Work, this);
  asked_.notify_one();
}

std::vector<SaveOutcome> PictureSaver::TakeOutcomes() {
  const std::lock_guard lock(mutex_);
  return std::exchange(outcomes_, {});
}

void PictureSaver::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    asked_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
    // Testing the queue, not the ending flag, lets pictures still waiting be written before the
    // thread ends.
    if (waiting_.empty()) return;
    const PictureToSave picture = std::move(waiting_.front());
    waiting_.pop_front();
    // Unlocked while writing, so Save and TakeOutcomes never wait on the disk.
    lock.unlock();
    const SaveOutcome outcome = OutcomeOf(SavePicture(picture), picture.places.home);
    lock.lock();
    outcomes_.push_back(outcome);
  }
}
