/*
 * Turns the save record into bytes and back, and reads or replaces the file that holds them.
 * Loading goes from loadSaveFileOrFresh through readSaveFile to decodeSaveData; the inner two hand
 * their reason back as text, and just the outer one renames a file or writes to the log. Saving
 * encodes the record and passes the bytes to an atomic replace.
 */
#include "StandardAssets/SaveDataFile.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/SaveFormatFile.h"
#include "engine/data/SaveFormatNrbf.h"

namespace StandardAssets {
namespace {

using engine::nrbf::PrimitiveType;

// The order is a contract: encodeSaveData lists the same names in the same order, and
// decodeSaveData picks the values by position. A new or moved member has to change in all three
// places.
constexpr engine::nrbf::MemberSchema kMembers[] = {{"privacyPolicyAccepted", PrimitiveType::Boolean},
                                                   {"level", PrimitiveType::Int32},
                                                   {"coins", PrimitiveType::Int32},
                                                   {"levelStarts", PrimitiveType::Int32}};
constexpr engine::nrbf::ClassSchema kSchema{"StandardAssets.SaveData", kMembers};

// A valid file is about two hundred bytes; this leaves room for any library name the reader takes.
constexpr std::size_t kMaxSaveFileBytes = 8192;

}  // namespace

std::filesystem::path saveFilePath(const std::filesystem::path& dataFolder) { return dataFolder / kSaveFileName; }

std::vector<std::uint8_t> encodeSaveData(const SaveData& data) {
  return engine::nrbf::write({std::string(kSchema.className),
                              kSaveLibraryName,
                              {{"privacyPolicyAccepted", data.privacyPolicyAccepted},
                               {"level", data.level},
                               {"coins", data.coins},
                               {"levelStarts", data.levelStarts}}});
}

std::optional<SaveData> decodeSaveData(std::span<const std::uint8_t> bytes, std::string& error) {
  engine::nrbf::ReadResult r = engine::nrbf::read(bytes, kSchema);
  if (!r.record) {
    error = r.error;
    return std::nullopt;
  }
  const auto& m = r.record->members;
  SaveData data;
  // std::get throws when the held type is not the one asked for, so each type here has to agree
  // with the schema entry at the same index: Boolean at 0, Int32 at 1 to 3.
  data.privacyPolicyAccepted = std::get<bool>(m[0].value);
  data.level = std::get<std::int32_t>(m[1].value);
  data.coins = std::get<std::int32_t>(m[2].value);
  data.levelStarts = std::get<std::int32_t>(m[3].value);
  return data;
}

SaveFileRead readSaveFile(const std::filesystem::path& file) {
  SaveFileRead result;
  std::error_code ec;
  // A dangling link counts as present: something is in the way and must be moved aside.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return result;
  std::vector<std::uint8_t> bytes;
  std::optional<SaveData> data;
  // Both steps report into the same string, and a failure of either leaves `data` empty, which
  // ends as Damaged below.
  if (engine::readSmallFile(file, kMaxSaveFileBytes, bytes, result.error)) data = decodeSaveData(bytes, result.error);
  if (data) {
    result.status = SaveFileRead::Status::Loaded;
    result.data = *data;
  } else {
    result.status = SaveFileRead::Status::Damaged;
  }
  return result;
}

SaveData loadSaveFileOrFresh(const std::filesystem::path& file) {
  SaveFileRead read = readSaveFile(file);
  // Missing leaves here too: read.data is then still the default record, so a first start neither
  // renames nor warns.
  if (read.status != SaveFileRead::Status::Damaged) return read.data;
  std::filesystem::path bad = file.parent_path() / kBadSaveFileName;
  std::error_code ec;
  // With the error code this does not throw; a failed move just changes the warning's wording, and
  // play still starts from a fresh record.
  std::filesystem::rename(file, bad, ec);
  std::string where = ec ? " (could not move it aside: " + ec.message() + ")" : "; moved aside to " + bad.string();
  engine::log::warning("SA: the save file " + file.string() + " holds no valid record (" + read.error + ")" + where +
                       "; starting from a fresh record");
  return SaveData{};
}

bool writeSaveFile(const std::filesystem::path& file, const SaveData& data, std::string& error) {
  return engine::replaceFileAtomically(file, encodeSaveData(data), error);
}

}  // namespace StandardAssets
