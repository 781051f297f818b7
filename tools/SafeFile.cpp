#include "tools/SafeFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

SafeFile::SafeFile(std::string path) : path_(std::move(path)), temporaryPath_(path_ + ".XXXXXX") {
  std::vector<char> name(temporaryPath_.begin(), temporaryPath_.end());
  name.push_back('\0');
  const int descriptor = mkstemp(name.data());
  if (descriptor < 0) {
    temporaryPath_.clear();
    return;
  }
  temporaryPath_ = name.data();
  // mkstemp makes the file private; the result should have the permissions any newly
  // created file gets.
  const mode_t mask = umask(0);
  umask(mask);
  stream_ = fchmod(descriptor, 0666 & ~mask) == 0 ? fdopen(descriptor, "wb") : nullptr;
  if (!stream_) {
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

bool SafeFile::Commit() {
  if (!stream_) return false;
  const bool written = !failed_ && std::fflush(stream_) == 0 && !std::ferror(stream_);
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (!written || !closed || std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
    unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
    return false;
  }
  committed_ = true;
  return true;
}
