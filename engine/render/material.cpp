#include "engine/render/material.h"

#include "engine/data/json_file.h"

namespace lc {

void Material::Fields(RecordFields<Material>& f) {
  f.Field("name", &Material::name);
  f.Field("color", &Material::color);
  f.Field("emission", &Material::emission);
  f.Field("rim", &Material::rim);
  f.Field("outline", &Material::outline);
  f.Field("transparent", &Material::transparent);
  f.Field("unlit", &Material::unlit);
  f.Field("texture", &Material::texture);
}

// Fields missing from the record keep the value `out` came with. A failure partway leaves the
// earlier fields already written, so both callers here read into a fresh Material and pass it on
// only on success.
bool ReadMaterialRecord(const Json& j, Material& out, FieldReadContext& ctx, std::string& err) {
  if (!j.is_object()) return err = "expected a material record, found " + JsonTypeName(j), false;
  const auto& entries = RecordFieldsOf<Material>().entries();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const RecordFields<Material>::Entry* entry = nullptr;
    for (const auto& e : entries)
      if (e.name == it.key()) entry = &e;
    // An unknown key fails the whole record, so a misspelt field can't silently fall back to its
    // default.
    if (!entry) return err = "unknown material field \"" + it.key() + "\"", false;
    if (!entry->read(out, it.value(), ctx, err)) return err = it.key() + ": " + err, false;
  }
  return true;
}

namespace {

class NoReferences final : public FieldReadContext {
 public:
  void ResolveObject(std::string_view, std::function<bool(GameObject&, std::string&)>) override {}
  std::shared_ptr<const Asset> LoadAsset(std::string_view, std::string_view,
                                         std::string& e) override {
    e = "a material cannot name other assets";
    return nullptr;
  }
};

}  // namespace

std::shared_ptr<const MaterialAsset> LoadMaterialFile(const std::string& file,
                                                      const std::string& name, std::string& error) {
  Json j;
  if (!data::ReadJsonFile(file, j, error)) return nullptr;
  Material m;
  NoReferences ctx;
  std::string why;
  if (!ReadMaterialRecord(j, m, ctx, why)) {
    error = file + ": " + why;
    return nullptr;
  }
  // Replaces any "name" entry in the file: the material carries the name it was asked for by.
  m.name = name;
  return std::make_shared<MaterialAsset>(std::move(m));
}

bool FieldCodec<Material>::Read(const Json& j, Material& out, FieldReadContext& ctx,
                                std::string& err) {
  if (j.is_string()) {
    const std::string name = j.get<std::string>();
    auto asset = ctx.LoadAsset(MaterialAsset::kAssetKind, name, err);
    if (!asset) return false;
    auto material = std::dynamic_pointer_cast<const MaterialAsset>(asset);
    if (!material) return err = "asset \"" + name + "\" is not a material", false;
    // A copy, so changing this material later leaves the shared asset as it was.
    out = material->material;
    return true;
  }
  Material m;
  if (!ReadMaterialRecord(j, m, ctx, err)) return false;
  out = std::move(m);
  return true;
}

Json FieldCodec<Material>::Write(const Material& m, FieldWriteContext& ctx) {
  // Always the whole record: a copy of a live object keeps colours the game changed.
  Json o = Json::object();
  for (const auto& e : RecordFieldsOf<Material>().entries()) o[e.name] = e.write(m, ctx);
  return o;
}

}  // namespace lc
