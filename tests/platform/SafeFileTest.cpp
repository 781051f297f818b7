#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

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

namespace {

// The names in `folder` beginning with the temporary's prefix.
std::vector<std::string> Temporaries(const std::string& folder) {
  std::vector<std::string> found;
  for (const std::string& name : Entries(folder))
    if (name.starts_with(".ugnikalnis-")) found.push_back(name);
  return found;
}

constexpr SafeFile::Temporary BOTH_TEMPORARIES[] = {SafeFile::Temporary::UnnamedWherePossible,
                                                    SafeFile::Temporary::Named};

}  // namespace

// Two writers of one free name, each opened before either is complete (two windows
// saving in the same second): neither replaces the other's file, and each knows the
// name its own file took.
TEST(SafeFile, AFreeNameNeverReplacesAFileEvenOneMadeAMomentAgo) {
  for (const SafeFile::Temporary temporary : BOTH_TEMPORARIES) {
    Folder folder;
    const std::string wanted = folder.path + "/picture.png";
    SafeFile first(wanted, SafeFile::Naming::FreeName, temporary);
    SafeFile second(wanted, SafeFile::Naming::FreeName, temporary);
    ASSERT_NE(first.Stream(), nullptr) << first.Failure();
    ASSERT_NE(second.Stream(), nullptr) << second.Failure();
    std::fputs("first", first.Stream());
    std::fputs("second", second.Stream());
    ASSERT_TRUE(second.Commit()) << second.Failure();
    ASSERT_TRUE(first.Commit()) << first.Failure();
    EXPECT_EQ(second.Path(), wanted);
    EXPECT_EQ(first.Path(), folder.path + "/picture-2.png");
    EXPECT_EQ(Read(second.Path()), "second");
    EXPECT_EQ(Read(first.Path()), "first");
    EXPECT_EQ(Entries(folder.path).size(), 2u) << "nothing else is left";
  }
}

TEST(SafeFile, AFreeNameCountsOnBeforeTheExtensionPastEveryNameTaken) {
  const struct {
    const char* wanted;
    const char* taken[2];
    const char* got;
  } cases[] = {
      {"a.png", {"a.png", "a-2.png"}, "a-3.png"},
      {"a", {"a", nullptr}, "a-2"},
      {"a.b.png", {"a.b.png", nullptr}, "a.b-2.png"},
      {".hidden", {".hidden", nullptr}, ".hidden-2"},
      // Something other than a regular file is a taken name too, and is left alone.
      {"fifo.png", {nullptr, nullptr}, "fifo-2.png"},
  };
  for (const auto& c : cases) {
    Folder folder;
    for (const char* taken : c.taken) {
      if (taken) {
        ASSERT_TRUE(Write(folder.path + "/" + taken, "old"));
      }
    }
    if (std::string(c.wanted) == "fifo.png") {
      ASSERT_EQ(mkfifo((folder.path + "/fifo.png").c_str(), 0600), 0);
    }
    SafeFile file(folder.path + "/" + c.wanted, SafeFile::Naming::FreeName);
    std::fputs("new", file.Stream());
    ASSERT_TRUE(file.Commit()) << c.wanted << ": " << file.Failure();
    EXPECT_EQ(file.Path(), folder.path + "/" + c.got) << c.wanted;
    EXPECT_EQ(Read(folder.path + "/" + c.got), "new");
    for (const char* taken : c.taken) {
      if (taken) {
        EXPECT_EQ(Read(folder.path + "/" + taken), "old") << c.wanted;
      }
    }
  }
}

// Where a system has no unnamed files (or no /proc) the temporary has a short name from
// the start: it is there while the file is written, and gone after a commit, a failure,
// an exception and each of the signals that end a run.
TEST(SafeFile, ANamedTemporaryGoesOnSuccessFailureAndDestruction) {
  Folder folder;
  const std::string target = folder.path + "/picture";
  const auto write = [&](bool fails, bool commits) {
    SafeFile file(target, SafeFile::Naming::Replace, SafeFile::Temporary::Named);
    EXPECT_EQ(Temporaries(folder.path).size(), 1u) << "the named way was not taken";
    std::fputs(fails ? "half" : "new", file.Stream());
    if (fails) file.Fail();
    return commits && file.Commit();
  };
  ASSERT_TRUE(write(false, true));
  EXPECT_EQ(Entries(folder.path), std::vector<std::string>{"picture"});
  EXPECT_FALSE(write(true, true));
  EXPECT_FALSE(write(false, false));
  EXPECT_EQ(Entries(folder.path), std::vector<std::string>{"picture"});
  EXPECT_EQ(Read(target), "new");
}

TEST(SafeFile, ANamedTemporaryGoesWhenASignalEndsTheRun) {
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    Folder folder;
    const std::string target = folder.path + "/picture";
    ASSERT_TRUE(Write(target, "old"));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SafeFile file(target, SafeFile::Naming::Replace, SafeFile::Temporary::Named);
      std::fputs("half", file.Stream());
      std::fflush(file.Stream());
      const char written = Temporaries(folder.path).size() == 1 ? 'y' : 'n';
      if (write(ready[1], &written, 1) != 1) _exit(1);
      for (;;) pause();
    }
    close(ready[1]);
    char written = 0;
    ASSERT_EQ(read(ready[0], &written, 1), 1);
    close(ready[0]);
    EXPECT_EQ(written, 'y') << "the named way was not taken";
    kill(child, number);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << "signal " << number << ": status " << status;
    EXPECT_EQ(Entries(folder.path), std::vector<std::string>{"picture"}) << "signal " << number;
    EXPECT_EQ(Read(target), "old");
  }
}
