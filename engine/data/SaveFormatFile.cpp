#include "engine/data/SaveFormatFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

}  // namespace

bool replaceFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                           std::string& error) {
  std::filesystem::path temp = target;
  temp += ".tmp";
  // O_NOFOLLOW: a link planted under the temporary name must not redirect the write.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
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
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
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
  if (ok && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    ok = false;
  }
  if (ok) {
    // One byte more than allowed shows a file that grew after fstat.
    out.resize(maxBytes + 1);
    size_t done = 0;
    while (done < out.size()) {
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
