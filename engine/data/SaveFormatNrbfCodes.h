#pragma once
// Record codes and fixed ids shared by the MS-NRBF reader and writer.
#include <cstdint>

namespace engine::nrbf {

inline constexpr std::uint8_t kSerializedStreamHeader = 0x00;
inline constexpr std::uint8_t kClassWithMembersAndTypes = 0x05;
inline constexpr std::uint8_t kMessageEnd = 0x0B;
inline constexpr std::uint8_t kBinaryLibrary = 0x0C;
inline constexpr std::uint8_t kBinaryTypePrimitive = 0x00;

// The writer's ids; the reader takes whatever ids a file uses, as long as they agree.
inline constexpr std::int32_t kObjectId = 1;
inline constexpr std::int32_t kLibraryId = 2;

}  // namespace engine::nrbf
