/*
 * Assembles small WAV files in memory and checks what decodeWav() makes of them. A test starts
 * from WavBuilder::riff(), appends a format chunk and usually a data chunk, and hands the bytes
 * over; le() and floats() encode the sample data. Good files must come out as 16-bit samples with
 * the right rate and channels, a truncated one must keep what is whole, and bad ones must return
 * false with a message naming the reason.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/WavFile.h"

using engine::decodeWav;
using engine::WavData;

namespace {

// A WAV file in memory, chunk by chunk.
struct WavBuilder {
  std::vector<std::uint8_t> bytes;

  WavBuilder() { bytes.reserve(256); }  // also spares GCC 12's false overflow warnings at -O3

  // WAV numbers are little-endian, so the low byte goes first; the casts drop the higher bits.
  void put16(unsigned v) { bytes.insert(bytes.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
  void put32(std::uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); }
  // Copies exactly four characters, so shorter names need padding, as in "fmt ".
  void tag(const char* t) { bytes.insert(bytes.end(), t, t + 4); }
  // Writes tag, size and body. The default of ~0u stands for the body's real size; another value
  // is written as given, whatever the body holds.
  void chunk(const char* t, const std::vector<std::uint8_t>& body, std::uint32_t declared = ~0u) {
    tag(t);
    put32(declared == ~0u ? static_cast<std::uint32_t>(body.size()) : declared);
    bytes.insert(bytes.end(), body.begin(), body.end());
    // Chunks start on even offsets. The pad byte is not counted in the size: a 3-byte body
    // declares 3 but takes up 4.
    if (body.size() & 1) bytes.push_back(0);
  }
  // Body of a format chunk: 16 bytes, or 40 when extensible. Stereo 16-bit at 44100 Hz gives
  // 176400 bytes a second and 4 bytes a frame.
  static std::vector<std::uint8_t> fmt(unsigned format, unsigned channels, std::uint32_t rate, unsigned bits) {
    WavBuilder f;
    f.put16(format), f.put16(channels), f.put32(rate), f.put32(rate * channels * bits / 8);
    f.put16(channels * bits / 8), f.put16(bits);
    if (format == 0xFFFE) {  // extensible: size, valid bits, channel mask, sub-format (PCM)
      f.put16(22), f.put16(bits), f.put32(0);
      f.put16(1);
      // The sub-format is 16 bytes long: the two just written carry the format code, and the other
      // 14 are left zero.
      f.bytes.resize(f.bytes.size() + 14, 0);
    }
    return f.bytes;
  }
  static WavBuilder riff() {
    WavBuilder w;
    w.tag("RIFF");
    w.put32(0);  // readers need not trust the RIFF size
    w.tag("WAVE");
    return w;
  }
};

// Writes the low bytesEach bytes of each value, lowest first. Negative values keep their two's
// complement form: -1000 in two bytes is 18 FC.
std::vector<std::uint8_t> le(std::initializer_list<int> values, int bytesEach) {
  std::vector<std::uint8_t> out;
  for (int v : values)
    for (int b = 0; b < bytesEach; ++b) out.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
  return out;
}

// Copies the floats in the host's byte order, which matches WAV data on a little-endian machine.
std::vector<std::uint8_t> floats(std::initializer_list<float> values) {
  std::vector<std::uint8_t> out(values.size() * 4);
  std::memcpy(out.data(), values.begin(), out.size());
  return out;
}

}  // namespace

TEST(WavFile, ReadsEveryPcmLayoutAsSixteenBit) {
  struct Case {
    const char* name;
    unsigned format, channels, bits;
    std::vector<std::uint8_t> data;
    std::vector<std::int16_t> expected;
  };
  // Expected values follow from scaling to 16 bits. 8-bit samples are centred on 128, so 255 gives
  // (255 - 128) * 256. Wider integers drop their low bits, rounding down, so -0x123456 becomes
  // -0x1235. Floats scale by 32767 and round: 0.5 gives 16384.
  const Case cases[] = {
      {"16-bit mono", 1, 1, 16, le({0, 1000, -1000}, 2), {0, 1000, -1000}},
      {"8-bit is unsigned", 1, 1, 8, {128, 255, 0}, {0, 127 * 256, -32768}},
      {"24-bit keeps the top bits", 1, 1, 24, le({0x123456, -0x123456}, 3), {0x1234, -0x1235}},
      {"32-bit", 1, 1, 32, le({0x40000000}, 4), {0x4000}},
      {"float, clamped", 3, 1, 32, floats({0.5f, -1.0f, 2.0f}), {16384, -32767, 32767}},
      {"stereo interleaved", 1, 2, 16, le({1, 2, 3, 4}, 2), {1, 2, 3, 4}},
      {"extensible PCM", 0xFFFE, 1, 16, le({7}, 2), {7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WavBuilder w = WavBuilder::riff();
    w.chunk("fmt ", WavBuilder::fmt(c.format, c.channels, 22050, c.bits));
    w.chunk("LIST", {1, 2, 3});  // unknown chunks, odd-sized and padded, are skipped
    w.chunk("data", c.data);
    WavData out;
    std::string error;
    ASSERT_TRUE(decodeWav(w.bytes, out, error)) << error;
    EXPECT_EQ(out.sampleRate, 22050);
    EXPECT_EQ(out.channels, static_cast<int>(c.channels));
    EXPECT_EQ(out.samples, c.expected);
  }
}

TEST(WavFile, ACutOffDataChunkKeepsItsWholeFrames) {
  WavBuilder w = WavBuilder::riff();
  w.chunk("fmt ", WavBuilder::fmt(1, 2, 44100, 16));
  w.tag("data");
  w.put32(1000);  // says 1000 bytes, holds 10: two whole stereo frames and half of one
  auto body = le({1, 2, 3, 4, 5}, 2);
  w.bytes.insert(w.bytes.end(), body.begin(), body.end());
  WavData out;
  std::string error;
  ASSERT_TRUE(decodeWav(w.bytes, out, error)) << error;
  // The lone fifth sample is dropped, so the count stays a multiple of the channels.
  EXPECT_EQ(out.samples, (std::vector<std::int16_t>{1, 2, 3, 4}));
}

TEST(WavFile, RefusesWhatItCannotReadAndSaysWhy) {
  // Puts the given format chunk into an otherwise good file, so that a refusal can be pinned on
  // that chunk, or on the missing data chunk when data is false.
  auto withFmt = [](std::vector<std::uint8_t> fmt, bool data = true) {
    WavBuilder w = WavBuilder::riff();
    w.chunk("fmt ", fmt);
    if (data) w.chunk("data", le({0, 0}, 2));
    return w.bytes;
  };
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  const Case cases[] = {
      {{}, "not a RIFF WAVE"},
      {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF WAVE"},
      {WavBuilder::riff().bytes, "no format chunk"},
      {withFmt({1, 0, 1, 0}), "no format chunk"},  // too short
      {withFmt(WavBuilder::fmt(1, 1, 44100, 16), false), "no data chunk"},
      {withFmt(WavBuilder::fmt(2, 1, 44100, 4)), "not PCM or float"},  // ADPCM
      {withFmt(WavBuilder::fmt(1, 1, 44100, 12)), "12-bit"},
      {withFmt(WavBuilder::fmt(3, 1, 44100, 64)), "64-bit"},
      {withFmt(WavBuilder::fmt(1, 6, 44100, 16)), "6 channels"},
      {withFmt(WavBuilder::fmt(1, 0, 44100, 16)), "0 channels"},
      {withFmt(WavBuilder::fmt(1, 1, 0, 16)), "sample rate 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    WavData out;
    std::string error;
    EXPECT_FALSE(decodeWav(c.bytes, out, error));
    // Looks for a fragment only, so the rest of the message can be reworded freely.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}
