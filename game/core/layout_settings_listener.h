#pragma once
// Told when the stored settings that shape the match screen ("Orientation", "InvertedHUD",
// "FlippedHUD") change while a scene runs, so the HUD and the camera follow at once instead of
// at the next match. The settings component finds every implementer in the loaded scenes.
namespace lc {

class LayoutSettingsListener {
 public:
  virtual ~LayoutSettingsListener() = default;
  virtual void OnLayoutSettingsChanged() = 0;
};

}  // namespace lc
