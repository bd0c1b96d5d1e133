#pragma once
// One object in the MS-NRBF binary format: a class record whose members are all primitives.
//
// Stream order, as the reference .NET serializer writes it:
//   serialisation header (root id, header id -1, version 1.0)
//   binary library (id, name)
//   class with members and types (object id, class name, member names, binary types, primitive
//                                 types, library id)
//   the member values
//   message end
//
// The reader takes the expected class and members as a schema and accepts exactly that record:
// no other record types, no type lookups, every length bounded. It never creates what a file names.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::nrbf {

// The primitive types supported here, with their MS-NRBF codes.
enum class PrimitiveType : std::uint8_t { Boolean = 1, Double = 6, Int32 = 8, Int64 = 9 };

// The variant's alternative decides the primitive type.
using Value = std::variant<bool, std::int32_t, std::int64_t, double>;
PrimitiveType typeOf(const Value& value);

struct Member {
  std::string name;
  Value value;
};

struct ClassRecord {
  std::string className;    // "Namespace.Class"
  std::string libraryName;  // readers bind by class name; the library name is free
  std::vector<Member> members;
};

struct MemberSchema {
  std::string_view name;
  PrimitiveType type;
};

struct ClassSchema {
  std::string_view className;
  std::span<const MemberSchema> members;  // in stream order
};

// Longest class, member or library name the reader accepts, in bytes.
inline constexpr std::size_t kMaxNameBytes = 1024;

// The whole stream for one record, object id 1 in library 2.
std::vector<std::uint8_t> write(const ClassRecord& record);

struct ReadResult {
  std::optional<ClassRecord> record;  // members in schema order
  std::string error;                  // why there is no record; never echoes names from the input
};

// Reads a stream that must hold exactly one record of the schema and nothing after it.
ReadResult read(std::span<const std::uint8_t> bytes, const ClassSchema& schema);

}  // namespace engine::nrbf
