#include "game/scenery/camera_see_through.h"

#include "engine/core/project_settings.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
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

// Room for a big crowd's looks and what each finds, made with the camera.
constexpr std::size_t kLooks = 256;

void Reserve(std::vector<RaycastHit>& hits, std::vector<Collider*>& near,
             std::vector<Collider*>& sphere) {
  hits.reserve(64);
  near.reserve(64);
  sphere.reserve(64);
}

}  // namespace

CameraSeeThrough::CameraSeeThrough() {
  Reserve(inline_.hits, inline_.near, inline_.sphere);
  looks_.resize(kLooks);
  for (Look& l : looks_) Reserve(l.hits, l.near, l.sphere);
}

CameraSeeThrough::~CameraSeeThrough() = default;

void CameraSeeThrough::Start() {
  if (PhysicsWorld* physics = PhysicsWorld::CurrentOrNull()) physics->queryPass().Add(*this);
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

CameraSeeThrough::Look& CameraSeeThrough::LookSlot(std::size_t index) {
  if (index >= looks_.size()) {  // a crowd beyond the room made up front
    looks_.resize(index + 1);
    Look& l = looks_.back();
    Reserve(l.hits, l.near, l.sphere);
  }
  return looks_[index];
}

int CameraSeeThrough::PrepareQueries() {
  askedFrame_ = -1;
  asked_ = 0;
  // A camera that stopped (disabled, no target) asks nothing until it updates again.
  if (updatedFrame_ < 0 || updatedFrame_ + 1 < Time::frameCount()) return 0;
  FindReferences();
  const auto ask = [&](const GameObject& character) {
    Look& l = LookSlot(asked_++);
    l.character = &character;
    l.point = BodyOf(character);
  };
  if (const GameObject* player = player_.Get(); player && player->activeInHierarchy()) ask(*player);
  if (const EnemySpawn* spawner = spawner_.Get())
    for (const Ref<GameObject>& e : spawner->enemies)
      if (const GameObject* enemy = e.Get(); enemy && enemy->activeInHierarchy()) ask(*enemy);
  askedFrame_ = Time::frameCount();
  return static_cast<int>(asked_);
}

void CameraSeeThrough::AnswerQueries(int item) {
  Cast(eye_, looks_[static_cast<std::size_t>(item)]);
}

void CameraSeeThrough::Update(const Vec3& eye) {
  FindReferences();
  eye_ = eye;
  updatedFrame_ = Time::frameCount();
  if (askedFrame_ == Time::frameCount()) {
    for (std::size_t i = 0; i < asked_; ++i) Reveal(looks_[i].near);
    return;
  }
  if (const GameObject* player = player_.Get(); player && player->activeInHierarchy())
    LookAt(eye, *player, BodyOf(*player));
  if (const EnemySpawn* spawner = spawner_.Get())
    for (const Ref<GameObject>& e : spawner->enemies)
      if (const GameObject* enemy = e.Get(); enemy && enemy->activeInHierarchy())
        LookAt(eye, *enemy, BodyOf(*enemy));
}

void CameraSeeThrough::LookAt(const Vec3& eye, const GameObject& character, const Vec3& point) {
  inline_.character = &character;
  inline_.point = point;
  Cast(eye, inline_);
  Reveal(inline_.near);
}

void CameraSeeThrough::Cast(const Vec3& eye, Look& look) const {
  look.near.clear();
  const Vec3 toward = look.point - eye;
  const float distance = Magnitude(toward);
  if (distance <= 1e-4f) return;
  const Vec3 direction = toward / distance;
  // The first of every hit is the one a closest-hit ray finds; the ray ends inside the
  // character, so past what it strikes first there is little more to test.
  Physics::RaycastAll(eye, direction, look.hits, distance, mask_);
  if (look.hits.empty() || IsPartOf(look.hits.front().gameObject(), *look.character)) return;
  for (const RaycastHit& hit : look.hits) {
    if (IsPartOf(hit.gameObject(), *look.character)) continue;
    Physics::OverlapSphere(hit.point, kReach, look.sphere, mask_);
    look.near.insert(look.near.end(), look.sphere.begin(), look.sphere.end());
  }
}

void CameraSeeThrough::Reveal(const std::vector<Collider*>& near) {
  for (Collider* collider : near) {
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

}  // namespace lc
