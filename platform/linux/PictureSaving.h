#pragma once
// Keeping what the window shows: F12 saves the picture as a PNG (the bytes the runner's
// --png writes for the same screen) into the user's pictures folder, named after the
// clock reading that made the landscape and the moment it was saved (the window's title
// shows that reading too: WindowTitle.h). The saving itself may wait on a slow disk for
// as long as it takes; platform/linux/PictureSaver.h does it beside the window's thread.
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Display.h"

// The pictures folder: XDG_PICTURES_DIR of `userDirs` (the text of user-dirs.dirs, empty
// when there is none) as xdg-user-dirs writes it, "$HOME/…" or an absolute path; else
// `environment` (the environment's XDG_PICTURES_DIR) when it is an absolute path; else
// `home`/Pictures.
std::string PicturesFolder(std::string_view home, std::string_view userDirs, std::string_view environment = {});

// More than any user-dirs.dirs holds (xdg-user-dirs writes a few hundred bytes).
constexpr std::size_t USER_DIRS_MOST_BYTES = 8192;

// The text of the user-dirs.dirs at `path`, read only where it is a regular file (a pipe
// or a device there could block the window or never end), and at most
// USER_DIRS_MOST_BYTES of it, without a last line cut short. Empty when there is none.
std::string ReadUserDirs(const std::string& path);

// ugnikalnis-READING-YYYYMMDD-HHMMSS.png, or ugnikalnis-YYYYMMDD-HHMMSS.png before a
// reading is known (while the questions wait, unless --clock gave it).
std::string PictureFileName(std::optional<float> reading, const std::tm& local);

// `path` as a person would type it: ~/… under `home`.
std::string PathForPeople(std::string_view path, std::string_view home);

// Where pictures go, from the environment as the window's thread reads it: HOME,
// XDG_CONFIG_HOME and XDG_PICTURES_DIR (empty: unset).
struct PicturePlaces {
  std::string home;
  std::string configHome;
  std::string picturesDirectory;
  static PicturePlaces FromEnvironment();
};

// One picture to keep, with everything it is named after.
struct PictureToSave {
  PixelGrid pixels{};
  Palette palette{};
  std::optional<float> reading;
  std::time_t moment = 0;
  PicturePlaces places;
};

struct SavedPicture {
  bool saved = false;
  std::string path;    // the file written, or the one that could not be
  std::string reason;  // why not, when not saved
};

// Saves the picture into the pictures folder, making the folder if it is missing; where
// its name is taken already, even by a file made a moment ago, it gets -2, -3, … before
// its extension. Written safely: a failure leaves no file behind. Reads nothing of the
// process's state, so it may run on any thread.
SavedPicture SavePicture(const PictureToSave& picture);
