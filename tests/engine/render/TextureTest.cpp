/*
 * Checks texture loading against a real 2 x 2 PNG written to a temporary folder, and the fallback
 * for pixel data that does not fit its size. The folder is set by a static call and outlasts a
 * test, so the load test sets "assets" again before it ends.
 */
#include "engine/render/Texture.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(TextureLoad, ReadsPngsInsideTheFolderOnlyAndSaysWhyNot) {
  auto dir = std::filesystem::temp_directory_path() / "pileup_texture_test";
  std::filesystem::create_directories(dir / "sub");
  const unsigned char px[4 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  ASSERT_TRUE(stbi_write_png((dir / "sub" / "tile.png").string().c_str(), 2, 2, 4, px, 8));
  Texture::setFolder((dir / "sub").string());

  TexturePtr t = Texture::load("tile.png");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 2);
  EXPECT_EQ(t->pixels()[4 + 1], 255);  // second pixel green
  EXPECT_EQ(Texture::load("tile.png"), t) << "loaded once";

  LogCapture log;
  // The first path leads back to the PNG that does exist, so it must be refused for its form, not
  // for a file not found.
  const char* refused[] = {"../sub/tile.png", "/etc/passwd", "a/../../x.png", ""};
  for (const char* path : refused) EXPECT_EQ(Texture::load(path), nullptr) << path;
  EXPECT_EQ(log.count(LogLevel::Error), 4);
  EXPECT_TRUE(log.contains(LogLevel::Error, "relative path"));
  log.clear();
  EXPECT_EQ(Texture::load("missing.png"), nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Error, "missing.png"));

  Texture::setFolder("assets");
  std::filesystem::remove_all(dir);
}

TEST(TextureLoad, MalformedPixelDataBecomesAVisiblePlaceholder) {
  // A 4 x 4 RGBA image needs 64 bytes and gets 10, so one opaque magenta pixel replaces it.
  Texture t(4, 4, std::vector<std::uint8_t>(10));
  EXPECT_EQ(t.width(), 1);
  EXPECT_EQ(t.pixels(), (std::vector<std::uint8_t>{255, 0, 255, 255}));
}

}  // namespace
}  // namespace engine
