#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/SafeFile.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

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

// Writes `text` through a SafeFile; `fails` makes the writer report a failure of its own.
bool Write(const std::string& path, const std::string& text, std::string* reason = nullptr, bool fails = false) {
  SafeFile file(path);
  if (file.Stream()) std::fputs(text.c_str(), file.Stream());
  if (fails) file.Fail();
  const bool committed = file.Commit();
  if (reason) *reason = file.Failure();
  return committed;
}

struct Folder {
  Folder() {
    char name[] = "/tmp/safe-file-XXXXXX";
    path = mkdtemp(name);
  }
  ~Folder() {
    for (const std::string& entry : Entries(path)) std::remove((path + "/" + entry).c_str());
    rmdir(path.c_str());
  }
  std::string path;
};

}  // namespace

TEST(SafeFile, ReplacesTheTargetOnlyWhenEverythingWasWrittenAndKeepsItsMode) {
  Folder folder;
  const std::string target = folder.path + "/picture";
  ASSERT_TRUE(Write(target, "old"));
  chmod(target.c_str(), 0640);

  // Half written, then the writer fails: the old file stays, and nothing else is left.
  EXPECT_FALSE(Write(target, "half", nullptr, true));
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Entries(folder.path), std::vector<std::string>{"picture"});

  ASSERT_TRUE(Write(target, "new"));
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(Entries(folder.path), std::vector<std::string>{"picture"});
  struct stat info {};
  stat(target.c_str(), &info);
  EXPECT_EQ(info.st_mode & 07777, 0640u) << "a replaced file keeps its mode";
}

TEST(SafeFile, FailuresNameTheirReasonAndDevicesAreWrittenDirectly) {
  std::string reason;
  EXPECT_FALSE(Write("/nonexistent/folder/picture", "x", &reason));
  EXPECT_EQ(reason, "No such file or directory");
  // There is nothing in a device to keep, and nothing could be renamed over it.
  EXPECT_TRUE(Write("/dev/null", "x"));
  if (access("/dev/full", W_OK) == 0) {
    EXPECT_FALSE(Write("/dev/full", "x", &reason));
    EXPECT_EQ(reason, "No space left on device");
  }
}

// A run may be ended at any moment by a signal no destructor sees: until the file is
// complete nothing of it may have a name, and the name the target has may be as long as
// the file system allows.
TEST(SafeFile, NothingHasANameUntilCommittedAndAnyNameFits) {
  Folder folder;
  const std::string target = folder.path + "/" + std::string(255, 'p');
  {
    SafeFile file(target);
    ASSERT_NE(file.Stream(), nullptr) << file.Failure();
    std::fputs("new", file.Stream());
    std::fflush(file.Stream());
    EXPECT_TRUE(Entries(folder.path).empty());
    ASSERT_TRUE(file.Commit()) << file.Failure();
  }
  EXPECT_EQ(Entries(folder.path), std::vector<std::string>{std::string(255, 'p')});
  EXPECT_EQ(Read(target), "new");
  // Replacing a set-uid, set-gid file keeps the permission bits and drops those.
  ASSERT_EQ(chmod(target.c_str(), 06750), 0);
  ASSERT_TRUE(Write(target, "newer"));
  struct stat written {};
  ASSERT_EQ(stat(target.c_str(), &written), 0);
  EXPECT_EQ(written.st_mode & 07777, 0750u);
  EXPECT_EQ(Entries(folder.path).size(), 1u);
}
