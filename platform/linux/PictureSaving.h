#pragma once
// Keeping what the window shows: F12 saves the picture as a PNG (the bytes the runner's
// --png writes for the same screen) into the user's pictures folder, named after the
// clock reading that made the landscape and the moment it was saved (the window's title
// shows that reading too: WindowTitle.h).
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

class Display;

// The pictures folder: XDG_PICTURES_DIR of `userDirs` (the text of user-dirs.dirs, empty
// when there is none) as xdg-user-dirs writes it, "$HOME/…" or an absolute path; else
// `home`/Pictures.
std::string PicturesFolder(std::string_view home, std::string_view userDirs);

// ugnikalnis-READING-YYYYMMDD-HHMMSS.png, or ugnikalnis-YYYYMMDD-HHMMSS.png before a
// reading is in use (while the questions wait).
std::string PictureFileName(std::optional<float> reading, const std::tm& local);

struct SavedPicture {
  bool saved = false;
  std::string path;    // the file written, or the one that could not be
  std::string reason;  // why not, when not saved
};

// Saves `display` into the pictures folder of this user's environment (HOME,
// XDG_CONFIG_HOME), making the folder if it is missing; a name taken already gets -2,
// -3, … before its extension. Written safely: a failure leaves no file behind.
SavedPicture SavePicture(const Display& display, std::optional<float> reading);
