#include "game/controls/follow_camera.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/store/save_services.h"
#include "game/core/gameplay_stats.h"
#include "game/motor/mobile_controller.h"

namespace lc {

namespace {

// Share of the remaining distance covered this frame by a follower at `speed` (per second).
float FollowFactor(float speed, float dt) {
  return Clamp01(speed * dt);
}

}  // namespace

FollowCameraSetup ChooseFollowCameraSetup(const GameplayStats& stats, int orientation,
                                          int invertedHUD) {
  const bool landscape = orientation != 0;
  // As the match manager picks the HUD layout: only 0 is the inverted one.
  const bool standardHUD = invertedHUD != 0;
  FollowCameraSetup s;
  s.offset = landscape ? stats.landscapeCameraOffset : stats.portraitCameraOffset;
  if (landscape)
    s.rotation = standardHUD ? stats.landscapeRotation : stats.landscapeInvertedRotation;
  else
    s.rotation = standardHUD ? stats.portraitRotation : stats.portraitInvertedRotation;
  s.offsetSpeed = stats.cameraOffsetSpeed;
  s.pivotSpeed = stats.cameraMotorPivotSpeed;
  s.fieldOfView = stats.cameraFOV;
  return s;
}

void FollowCamera::Reflect(TypeBuilder<FollowCamera>& t) {
  t.Field("target", &FollowCamera::target, "followed object; empty: the one tagged \"Player\"");
}

bool FollowCamera::ChooseSetup() {
  GameObject* manager = World::Current().Find("GameManager");
  const GameplayStats* stats = manager ? manager->GetComponent<GameplayStats>() : nullptr;
  if (!stats) return false;
  // The settings screen writes both keys; these defaults are the first run's values.
  setup_ = ChooseFollowCameraSetup(*stats, store::StoredInt("Orientation", 0),
                                   store::StoredInt("InvertedHUD", 1));
  if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = setup_.fieldOfView;
  return true;
}

void FollowCamera::Start() {
  if (!ChooseSetup()) {
    log::Warn(
        "FollowCamera on \"{}\": no GameplayStats on an object named \"GameManager\"; the "
        "camera stays where it is",
        gameObject().name());
    return;
  }
  if (!target.Get()) target.Set(World::Current().FindWithTag("Player"));
  ready_ = true;
  Snap();
}

void FollowCamera::OnLayoutSettingsChanged() {
  if (ready_ && ChooseSetup()) Snap();
}

Quat FollowCamera::ViewRotation(const Vec3& from, const Vec3& targetPosition) const {
  const Quat look = LookRotation(targetPosition - from);
  return AngleAxis(setup_.rotation, kUp) * look;
}

void FollowCamera::Snap() {
  const GameObject* followed = target.Get();
  if (!ready_ || !followed) return;
  const Vec3 focus = followed->transform().position();
  const Vec3 position = focus + setup_.offset;
  const Quat rotation = ViewRotation(position, focus);
  transform().SetPositionAndRotation(position, rotation);
  // The pad is read against the view: pushed up, the player walks up the screen. The resting
  // view, not the lagging one, so a walk does not bend while the camera catches up.
  if (auto* controller = followed->GetComponent<MobileController>()) {
    const Vec3 ahead = rotation * Vec3(0, 0, 1);
    const Vec3 flat(ahead.x, 0, ahead.z);
    if (Magnitude(flat) > 1e-4f) controller->Forward = Normalized(flat);
  }
}

void FollowCamera::LateUpdate() {
  const GameObject* followed = target.Get();
  if (!ready_ || !followed) return;
  // Unscaled: the camera keeps up with the player through the dodge's slow motion.
  const float dt = Time::unscaledDeltaTime();
  const Vec3 focus = followed->transform().position();
  const Vec3 position =
      glm::mix(transform().position(), focus + setup_.offset, FollowFactor(setup_.offsetSpeed, dt));
  const Quat rotation = glm::slerp(transform().rotation(), ViewRotation(position, focus),
                                   FollowFactor(setup_.pivotSpeed, dt));
  transform().SetPositionAndRotation(position, rotation);
  seeThrough_.Update(position);
}

}  // namespace lc
