/*
 * Works out where a picture goes and writes it there. SavePicture takes the settings gathered
 * earlier by FromEnvironment, reads the user's folder settings, lets PicturesFolder choose among
 * the candidates, makes that folder, and only then names and writes the file. Each step that fails
 * leaves its reason in the result and ends the work.
 */
#include "platform/linux/PictureSaving.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Clock.h"
#include "platform/Translation.h"
#include "platform/files/PictureFile.h"

namespace {

// The value of a `NAME="value"` line as the shell would read it: backslash escapes, and
// $HOME at the start the only expansion xdg-user-dirs writes. Empty when it is neither
// under $HOME nor absolute.
std::string QuotedFolder(std::string_view quoted, std::string_view home) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return {};
  quoted = quoted.substr(1, quoted.size() - 2);
  std::string value;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    // A backslash gives way to the character after it; one standing last has nothing to escape and
    // is kept.
    if (quoted[i] == '\\' && i + 1 < quoted.size()) ++i;
    value += quoted[i];
  }
  constexpr std::string_view HOME = "$HOME";
  // The name must end there or meet a slash: with home /home/u, $HOME/Art becomes /home/u/Art,
  // while $HOMEX/Art is not expanded and, not being absolute, comes back empty.
  if (value.starts_with(HOME) && (value.size() == HOME.size() || value[HOME.size()] == '/')) {
    return std::string(home) + value.substr(HOME.size());
  }
  return value.starts_with('/') ? value : std::string();
}

// Makes `folder` and every missing folder above it.
bool MakeFolders(const std::string& folder, std::string& reason) {
  // The search starts at 1 to pass over the root's slash: /a/b tries /a, then /a/b, where no
  // further slash is found and substr takes the whole path.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    // EEXIST is also what mkdir reports when a plain file has the name, so the check after the
    // loop decides whether the path really is a folder.
    if (!part.empty() && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
      // Copied at once, as the calls that build the message may change errno.
      const int error = errno;
      reason = TranslateFormat("cannot make %s: %s", {part, ErrorText(error, Charset::Utf8)}, Charset::Utf8);
      return false;
    }
    if (slash == std::string::npos) break;
  }
  struct stat status{};
  if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    reason = TranslateFormat("%s is not a folder", {folder}, Charset::Utf8);
    return false;
  }
  return true;
}

}  // namespace

std::string ReadUserDirs(const std::string& path) {
  // Looked at before it is opened, as opening some devices does something; then checked
  // again on what was opened, which may have been put there in between.
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
  // O_NONBLOCK keeps the open from waiting for a writer if a pipe has taken the file's place since
  // the first look.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return {};
  std::string text;
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
    // One byte more than is kept tells whether the file goes on.
    text.resize(USER_DIRS_MOST_BYTES + 1);
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t count = read(descriptor, text.data() + got, text.size() - got);
      if (count < 0 && errno == EINTR) continue;
      // A failed read discards what came before it, so half a file is never taken for the whole.
      if (count < 0) got = 0;
      if (count <= 0) break;
      got += static_cast<std::size_t>(count);
    }
    text.resize(got);
    if (got > USER_DIRS_MOST_BYTES) {
      // The search begins at the last byte that may be kept. A file of exactly 8192 bytes does not
      // come here and stays whole; a longer one with no line end in that range yields nothing.
      const std::size_t lastEnd = text.rfind('\n', USER_DIRS_MOST_BYTES - 1);
      text.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
    }
  }
  close(descriptor);
  return text;
}

std::string PicturesFolder(std::string_view home, std::string_view userDirs, std::string_view environment) {
  // The fallback is set first, and any usable line below replaces it.
  std::string folder =
      environment.starts_with('/') ? std::string(environment) : std::string(home) + "/Pictures";
  std::size_t start = 0;
  while (start < userDirs.size()) {
    // With no further line end, find gives npos and min makes it the text's size, so an unfinished
    // last line is still read and the loop then ends.
    const std::size_t end = std::min(userDirs.find('\n', start), userDirs.size());
    std::string_view line = userDirs.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    constexpr std::string_view NAME = "XDG_PICTURES_DIR=";
    if (!line.starts_with(NAME)) continue;
    // The last line that names a usable folder counts, as when the shell reads the file.
    if (std::string named = QuotedFolder(line.substr(NAME.size()), home); !named.empty()) folder = std::move(named);
  }
  return folder;
}

std::string PictureFileName(std::optional<float> reading, const std::tm& local) {
  std::array<char, 32> moment{};
  std::strftime(moment.data(), moment.size(), "%Y%m%d-%H%M%S", &local);
  std::string name = "ugnikalnis-";
  if (reading) name += ClockReadingText(*reading) + "-";
  return name + moment.data() + ".png";
}

std::string PathForPeople(std::string_view path, std::string_view home) {
  while (home.size() > 1 && home.back() == '/') home.remove_suffix(1);
  // The slash after home must be there: with /home/u, /home/u/a.png becomes ~/a.png, but
  // /home/user/a.png stays as it is. A home of / shortens nothing.
  if (home.size() > 1 && path.starts_with(home) && path.size() > home.size() && path[home.size()] == '/') {
    return "~" + std::string(path.substr(home.size()));
  }
  return std::string(path);
}

PicturePlaces PicturePlaces::FromEnvironment() {
  const auto value = [](const char* name) {
    const char* set = std::getenv(name);
    // A null pointer cannot make a string, so an unset variable becomes an empty one.
    return std::string(set ? set : "");
  };
  return {value("HOME"), value("XDG_CONFIG_HOME"), value("XDG_PICTURES_DIR")};
}

SavedPicture SavePicture(const PictureToSave& picture) {
  SavedPicture result;
  const PicturePlaces& places = picture.places;
  if (!places.home.starts_with('/')) {
    result.reason = Translate("HOME is not set to a folder", Charset::Utf8);
    return result;
  }
  // A relative or empty setting is passed over for .config under home.
  const std::string config = places.configHome.starts_with('/') ? places.configHome : places.home + "/.config";
  const std::string folder =
      PicturesFolder(places.home, ReadUserDirs(config + "/user-dirs.dirs"), places.picturesDirectory);
  if (!MakeFolders(folder, result.reason)) return result;

  std::tm local{};
  // The _r form fills this function's own struct instead of a buffer shared between threads, which
  // matters on the saver's worker.
  localtime_r(&picture.moment, &local);
  result.saved = WriteNewPng(picture.pixels, picture.palette, folder + "/" + PictureFileName(picture.reading, local),
                             result.path, &result.reason);
  return result;
}
