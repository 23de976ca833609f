#pragma once
// A picture for UI images and the overlay: RGBA pixels (rows bottom-up, as GL samples them)
// loaded by name from content/sprites/<name>.png, or made by code from pixels. A sprite that
// cannot be loaded is a white 1x1 picture and a warning, so a missing picture shows as a white
// box instead of stopping the scene.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"

namespace lc {

class Sprite final : public Asset {
 public:
  static constexpr const char* kAssetKind = "sprite";

  // `rgba` holds width × height × 4 bytes, the bottom row first.
  Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

  static std::shared_ptr<const Sprite> Load(const std::filesystem::path& file, std::string name);
  static std::shared_ptr<const Sprite> White(std::string name = "white");

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // True for the white stand-in of a sprite that could not be loaded.
  bool placeholder() const { return placeholder_; }

  // The drawing backend's copy of the pixels, made on first use and freed with the sprite.
  struct GpuTexture {
    virtual ~GpuTexture() = default;
  };
  GpuTexture* gpuTexture() const { return gpu_.get(); }
  void SetGpuTexture(std::unique_ptr<GpuTexture> t) const { gpu_ = std::move(t); }

 private:
  std::string name_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  bool placeholder_ = false;
  mutable std::unique_ptr<GpuTexture> gpu_;
};

// Lets scene data name sprites ("sprite": "skull" → content/sprites/skull.png).
void RegisterSpriteLoader();

}  // namespace lc
