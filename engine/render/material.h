#pragma once
// How a surface looks: a value that renderers hold and the game swaps (opaque and see-through
// variants of the same scenery). Data names a material asset (content/materials/<name>.json)
// or writes one inline: "material": "Neon" or "material": {"color": [1, 0, 0, 1]}.
#include <memory>
#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/math.h"

namespace lc {

struct Material {
  std::string name;        // the asset it came from; empty for an inline material
  Vec4 color{1, 1, 1, 1};  // RGBA 0..1; alpha matters only when transparent
  Vec3 emission{0, 0, 0};  // light the surface gives off itself, added after lighting
  // Light along the silhouette (where the surface turns away from the eye), added after
  // lighting: what keeps a character readable on any floor. Zero: none.
  Vec3 rim{0, 0, 0};
  // A solid line around the surface's silhouette: colour in rgb, width in world units in a
  // (drawn as the back of a slightly larger copy). Zero width: none. Opaque surfaces only.
  Vec4 outline{0, 0, 0, 0};
  bool transparent = false;  // blended, drawn after opaque surfaces from far to near
  bool unlit = false;        // colour and texture as they are, no lighting
  std::string texture;       // image name in content/images (or a built-in one); empty: none

  static void Fields(RecordFields<Material>& f);
  friend bool operator==(const Material&, const Material&) = default;
};

class MaterialAsset final : public Asset {
 public:
  static constexpr const char* kAssetKind = "material";
  explicit MaterialAsset(Material m) : material(std::move(m)) {}
  Material material;
};

// Reads a material file; null with `error` naming the file and the field when it is wrong.
std::shared_ptr<const MaterialAsset> LoadMaterialFile(const std::string& file,
                                                      const std::string& name, std::string& error);
// Reads an inline material record.
bool ReadMaterialRecord(const Json& j, Material& out, FieldReadContext& ctx, std::string& error);

template <>
struct FieldCodec<Material> {
  static constexpr const char* kTypeName = "material name or record";
  static bool Read(const Json& j, Material& out, FieldReadContext& ctx, std::string& err);
  static Json Write(const Material& m, FieldWriteContext& ctx);
};

}  // namespace lc
