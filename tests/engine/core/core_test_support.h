#pragma once
// A world per test, components that write what happens to them into a journal, and a way to read
// what the engine logged.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"

namespace lc::test {

// The journal of the running test ("Door.Awake", "Door.Update", ...); null between tests.
inline std::vector<std::string>* gJournal = nullptr;

inline void Note(const Component& c, std::string_view what) {
  if (gJournal) gJournal->push_back(c.gameObject().name() + "." + std::string(what));
}

// Writes every lifecycle call; the actions let a test act from inside the frame.
class Recorder : public Behaviour {
 public:
  std::function<void(Recorder&)> onNextUpdate;  // run once, by the next Update
  std::function<void(Recorder&)> onLateUpdate;  // run by every LateUpdate
  int updates = 0;

  void Awake() override { Note(*this, "Awake"); }
  void OnEnable() override { Note(*this, "OnEnable"); }
  void OnDisable() override { Note(*this, "OnDisable"); }
  void Start() override { Note(*this, "Start"); }
  void Update() override {
    ++updates;
    Note(*this, "Update");
    if (onNextUpdate) std::exchange(onNextUpdate, nullptr)(*this);
  }
  void LateUpdate() override {
    Note(*this, "LateUpdate");
    if (onLateUpdate) onLateUpdate(*this);
  }
  void OnDestroy() override { Note(*this, "OnDestroy"); }
  void OnApplicationFocus(bool focused) override {
    Note(*this, focused ? "Focus(true)" : "Focus(false)");
  }
  void OnApplicationPause(bool paused) override {
    Note(*this, paused ? "Pause(true)" : "Pause(false)");
  }
};

// Overrides no per-frame hook.
class Quiet : public Behaviour {
 public:
  void Awake() override { Note(*this, "Awake"); }
};

// Inherits its Update from an intermediate class.
class SubRecorder : public Recorder {};

class LateOnly : public Behaviour {
 public:
  void LateUpdate() override { Note(*this, "LateUpdate"); }
};

// A plain component (no enabled switch, no per-frame hooks).
class Marker : public Component {
 public:
  void Awake() override { Note(*this, "Awake"); }
  void OnDestroy() override { Note(*this, "OnDestroy"); }
};

// Awake acts on its own object: hides it, or adds a Recorder to it.
class Hider : public Behaviour {
 public:
  void Awake() override {
    Note(*this, "Hider.Awake");
    gameObject().SetActive(false);
  }
  void OnEnable() override { Note(*this, "Hider.OnEnable"); }
};
class Adder : public Component {
 public:
  void Awake() override { gameObject().AddComponent<Recorder>(); }
};

inline void RegisterCoreTestComponents() {
  ComponentRegistry& r = ComponentRegistry::Instance();
  r.Register<Component, Component>("Component");
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<Recorder, Behaviour>("Recorder");
  r.Register<Quiet, Behaviour>("Quiet");
  r.Register<SubRecorder, Recorder>("SubRecorder");
  r.Register<LateOnly, Behaviour>("LateOnly");
  r.Register<Marker, Component>("Marker");
  r.Register<Hider, Behaviour>("Hider");
  r.Register<Adder, Component>("Adder");
}

inline constexpr float kFrame = 1.0f / 60.0f;

class CoreTest : public ::testing::Test {
 protected:
  CoreTest() {
    RegisterCoreTestComponents();
    gJournal = &journal;
  }
  // The journal is closed before the world goes, so teardown calls are not recorded.
  ~CoreTest() override { gJournal = nullptr; }

  GameObject& Make(std::string name, GameObject* parent = nullptr) {
    GameObject& g = world.CreateObject(std::move(name));
    if (parent) g.transform().SetParent(&parent->transform(), false);
    return g;
  }
  Recorder& MakeRecorder(std::string name, GameObject* parent = nullptr) {
    return Make(std::move(name), parent).AddComponent<Recorder>();
  }
  void Frames(int n = 1, float dt = kFrame) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
  // The journal so far, emptied.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  // Text of the error lines logged since `since` (from log::NextIndex()).
  static std::vector<std::string> ErrorsSince(std::uint64_t since) {
    std::vector<std::string> out;
    for (const log::Line& l : log::Since(since))
      if (l.level == log::Level::Error) out.push_back(l.text);
    return out;
  }

  std::vector<std::string> journal;
  World world;
};

using Lines = std::vector<std::string>;

}  // namespace lc::test
