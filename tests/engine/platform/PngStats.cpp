// pileup_png_stats FILE: prints the size and colours of a PNG; exits 1 when it is missing,
// unreadable or blank (a single colour), 0 otherwise.
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pileup_png_stats FILE\n");
    // Wrong usage has its own exit code, so a caller can tell it from a bad image.
    return 2;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for four bytes a pixel whatever the file holds; the loop below steps by that.
  unsigned char* pixels = stbi_load(argv[1], &w, &h, &channels, 4);
  if (!pixels) {
    std::fprintf(stderr, "%s: cannot read: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  std::unordered_map<std::uint32_t, long> counts;
  const long total = static_cast<long>(w) * h;
  for (long i = 0; i < total; ++i) {
    const unsigned char* p = pixels + 4 * i;
    // Packs red, green and blue into one key: 255, 128, 0 becomes 0xFF8000. Alpha is left out, so
    // pixels that differ only in transparency count as one colour.
    ++counts[static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]];
  }
  stbi_image_free(pixels);
  long top = 0;
  for (const auto& [colour, n] : counts) top = std::max(top, n);
  std::printf("%s: %d x %d, %zu colours, the commonest covers %.1f%%\n", argv[1], w, h, counts.size(),
              total ? 100.0 * static_cast<double>(top) / static_cast<double>(total) : 0.0);
  if (counts.size() <= 1) {
    std::fprintf(stderr, "%s: blank (a single colour)\n", argv[1]);
    return 1;
  }
  return 0;
}
