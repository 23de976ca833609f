#pragma once
// Images as GL textures, loaded on first use by name: a built-in image, or
// <images folder>/<name>.png. Number 0 is plain white (no image). An image that cannot be
// loaded is reported once and drawn as white (optional content only warns).
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/draw_list.h"

namespace lc::gl {

class TextureCache final : public TextureResolver {
 public:
  explicit TextureCache(std::filesystem::path imagesDir);
  ~TextureCache() override;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  int Resolve(std::string_view image) override;
  GLuint texture(int id) const { return textures_[static_cast<std::size_t>(id)]; }

 private:
  std::filesystem::path imagesDir_;
  std::map<std::string, int, std::less<>> ids_;
  std::vector<GLuint> textures_;
};

}  // namespace lc::gl
