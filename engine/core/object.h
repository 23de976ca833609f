#pragma once
// The root of everything the world owns: scene objects and their components. An object is known
// by its handle; `serial` is its creation order, the stable id that orders lists and results.
#include <cstdint>

#include "engine/core/handle.h"

namespace lc {

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  Handle handle() const { return handle_; }
  std::uint64_t serial() const { return serial_; }
  // True from Destroy() until the end of the frame frees it.
  bool IsDestroying() const { return destroying_; }

 private:
  friend class World;
  Handle handle_;
  std::uint64_t serial_ = 0;
  bool destroying_ = false;
};

}  // namespace lc
