#pragma once
// Frame time. `deltaTime` and `time` are scaled by `timeScale` (0 while paused); the unscaled
// values run on whatever the scale.
#include <cstdint>

namespace lc {

struct FrameTime {
  double time = 0;      // scaled seconds since start
  float deltaTime = 0;  // scaled seconds of this frame
  double unscaledTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 1.0f / 50.0f;   // physics step, in scaled time
  float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is clamped, so a stall does not explode
  double realtimeSinceStartup = 0;
  std::int64_t frameCount = 0;
};

// The current world's time, for game code that reads it as a plain value.
namespace Time {
const FrameTime& Now();
inline float deltaTime() {
  return Now().deltaTime;
}
inline float unscaledDeltaTime() {
  return Now().unscaledDeltaTime;
}
inline double time() {
  return Now().time;
}
inline double unscaledTime() {
  return Now().unscaledTime;
}
inline float timeScale() {
  return Now().timeScale;
}
void SetTimeScale(float scale);
inline std::int64_t frameCount() {
  return Now().frameCount;
}
inline double realtimeSinceStartup() {
  return Now().realtimeSinceStartup;
}
}  // namespace Time

}  // namespace lc
