/*
 * Checks the writer and the strict reader of a small binary record format against a stream written
 * out by hand. The writer must produce those bytes exactly, and the reader must take them and
 * nothing that departs from the schema. The rejection tests start from the golden stream or from a
 * written record and spoil one thing at a time: length, a byte, a name, or the order of members.
 */
#include "engine/data/SaveFormatNrbf.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine::nrbf {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a stream from hex groups ("05 01000000") and literal texts, in order.
struct StreamBuilder {
  Bytes bytes;
  // Drops spaces, then turns each pair of digits into a byte: "05 01" gives 0x05 and 0x01. Digits
  // must come in pairs, as a single one at the end is ignored.
  StreamBuilder& hex(std::string_view h) {
    std::string digits;
    for (char c : h)
      if (c != ' ') digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
      bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return *this;
  }
  // Appends the characters alone, so the caller writes the length before them: 3F, which is 63,
  // before the library name.
  StreamBuilder& text(std::string_view t) {
    bytes.insert(bytes.end(), t.begin(), t.end());
    return *this;
  }
};

constexpr std::string_view kLibrary63 = "GameCode, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The record (true, 5, 17, 3) as the reference serializer lays it out, written out by hand.
Bytes goldenSaveRecord() {
  StreamBuilder b;
  b.hex("00 01000000 FFFFFFFF 01000000 00000000");        // header: root 1, header -1, version 1.0
  b.hex("0C 02000000 3F").text(kLibrary63);                // library 2, 63-byte name
  b.hex("05 01000000 17").text("StandardAssets.SaveData");  // class record, object 1
  b.hex("04000000");                                        // four members
  b.hex("15").text("privacyPolicyAccepted").hex("05").text("level");
  b.hex("05").text("coins").hex("0B").text("levelStarts");
  b.hex("00 00 00 00  01 08 08 08  02000000");              // primitive: Boolean, Int32 × 3; library 2
  // Integers are stored lowest byte first: 17 is 0x11 and becomes 11 00 00 00. The Boolean takes
  // one byte.
  b.hex("01 05000000 11000000 03000000");                   // the values
  b.hex("0B");                                              // message end
  return b.bytes;
}

// The order counts as well as the names and types, since the reader expects the members in this
// sequence.
constexpr MemberSchema kSaveMembers[] = {{"privacyPolicyAccepted", PrimitiveType::Boolean},
                                         {"level", PrimitiveType::Int32},
                                         {"coins", PrimitiveType::Int32},
                                         {"levelStarts", PrimitiveType::Int32}};
constexpr ClassSchema kSaveSchema{"StandardAssets.SaveData", kSaveMembers};

// Holds the same values as the golden stream; only the library name varies between tests.
ClassRecord saveRecord(std::string library) {
  return {"StandardAssets.SaveData",
          std::move(library),
          {{"privacyPolicyAccepted", true}, {"level", 5}, {"coins", 17}, {"levelStarts", 3}}};
}

TEST(Nrbf, WriterProducesTheReferenceLayout) {
  Bytes written = write(saveRecord(std::string(kLibrary63)));
  // 17 bytes of header, 69 of library record, 91 of class description, 13 of values and 1 end byte
  // make 191.
  EXPECT_EQ(191u, written.size());
  EXPECT_EQ(goldenSaveRecord(), written);
}

// Reads the handwritten bytes and not the writer's output, so a mistake shared by writer and
// reader cannot hide.
TEST(Nrbf, ReaderTakesTheReferenceLayout) {
  ReadResult r = read(goldenSaveRecord(), kSaveSchema);
  ASSERT_TRUE(r.record) << r.error;
  EXPECT_EQ(kLibrary63, r.record->libraryName);
  ASSERT_EQ(4u, r.record->members.size());
  EXPECT_EQ(Value(true), r.record->members[0].value);
  EXPECT_EQ(Value(5), r.record->members[1].value);
  EXPECT_EQ(Value(17), r.record->members[2].value);
  EXPECT_EQ(Value(3), r.record->members[3].value);
}

TEST(Nrbf, AnyLibraryNameIsRead) {
  // 200 bytes needs a two-byte length prefix (C8 01).
  for (std::string library : {std::string(), std::string("Other"), std::string(200, 'x'), std::string(1024, 'y')}) {
    Bytes stream = write(saveRecord(library));
    if (library.size() == 200) {
      // The length follows the 17-byte header, the record type and the 4-byte id, at offset 22. It
      // is stored seven bits at a time, lowest first: 200 is 72 + 128, so the first byte is 72
      // with the top bit set for "more follows", 0xC8, and the second is 1.
      EXPECT_EQ(0xC8, stream[22]);
      EXPECT_EQ(0x01, stream[23]);
    }
    ReadResult r = read(stream, kSaveSchema);
    ASSERT_TRUE(r.record) << library.size() << ": " << r.error;
    EXPECT_EQ(library, r.record->libraryName);
  }
}

TEST(Nrbf, EveryPrimitiveTypeRoundTrips) {
  constexpr MemberSchema members[] = {{"flag", PrimitiveType::Boolean},
                                      {"small", PrimitiveType::Int32},
                                      {"big", PrimitiveType::Int64},
                                      {"real", PrimitiveType::Double}};
  // -2^40 does not fit in 32 bits, so it shows that Int64 keeps its full width, and 0.1 has no
  // exact binary form, so the double must come back bit for bit.
  ClassRecord rec{"Tools.Mixed", "Tools", {{"flag", false}, {"small", -2}, {"big", std::int64_t{-1} << 40}, {"real", 0.1}}};
  ReadResult r = read(write(rec), ClassSchema{"Tools.Mixed", members});
  ASSERT_TRUE(r.record) << r.error;
  for (size_t i = 0; i < rec.members.size(); ++i) EXPECT_EQ(rec.members[i].value, r.record->members[i].value) << i;
}

TEST(Nrbf, EveryTruncationIsRejected) {
  Bytes golden = goldenSaveRecord();
  // Runs from the empty stream up to 190 bytes, where only the message end is missing.
  for (size_t n = 0; n < golden.size(); ++n) {
    ReadResult r = read(std::span(golden.data(), n), kSaveSchema);
    EXPECT_FALSE(r.record) << n << " bytes";
    EXPECT_FALSE(r.error.empty());
  }
}

TEST(Nrbf, AnythingButTheExpectedRecordIsRejected) {
  // Offsets into the golden stream: 17 library record, 86 class record, 92 class name,
  // 120 first member name, 165 binary types, 169 primitive types, 173 library id, 177 values,
  // 190 message end.
  struct Case {
    const char* what;
    size_t offset;
    std::uint8_t value;
  };
  // Each case changes one byte of a valid stream, so the rejection can be put down to that byte.
  const Case cases[] = {
      {"not a header", 0, 0x01},
      {"major version 2", 9, 0x02},
      {"no library record", 17, 0x05},
      {"library id 0", 18, 0x00},
      {"system class record", 86, 0x04},
      {"class with id record", 86, 0x01},
      {"object id is not the root", 87, 0x07},
      {"another class", 92, 'X'},
      {"another member name", 120, 'q'},
      {"member not primitive", 165, 0x01},
      {"Int32 where Boolean belongs", 169, 0x08},
      {"Int64 where Int32 belongs", 170, 0x09},
      {"unknown library", 173, 0x03},
      {"Boolean value 2", 177, 0x02},
      {"no message end", 190, 0x0A},
  };
  for (const Case& c : cases) {
    Bytes b = goldenSaveRecord();
    ASSERT_LT(c.offset, b.size());
    // If the layout moved and the byte already had this value, the stream would stay valid and the
    // case would test nothing.
    ASSERT_NE(b[c.offset], c.value) << c.what;
    b[c.offset] = c.value;
    ReadResult r = read(b, kSaveSchema);
    EXPECT_FALSE(r.record) << c.what;
    EXPECT_FALSE(r.error.empty()) << c.what;
  }
}

TEST(Nrbf, TrailingBytesAndOversizedNamesAreRejected) {
  Bytes trailing = goldenSaveRecord();
  // One extra byte after the message end is enough to refuse the stream.
  trailing.push_back(0);
  EXPECT_FALSE(read(trailing, kSaveSchema).record);

  ReadResult longName = read(write(saveRecord(std::string(kMaxNameBytes + 1, 'n'))), kSaveSchema);
  EXPECT_FALSE(longName.record);
  EXPECT_NE(std::string::npos, longName.error.find("too long"));

  // A length prefix claiming 2^32: the fifth group may carry only three more bits.
  Bytes huge = goldenSaveRecord();
  // Each byte carries seven bits: the four FF bytes fill 28, and 0F adds four more, which reaches
  // bit 31 and goes past the largest signed 32-bit length.
  const std::uint8_t prefix[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
  // Removes the one-byte length at 22 and the 63 name bytes after it; the false prefix then takes
  // their place.
  huge.erase(huge.begin() + 22, huge.begin() + 23 + kLibrary63.size());
  huge.insert(huge.begin() + 22, std::begin(prefix), std::end(prefix));
  EXPECT_FALSE(read(huge, kSaveSchema).record);
}

TEST(Nrbf, MembersInAnotherOrderAreRejected) {
  ClassRecord swapped = saveRecord("Lib");
  // Level and coins are both Int32, so the types still agree and only the names reveal the swap.
  std::swap(swapped.members[1], swapped.members[2]);
  EXPECT_FALSE(read(write(swapped), kSaveSchema).record);
  ClassRecord fewer = saveRecord("Lib");
  fewer.members.pop_back();
  EXPECT_FALSE(read(write(fewer), kSaveSchema).record);
}

}  // namespace
}  // namespace engine::nrbf
