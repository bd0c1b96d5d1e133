#pragma once
// Textures uploaded once, keyed by texture id; a plain white one stands in for "no texture".
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  void init();
  GLuint get(const TexturePtr& texture);  // the white texture for null
  void collect();                         // frees textures that no longer exist

 private:
  struct Entry {
    GLuint id = 0;
    std::weak_ptr<const Texture> source;
  };
  GLuint white_ = 0;
  std::unordered_map<std::uint64_t, Entry> textures_;
};

}  // namespace engine
