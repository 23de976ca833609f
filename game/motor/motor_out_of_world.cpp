// A character that has left the level (fallen through or off it, or moved to a position that
// is not a number) is put back where it last stood, on the navigation mesh, and the log says so.
// Without the mesh near that place an enemy is killed instead; the player is put back anyway.
#include <cmath>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "game/motor/character_motor.h"

namespace lc {

namespace {

// How far from where the character last stood its way back onto the mesh is looked for.
constexpr float kPutBackSearch = 4.0f;

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void CharacterMotor::RememberGround() {
  if (isGrounded_ && !climb_.active) {
    lastGround_ = transform().position();
    hasGround_ = Finite(lastGround_);
  }
}

bool CharacterMotor::OutOfWorld() const {
  const Vec3 p = transform().position();
  if (!Finite(p)) return true;
  return hasGround_ && p.y < lastGround_.y - OutOfWorldDrop;
}

void CharacterMotor::KeepInWorld() {
  if (!IsAlive || climb_.active || !OutOfWorld()) return;
  const Vec3 lost = transform().position();
  const Vec3 from = hasGround_ ? lastGround_ : Vec3(0);
  NavMeshHit hit;
  const bool onMesh = NavMesh::SamplePosition(from, hit, kPutBackSearch);
  if (!onMesh && !playerCharacter_) {
    log::Warn(
        "{} left the level at ({:.1f}, {:.1f}, {:.1f}) with no navigation mesh near where it "
        "last stood: killed",
        gameObject().Path(), lost.x, lost.y, lost.z);
    IsAlive = false;  // announced as "OnDead" at the end of this step
    return;
  }
  const Vec3 back = onMesh ? hit.position : from;
  log::Warn("{} left the level at ({:.1f}, {:.1f}, {:.1f}): put back at ({:.1f}, {:.1f}, {:.1f})",
            gameObject().Path(), lost.x, lost.y, lost.z, back.x, back.y, back.z);
  if (NavMeshAgent* agent = aiAgent_.Get(); agent && agent->enabled()) agent->Warp(back);
  transform().SetPosition(back);
  if (Rigidbody* body = body_.Get()) body->SetVelocity(Vec3(0));
  lastGround_ = back;
  hasGround_ = true;
}

}  // namespace lc
