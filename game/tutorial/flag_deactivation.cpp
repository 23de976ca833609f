#include "game/tutorial/flag_deactivation.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/audio/audio_manager.h"
#include "game/tutorial/tutorial_colors.h"

namespace lc {
namespace {

void Colour(const Ref<GameObject>& circle, const Vec4& colour) {
  if (GameObject* go = circle.Get())
    if (auto* sprite = go->GetComponent<SpriteRenderer>()) sprite->color = colour;
}

}  // namespace

void FlagDeactivation::Reflect(TypeBuilder<FlagDeactivation>& t) {
  t.Field("circle", &FlagDeactivation::circle, "the ring under the flag (SpriteRenderer)");
  t.Field("crossed", &FlagDeactivation::crossed, "the player has run through it");
  t.Method("TurnGray", &FlagDeactivation::TurnGray);
}

void FlagDeactivation::OnEnable() {
  ShowFlag(true);
  Colour(circle, originalCircleColor);
  crossed = false;
}

void FlagDeactivation::Update() {
  transform().Rotate(Vec3(0, kTurnSpeed * static_cast<float>(Time::deltaTime()), 0));
}

void FlagDeactivation::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  AudioManager::Instance().Play3DSound("Critical", transform().position());
  crossed = true;
  TurnGray();
}

void FlagDeactivation::TurnGray() {
  Colour(circle, tutorial::kGray);
  ShowFlag(false);
}

void FlagDeactivation::ShowFlag(bool shown) {
  if (auto* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(shown);
}

}  // namespace lc
