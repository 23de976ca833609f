// Cover: finding it, taking and leaving it, and going over it (vault) or up onto it (climb).
#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/motor/character_motor.h"
#include "game/motor/cover.h"
#include "game/services/social_event_manager.h"

namespace lc {

namespace {

// Eases from 0 at edge0 to 1 at edge1, flat at both ends and clamped outside them. The edges must
// differ, since their distance is the divisor.
float SmoothStep(float edge0, float edge1, float x) {
  const float t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

}  // namespace

void CharacterMotor::UpdateCoverSearch(const Vec3& walkDirection) {
  if (coverLayerMask == 0) {
    if (cover_.In) LeaveCover();
    return;
  }
  // A character in cover is held a little farther out than it takes one, so it does not flicker
  // at the edge of the strip.
  const float reach = CoverSettings.EnterDistance + (cover_.In ? CoverSettings.StayMargin : 0);
  const std::vector<Collider*>* near = &asked_.covers;
  if (!Answered() || asked_.coverReach != reach) {
    const Vec3 centre = transform().position() + kUp * 0.5f;
    Physics::OverlapSphere(centre, reach, overlaps_, coverLayerMask, QueryTriggers::Collide);
    near = &overlaps_;
  }
  lc::Cover* found = nullptr;
  for (Collider* c : *near) {  // nearest first
    if (auto* cover = c->gameObject().GetComponent<lc::Cover>(); cover && cover->enabled()) {
      found = cover;
      break;
    }
  }
  const bool walking = glm::dot(walkDirection, walkDirection) > 0;
  const auto awayFrom = [&](const lc::Cover& cover) {
    return walking && glm::dot(walkDirection, -cover.Forward()) > CoverSettings.LeaveAlignment;
  };

  lc::Cover* current = cover_.Cover.Get();
  if (cover_.In && (!current || !found || awayFrom(*current))) LeaveCover();
  if (found && found != cover_.Cover.Get() && !awayFrom(*found)) EnterCover(*found);
}

void CharacterMotor::EnterCover(lc::Cover& cover) {
  cover_.In = true;
  cover_.Cover.Set(&cover);
  cover_.Low = cover.IsLow(CoverSettings.TallThreshold);
}

// Also cancels a turn toward the cover, which would have no target left.
void CharacterMotor::LeaveCover() {
  cover_ = CoverState{};
  preparingToTraverse_ = false;
}

// Starts the traversal once UpdateTurning has brought the character within one degree of the
// cover's forward. A refused attempt keeps wantsToTraverse_, so UpdateMovement can prepare again;
// leaving the cover drops the request.
void CharacterMotor::UpdateVaultPreparation() {
  if (!cover_.In) {
    preparingToTraverse_ = false;
    wantsToTraverse_ = false;
    return;
  }
  const lc::Cover* cover = cover_.Cover.Get();
  if (!preparingToTraverse_ || !cover) return;
  if (Angle(cover->Forward(), Flat(transform().forward())) >= 1.0f) return;
  if (TryStartTraversal()) wantsToTraverse_ = false;
  preparingToTraverse_ = false;
}

void CharacterMotor::UpdateVaultHighlight() {
  Animator* highlight = vaultHighlight_.Get();
  if (!highlight) return;
  const lc::Cover* cover = cover_.Cover.Get();
  const bool traversable = cover_.In && cover && cover->Traversable;
  const bool shown = highlight->GetBool("traversable");
  if (traversable && !shown) highlight->SetBool("traversable", true);
  if (!traversable && shown) highlight->SetBool("traversable", false);
}

bool CharacterMotor::TryStartTraversal() {
  const lc::Cover* cover = cover_.Cover.Get();
  if (!cover || !cover->Traversable || !isGrounded_ || climb_.active || !IsAlive) return false;
  const Vec3 position = transform().position();
  const Vec3 forward = cover->Forward();
  const float probeHeight = std::min(0.5f, cover->Height() * 0.5f);
  const Vec3 probe = position + kUp * probeHeight;

  // The obstacle: the first solid thing ahead at knee height.
  RaycastHit nearHit;
  if (!Physics::Raycast(probe, forward, nearHit, ObstacleDistance + characterRadius_, groundLayer))
    return false;
  const Collider* obstacle = nearHit.collider;
  if (!obstacle || obstacle == myCollider.Get()) return false;
  const float top = obstacle->bounds().max().y;
  const float rise = top - position.y;

  Vec3 end;
  if (cover->IsVault) {
    if (rise > ClimbSettings.MaxVaultHeight) return false;
    // Its far face: cast back toward the character from beyond the deepest vaultable obstacle.
    const float span = nearHit.distance + ClimbSettings.MaxDepth + 0.05f;
    Physics::RaycastAll(probe + forward * span, -forward, hits_, span, groundLayer);
    float farFace = -1;
    for (const RaycastHit& h : hits_)
      if (h.collider == obstacle) {
        farFace = span - h.distance;
        break;
      }
    if (farFace < 0) return false;  // deeper than can be vaulted
    end = position + forward * (farFace + characterRadius_ + 0.15f + cover->ForwardOffset);
    RaycastHit ground;
    const Vec3 above = Vec3(end.x, top + 0.5f, end.z);
    const float fall = top + 0.5f - position.y + FallThreshold + 2.0f;
    if (cover->Drop || !Physics::Raycast(above, -kUp, ground, fall, groundLayer)) {
      end.y = top;  // released over the far side to fall
    } else {
      end.y = ground.point.y;
    }
  } else {
    if (rise > characterHeight_) return false;
    end = position + forward * (nearHit.distance + characterRadius_ + 0.1f + cover->ForwardOffset);
    end.y = top;
  }

  // The landing place must be free.
  const float r = characterRadius_ * 0.95f;
  Physics::OverlapCapsule(end + kUp * (characterRadius_ + 0.05f),
                          end + kUp * (characterHeight_ - characterRadius_), r, overlaps_,
                          groundLayer);
  for (const Collider* c : overlaps_)
    if (c != myCollider.Get()) return false;

  climb_ = Climb{};
  climb_.active = true;
  climb_.vault = cover->IsVault;
  climb_.drop = cover->IsVault && end.y == top;
  climb_.duration = cover->IsVault ? ClimbSettings.VaultDuration : ClimbSettings.ClimbDuration;
  climb_.start = position;
  climb_.end = end;
  climb_.peak = top + ClimbSettings.Clearance + cover->UpOffset;
  LeaveCover();
  if (Rigidbody* body = body_.Get()) {
    body->SetVelocity(Vec3(0));
    body->SetIsKinematic(true);
  }
  if (playerCharacter_)
    SocialEventManager::Log("Climb Skill", "", "Player uses climb obstacles skill");
  return true;
}

void CharacterMotor::UpdateClimb(float dt) {
  climb_.elapsed += dt;
  // A duration of zero finishes the climb in its first update.
  const float t = climb_.duration > 0 ? Clamp01(climb_.elapsed / climb_.duration) : 1.0f;
  // Up first, across at the top, then down on the far side.
  const float across = SmoothStep(0.2f, 0.8f, t);
  Vec3 p = climb_.start + (climb_.end - climb_.start) * across;
  const float up = SmoothStep(0.0f, 0.35f, t);
  const float down = SmoothStep(0.75f, 1.0f, t);
  const float risen = climb_.start.y + (climb_.peak - climb_.start.y) * up;
  // With start and end at 0 and peak at 1.2, the height is 1.2 from t = 0.35 to 0.75, 0.6 at t =
  // 0.875 and 0 at the end.
  p.y = risen + (climb_.end.y - climb_.peak) * down;
  transform().SetPosition(p);
  isGrounded_ = false;
  if (t >= 1.0f) FinishClimb();
}

// OnDead calls this too, so a death in mid-climb hands the body back to physics where it is.
void CharacterMotor::FinishClimb() {
  if (!climb_.active) return;
  climb_.active = false;
  if (Rigidbody* body = body_.Get()) {
    body->SetIsKinematic(false);
    body->SetVelocity(Vec3(0));
  }
}

}  // namespace lc
