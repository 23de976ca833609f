#include "game/scenery/camera_see_through.h"

#include "engine/core/project_settings.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/motor/character_motor.h"
#include "game/scenery/opacity_controller.h"
#include "game/spawning/enemy_spawn.h"

namespace lc {
namespace {

bool IsPartOf(const GameObject* hit, const GameObject& character) {
  return hit && (hit == &character || hit->transform().IsChildOf(character.transform()));
}

Vec3 BodyOf(const GameObject& character) {
  const auto* motor = character.GetComponent<CharacterMotor>();
  return motor ? motor->Body() : character.transform().position() + kUp;
}

}  // namespace

CameraSeeThrough::CameraSeeThrough() {
  hits_.reserve(64);
  near_.reserve(64);
}

void CameraSeeThrough::FindReferences() {
  if (referencesFound_) return;
  referencesFound_ = true;
  World& world = World::Current();
  player_.Set(world.FindWithTag("Player"));
  if (const GameObject* manager = world.Find("GameManager"))
    spawner_.Set(manager->GetComponent<EnemySpawn>());
  // What the camera's rays can strike: what a raycast normally strikes, see-through scenery
  // included (else it would be lost to the rays and flicker back every two seconds).
  mask_ = Physics::DefaultRaycastLayers() |
          ProjectSettings::Current().GetMask({"EnvironmentTransparent"});
}

void CameraSeeThrough::Update(const Vec3& eye) {
  FindReferences();
  if (const GameObject* player = player_.Get(); player && player->activeInHierarchy())
    LookAt(eye, *player, BodyOf(*player));
  if (const EnemySpawn* spawner = spawner_.Get())
    for (const Ref<GameObject>& e : spawner->enemies)
      if (const GameObject* enemy = e.Get(); enemy && enemy->activeInHierarchy())
        LookAt(eye, *enemy, BodyOf(*enemy));
}

void CameraSeeThrough::LookAt(const Vec3& eye, const GameObject& character, const Vec3& point) {
  const Vec3 toward = point - eye;
  const float distance = Magnitude(toward);
  if (distance <= 1e-4f) return;
  const Vec3 direction = toward / distance;
  RaycastHit first;
  if (!Physics::Raycast(eye, direction, first, distance, mask_)) return;
  if (IsPartOf(first.gameObject(), character)) return;
  Physics::RaycastAll(eye, direction, hits_, distance, mask_);
  for (const RaycastHit& hit : hits_) {
    if (IsPartOf(hit.gameObject(), character)) continue;
    Physics::OverlapSphere(hit.point, kReach, near_, mask_);
    for (Collider* collider : near_) {
      if (!collider) continue;
      GameObject* object = &collider->gameObject();
      if (object->CompareTag("Player") || object->CompareTag("Enemy")) continue;
      if (auto* see = object->GetComponent<OpacityController>()) {
        see->MakeTransparent();
      } else if (auto* below = object->GetComponentInChildren<OpacityController>()) {
        below->MakeTransparent();
      }
    }
  }
}

}  // namespace lc
