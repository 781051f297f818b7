#pragma once
// A file that appears whole or not at all: written to a temporary file beside its target
// (so that the rename stays on one file system), every write and the close checked, then
// renamed over the target. A target that existed stays untouched on any failure.
#include <cstdio>
#include <string>

class SafeFile {
 public:
  // Creates the temporary file; Stream() is null when that fails.
  explicit SafeFile(std::string path);
  ~SafeFile();  // removes the temporary file unless committed
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  std::FILE* Stream() const { return stream_; }
  // The writer saw a failure of its own: Commit() will fail.
  void Fail() { failed_ = true; }
  // Flushes and closes the temporary file and renames it over the target. False, with the
  // temporary removed, when anything failed on the way.
  bool Commit();

 private:
  std::string path_;
  std::string temporaryPath_;
  std::FILE* stream_ = nullptr;
  bool failed_ = false;
  bool committed_ = false;
};
