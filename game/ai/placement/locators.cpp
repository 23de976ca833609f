#include "game/ai/placement/locators.h"

#include <algorithm>
#include <cmath>

#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/box_collider_2d.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ai/gameplay_zone.h"
#include "game/ai/placement/locator_manager.h"
#include "game/core/enemy_attributes.h"
#include "game/hud/marker_projection.h"
#include "game/motor/character_motor.h"

namespace lc {

namespace {
constexpr float kOffFrameScale = 0.5f;
constexpr float kEdgeGap = 2.0f;        // pixels between the frame's edge and the marker
constexpr std::size_t kImagesRoom = 8;  // a marker has an arrow and an icon or two
}  // namespace

Locators::Locators() {
  objectImages.reserve(kImagesRoom);
  foundImages_.reserve(kImagesRoom);
}

void Locators::Reflect(TypeBuilder<Locators>& t) {
  t.Field("arrow", &Locators::arrow, "the child turned toward the enemy and tinted by its rank");
  t.Field("rankColors", &Locators::rankColors, "the arrow's tint per rank, weakest first");
}

void Locators::OnEnable() {
  if (GameObject* t = target.Get()) enemyMotor = t->GetComponent<CharacterMotor>();
  ApplyRankColor();
}

void Locators::Start() {
  if (GameObject* aiming = World::Current().Find("Aiming")) {
    zoneCollider = aiming->GetComponent<BoxCollider2D>();
    visibleZone = aiming->GetComponent<GameplayZone>();
    locatorsManager = aiming->GetComponent<LocatorManager>();
  }
  foundImages_.clear();
  gameObject().GetComponentsInChildren(foundImages_, true);
  objectImages.assign(foundImages_.begin(), foundImages_.end());
  rect_.Set(GetComponent<RectTransform>());
  if (GameObject* a = arrow.Get()) {
    if (Image* image = a->GetComponent<Image>(); image && !arrowImage_) {
      templateColor_ = image->color;
      arrowImage_ = image;
    }
  }
  ApplyRankColor();
}

void Locators::ApplyRankColor() {
  Image* image = arrowImage_.Get();
  if (!image) return;
  // A pooled copy comes back from another enemy: without a known rank it goes back to the
  // template's colour rather than keep the last one's.
  Vec4 color = templateColor_;
  if (const GameObject* t = target.Get())
    if (const EnemyAttributes* attributes = t->GetComponent<EnemyAttributes>())
      if (const auto rank = static_cast<std::size_t>(attributes->Rank()); rank < rankColors.size())
        color = rankColors[rank];
  image->color = color;
}

void Locators::PointArrow(Vec2 from, Vec2 to) {
  GameObject* a = arrow.Get();
  if (!a) return;
  const Vec2 d = to - from;
  const Quat turn = AngleAxis(glm::degrees(std::atan2(d.y, d.x)), Vec3(0, 0, 1));
  // Set only when it differs: an enemy standing still leaves the arrow's transform untouched.
  if (!(a->transform().localRotation() == turn)) a->transform().SetLocalRotation(turn);
}

const BoxCollider2D* Locators::FrameCollider() const {
  if (const GameplayZone* zone = visibleZone.Get()) return zone->collider();
  return zoneCollider.Get();
}

void Locators::ShowImages(bool show) {
  for (const Ref<Image>& image : objectImages)
    if (Image* i = image.Get()) i->SetEnabled(show);
}

void Locators::Update() {
  const CharacterMotor* motor = enemyMotor.Get();
  if (!motor || !motor->IsAlive) {
    if (LocatorManager* manager = locatorsManager.Get()) manager->Collect(*this);
    return;
  }
  const Camera* camera = Camera::main();
  const BoxCollider2D* zone = zoneCollider.Get();
  if (!camera || !zone) return;

  // The frame's box is taken once: moving the marker below does not move the frame.
  const BoxCollider2D* frameCollider = FrameCollider();
  const ui::Rect frame = frameCollider ? frameCollider->bounds() : ui::Rect{};
  const auto inZone = [&](Vec2 pixel) { return frameCollider && frame.Contains(pixel); };

  // Usually the same box as the frame's, taken once already.
  const ui::Rect box = zone == frameCollider ? frame : zone->bounds();
  const Vec2 centre(camera->ViewportToScreenPoint(Vec3(0.5f, 0.5f, 0)));
  const Vec2 p = OffFrameTarget(camera->WorldToScreenPoint(motor->Body()), centre, box);
  if (inZone(p)) {
    ShowImages(false);
    return;
  }
  ShowImages(true);
  // Set only when it differs: the move below marks the marker moved anyway.
  if (const Vec3 half(kOffFrameScale); !(transform().localScale() == half))
    transform().SetLocalScale(half);
  const Vec2 edge = glm::clamp(p, box.min(), box.max());
  transform().SetPosition(Vec3(edge, transform().position().z));
  PointArrow(centre, p);

  const RectTransform* rect = rect_.Get();
  if (!rect) return;
  rect->GetWorldCorners(locatorVertices);
  const Vec3& bl = locatorVertices[0];
  const Vec3& tr = locatorVertices[2];
  const Vec3 x((tr.x - bl.x) / 2 + kEdgeGap, 0, 0);
  const Vec3 y(0, (tr.y - bl.y) / 2 + kEdgeGap, 0);
  const bool blIn = inZone(Vec2(locatorVertices[0]));
  const bool tlIn = inZone(Vec2(locatorVertices[1]));
  const bool trIn = inZone(Vec2(locatorVertices[2]));
  const bool brIn = inZone(Vec2(locatorVertices[3]));

  // Push the marker out through the side (or corner) of the frame it overlaps.
  Vec3 move(0);
  if (blIn) {
    if (tlIn)
      move = x;
    else
      move = brIn ? y : x + y;
  } else if (tlIn) {
    move = trIn ? -y : x - y;
  } else if (trIn) {
    move = brIn ? -x : -x - y;
  } else if (brIn) {
    move = -x + y;
  }
  transform().SetPosition(transform().position() + move);
}

}  // namespace lc
