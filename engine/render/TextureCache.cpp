/*
 * Turns images into GL textures on first use and hands back the same GL name afterwards. Entries
 * hold only a weak reference, so the cache does not keep an image alive; collect() deletes the GL
 * copies whose image is gone. init() needs a current GL context and must run before get() can
 * answer null with the white texture.
 */
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
GLuint upload(int w, int h, const std::uint8_t* rgba, bool mipmaps) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    // Mipmaps are computed from the base level, so the pixels must already be uploaded here.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  return id;
}
}  // namespace

// Needs the GL context that holds the textures to be still current.
TextureCache::~TextureCache() {
  for (auto& [key, e] : textures_) glDeleteTextures(1, &e.id);
  if (white_) glDeleteTextures(1, &white_);
}

void TextureCache::init() {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = upload(1, 1, white, false);
}

GLuint TextureCache::get(const TexturePtr& texture) {
  if (!texture) return white_;
  auto it = textures_.find(texture->id());
  if (it != textures_.end()) return it->second.id;
  Entry e{upload(texture->width(), texture->height(), texture->pixels().data(), true), texture};
  return textures_.emplace(texture->id(), e).first->second.id;
}

void TextureCache::collect() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      // erase returns the next entry, so only the other branch advances.
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
