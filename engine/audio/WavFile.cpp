/*
 * Turns the bytes of a WAV file into interleaved 16-bit samples. decodeWav() first walks the
 * chunks, noting where the format and data lie, then checks the format fields and finally converts
 * sample by sample through sampleAt(). The output is written after the last check, so a failed
 * call changes nothing but the error text.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint32_t u32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::int16_t sampleAt(const std::uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    std::memcpy(&f, p, 4);
    if (!std::isfinite(f)) f = 0;
    // Non-finite values have become 0 by now, and the clamp keeps the product in range: 0.5 gives
    // 16384, 2.0 gives 32767 and -1.0 gives -32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
  }
  switch (bits) {
    // Byte 0 gives -32768, 128 gives 0 and 255 gives 32512.
    case 8: return static_cast<std::int16_t>((p[0] - 128) * 256);  // 8-bit WAV is unsigned
    case 16: return static_cast<std::int16_t>(u16(p));
    case 24: return static_cast<std::int16_t>(u16(p + 1));        // keep the top 16 bits
    default: return static_cast<std::int16_t>(u16(p + 2));        // 32
  }
}

}  // namespace

bool decodeWav(std::span<const std::uint8_t> bytes, WavData& out, std::string& error) {
  const std::uint8_t* d = bytes.data();
  const std::size_t n = bytes.size();
  if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  const std::uint8_t* fmt = nullptr;
  std::size_t fmtSize = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  // Needing a whole 8-byte header keeps body within n, so n - body below cannot wrap around.
  for (std::size_t pos = 12; pos + 8 <= n;) {
    std::size_t size = u32(d + pos + 4);
    std::size_t body = pos + 8;
    std::size_t available = std::min(size, n - body);  // a cut-off last chunk keeps what is there
    if (std::memcmp(d + pos, "fmt ", 4) == 0) {
      fmt = d + body;
      fmtSize = available;
    } else if (std::memcmp(d + pos, "data", 4) == 0) {
      data = d + body;
      dataSize = available;
    }
    if (size > n - body) break;
    // A 16-byte chunk at 12 has its body at 20 and the next header at 36; with 5 bytes, the next
    // header is at 26.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!fmt || fmtSize < 16) {
    error = "no format chunk";
    return false;
  }
  if (!data) {
    error = "no data chunk";
    return false;
  }
  std::uint16_t format = u16(fmt);
  const int channels = u16(fmt + 2);
  const std::uint32_t rate = u32(fmt + 4);
  const int bits = u16(fmt + 14);
  // 26 bytes are needed because the two read here sit at offsets 24 and 25.
  if (format == kFormatExtensible && fmtSize >= 26) format = u16(fmt + 24);  // the sub-format's first two bytes
  const bool isFloat = format == kFormatFloat;
  if (format != kFormatPcm && !isFloat) {
    error = "format " + std::to_string(format) + " is not PCM or float (compressed WAV files are not read)";
    return false;
  }
  if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
    error = std::to_string(bits) + "-bit samples are not supported";
    return false;
  }
  if (channels != 1 && channels != 2) {
    error = std::to_string(channels) + " channels: only mono and stereo are read";
    return false;
  }
  if (rate < 1000 || rate > 384000) {
    error = "sample rate " + std::to_string(rate) + " is out of range";
    return false;
  }
  const std::size_t frameBytes = static_cast<std::size_t>(bits / 8) * channels;
  // The division drops an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames, and the
  // last 2 bytes are ignored.
  const std::size_t frames = dataSize / frameBytes;
  out.sampleRate = static_cast<int>(rate);
  out.channels = channels;
  out.samples.resize(frames * channels);
  for (std::size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = sampleAt(data + i * (bits / 8), bits, isFloat);
  return true;
}

}  // namespace engine
