/*
 * Checks the texts and paths around saving a picture: the window title, the folder, the file name
 * and the outcome shown to the user. The folder is found in two steps, ReadUserDirs fetching the
 * settings text and PicturesFolder interpreting it, so most cases pass the text directly and touch
 * no disk. Only the ReadUserDirs test works with real files, in a temporary folder of its own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Clock.h"
#include "platform/linux/PictureSaver.h"
#include "platform/linux/PictureSaving.h"
#include "platform/linux/WindowTitle.h"

// A waiting question hides the reading, and the saved note is appended to whichever is shown.
TEST(WindowTitle, AWaitingQuestionInEnglishElseTheReadingOnceInUseThenTheSavedNote) {
  const struct {
    std::optional<Question> waiting;
    std::optional<float> reading;
    bool saved;
    const char* title;
  } cases[] = {
      {std::nullopt, std::nullopt, false, "Ugnikalnis"},
      {Question::RealMoon, std::nullopt, false, "Ugnikalnis \u2014 A real moon? t = yes, n = no"},
      {Question::ColoursMayChange, std::nullopt, false, "Ugnikalnis \u2014 May the colours change? t = yes, n = no"},
      {Question::RealMoon, std::nullopt, true, "Ugnikalnis \u2014 A real moon? t = yes, n = no \u2014 saved"},
      {std::nullopt, 45000.5f, false, "Ugnikalnis \u2014 45000.5"},
      {std::nullopt, 45000.5f, true, "Ugnikalnis \u2014 45000.5 \u2014 saved"},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowTitle(c.waiting, c.reading, c.saved), c.title);
}

// The last valid assignment wins. The value must be quoted and come out as an absolute path; $HOME
// is replaced only as a whole name, so $HOMEWARD is refused. Backslash escapes inside the quotes
// are undone, and blanks and a carriage return around the assignment are ignored.
TEST(PictureSaving, ThePicturesFolderIsTheOneUserDirsNamesElsePictures) {
  const struct {
    const char* userDirs;
    const char* folder;
  } cases[] = {
      {"", "/home/a/Pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/a/Bilder"},
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Nuotraukos\"\n",
       "/home/a/Nuotraukos"},
      {"XDG_PICTURES_DIR=\"/srv/pictures\"", "/srv/pictures"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/a"},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"best\\\" pictures\"\n", "/home/a/My \"best\" pictures"},
      {"  XDG_PICTURES_DIR=\"$HOME/Spaced\"  \r\n", "/home/a/Spaced"},
      {"XDG_PICTURES_DIR=\"$HOME/First\"\nXDG_PICTURES_DIR=\"$HOME/Last\"\n", "/home/a/Last"},
      // What the shell would not make a folder of, or xdg-user-dirs never writes.
      {"XDG_PICTURES_DIR=\"relative/pictures\"\n", "/home/a/Pictures"},
      {"XDG_PICTURES_DIR=\"$HOMEWARD/x\"\n", "/home/a/Pictures"},
      {"XDG_PICTURES_DIR=$HOME/unquoted\n", "/home/a/Pictures"},
      {"#XDG_PICTURES_DIR=\"$HOME/commented\"\n", "/home/a/Pictures"},
      {"XDG_PICTURES_DIR=\"\"\n", "/home/a/Pictures"},
  };
  for (const auto& c : cases) EXPECT_EQ(PicturesFolder("/home/a", c.userDirs), c.folder) << c.userDirs;
}

// An unusable value counts as missing, so the search moves on: "relative" in user-dirs gives way
// to /srv/env, and a relative environment value to Pictures under home.
TEST(PictureSaving, UserDirsComesBeforeTheEnvironmentWhichComesBeforePictures) {
  const struct {
    const char* userDirs;
    const char* environment;
    const char* folder;
  } cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/srv/env", "/home/a/Bilder"},
      {"", "/srv/env", "/srv/env"},
      {"XDG_PICTURES_DIR=\"relative\"\n", "/srv/env", "/srv/env"},
      {"", "relative/env", "/home/a/Pictures"},
      {"", "", "/home/a/Pictures"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PicturesFolder("/home/a", c.userDirs, c.environment), c.folder) << c.userDirs << " " << c.environment;
  }
}

namespace {

// Owns a temporary folder. The destructor removes it even when an ASSERT leaves the test early,
// and remove_all deletes a symbolic link itself, not what it points to.
struct Folder {
  Folder() {
    // mkdtemp writes the final name over the X's, so this must be a writable array, not a pointer
    // to a literal.
    char name[] = "/tmp/user-dirs-XXXXXX";
    path = mkdtemp(name);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::string path;
};

}  // namespace

// A hostile user-dirs.dirs neither blocks the window (a pipe nobody writes) nor fills
// its memory (a link to an endless device, a huge file): only a regular file is read,
// and only its first few kilobytes, to the last whole line.
TEST(PictureSaving, UserDirsIsReadOnlyAsARegularFileAndOnlyItsStart) {
  Folder folder;
  const std::string path = folder.path + "/user-dirs.dirs";
  EXPECT_EQ(ReadUserDirs(path), "") << "no file";

  const std::string line = "XDG_PICTURES_DIR=\"$HOME/Kept\"\n";
  std::ofstream(path) << line;
  EXPECT_EQ(ReadUserDirs(path), line);
  std::remove(path.c_str());

  // The name must be free again before each new kind of file, since mkfifo and symlink fail on an
  // existing path. A plain blocking open of this pipe would wait for a writer and hang the test.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(ReadUserDirs(path), "") << "a pipe";
  std::remove(path.c_str());
  ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
  EXPECT_EQ(ReadUserDirs(path), "") << "an endless device";
  std::remove(path.c_str());

  // The first line counts; one that crosses the limit is left out, not cut short.
  const std::string filler(USER_DIRS_MOST_BYTES - line.size() - 10, '#');
  // The first line, the filler and its newline come to USER_DIRS_MOST_BYTES - 9, so the limit
  // falls nine bytes into the second assignment, after "XDG_PICTU". What is read must end at the
  // newline before it.
  std::ofstream(path) << line << filler << "\nXDG_PICTURES_DIR=\"$HOME/Cut\"\n" << std::string(100000, '#') << "\n";
  const std::string read = ReadUserDirs(path);
  EXPECT_LE(read.size(), USER_DIRS_MOST_BYTES);
  EXPECT_EQ(read, line + filler + "\n");
  EXPECT_EQ(PicturesFolder("/home/a", read), "/home/a/Kept");
}

// Home matches only as whole path components, so /home/ab is not under /home/a. A home of "/" or
// an empty one shortens nothing.
TEST(PictureSaving, APathUnderHomeIsShownFromTilde) {
  const struct {
    const char* path;
    const char* home;
    const char* shown;
  } cases[] = {
      {"/home/a/Pictures/p.png", "/home/a", "~/Pictures/p.png"},
      {"/home/a/Pictures/p.png", "/home/a/", "~/Pictures/p.png"},
      {"/home/ab/p.png", "/home/a", "/home/ab/p.png"},
      {"/srv/p.png", "/home/a", "/srv/p.png"},
      {"/p.png", "/", "/p.png"},
      {"/home/a/p.png", "", "/home/a/p.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(PathForPeople(c.path, c.home), c.shown) << c.path << " " << c.home;
}

// Control characters become visible text: the newline turns into a backslash and an "n", the
// escape byte into the four characters \x1b.
TEST(PictureSaving, AnOutcomeEscapesWhatCouldBreakItsLine) {
  const SaveOutcome saved = OutcomeOf({true, "/home/a/Pictures/a\nb.png", ""}, "/home/a");
  EXPECT_TRUE(saved.saved);
  EXPECT_EQ(saved.path, "~/Pictures/a\\nb.png");
  const SaveOutcome failed = OutcomeOf({false, "", "cannot make /srv/\x1b[2J: Permission denied"}, "/home/a");
  EXPECT_FALSE(failed.saved);
  EXPECT_EQ(failed.path, "");
  EXPECT_EQ(failed.reason, "cannot make /srv/\\x1b[2J: Permission denied");
}

// tm_year counts from 1900 and tm_mon from 0, so 11 is December. Single digits are padded, 3:04:05
// giving 030405, and without a reading its hyphen goes too.
TEST(PictureSaving, ThePictureIsNamedAfterTheReadingAndTheMoment) {
  std::tm moment{};
  moment.tm_year = 2026 - 1900;
  moment.tm_mon = 11;
  moment.tm_mday = 25;
  moment.tm_hour = 3;
  moment.tm_min = 4;
  moment.tm_sec = 5;
  EXPECT_EQ(PictureFileName(45000.5f, moment), "ugnikalnis-45000.5-20261225-030405.png");
  EXPECT_EQ(PictureFileName(std::nullopt, moment), "ugnikalnis-20261225-030405.png");
}
