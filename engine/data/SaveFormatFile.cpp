#include "engine/data/SaveFormatFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/file.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace engine {
namespace {

std::string systemError(const std::string& what, const std::filesystem::path& file) {
  return what + " " + file.string() + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable. Best effort: the new file is already complete in place.
void syncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Locks held by this process, by folder: the file stays open (and locked) while any holder lives.
struct HeldLock {
  int fd = -1;
  int holders = 0;
};
std::recursive_mutex& lockMutex() {
  static std::recursive_mutex m;
  return m;
}
std::map<std::string, HeldLock>& heldLocks() {
  static std::map<std::string, HeldLock> locks;
  return locks;
}

}  // namespace

FolderWriteLock::FolderWriteLock(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, ec);
  key_ = (ec ? folder : canonical).string();
  lockMutex().lock();
  HeldLock& lock = heldLocks()[key_];
  if (lock.holders == 0) {
    std::filesystem::path file = std::filesystem::path(key_) / kFileName;
    // Non-blocking open: a FIFO planted under the name must not hang us.
    lock.fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    struct stat info {};
    if (lock.fd >= 0 && (::fstat(lock.fd, &info) != 0 || !S_ISREG(info.st_mode))) {
      ::close(lock.fd);
      lock.fd = -1;
    }
    if (lock.fd >= 0)
      while (::flock(lock.fd, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ++lock.holders;
  held_ = lock.fd >= 0;
}

FolderWriteLock::~FolderWriteLock() {
  HeldLock& lock = heldLocks()[key_];
  if (--lock.holders == 0) {
    if (lock.fd >= 0) ::close(lock.fd);  // closing releases the lock
    heldLocks().erase(key_);
  }
  lockMutex().unlock();
}

namespace {
std::filesystem::path temporaryNameFor(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temp = target;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return temp;
}

// A name temporaryNameFor(target) gives: "<target>.tmp-<pid>-<count>".
bool isTemporaryNameOf(const std::string& name, const std::string& target) {
  const std::string prefix = target + ".tmp-";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string rest = name.substr(prefix.size());
  const auto dash = rest.find('-');
  auto digits = [](const std::string& s) { return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }); };
  return dash != std::string::npos && digits(rest.substr(0, dash)) && digits(rest.substr(dash + 1));
}

// A writer that died mid-write (killed, out of power) leaves its temporary file behind. With the
// folder's lock held no live writer is filling one, so the regular files under those names go.
void removeLeftoverTemporaries(const std::filesystem::path& target) {
  std::error_code ec;
  const std::string name = target.filename().string();
  for (std::filesystem::directory_iterator it(target.parent_path().empty() ? "." : target.parent_path(), ec), end;
       !ec && it != end; it.increment(ec)) {
    if (!isTemporaryNameOf(it->path().filename().string(), name)) continue;
    std::error_code kind;
    if (it->symlink_status(kind).type() == std::filesystem::file_type::regular) std::filesystem::remove(it->path(), kind);
  }
}
}  // namespace

bool replaceFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                           std::string& error) {
  FolderWriteLock lock(target.parent_path());
  if (lock.held()) removeLeftoverTemporaries(target);
  // O_EXCL: this write's own file, never one another writer is filling; O_NOFOLLOW: a link planted
  // under the name must not redirect the write.
  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temp = temporaryNameFor(target);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = systemError("cannot create", temp);
    return false;
  }
  bool ok = writeAll(fd, bytes);
  if (!ok) error = systemError("cannot write", temp);
  if (ok && ::fsync(fd) != 0) {
    error = systemError("cannot flush", temp);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = systemError("cannot close", temp);
    ok = false;
  }
  if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
    error = systemError("cannot rename " + temp.string() + " to", target);
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  syncFolder(target.parent_path());
  return true;
}

bool readSmallFile(const std::filesystem::path& file, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                   std::string& error) {
  out.clear();
  // Non-blocking open: opening a FIFO for reading would otherwise wait for a writer for ever.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = systemError("cannot open", file);
    return false;
  }
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0;
  if (!ok) error = systemError("cannot inspect", file);
  if (ok && !S_ISREG(info.st_mode)) {
    error = file.string() + " is not a regular file";
    ok = false;
  }
  if (ok) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (ok && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    ok = false;
  }
  if (ok) {
    // Sized from fstat plus one byte, so that a file that grew since shows; a larger limit costs
    // nothing until a file needs it.
    std::size_t limit = maxBytes + 1;
    out.resize(std::min<std::size_t>(static_cast<std::size_t>(info.st_size) + 1, limit));
    size_t done = 0;
    while (true) {
      if (done == out.size()) {
        if (out.size() >= limit) break;
        out.resize(std::min(limit, out.size() * 2));
      }
      ssize_t n = ::read(fd, out.data() + done, out.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = systemError("cannot read", file);
        ok = false;
        break;
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    out.resize(done);
    if (ok && done > maxBytes) {
      error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
      ok = false;
    }
  }
  ::close(fd);
  if (!ok) out.clear();
  return ok;
}

}  // namespace engine
