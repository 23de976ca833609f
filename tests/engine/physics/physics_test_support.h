/*
 * Gives the physics tests a fresh world per test, short builders for objects with colliders, and a
 * component that logs contact callbacks. The fixture's constructor registers the component types
 * and attaches the physics system before a test adds anything; Step then moves the world on, and
 * callbacks raised meanwhile land in the recorders' entries. Project settings are shared by the
 * whole process, so the fixture saves them first and restores them at the end.
 */
#pragma once
// A world with physics, stepped at the default fixed step, and builders for tiny scenes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/project_settings.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace lc::testing {

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : savedSettings_(ProjectSettings::Current()) {
    RegisterPhysicsComponents();
    world_.AddSystem(physics_);
  }
  ~PhysicsTest() override { ProjectSettings::Current() = savedSettings_; }

  // One frame of exactly one fixed step.
  void Step(int frames = 1) {
    // Passing exactly fixedDeltaTime keeps frames and fixed steps one to one, so tests can count
    // time in steps.
    for (int i = 0; i < frames; ++i) world_.Step(world_.time().fixedDeltaTime);
  }

  GameObject& Object(const std::string& name, const Vec3& position = Vec3(0), int layer = 0) {
    GameObject& go = world_.CreateObject(name);
    go.transform().SetPosition(position);
    go.SetLayer(layer);
    return go;
  }
  // The returned reference is to a component owned by its object, so it must not be used after
  // that object is destroyed.
  BoxCollider& Box(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1),
                   int layer = 0) {
    auto& box = Object(name, position, layer).AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
  }
  SphereCollider& Sphere(const std::string& name, const Vec3& position, float radius = 0.5f,
                         int layer = 0) {
    auto& s = Object(name, position, layer).AddComponent<SphereCollider>();
    s.SetRadius(radius);
    return s;
  }

  ProjectSettings savedSettings_;
  World world_;
  PhysicsWorld physics_;
};

// Records every contact callback its object receives, with the step it came in.
class ContactRecorder final : public Behaviour {
 public:
  struct Entry {
    std::string what;    // "trigger enter", "collision exit", ...
    // Copied as text, so a log can still be read after the other object is gone.
    std::string other;   // the other collider's object
    std::int64_t frame;  // the world's frame count when it came
    // Left empty for trigger events, which carry no contact data.
    Collision collision;
  };
  void OnTriggerEnter(Collider& other) override { Add("trigger enter", other, {}); }
  void OnTriggerExit(Collider& other) override { Add("trigger exit", other, {}); }
  void OnCollisionEnter(const Collision& c) override { Add("collision enter", *c.collider, c); }
  void OnCollisionExit(const Collision& c) override { Add("collision exit", *c.collider, c); }

  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    // Gives text such as "trigger enter Ball", the form tests compare against.
    for (const Entry& e : entries) out.push_back(e.what + " " + e.other);
    return out;
  }

  std::vector<Entry> entries;

 private:
  void Add(const char* what, Collider& other, const Collision& c) {
    entries.push_back({what, other.gameObject().name(), Time::frameCount(), c});
  }
};

// Inline because several test files include this header.
inline void RegisterContactRecorder() {
  ComponentRegistry::Instance().Register<ContactRecorder, Behaviour>("ContactRecorder");
}

}  // namespace lc::testing
