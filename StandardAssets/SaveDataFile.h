#pragma once
// The save record on disk: "save.data" in the data folder, one MS-NRBF class record
// "StandardAssets.SaveData" with its four members in order.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "StandardAssets/SaveData.h"

namespace StandardAssets {

inline constexpr const char* kSaveFileName = "save.data";
inline constexpr const char* kBadSaveFileName = "save.data.bad";
// The library name our files carry; readers bind the record by class name, so any name is read.
inline constexpr const char* kSaveLibraryName = "Pileup, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

std::filesystem::path saveFilePath(const std::filesystem::path& dataFolder);

std::vector<std::uint8_t> encodeSaveData(const SaveData& data);
// Null with the reason in `error` when the bytes are not exactly one save record.
std::optional<SaveData> decodeSaveData(std::span<const std::uint8_t> bytes, std::string& error);

struct SaveFileRead {
  enum class Status { Loaded, Missing, Damaged } status = Status::Missing;
  SaveData data;      // the record when Loaded, else a fresh one
  std::string error;  // why, when Damaged
};
// Reads without changing anything on disk.
SaveFileRead readSaveFile(const std::filesystem::path& file);

// The record to play with: the file's, or a fresh one when there is none. A file that exists but
// holds no valid record is moved aside to "save.data.bad" beside it, with a warning in the log.
SaveData loadSaveFileOrFresh(const std::filesystem::path& file);

// Replaces the file all at once (temporary file, flush, rename). False with the reason in `error`.
bool writeSaveFile(const std::filesystem::path& file, const SaveData& data, std::string& error);

}  // namespace StandardAssets
