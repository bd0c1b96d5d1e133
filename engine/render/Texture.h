#pragma once
// An RGBA8 image for materials: loaded from a PNG under the texture folder or made in code.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

class Texture {
 public:
  Texture(int width, int height, std::vector<std::uint8_t> rgba);

  // Relative paths below the folder set here; "assets" by default.
  static void setFolder(std::string folder);
  // Loads (once) a PNG by its path below the folder. Null, with an error logged, when the path
  // leaves the folder or the file cannot be read.
  static std::shared_ptr<const Texture> load(const std::string& relativePath);
  // A two-colour checkerboard, for tests and placeholders.
  static std::shared_ptr<const Texture> checker(int size, int cells, std::uint32_t rgbaA, std::uint32_t rgbaB);

  std::uint64_t id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return rgba_; }  // top row first

 private:
  std::uint64_t id_;
  int width_;
  int height_;
  std::vector<std::uint8_t> rgba_;
};

using TexturePtr = std::shared_ptr<const Texture>;

// Written as the texture's path; an empty text means none.
template <>
struct FieldCodec<TexturePtr> {
  static void read(const Json& v, TexturePtr& out, LoadContext&);
  static void copy(const TexturePtr& a, TexturePtr& b, const CloneContext&) { b = a; }
};

}  // namespace engine
