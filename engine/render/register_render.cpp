/*
 * Announces the render component types, each with its base and the name it is registered under,
 * and gives the content store a way to load materials by name. Bases are registered ahead of the
 * types derived from them.
 */
#include "engine/render/register_render.h"

#include "engine/core/type_builder.h"
#include "engine/data/content.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace lc {

void RegisterRenderComponents() {
  ComponentRegistry& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<Camera, Behaviour>("Camera");
  r.Register<Light, Behaviour>("Light");
  r.Register<RenderSettings, Behaviour>("RenderSettings");
  r.Register<Renderer, Behaviour>("Renderer");
  r.Register<MeshRenderer, Renderer>("MeshRenderer");
  r.Register<SpriteRenderer, Renderer>("SpriteRenderer");
  r.Register<LineRenderer, Renderer>("LineRenderer");
  r.Register<ParticleSystem, Renderer>("ParticleSystem");

  data::Content::Current().RegisterLoader(MaterialAsset::kAssetKind, [](const data::Content& c,
                                                                        std::string_view name,
                                                                        std::string& error) {
    // "Neon" becomes materials/Neon.json under the content root.
    const auto file = c.root() / "materials" / (std::string(name) + ".json");
    // The conversion to the base pointer fixes the lambda's return type; a failed load passes
    // through as null with `error` filled in.
    return std::shared_ptr<const Asset>(LoadMaterialFile(file.string(), std::string(name), error));
  });
}

}  // namespace lc
