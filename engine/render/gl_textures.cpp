/*
 * Gives image names small integer ids and keeps one GL texture for each image that loads. An id is
 * an index into textures_, so entries are appended and never removed while the cache lives.
 * Resolve does the loading; texture() is then a plain lookup.
 */
#include "engine/render/gl_textures.h"

#include <cstring>

#include <stb_image.h>

#include "engine/core/log.h"
#include "engine/render/builtin_images.h"

namespace lc::gl {
namespace {

// Expects four bytes per pixel and leaves the new texture bound. With height 3, output row 0 is
// copied from image row 2.
GLuint Upload(const PixelImage& image) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // Images are stored from the top row; texture coordinates start at the bottom.
  std::vector<std::uint8_t> flipped(image.rgba.size());
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y)
    std::memcpy(&flipped[static_cast<std::size_t>(y) * row],
                &image.rgba[static_cast<std::size_t>(image.height - 1 - y) * row], row);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               flipped.data());
  // The mipmap filter below needs the full chain, and it can only be generated once level 0 is
  // filled.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

// Keeps names from leading out of the images folder. Any ".." is refused, even inside a name such
// as "a..b".
bool PlainName(std::string_view name) {
  return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

bool LoadPng(const std::filesystem::path& file, PixelImage& out) {
  int w = 0, h = 0, n = 0;
  // The final 4 makes the decoder return RGBA whatever the file holds; n receives the file's own
  // channel count and is not used.
  stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  if (!pixels) return false;
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace

// Must come first so that white gets index 0, the id Resolve returns for failures. Needs a current
// context.
TextureCache::TextureCache(std::filesystem::path imagesDir) : imagesDir_(std::move(imagesDir)) {
  PixelImage white;
  MakeBuiltinImage("Square", white);
  textures_.push_back(Upload(white));
}

TextureCache::~TextureCache() {
  glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
}

int TextureCache::Resolve(std::string_view name) {
  if (name.empty()) return 0;
  if (auto it = ids_.find(name); it != ids_.end()) return it->second;
  PixelImage image;
  int id = 0;
  // Built-in images win over a file of the same name.
  if (MakeBuiltinImage(name, image)) {
    id = static_cast<int>(textures_.size());
    textures_.push_back(Upload(image));
  } else if (!PlainName(name)) {
    log::Warn("image \"{}\" must be a plain name inside the images folder; drawn plain", name);
  } else if (LoadPng(imagesDir_ / (std::string(name) + ".png"), image)) {
    id = static_cast<int>(textures_.size());
    textures_.push_back(Upload(image));
  } else {
    log::Warn("image \"{}\" not found as {}: {}; drawn plain", name,
              (imagesDir_ / (std::string(name) + ".png")).string(), stbi_failure_reason());
  }
  // Failures are stored too, as 0, so a bad name is neither tried nor reported again.
  ids_.emplace(std::string(name), id);
  return id;
}

}  // namespace lc::gl
