#pragma once
// The device's rumble for the platform's vibration, where SDL finds a haptic device.
#include <memory>

namespace lc {

class Haptics {
 public:
  Haptics();  // opens the first haptic device with rumble, if any, and hands it to the platform
  ~Haptics();
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;
  bool available() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lc
