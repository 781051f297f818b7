#pragma once
// F12's saving beside the window's thread. Writing a picture waits on the disk, and a
// slow one (a network home, a disk spinning up) must never stop the picture or the keys:
// the window's thread hands over a copy of what it shows and goes on, a thread of the
// saver's own writes the pictures one after another, and the window's thread takes each
// outcome when it next looks, to tell the person.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/PictureSaving.h"

// What became of one picture, ready to be shown: every text escaped as the command
// line's messages are (ShownArgument), so that no name can break a line.
struct SaveOutcome {
  bool saved = false;
  // The file written, or the one that could not be, as a person would type it
  // (~/Pictures/… under HOME); empty when no file was chosen.
  std::string path;
  std::string reason;  // why not, when not saved
};

SaveOutcome OutcomeOf(const SavedPicture& saved, const std::string& home);

class PictureSaver {
 public:
  PictureSaver() = default;
  // Waits until every picture asked for is written: they were asked for, and a
  // temporary file with no name yet costs nothing to wait for.
  ~PictureSaver();
  PictureSaver(const PictureSaver&) = delete;
  PictureSaver& operator=(const PictureSaver&) = delete;

  // Returns at once; the picture is written in the order asked.
  void Save(PictureToSave picture);
  // The outcomes of the pictures written since the last call, in the order asked.
  std::vector<SaveOutcome> TakeOutcomes();

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable asked_;
  std::deque<PictureToSave> waiting_;
  std::vector<SaveOutcome> outcomes_;
  bool ending_ = false;
  std::thread worker_;  // started with the first picture
};
