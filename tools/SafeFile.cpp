#include "tools/SafeFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Short enough that the temporary's name fits wherever the target's does.
constexpr const char* TEMPORARY_PREFIX = ".ugnikalnis-";

// The folder part of a path, with its slash ("" for a name in the current folder).
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int SyncData(int descriptor) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  return fdatasync(descriptor);
#else
  return fsync(descriptor);
#endif
}

}  // namespace

SafeFile::SafeFile(std::string path) : path_(std::move(path)) {
  struct stat existing {};
  const bool exists = stat(path_.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    direct_ = true;
    stream_ = std::fopen(path_.c_str(), "wb");
    if (!stream_) Note(errno, "cannot open it");
    return;
  }
  // The result gets the permissions of the file it replaces, or those any newly created
  // file gets; never set-user-id, set-group-id or sticky, which belonged to the old
  // contents and may not be handed on to new ones.
  mode_t mode = existing.st_mode & 0777;
  if (!exists) {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  int descriptor = OpenUnnamed(mode);
  if (descriptor >= 0) {
    unnamed_ = true;
  } else {
    // A short name of its own beside the target, so that any name the file system
    // accepts for the target can be written.
    std::string pattern = DirectoryOf(path_) + TEMPORARY_PREFIX + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    descriptor = mkstemp(name.data());
    if (descriptor < 0) {
      Note(errno, "cannot make a temporary file beside it");
      return;
    }
    temporaryPath_ = name.data();
  }
  stream_ = fchmod(descriptor, mode) == 0 ? fdopen(descriptor, "wb") : nullptr;
  if (!stream_) {
    Note(errno, "cannot open it");
    close(descriptor);
    if (!temporaryPath_.empty()) unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
    unnamed_ = false;
  }
}

int SafeFile::OpenUnnamed(mode_t mode) const {
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
  // A file with no name until it is complete: a run ended by any signal, even SIGKILL,
  // leaves nothing behind, as the kernel frees it with the process. It is linked in by
  // its descriptor's entry in /proc, where there is one.
  if (access("/proc/self/fd", X_OK) != 0) return -1;
  std::string directory = DirectoryOf(path_);
  if (directory.empty()) directory = ".";
  return open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#else
  (void)mode;
  return -1;
#endif
}

bool SafeFile::NameUnnamed() {
  const std::string link = "/proc/self/fd/" + std::to_string(fileno(stream_));
  const std::string prefix = DirectoryOf(path_) + TEMPORARY_PREFIX;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string name = prefix + std::to_string(getpid()) + "-" + std::to_string(attempt);
    if (linkat(AT_FDCWD, link.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temporaryPath_ = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

SafeFile::~SafeFile() {
  if (committed_) return;
  if (stream_) std::fclose(stream_);
  if (!temporaryPath_.empty()) unlink(temporaryPath_.c_str());
}

void SafeFile::Fail() {
  failed_ = true;
  Note(errno, "the file could not be written");
}

void SafeFile::Note(int error, const char* otherwise) {
  if (failure_.empty()) failure_ = error != 0 ? std::strerror(error) : otherwise;
}

bool SafeFile::Commit() {
  if (!stream_) return false;
  errno = 0;
  bool written = !failed_ && std::fflush(stream_) == 0 && !std::ferror(stream_);
  if (!written) Note(errno, "the file could not be written");
  // On the disk before the rename, so that a crash leaves the old file or the new one. The
  // data and what it takes to read it back are enough: the file's times need not wait.
  if (written && !direct_ && SyncData(fileno(stream_)) != 0) {
    written = false;
    Note(errno, "the file could not be written");
  }
  // From the moment the file has a name until it has the target's, no signal may end
  // the run: it would leave the temporary behind.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  errno = 0;
  if (written && unnamed_ && !NameUnnamed()) {
    written = false;
    Note(errno, "cannot give it a name");
  }
  errno = 0;
  const bool closed = std::fclose(stream_) == 0;
  if (!closed) Note(errno, "the file could not be closed");
  stream_ = nullptr;
  bool done = written && closed;
  if (!direct_) {
    errno = 0;
    if (done && std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
      Note(errno, "cannot rename it into place");
      done = false;
    }
    if (!done && !temporaryPath_.empty()) unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  committed_ = done;
  return done;
}
