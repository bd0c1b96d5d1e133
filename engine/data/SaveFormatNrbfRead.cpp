/*
 * Parses a byte stream into one class record in a single pass from front to back, comparing each
 * part with the schema the caller passes. read() puts a Reader over the input and runs readRecord,
 * which asks for the parts in their fixed order and leaves the member values to readValue. They
 * all advance the same Reader position, so the order of the calls is the order of the stream. A
 * mismatch throws Malformed, which read() turns into the error text.
 */
#include <bit>

#include "engine/data/SaveFormatNrbf.h"
#include "engine/data/SaveFormatNrbfCodes.h"

namespace engine::nrbf {
namespace {

// Carries the reason from a failed check straight out to read(), so the steps between need no
// error returns.
struct Malformed {
  std::string why;
};

// Reads forward through the stream; every read checks the bytes that remain.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t byte(const char* what) {
    need(1, what);
    return bytes_[pos_++];
  }
  std::int32_t int32(const char* what) { return static_cast<std::int32_t>(littleEndian(4, what)); }
  std::int64_t int64(const char* what) { return static_cast<std::int64_t>(littleEndian(8, what)); }
  double float64(const char* what) { return std::bit_cast<double>(littleEndian(8, what)); }

  void expectByte(std::uint8_t expected, const char* what) {
    if (byte(what) != expected) fail(std::string("expected ") + what);
  }
  void expectInt32(std::int32_t expected, const char* what) {
    if (int32(what) != expected) fail(std::string("unexpected ") + what);
  }

  // Length-prefixed string of at most kMaxNameBytes.
  std::string_view string(const char* what) {
    // The lowest seven bits come first, and a set top bit means another byte follows: AC 02 gives
    // 0x2C | 2 << 7 = 300. On the fifth byte the mask 0xF8 also refuses that top bit, so the loop
    // cannot go past it.
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      std::uint8_t b = byte(what);
      // Five groups of seven bits cover the 31-bit lengths the format allows.
      if (i == 4 && (b & 0xF8)) fail(std::string("bad length of ") + what);
      length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > kMaxNameBytes) fail(std::string(what) + " is too long");
    need(length, what);
    // The view points into the input without copying, so it lasts only as long as the caller's
    // bytes.
    std::string_view s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return s;
  }
  void expectString(std::string_view expected, const char* what) {
    if (string(what) != expected) fail(std::string("unexpected ") + what);
  }

  bool atEnd() const { return pos_ == bytes_.size(); }
  [[noreturn]] void fail(std::string why) const {
    throw Malformed{std::move(why) + " at byte " + std::to_string(pos_)};
  }

 private:
  void need(size_t n, const char* what) const {
    // pos_ never passes the size, so this subtraction cannot wrap.
    if (bytes_.size() - pos_ < n) fail(std::string("truncated in ") + what);
  }
  std::uint64_t littleEndian(int count, const char* what) {
    need(static_cast<size_t>(count), what);
    // Lowest byte first: 2C 01 00 00 gives 0x2C + (0x01 << 8) = 300.
    std::uint64_t v = 0;
    for (int i = 0; i < count; ++i) v |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += static_cast<size_t>(count);
    return v;
  }

  std::span<const std::uint8_t> bytes_;
  size_t pos_ = 0;
};

Value readValue(Reader& r, PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: {
      std::uint8_t b = r.byte("a Boolean value");
      if (b > 1) r.fail("a Boolean value that is neither 0 nor 1");
      return b == 1;
    }
    case PrimitiveType::Int32: return r.int32("an Int32 value");
    case PrimitiveType::Int64: return r.int64("an Int64 value");
    case PrimitiveType::Double: return r.float64("a Double value");
  }
  // Reached only when the schema holds a type outside the four cases; fail() does not return, so
  // no value is needed.
  r.fail("a primitive type this reader does not know");
}

ClassRecord readRecord(Reader& r, const ClassSchema& schema) {
  r.expectByte(kSerializedStreamHeader, "the serialisation header");
  const std::int32_t rootId = r.int32("the root id");
  // Consumed to keep the position right; any value is accepted.
  r.int32("the header id");
  r.expectInt32(1, "major version");
  r.expectInt32(0, "minor version");

  r.expectByte(kBinaryLibrary, "a library record");
  const std::int32_t libraryId = r.int32("the library id");
  if (libraryId <= 0) r.fail("a library id that is not positive");
  ClassRecord out;
  out.libraryName = std::string(r.string("the library name"));

  r.expectByte(kClassWithMembersAndTypes, "a class record with members and types");
  const std::int32_t objectId = r.int32("the object id");
  if (objectId != rootId || objectId == libraryId) r.fail("an object id that is not the root");
  r.expectString(schema.className, "class name");
  out.className = std::string(schema.className);
  // Later loops and the reserve use the schema's size, so a count from the file never drives them.
  r.expectInt32(static_cast<std::int32_t>(schema.members.size()), "member count");
  for (const MemberSchema& m : schema.members) r.expectString(m.name, "member name");
  for (size_t i = 0; i < schema.members.size(); ++i)
    r.expectByte(kBinaryTypePrimitive, "a primitive member");
  for (const MemberSchema& m : schema.members)
    r.expectByte(static_cast<std::uint8_t>(m.type), "the member's primitive type");
  r.expectInt32(libraryId, "library id of the class");

  out.members.reserve(schema.members.size());
  for (const MemberSchema& m : schema.members) out.members.push_back({std::string(m.name), readValue(r, m.type)});
  r.expectByte(kMessageEnd, "the message end");
  if (!r.atEnd()) r.fail("data after the message end");
  return out;
}

}  // namespace

ReadResult read(std::span<const std::uint8_t> bytes, const ClassSchema& schema) {
  ReadResult result;
  Reader r(bytes);
  try {
    // Assigned only once the whole stream has passed, so a failure leaves the record empty.
    result.record = readRecord(r, schema);
  } catch (const Malformed& m) {
    result.error = m.why;
  }
  return result;
}

}  // namespace engine::nrbf
