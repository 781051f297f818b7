#include "platform/files/SafeFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Translation.h"

namespace {

// Short enough that the temporary's name fits wherever the target's does.
constexpr const char* TEMPORARY_PREFIX = ".ugnikalnis-";

// The folder part of a path, with its slash ("" for a name in the current folder).
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where a temporary must have a name from the start, a run ended by SIGINT, SIGTERM or
// SIGHUP removes it on the way out. A signal handler can reach nothing but process-wide
// lock-free flags and what was set aside for it beforehand: a few slots, one for each
// file being written at once (a run writes at most its dump, PNG and GIF).
struct NamedTemporary {
  std::atomic<bool> inUse{false};
  std::array<char, PATH_MAX> path{};
};
std::array<NamedTemporary, 4> namedTemporaries;
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void RemoveTemporariesAndEnd(int number) {
  for (NamedTemporary& temporary : namedTemporaries)
    if (temporary.inUse.load()) unlink(temporary.path.data());
  // Ended by the signal all the same, as the caller expects.
  std::signal(number, SIG_DFL);
  raise(number);
}

// The signals end the run as they would have, but clean up first. A handler of the
// program's own, or a signal ignored (a job started in the background), stays as it is.
void RemoveTemporariesOnSignals() {
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current {};
    if (sigaction(number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndEnd;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
  }
}

// The slot now holding `path`, or -1 when every slot is taken (or the path too long).
int SetAside(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (std::size_t slot = 0; slot < namedTemporaries.size(); ++slot) {
    NamedTemporary& temporary = namedTemporaries[slot];
    if (temporary.inUse.load()) continue;
    std::memcpy(temporary.path.data(), path.c_str(), path.size() + 1);
    temporary.inUse.store(true);
    RemoveTemporariesOnSignals();
    return static_cast<int>(slot);
  }
  return -1;
}

void Release(int slot) {
  if (slot >= 0) namedTemporaries[static_cast<std::size_t>(slot)].inUse.store(false);
}

// NAME-COPY.EXT beside NAME.EXT: the number goes before the extension, so that the copy
// still opens as what it is.
std::string CopyName(const std::string& path, unsigned copy) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot <= nameStart) dot = path.size();
  return path.substr(0, dot) + "-" + std::to_string(copy) + path.substr(dot);
}

// More copies of one name than anyone keeps: past them something else is wrong.
constexpr unsigned MOST_COPIES = 10000;

int SyncData(int descriptor) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  return fdatasync(descriptor);
#else
  return fsync(descriptor);
#endif
}

}  // namespace

SafeFile::SafeFile(std::string path, Naming naming, Temporary temporary)
    : path_(std::move(path)), naming_(naming) {
  struct stat existing {};
  // A free name is never an existing file's, so what is there now does not matter.
  const bool exists = naming_ == Naming::Replace && stat(path_.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    direct_ = true;
    stream_ = std::fopen(path_.c_str(), "wb");
    if (!stream_) Note(errno, "cannot open it");
    return;
  }
  if (exists) {
    if (const std::string refused = ReplacingRefused(path_); !refused.empty()) {
      failure_ = refused;
      return;
    }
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
  int descriptor = temporary == Temporary::UnnamedWherePossible ? OpenUnnamed(mode) : -1;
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
    setAsideSlot_ = SetAside(temporaryPath_);
  }
  stream_ = fchmod(descriptor, mode) == 0 ? fdopen(descriptor, "wb") : nullptr;
  if (!stream_) {
    Note(errno, "cannot open it");
    close(descriptor);
    Forget();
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

bool SafeFile::LinkUnnamed(const std::string& name) const {
  const std::string link = "/proc/self/fd/" + std::to_string(fileno(stream_));
  return linkat(AT_FDCWD, link.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool SafeFile::NameUnnamed() {
  const std::string prefix = DirectoryOf(path_) + TEMPORARY_PREFIX;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string name = prefix + std::to_string(getpid()) + "-" + std::to_string(attempt);
    if (LinkUnnamed(name)) {
      temporaryPath_ = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool SafeFile::ClaimName(const std::string& name) {
  // A link fails where the name exists, whoever made it a moment ago.
  if (unnamed_) return LinkUnnamed(name);
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  if (renameat2(AT_FDCWD, temporaryPath_.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
    temporaryPath_.clear();
    return true;
  }
  // A file system that cannot rename without replacing can still link.
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  if (link(temporaryPath_.c_str(), name.c_str()) != 0) return false;
  return true;  // Forget() removes the temporary's own name
}

bool SafeFile::ClaimFreeName() {
  const std::string wanted = path_;
  for (unsigned copy = 1; copy <= MOST_COPIES; ++copy) {
    const std::string name = copy == 1 ? wanted : CopyName(wanted, copy);
    if (ClaimName(name)) {
      path_ = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

SafeFile::~SafeFile() {
  if (committed_) return;
  if (stream_) std::fclose(stream_);
  Forget();
}

void SafeFile::Forget() {
  // Unlinked before the slot is given up, so that a signal in between finds it set aside.
  if (!temporaryPath_.empty()) unlink(temporaryPath_.c_str());
  Release(setAsideSlot_);
  setAsideSlot_ = -1;
  temporaryPath_.clear();
}

void SafeFile::Fail() {
  failed_ = true;
  Note(errno, "the file could not be written");
}

void SafeFile::Note(int error, const char* otherwise) {
  if (failure_.empty()) failure_ = error != 0 ? ErrorText(error, Charset::Utf8) : Translate(otherwise, Charset::Utf8);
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
  // An unnamed file can be named only while it is open.
  bool claimed = false;
  errno = 0;
  if (written && unnamed_ && naming_ == Naming::FreeName) {
    claimed = ClaimFreeName();
    if (!claimed) {
      written = false;
      Note(errno, "cannot give it a name");
    }
  } else if (written && unnamed_ && !NameUnnamed()) {
    written = false;
    Note(errno, "cannot give it a name");
  }
  errno = 0;
  const bool closed = std::fclose(stream_) == 0;
  if (!closed) Note(errno, "the file could not be closed");
  stream_ = nullptr;
  bool done = written && closed;
  // A name given before a failed close goes again: the file is not known to be whole.
  if (claimed && !closed) unlink(path_.c_str());
  if (!direct_) {
    errno = 0;
    if (done && naming_ == Naming::Replace && std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
      Note(errno, "cannot rename it into place");
      done = false;
    }
    if (done && naming_ == Naming::FreeName && !unnamed_ && !ClaimFreeName()) {
      Note(errno, "cannot give it a name");
      done = false;
    }
    if (done && naming_ == Naming::Replace) temporaryPath_.clear();  // it is the target now
    Forget();
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  committed_ = done;
  return done;
}

std::string ReplacingRefused(const std::string& path) {
  struct stat existing {};
  if (stat(path.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode) || access(path.c_str(), W_OK) == 0) return {};
  return errno != 0 ? ErrorText(errno, Charset::Utf8) : Translate("it may not be written", Charset::Utf8);
}

namespace {

// What a path writes: the file there, or else its name in its folder.
struct Target {
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;  // empty where the file is there
  bool known = false;
};

Target TargetOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) return {status.st_dev, status.st_ino, {}, true};
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || stat(folder.c_str(), &status) != 0) return {};
  return {status.st_dev, status.st_ino, name, true};
}

}  // namespace

bool SameTarget(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const Target first = TargetOf(a);
  const Target second = TargetOf(b);
  return first.known && second.known && first.device == second.device && first.inode == second.inode &&
         first.name == second.name;
}
