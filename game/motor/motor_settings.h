#pragma once
// Designer settings records of the character motor.
#include <string>

#include "engine/core/field_codec.h"

namespace lc {

struct MotorCoverSettings {
  // Metres from the character's feet to a cover box at which it takes that cover. The motor
  // holds it at 0.6 every frame.
  float EnterDistance = 0.6f;
  // Metres further at which a character in cover is still held by it, so it does not flicker at
  // the edge of the strip.
  float StayMargin = 0.2f;
  // A cover lower than this (metres) is low: the character crouches behind it.
  float TallThreshold = 1.5f;
  // Walking input whose direction points away from the cover by more than this (the cosine of
  // the angle to the cover's backward axis) leaves the cover.
  float LeaveAlignment = 0.5f;

  static void Fields(RecordFields<MotorCoverSettings>& f) {
    f.Field("EnterDistance", &MotorCoverSettings::EnterDistance)
        .Field("StayMargin", &MotorCoverSettings::StayMargin)
        .Field("TallThreshold", &MotorCoverSettings::TallThreshold)
        .Field("LeaveAlignment", &MotorCoverSettings::LeaveAlignment);
  }
};

struct MotorClimbSettings {
  float MaxVaultHeight = 1.3f;  // metres of obstacle above the feet that can be vaulted
  float MaxDepth = 2.0f;        // metres of obstacle, front to back, that can be vaulted
  float Clearance = 0.25f;      // metres the feet pass above the obstacle's top
  float VaultDuration = 0.7f;   // seconds of game time over the obstacle
  float ClimbDuration = 0.9f;   // seconds to climb up onto an obstacle
  float AlignSpeed = 720;       // degrees per second while turning to face the cover

  static void Fields(RecordFields<MotorClimbSettings>& f) {
    f.Field("MaxVaultHeight", &MotorClimbSettings::MaxVaultHeight)
        .Field("MaxDepth", &MotorClimbSettings::MaxDepth)
        .Field("Clearance", &MotorClimbSettings::Clearance)
        .Field("VaultDuration", &MotorClimbSettings::VaultDuration)
        .Field("ClimbDuration", &MotorClimbSettings::ClimbDuration)
        .Field("AlignSpeed", &MotorClimbSettings::AlignSpeed);
  }
};

struct MotorIKSettings {
  // Path below the character of the bone that hits tilt; empty: hits do not tilt.
  std::string HitBone;
  float HitRecovery = 4;  // hit strength lost per second
  // Path below the character of the bone that the gun's recoil kicks up (the gun arm); empty:
  // none.
  std::string RecoilBone;

  static void Fields(RecordFields<MotorIKSettings>& f) {
    f.Field("HitBone", &MotorIKSettings::HitBone)
        .Field("HitRecovery", &MotorIKSettings::HitRecovery)
        .Field("RecoilBone", &MotorIKSettings::RecoilBone);
  }
};

}  // namespace lc
