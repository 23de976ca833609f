#include "engine/render/render_system.h"

#include <cassert>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_registry.h"
#include "engine/render/renderer.h"

namespace lc {

RenderSystem* RenderSystem::current_ = nullptr;

CameraView CameraView::Of(const Camera& camera) {
  CameraView v;
  v.camera = &camera;
  v.view = camera.worldToCameraMatrix();
  v.projection = camera.projectionMatrix();
  v.viewProjection = v.projection * v.view;
  v.frustum = Frustum::FromMatrix(v.viewProjection);
  const Transform& t = camera.transform();
  const Quat q = t.rotation();
  v.position = t.position();
  v.right = q * kRight;
  v.up = q * kUp;
  v.forward = q * kForward;
  v.width = camera.pixelWidth();
  v.height = camera.pixelHeight();
  return v;
}

void UpdateRendererVisibility(const CameraView* view) {
  RenderRegistry& registry = RenderRegistry::Current();
  if (!view) {
    for (Renderer* r : registry.renderers()) r->visible_ = false;
    return;
  }
  const std::uint32_t serial = registry.CullingViewSerial(view->frustum);
  for (Renderer* r : registry.renderers()) {
    const int layer = r->gameObject().layer();
    const bool drawn = layer >= 0 && layer < 32 && ((view->camera->cullingMask >> layer) & 1u);
    bool visible = false;
    if (drawn) {
      // Most of a level neither moves nor leaves a still camera's view: the same box against
      // the same planes gives the same answer.
      const BoundingBox b = r->worldBounds();
      if (r->testedView_ != serial || !(b.min == r->testedBounds_.min) ||
          !(b.max == r->testedBounds_.max)) {
        r->testedInside_ = view->frustum.Intersects(b);
        r->testedBounds_ = b;
        r->testedView_ = serial;
      }
      visible = r->testedInside_;
    }
    r->visible_ = visible;
  }
}

RenderSystem::RenderSystem(World& world, std::unique_ptr<RenderBackend> backend)
    : world_(world), backend_(std::move(backend)) {
  assert(!current_ && "only one RenderSystem may exist at a time");
  current_ = this;
  world_.AddSystem(*this);
}

RenderSystem::~RenderSystem() {
  world_.RemoveSystem(*this);
  current_ = nullptr;
}

RenderSystem* RenderSystem::CurrentOrNull() {
  return current_;
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  backend_ = std::move(backend);
}

void RenderSystem::OnDraw() {
  const Camera* camera = Camera::main();
  hasView_ = camera != nullptr;
  if (camera) view_ = CameraView::Of(*camera);
  UpdateRendererVisibility(lastView());
  if (backend_) backend_->DrawScene(lastView());
}

}  // namespace lc
