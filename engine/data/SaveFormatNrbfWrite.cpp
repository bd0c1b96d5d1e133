/*
 * Builds the complete stream for one class record in memory. write() emits the parts in stream
 * order through a Writer, which appends to a single buffer that is handed to the caller at the
 * end. Types go out before values, so the code typeOf picks for a member must match the width the
 * visitor writes for it later.
 */
#include <bit>
#include <cstring>

#include "engine/data/SaveFormatNrbf.h"
#include "engine/data/SaveFormatNrbfCodes.h"

namespace engine::nrbf {
namespace {

class Writer {
 public:
  std::vector<std::uint8_t> bytes;

  void byte(std::uint8_t b) { bytes.push_back(b); }
  void int32(std::int32_t v) { littleEndian(static_cast<std::uint32_t>(v), 4); }
  void int64(std::int64_t v) { littleEndian(static_cast<std::uint64_t>(v), 8); }
  void float64(double v) { littleEndian(std::bit_cast<std::uint64_t>(v), 8); }

  // Length-prefixed string: the byte length as a 7-bit varint, then the UTF-8 bytes.
  void string(std::string_view s) {
    // For 300 the first pass writes 0x2C | 0x80 = AC and leaves n = 2, the second writes 02. The
    // do-while still gives an empty string its one zero length byte.
    std::uint32_t n = static_cast<std::uint32_t>(s.size());
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      byte(n ? (b | 0x80) : b);
    } while (n);
    bytes.insert(bytes.end(), s.begin(), s.end());
  }

 private:
  void littleEndian(std::uint64_t v, int count) {
    for (int i = 0; i < count; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
};

}  // namespace

PrimitiveType typeOf(const Value& value) {
  // Indexed by the position of the alternative in Value, not by the enum's codes; the two lists
  // must be kept in the same order.
  constexpr PrimitiveType byIndex[] = {PrimitiveType::Boolean, PrimitiveType::Int32, PrimitiveType::Int64,
                                       PrimitiveType::Double};
  return byIndex[value.index()];
}

std::vector<std::uint8_t> write(const ClassRecord& record) {
  Writer w;
  w.byte(kSerializedStreamHeader);
  w.int32(kObjectId);  // root
  w.int32(-1);         // header id, as the reference serializer writes it
  w.int32(1);          // major version
  w.int32(0);          // minor version

  w.byte(kBinaryLibrary);
  w.int32(kLibraryId);
  w.string(record.libraryName);

  w.byte(kClassWithMembersAndTypes);
  w.int32(kObjectId);
  w.string(record.className);
  w.int32(static_cast<std::int32_t>(record.members.size()));
  for (const Member& m : record.members) w.string(m.name);
  for (size_t i = 0; i < record.members.size(); ++i) w.byte(kBinaryTypePrimitive);
  for (const Member& m : record.members) w.byte(static_cast<std::uint8_t>(typeOf(m.value)));
  w.int32(kLibraryId);

  for (const Member& m : record.members) {
    std::visit(
        [&w](auto v) {
          using T = decltype(v);
          if constexpr (std::is_same_v<T, bool>) w.byte(v ? 1 : 0);
          else if constexpr (std::is_same_v<T, std::int32_t>) w.int32(v);
          else if constexpr (std::is_same_v<T, std::int64_t>) w.int64(v);
          else w.float64(v);
        },
        m.value);
  }
  w.byte(kMessageEnd);
  // A member of a local is not moved implicitly; without std::move the buffer would be copied.
  return std::move(w.bytes);
}

}  // namespace engine::nrbf
