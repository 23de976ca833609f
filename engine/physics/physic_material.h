#pragma once
// How two touching surfaces rub and bounce. A collider carries one as a record field; when two
// colliders touch, each value is combined with the other's by the stronger of the two combine
// modes (Average < Minimum < Multiply < Maximum).
#include <array>
#include <string_view>

#include "engine/core/field_codec.h"

namespace lc {

enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

template <>
struct EnumNames<PhysicMaterialCombine> {
  static constexpr std::array<std::string_view, 4> names{"Average", "Minimum", "Multiply",
                                                         "Maximum"};
};

struct PhysicMaterial {
  // The solver has one friction coefficient per contact: dynamicFriction is the one it uses;
  // staticFriction is kept for data and for callers that read it.
  float dynamicFriction = 0.6f;  // [0, 1+]
  float staticFriction = 0.6f;   // [0, 1+]
  float bounciness = 0.0f;       // [0, 1]: 1 keeps all of the normal speed
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  static void Fields(RecordFields<PhysicMaterial>& f) {
    f.Field("dynamicFriction", &PhysicMaterial::dynamicFriction)
        .Field("staticFriction", &PhysicMaterial::staticFriction)
        .Field("bounciness", &PhysicMaterial::bounciness)
        .Field("frictionCombine", &PhysicMaterial::frictionCombine)
        .Field("bounceCombine", &PhysicMaterial::bounceCombine);
  }
};

// The value two surfaces get together under the stronger of their two modes.
float CombineMaterialValue(float a, PhysicMaterialCombine modeA, float b,
                           PhysicMaterialCombine modeB);

}  // namespace lc
