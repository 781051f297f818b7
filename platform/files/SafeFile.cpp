#include "platform/files/SafeFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int SyncData(int descriptor) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  return fdatasync(descriptor);
#else
  return fsync(descriptor);
#endif
}

}  // namespace

SafeFile::SafeFile(std::string path) : path_(std::move(path)), temporaryPath_(path_ + ".XXXXXX") {
  struct stat existing {};
  const bool exists = stat(path_.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    temporaryPath_.clear();
    direct_ = true;
    stream_ = std::fopen(path_.c_str(), "wb");
    if (!stream_) Note(errno, "cannot open it");
    return;
  }
  std::vector<char> name(temporaryPath_.begin(), temporaryPath_.end());
  name.push_back('\0');
  const int descriptor = mkstemp(name.data());
  if (descriptor < 0) {
    Note(errno, "cannot make a temporary file beside it");
    temporaryPath_.clear();
    return;
  }
  temporaryPath_ = name.data();
  // mkstemp makes the file private; the result should have the permissions of the file it
  // replaces, or those any newly created file gets.
  mode_t mode = existing.st_mode & 07777;
  if (!exists) {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  stream_ = fchmod(descriptor, mode) == 0 ? fdopen(descriptor, "wb") : nullptr;
  if (!stream_) {
    Note(errno, "cannot open it");
    close(descriptor);
    unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
  }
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
  errno = 0;
  const bool closed = std::fclose(stream_) == 0;
  if (!closed) Note(errno, "the file could not be closed");
  stream_ = nullptr;
  if (direct_) {
    committed_ = written && closed;
    return committed_;
  }
  errno = 0;
  if (!written || !closed || std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
    if (written && closed) Note(errno, "cannot rename it into place");
    unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
    return false;
  }
  committed_ = true;
  return true;
}
