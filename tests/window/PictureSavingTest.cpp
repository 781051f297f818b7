/*
 * Pins down the window title and the folder and file name of a saved picture. The cases pass in
 * what the results depend on: the home folder, the text of the user-dirs settings and a
 * broken-down time, so the expected strings do not vary with the machine or the clock.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Clock.h"
#include "platform/linux/PictureSaving.h"
#include "platform/linux/WindowTitle.h"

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

TEST(PictureSaving, ThePicturesFolderIsTheOneUserDirsNamesElsePictures) {
  const struct {
    // The text of the settings, not a path to them. $HOME in it stands for the first argument of
    // PicturesFolder, so "$HOME/Bilder" gives /home/a/Bilder; of two settings the last one wins.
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

TEST(PictureSaving, ThePictureIsNamedAfterTheReadingAndTheMoment) {
  std::tm moment{};
  // std::tm counts years from 1900 and months from 0, so month 11 is December and appears as 12 in
  // the name.
  moment.tm_year = 2026 - 1900;
  moment.tm_mon = 11;
  moment.tm_mday = 25;
  moment.tm_hour = 3;
  moment.tm_min = 4;
  moment.tm_sec = 5;
  // 45000.5 is exact as a float, so no rounding digits show; 3:04:05 is padded to 030405.
  EXPECT_EQ(PictureFileName(45000.5f, moment), "ugnikalnis-45000.5-20261225-030405.png");
  // Without a reading its hyphen goes too, leaving just one before the date.
  EXPECT_EQ(PictureFileName(std::nullopt, moment), "ugnikalnis-20261225-030405.png");
}
