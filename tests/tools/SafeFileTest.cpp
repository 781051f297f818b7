/*
 * Checks WriteFileSafely on real files in a temporary folder and on devices. The contents come
 * from a callback that writes to the open stream and returns whether it succeeded; a false result
 * must leave the old target as it was. Listing the folder after each write shows whether a second
 * file was left beside the target.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/SafeFile.h"

namespace {

// A file that cannot be opened reads as an empty string.
std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Names come in directory order, unsorted, which is enough for comparing with a single expected
// name. A folder that cannot be opened gives an empty list.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* directory = opendir(folder.c_str());
  while (const dirent* entry = directory ? readdir(directory) : nullptr) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  if (directory) closedir(directory);
  return names;
}

// The text is captured by value, so the returned callback does not depend on the argument's
// lifetime.
FileContents Writes(const std::string& text) {
  return [text](std::FILE* file) { return std::fwrite(text.data(), 1, text.size(), file) == text.size(); };
}

struct Folder {
  Folder() {
    // mkdtemp replaces the X characters in place, so the name must be a writable array.
    char name[] = "/tmp/safe-file-XXXXXX";
    path = mkdtemp(name);
  }
  ~Folder() {
    // rmdir removes only an empty folder, so the entries go first.
    for (const std::string& entry : Entries(path)) std::remove((path + "/" + entry).c_str());
    rmdir(path.c_str());
  }
  std::string path;
};

}  // namespace

TEST(SafeFile, ReplacesTheTargetOnlyWhenEverythingWasWritten) {
  Folder folder;
  const std::string target = folder.path + "/picture";
  ASSERT_TRUE(WriteFileSafely(target, Writes("old")));
  // A distinct mode, so that the check after the replacement can tell whether it was carried over.
  chmod(target.c_str(), 0640);

  // Half written, then the contents fail: the old file stays, and nothing else is left.
  std::string reason;
  EXPECT_FALSE(WriteFileSafely(
      target,
      [](std::FILE* file) {
        std::fputs("half", file);
        return false;
      },
      &reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Entries(folder.path), std::vector<std::string>{"picture"});

  ASSERT_TRUE(WriteFileSafely(target, Writes("new")));
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(Entries(folder.path), std::vector<std::string>{"picture"});
  struct stat info {};
  stat(target.c_str(), &info);
  // The mask drops the file type bits of st_mode and keeps the permissions.
  EXPECT_EQ(info.st_mode & 07777, 0640u) << "a replaced file keeps its mode";
}

TEST(SafeFile, FailuresNameTheirReason) {
  std::string reason;
  EXPECT_FALSE(WriteFileSafely("/nonexistent/folder/picture", Writes("x"), &reason));
  EXPECT_EQ(reason, "No such file or directory");
  // A device is written directly: there is nothing in it to keep.
  EXPECT_TRUE(WriteFileSafely("/dev/null", Writes("x")));
  // Not every system has /dev/full. One byte normally fits the stream's buffer, so fwrite succeeds
  // and the error appears only when the stream is flushed or closed.
  if (access("/dev/full", W_OK) == 0) {
    EXPECT_FALSE(WriteFileSafely("/dev/full", Writes("x"), &reason));
    EXPECT_EQ(reason, "No space left on device");
  }
}
