#pragma once

namespace lc {

// Registers Collider, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider and Rigidbody
// with their designer fields. Idempotent; call at start-up.
void RegisterPhysicsComponents();

}  // namespace lc
