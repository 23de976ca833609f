#pragma once
// The third-person camera over the player: it sits at the player's position plus an offset,
// looks at the player turned by a small yaw angle (which leaves room on one side of the screen
// for the HUD's thumb controls), and follows with lag. Offset, angle, speeds and field of view
// come from the level's tuning record when the camera starts: the portrait or landscape set by
// the stored setting "Orientation", the normal or inverted angle by "InvertedHUD", chosen again
// when the settings change during the match.
//
// Put it on the object tagged "MainCamera", next to its Camera.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/core/layout_settings_listener.h"
#include "game/scenery/camera_see_through.h"

namespace lc {

template <class T>
class TypeBuilder;
class GameObject;
class GameplayStats;

// What the camera uses, chosen from the tuning record by the two stored settings.
struct FollowCameraSetup {
  Vec3 offset{0};
  float rotation = 0;  // degrees of yaw added to the look at the player (positive turns right)
  float offsetSpeed = 0;
  float pivotSpeed = 0;
  float fieldOfView = 45;
};

// orientation: stored "Orientation" (0 portrait, otherwise landscape); invertedHUD: stored
// "InvertedHUD" (0 the inverted layout, otherwise the standard one, as the HUD layout is chosen).
FollowCameraSetup ChooseFollowCameraSetup(const GameplayStats& stats, int orientation,
                                          int invertedHUD);

class FollowCamera : public Behaviour, public LayoutSettingsListener {
 public:
  // ---- designer fields
  // Followed object; empty: the object tagged "Player", found on the first frame.
  Ref<GameObject> target;

  const FollowCameraSetup& setup() const { return setup_; }
  // The rotation the camera turns toward for a target at `targetPosition` seen from `from`.
  Quat ViewRotation(const Vec3& from, const Vec3& targetPosition) const;
  // Puts the camera in its resting place over the target at once (no lag), and turns the
  // target's MobileController (if any) to read its pad against this view.
  void Snap();

  void Start() override;
  void LateUpdate() override;
  // Takes the set-up of the new orientation and angle, and its place at once.
  void OnLayoutSettingsChanged() override;

  static void Reflect(TypeBuilder<FollowCamera>& t);

 private:
  bool ChooseSetup();
  FollowCameraSetup setup_;
  CameraSeeThrough seeThrough_;
  bool ready_ = false;
};

}  // namespace lc
