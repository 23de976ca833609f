#pragma once
// The camera's focus-blur filter as the dodge drives it: switched on or off, with an intensity
// from about 0.12 (faint) to 4 (strongest). It writes the render layer's post effect only when
// it changes, so motors that never dodge leave the screen alone.
namespace lc {

class FocusBlurFilter {
 public:
  static constexpr float kMaxIntensity = 4;

  bool enabled() const { return enabled_; }
  float intensity() const { return intensity_; }
  void SetEnabled(bool enabled);
  void SetIntensity(float intensity);

 private:
  void Apply() const;
  bool enabled_ = false;
  float intensity_ = 0;
};

}  // namespace lc
