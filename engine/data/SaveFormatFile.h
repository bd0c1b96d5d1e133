#pragma once
// Small data files that must survive crashes: bounded reads and all-or-nothing replacement.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Replaces `target` with `bytes`: writes a temporary file of its own ("<name>.tmp-<pid>-<n>",
// created exclusively) in the same folder, flushes it to disk and renames it over the target, so a
// crash or a full disk leaves the old file or the new one, never a mix. Holds the folder's write
// lock meanwhile. On failure returns false with the reason in `error`; the target is untouched
// and the temporary file removed.
bool replaceFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                           std::string& error);

// Reads a whole regular file of at most `maxBytes`. False with the reason (unreadable, not a
// regular file, too large) in `error`; a FIFO or a device is refused without waiting on it.
bool readSmallFile(const std::filesystem::path& file, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                   std::string& error);

// While alive, the writers of one folder take turns: an advisory lock on "<folder>/.write-lock",
// shared with other processes and taken again freely inside this one. A reader-modifier-writer
// holds it across the read and the write so that no other writer slips in between. Best effort:
// a folder where the lock file cannot be made goes unlocked (its writes fail on their own).
class FolderWriteLock {
 public:
  explicit FolderWriteLock(const std::filesystem::path& folder);
  ~FolderWriteLock();
  FolderWriteLock(const FolderWriteLock&) = delete;
  FolderWriteLock& operator=(const FolderWriteLock&) = delete;
  bool held() const { return held_; }

  static constexpr const char* kFileName = ".write-lock";

 private:
  std::string key_;
  bool held_ = false;
};

}  // namespace engine
