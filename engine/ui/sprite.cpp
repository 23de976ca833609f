/*
 * Makes sprites from pixels or image files and registers the loader that finds them by name. Load
 * returns a white 1x1 sprite with a warning when decoding fails, so its callers get a non-null
 * result either way.
 */
#include "engine/ui/sprite.h"

#include <cstring>

#include <stb/stb_image.h>

#include "engine/core/log.h"
#include "engine/data/content.h"

namespace lc {

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {}

std::shared_ptr<const Sprite> Sprite::White(std::string name) {
  // Held as non-const here so the flag can be set before the sprite is handed out as const.
  auto s = std::make_shared<Sprite>(std::move(name), 1, 1,
                                    std::vector<std::uint8_t>{255, 255, 255, 255});
  s->placeholder_ = true;
  return s;
}

std::shared_ptr<const Sprite> Sprite::Load(const std::filesystem::path& file, std::string name) {
  int w = 0, h = 0, channels = 0;
  stbi_set_flip_vertically_on_load(1);  // GL rows are bottom-up
  // The final 4 forces RGBA output; channels receives the file's own count and is not used.
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    std::error_code ec;
    // The error_code overload reports a failed check without throwing, and here that counts as not
    // found.
    if (!std::filesystem::exists(file, ec)) {
      log::Warn("sprite \"{}\": {} not found; drawn white", name, file.string());
    } else {
      log::Warn("sprite \"{}\": {} is not a readable PNG ({}); drawn white", name, file.string(),
                stbi_failure_reason());
    }
    return White(std::move(name));
  }
  // The cast comes first so the whole product is computed in size_t rather than int.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
  std::memcpy(pixels.data(), data, pixels.size());
  stbi_image_free(data);
  return std::make_shared<Sprite>(std::move(name), w, h, std::move(pixels));
}

void RegisterSpriteLoader() {
  data::Content::Current().RegisterLoader(
      Sprite::kAssetKind, [](const data::Content& content, std::string_view name, std::string&) {
        return std::shared_ptr<const Asset>(Sprite::Load(
            content.root() / "sprites" / (std::string(name) + ".png"), std::string(name)));
      });
}

}  // namespace lc
