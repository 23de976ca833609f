#pragma once
// The drawable things that are switched on right now: cameras, lights, renderers. Components
// join in OnEnable and leave in OnDisable (which also runs before they are destroyed), so
// culling and drawing never walk the whole object tree. An explicit engine singleton, like the
// component registry: it only ever holds live, active components of the current world.
#include <cstdint>
#include <vector>

#include "engine/render/cull_groups.h"
#include "engine/render/culling_reference.h"
#include "engine/render/frustum.h"

namespace lc {

class Camera;
class Light;
class Renderer;
class RenderSettings;

class RenderRegistry {
 public:
  static RenderRegistry& Current();

  // In the order they were switched on (the first main camera wins).
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  // Unordered: removal swaps the last one in.
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  RenderSettings* settings() const { return settings_.empty() ? nullptr : settings_.back(); }

  void Add(Camera& c);
  void Remove(Camera& c);
  void Add(Light& l);
  void Remove(Light& l);
  void Add(Renderer& r);
  void Remove(Renderer& r);
  void Add(RenderSettings& s);
  void Remove(RenderSettings& s);

  // A serial for the frustum renderers are culled against, moving on (never to 0) whenever
  // it differs from the last one asked about.
  std::uint32_t CullingViewSerial(const Frustum& frustum);
  // The renderers' culling groups, kept between visibility passes.
  CullGroups& cullGroups() { return cullGroups_; }
  // The view still renderers keep their answers against.
  CullingReference& cullingReference() { return cullingReference_; }

 private:
  RenderRegistry();
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<Renderer*> renderers_;
  std::vector<RenderSettings*> settings_;
  Frustum cullingFrustum_;
  std::uint32_t cullingSerial_ = 0;
  CullGroups cullGroups_;
  CullingReference cullingReference_;
};

}  // namespace lc
