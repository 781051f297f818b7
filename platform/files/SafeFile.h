#pragma once
// A file that appears whole or not at all: written to a temporary file beside its target
// (so that the rename stays on one file system), every write, the flush to the disk and
// the close checked, then renamed over the target. A target that existed stays untouched
// on any failure, and keeps its permissions when replaced. A full disk or a crash never
// leaves half a picture where a good one was.
//
// A target that exists and is not a regular file (a terminal, a pipe, /dev/null) is
// written directly: there is nothing in it to keep, and no file could be renamed over it.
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
  // The writer saw a failure of its own (the cause, if any, still in errno): Commit() will
  // fail.
  void Fail();
  // Flushes and closes the temporary file and renames it over the target. False, with the
  // temporary removed, when anything failed on the way.
  bool Commit();
  // Why the file could not be written, in a few words ("No space left on device").
  const std::string& Failure() const { return failure_; }

 private:
  void Note(int error, const char* otherwise);

  std::string path_;
  std::string temporaryPath_;
  std::FILE* stream_ = nullptr;
  bool direct_ = false;  // not a regular file: written in place
  bool failed_ = false;
  bool committed_ = false;
  std::string failure_;
};
