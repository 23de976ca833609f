#include "engine/data/scene_manager.h"

#include <cassert>

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/data/content.h"
#include "engine/data/json_file.h"
#include "engine/data/object_builder.h"

namespace lc::data {
namespace {
SceneManager* current = nullptr;
}

struct SceneManager::Job {
  std::string name;
  bool immediate = false;  // replaces the scenes at once when built (not a background load)
  std::shared_ptr<AsyncOperation> op = std::make_shared<AsyncOperation>();
  nlohmann::json file;
  Scene* scene = nullptr;
  std::unique_ptr<ObjectBuilder> builder;
  std::size_t next = 0;
  bool started = false;
  bool cancelled = false;
};

SceneManager::SceneManager(World& world) : world_(world) {
  assert(!current && "only one SceneManager may exist at a time");
  current = this;
  world.AddSystem(*this);
}

SceneManager::~SceneManager() {
  world_.RemoveSystem(*this);
  current = nullptr;
}

SceneManager& SceneManager::Current() {
  assert(current && "no SceneManager exists");
  return *current;
}

SceneManager* SceneManager::CurrentOrNull() {
  return current;
}

// An index out of range gives an empty name, which Start turns into a failed load, so a bad index
// is reported like any other failure.
std::string SceneManager::NameOf(int buildIndex) const {
  const auto& scenes = ProjectSettings::Current().scenes;
  return buildIndex >= 0 && buildIndex < static_cast<int>(scenes.size()) ? scenes[buildIndex]
                                                                         : std::string();
}

std::string SceneManager::activeSceneName() const {
  Scene* s = world_.activeScene();
  return s ? s->name() : std::string();
}

int SceneManager::activeSceneBuildIndex() const {
  Scene* s = world_.activeScene();
  return s ? s->buildIndex() : -1;
}

void SceneManager::Fail(Job& job, const std::string& error) {
  job.op->error_ = error;
  job.op->done_ = true;
  log::Error("scene \"{}\" was not loaded: {}", job.name, error);
  // The builder holds a reference to the scene, so it goes before the scene is unloaded.
  job.builder.reset();
  if (job.scene) {
    world_.UnloadScene(*job.scene);
    job.scene = nullptr;
  }
  if (onFailed_) onFailed_(error);
}

bool SceneManager::Start(Job& job) {
  job.started = true;
  if (job.name.empty()) {
    Fail(job, "no scene has that build index");
    return false;
  }
  const auto path = Content::Current().ScenePath(job.name);
  std::string error;
  if (!Content::Current().CheckSceneName(job.name, error) || !ReadJsonFile(path, job.file, error)) {
    Fail(job, error);
    return false;
  }
  if (!job.file.is_object() || !job.file.contains("objects") || !job.file["objects"].is_array() ||
      job.file.size() != 1) {
    Fail(job, path.string() + ": a scene file is {\"objects\": [...]}");
    return false;
  }
  job.scene =
      &world_.CreateScene(job.name, ProjectSettings::Current().SceneBuildIndex(job.name), false);
  job.builder = std::make_unique<ObjectBuilder>(world_, *job.scene, path.string());
  return true;
}

// Builds a batch of roots; true once the scene is completely built.
bool SceneManager::Advance(Job& job) {
  // With 150 roots and a batch of 64, `next` reaches 64, 128 and 150 over three calls, and
  // progress 0.384, 0.768 and 0.9. A false result means either more to build or a failure, told
  // apart by done_.
  const auto& objects = job.file["objects"];
  const std::size_t end =
      job.immediate ? objects.size() : std::min(objects.size(), job.next + batch_);
  for (; job.next < end; ++job.next) {
    if (!job.builder->Build(objects[job.next], nullptr)) {
      Fail(job, job.builder->error());
      return false;
    }
  }
  // An empty scene counts as built, which avoids dividing by zero.
  const float built = objects.empty() ? 1.0f : float(job.next) / float(objects.size());
  job.op->progress_ = 0.9f * built;
  if (job.next < objects.size()) return false;
  if (!job.builder->Finish()) {
    Fail(job, job.builder->error());
    return false;
  }
  job.builder.reset();
  job.op->progress_ = 0.9f;
  return true;
}

void SceneManager::Activate(Job& job) {
  for (Scene* s : world_.scenes())
    if (!s->persistent() && s != job.scene) world_.UnloadScene(*s);
  world_.SetActiveScene(*job.scene);
  world_.ActivateScene(*job.scene);
  job.op->progress_ = 1.0f;
  job.op->done_ = true;
  log::Info("scene \"{}\" loaded", job.name);
}

bool SceneManager::LoadSceneNow(std::string_view name, std::string& error) {
  assert(!world_.InFrame() && "LoadSceneNow during a frame: use LoadScene, which loads at its end");
  Job job;
  job.name = std::string(name);
  job.immediate = true;
  // An immediate job builds all its roots in one Advance, so false here can only mean failure.
  if (!Start(job) || !Advance(job)) {
    error = job.op->error();
    return false;
  }
  Activate(job);
  return true;
}

void SceneManager::LoadScene(std::string_view name) {
  // A background load held before activation would stand in front of this one for ever (a
  // loading screen left with its back button): it is given up, its half-built scene unloaded.
  for (auto& held : jobs_) {
    if (held->immediate || held->op->done_ || held->op->allowSceneActivation) continue;
    log::Info("the background load of \"{}\" is given up for \"{}\"", held->name, name);
    held->op->error_ = "given up for \"" + std::string(name) + "\"";
    held->op->done_ = true;
    held->cancelled = true;  // its scene is unloaded at the end of the frame
  }
  auto job = std::make_unique<Job>();
  job->name = std::string(name);
  job->immediate = true;
  jobs_.push_back(std::move(job));
}

void SceneManager::LoadScene(int buildIndex) {
  LoadScene(NameOf(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto job = std::make_unique<Job>();
  job->name = std::string(name);
  // Copied first, because the move below leaves `job` null.
  auto op = job->op;
  jobs_.push_back(std::move(job));
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  return LoadSceneAsync(NameOf(buildIndex));
}

void SceneManager::OnEndOfFrame() {
  // One job at a time, in the order asked; an immediate load also ends any background one.
  while (!jobs_.empty()) {
    Job& job = *jobs_.front();
    if (job.cancelled) {
      job.builder.reset();
      if (job.scene) world_.UnloadScene(*job.scene);
      jobs_.erase(jobs_.begin());
      continue;
    }
    if (!job.started && !Start(job)) {
      jobs_.erase(jobs_.begin());
      continue;
    }
    if (job.op->done_) {
      jobs_.erase(jobs_.begin());
      continue;
    }
    if (job.op->progress_ < 0.9f || job.builder) {
      if (!Advance(job)) {
        if (job.op->done_) jobs_.erase(jobs_.begin());  // failed
        return;
      }
    }
    if (!job.immediate && !job.op->allowSceneActivation) return;  // held at 0.9
    Activate(job);
    const bool immediate = job.immediate;
    jobs_.erase(jobs_.begin());
    if (!immediate) return;  // next frame for whatever else is queued
  }
}

}  // namespace lc::data
