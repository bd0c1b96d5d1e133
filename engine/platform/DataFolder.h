#pragma once
// The app's persistent data folder (a service: engine.service<DataFolder>()), with the few file
// operations the game needs. Names are relative to the folder ("save.data"); a name that would
// leave it is refused. Without a folder the files live in memory (headless runs without --data-dir).
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataFolder {
 public:
  // Files in the folder, which is created when missing (a failure is logged; writes then fail).
  // Without a folder, files live in memory only.
  explicit DataFolder(std::string folder = {});

  // The user's data folder for the app from SDL (created by SDL); empty, logged, when there is none.
  static std::string platformFolder(const char* organisation, const char* application);

  // The folder, without a trailing slash; empty when files live in memory.
  const std::string& path() const { return folder_; }
  bool inMemory() const { return folder_.empty(); }
  std::string pathOf(std::string_view name) const;

  bool exists(std::string_view name) const;
  // The file's bytes; nullopt when it is missing or unreadable (logged unless missing).
  std::optional<std::vector<std::uint8_t>> read(std::string_view name) const;
  // Replaces the file as a whole: written beside it, then renamed over it, so a crash or a full
  // disk during the write leaves the old file. False, logged, when it cannot.
  bool write(std::string_view name, std::span<const std::uint8_t> bytes);
  bool remove(std::string_view name);

 private:
  bool checkName(std::string_view name) const;

  std::string folder_;
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> memory_;
};

}  // namespace engine
