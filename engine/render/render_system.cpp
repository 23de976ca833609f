#include "engine/render/render_system.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/culling_reference.h"
#include "engine/render/mesh_renderer.h"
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

// Most of a level does not move: the same box against the same planes gives the same answer, and
// against planes that moved less than the box's margin since the culling reference, that answer.
bool Renderer::TestOnItsOwn(const Frustum& view, std::uint32_t serial,
                            CullingReference& reference) {
  // Most renderers are meshes, and most of those keep the box they were last tested with: that
  // is known without the box.
  const auto* mesh = kind_ == RendererKind::Mesh ? static_cast<const MeshRenderer*>(this) : nullptr;
  bool still = mesh && testedView_ != 0 && mesh->BoundsKept() &&
               mesh->boundsVersion() == testedBoundsVersion_;
  const BoundingBox b = still  ? testedBounds_
                        : mesh ? mesh->MeshRenderer::worldBounds()
                               : worldBounds();
  if (mesh) testedBoundsVersion_ = mesh->boundsVersion();
  // Bit for bit: a box that only turned a -0 into a +0 is simply tested again.
  if (!still) still = std::memcmp(&b, &testedBounds_, sizeof b) == 0;
  if (still && testedView_ == serial) return testedInside_;
  bool inside;
  if (still && referenceSerial_ == reference.serial() &&
      reference.Holds(referenceMargin_, referenceReach_)) {
    inside = referenceInside_;
    reference.Held();
  } else {
    inside = view.Intersects(b);
    if (!still) {
      referenceSerial_ = 0;  // it moves: no margin is worth keeping
    } else if (referenceSerial_ == reference.serial()) {
      reference.Missed();
    } else {
      // Still since the last pass: worth an answer against the reference.
      referenceMargin_ = reference.frustum().Margin(b, referenceInside_);
      referenceReach_ = glm::length(b.center() - reference.eye()) + glm::length(b.extents());
      referenceSerial_ = reference.serial();
    }
  }
  testedInside_ = inside;
  testedBounds_ = b;
  testedView_ = serial;
  return inside;
}

void UpdateRendererVisibility(const CameraView* view) {
  RenderRegistry& registry = RenderRegistry::Current();
  if (!view) {
    for (Renderer* r : registry.renderers()) r->visible_ = false;
    return;
  }
  CullGroups& groups = registry.cullGroups();
  groups.Begin();
  groups.Gather(registry.renderers());
  groups.Decide(view->frustum);
  const std::uint32_t serial = registry.CullingViewSerial(view->frustum);
  CullingReference& reference = registry.cullingReference();
  reference.Begin(view->frustum, view->position);
  for (Renderer* r : registry.renderers()) {
    const int layer = r->gameObject().layer();
    const bool drawn = layer >= 0 && layer < 32 && ((view->camera->cullingMask >> layer) & 1u);
    bool visible = false;
    if (const CullGroups::Answer group = groups.AnswerFor(r->cullMember_);
        drawn && group != CullGroups::Answer::None) {
      visible = group == CullGroups::Answer::Visible;
    } else if (drawn) {
      visible = r->TestOnItsOwn(view->frustum, serial, reference);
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
  if (backend_) backend_->SetRenderScale(scaleSetting_);
}

void RenderSystem::SetRenderScale(float scale) {
  scaleSetting_ = ClampedRenderScale(scale);
  if (backend_) backend_->SetRenderScale(scaleSetting_);
}

float RenderSystem::renderScale() const {
  return backend_ ? backend_->renderScale() : 1.0f;
}

void RenderSystem::UpdateVisibility() {
  const Camera* camera = Camera::main();
  hasView_ = camera != nullptr;
  if (camera) view_ = CameraView::Of(*camera);
  UpdateRendererVisibility(lastView());
}

void RenderSystem::OnDraw() {
  UpdateVisibility();
  if (backend_) backend_->DrawScene(lastView());
}

}  // namespace lc
