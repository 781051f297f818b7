/*
 * Writes the shown picture as a PNG under a name not yet taken in the user's pictures folder.
 * SavePicture drives the steps: it reads the environment, passes the text of user-dirs.dirs to
 * PicturesFolder, makes the folder, and only then builds the name and looks for a free one.
 * PicturesFolder and PictureFileName work from their arguments alone, without touching the
 * environment or the disk.
 */
#include "platform/linux/PictureSaving.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/Clock.h"
#include "platform/files/PictureFile.h"

namespace {

// The value of a `NAME="value"` line as the shell would read it: backslash escapes, and
// $HOME at the start the only expansion xdg-user-dirs writes. Empty when it is neither
// under $HOME nor absolute.
std::string QuotedFolder(std::string_view quoted, std::string_view home) {
  // A lone quote is both the first and the last character, so only the length check rejects it.
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return {};
  quoted = quoted.substr(1, quoted.size() - 2);
  std::string value;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    // Skipping the backslash takes the next character literally: `a\"b` becomes `a"b`. A backslash
    // at the very end has nothing to escape and stays.
    if (quoted[i] == '\\' && i + 1 < quoted.size()) ++i;
    value += quoted[i];
  }
  constexpr std::string_view HOME = "$HOME";
  // The slash test keeps `$HOMEwork` from counting as a path under $HOME; it then fails the
  // absolute test and gives an empty string.
  if (value.starts_with(HOME) && (value.size() == HOME.size() || value[HOME.size()] == '/')) {
    return std::string(home) + value.substr(HOME.size());
  }
  return value.starts_with('/') ? value : std::string();
}

// Makes `folder` and every missing folder above it.
bool MakeFolders(const std::string& folder, std::string& reason) {
  // Searching from 1 passes over the root's slash: "/home/u/Pictures" tries "/home", "/home/u",
  // then the whole path once no slash is left.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
      reason = "cannot make " + part + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) break;
  }
  // EEXIST also comes back for a plain file, so the end result is checked here; stat follows
  // links, so a link to a folder passes.
  struct stat status{};
  if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    reason = folder + " is not a folder";
    return false;
  }
  return true;
}

// A file that cannot be opened reads as empty text, which leads PicturesFolder to its default.
std::string ReadText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

std::string PicturesFolder(std::string_view home, std::string_view userDirs) {
  std::string folder = std::string(home) + "/Pictures";
  std::size_t start = 0;
  while (start < userDirs.size()) {
    const std::size_t end = std::min(userDirs.find('\n', start), userDirs.size());
    std::string_view line = userDirs.substr(start, end - start);
    // Must move on before the `continue` below, or a line without the name would be read forever.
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

SavedPicture SavePicture(const Display& display, std::optional<float> reading) {
  SavedPicture result;
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') {
    result.reason = "HOME is not set to a folder";
    return result;
  }
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const std::string config = configHome && configHome[0] == '/' ? configHome : std::string(home) + "/.config";
  const std::string folder = PicturesFolder(home, ReadText(config + "/user-dirs.dirs"));
  // `path` is still empty here, which tells the caller that no file name was reached.
  if (!MakeFolders(folder, result.reason)) return result;

  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string name = PictureFileName(reading, local);
  // Drops the four characters of ".png", so that a number can go before the extension.
  const std::string stem = folder + "/" + name.substr(0, name.size() - 4);
  result.path = stem + ".png";
  for (int copy = 2; access(result.path.c_str(), F_OK) == 0; ++copy) {
    result.path = stem + "-" + std::to_string(copy) + ".png";
  }
  result.saved = WritePng(display, result.path, &result.reason);
  return result;
}
