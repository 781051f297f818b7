#pragma once
// A file that appears whole or not at all: written to a temporary file beside its target
// (so that the rename stays on one file system), every write, the flush to the disk and
// the close checked, then renamed over the target. Where the system allows, the
// temporary has no name until it is complete, so a run ended by a signal leaves nothing
// behind; elsewhere it has a short name of its own (.ugnikalnis-XXXXXX) and is removed on
// every failure, exception, SIGINT, SIGTERM and SIGHUP. A target that existed stays
// untouched on any failure, and keeps its permission bits when replaced (without
// set-uid, set-gid and sticky). A full disk or a crash never leaves half a picture where
// a good one was.
//
// A target that exists and is not a regular file (a terminal, a pipe, /dev/null) is
// written directly: there is nothing in it to keep, and no file could be renamed over it.
// A regular file the user may not write is refused, as any editor refuses it: renaming
// over it would need only the folder's permission, not the file's.
//
// A file given a free name instead never replaces anything: it takes its target's name
// only if no file has it, else the first free one of NAME-2.EXT, NAME-3.EXT, ... in one
// step each that fails where the name exists, so two writers racing for one name both
// keep their files.
#include <sys/types.h>

#include <cstdio>
#include <string>

class SafeFile {
 public:
  enum class Naming {
    Replace,   // the target's name, over any file of that name
    FreeName,  // the target's name or the first free -N one, never over another file
  };
  // Where the temporary may have no name. Named is what a system without unnamed files
  // or without /proc gets; a test can ask for it to see that way work.
  enum class Temporary { UnnamedWherePossible, Named };

  // Creates the temporary file; Stream() is null when that fails.
  explicit SafeFile(std::string path, Naming naming = Naming::Replace,
                    Temporary temporary = Temporary::UnnamedWherePossible);
  ~SafeFile();  // removes the temporary file unless committed
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  std::FILE* Stream() const { return stream_; }
  // The writer saw a failure of its own (the cause, if any, still in errno): Commit() will
  // fail.
  void Fail();
  // Flushes and closes the temporary file and gives it its name. False, with the
  // temporary removed, when anything failed on the way.
  bool Commit();
  // The target, and once committed with a free name the name the file took.
  const std::string& Path() const { return path_; }
  // Why the file could not be written, in a few words ("No space left on device"), in
  // the reader's language and in UTF-8 (platform/Translation.h).
  const std::string& Failure() const { return failure_; }

 private:
  // `otherwise` is English, translated here; the catalogue's template collects Note's texts.
  void Note(int error, const char* otherwise);
  // A file in the target's folder with no name yet, or -1 where there can be none.
  int OpenUnnamed(mode_t mode) const;
  // Links the unnamed file in under `name`; false, with errno, if not.
  bool LinkUnnamed(const std::string& name) const;
  // Links the unnamed file in under a short name of its own; false, with errno, if not.
  bool NameUnnamed();
  // Gives the complete file `name` unless a file has it; false, with errno, if not.
  bool ClaimName(const std::string& name);
  // Claims the target's name or the first free -N one, and makes it Path().
  bool ClaimFreeName();
  // Removes the named temporary, if any, and its slot for the signal handlers.
  void Forget();

  std::string path_;
  Naming naming_;
  std::string temporaryPath_;
  std::FILE* stream_ = nullptr;
  bool direct_ = false;   // not a regular file: written in place
  bool unnamed_ = false;  // the temporary has no name until Commit()
  int setAsideSlot_ = -1;  // where the signal handlers find a named temporary
  bool failed_ = false;
  bool committed_ = false;
  std::string failure_;
};

// Why a SafeFile replacing `path` would be refused at once ("Permission denied": a
// regular file there the user may not write), or empty: a caller with several files to
// write can refuse before writing any.
std::string ReplacingRefused(const std::string& path);

// Whether writing `a` and writing `b` would write one file: the same file where one is
// there (through any link or spelling of its path), else the same name in the same
// folder (through any spelling of the folder).
bool SameTarget(const std::string& a, const std::string& b);
