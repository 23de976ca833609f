/*
 * Keeps plain pointers to the active render components without owning them, so each must be
 * removed before it dies. Cameras, lights and settings are searched on Add and erased in order,
 * while renderers store their own slot and so join and leave in constant time.
 */
#include "engine/render/render_registry.h"

#include <algorithm>

#include "engine/render/renderer.h"

namespace lc {

RenderRegistry::RenderRegistry() {
  cameras_.reserve(8);
  lights_.reserve(64);
  renderers_.reserve(4096);
  settings_.reserve(4);
}

RenderRegistry& RenderRegistry::Current() {
  static RenderRegistry registry;
  return registry;
}

void RenderRegistry::Add(Camera& c) {
  if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
}
void RenderRegistry::Remove(Camera& c) {
  std::erase(cameras_, &c);
}
void RenderRegistry::Add(Light& l) {
  if (std::find(lights_.begin(), lights_.end(), &l) == lights_.end()) lights_.push_back(&l);
}
void RenderRegistry::Remove(Light& l) {
  std::erase(lights_, &l);
}
void RenderRegistry::Add(RenderSettings& s) {
  if (std::find(settings_.begin(), settings_.end(), &s) == settings_.end()) settings_.push_back(&s);
}
void RenderRegistry::Remove(RenderSettings& s) {
  std::erase(settings_, &s);
}

std::uint32_t RenderRegistry::CullingViewSerial(const Frustum& frustum) {
  if (cullingSerial_ == 0 || !(frustum == cullingFrustum_)) {
    cullingFrustum_ = frustum;
    // On wrap-around 0 is skipped, since it stands for no frustum seen yet.
    if (++cullingSerial_ == 0) cullingSerial_ = 1;
  }
  return cullingSerial_;
}

void RenderRegistry::Add(Renderer& r) {
  if (r.registryIndex_ >= 0) return;
  r.registryIndex_ = static_cast<int>(renderers_.size());
  renderers_.push_back(&r);
}

void RenderRegistry::Remove(Renderer& r) {
  const int i = r.registryIndex_;
  if (i < 0) return;
  Renderer* last = renderers_.back();
  // With four renderers, removing slot 1 moves slot 3 into it. If `r` is itself the last, these
  // lines write its own index back, so the -1 must be set at the end.
  renderers_[i] = last;
  last->registryIndex_ = i;
  renderers_.pop_back();
  r.registryIndex_ = -1;
}

}  // namespace lc
