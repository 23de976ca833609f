#pragma once
// Loading scenes by name or build index, at once or in the background. A load asked for during
// a frame happens at its end (frame stage 9), replacing every loaded scene but the persistent
// one. A background load builds the new scene over several frames; its progress stops at
// exactly 0.9 while activation is held, and reaches 1 once the scene is active.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace lc::data {

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // While false, the loaded scene waits at progress 0.9 instead of replacing the current one.
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
  std::string error_;
};

class SceneManager final : public EngineSystem {
 public:
  explicit SceneManager(World& world);  // becomes the current one
  ~SceneManager() override;
  static SceneManager& Current();
  static SceneManager* CurrentOrNull();

  // Loads now, replacing the loaded scenes. Not during a frame's component calls.
  bool LoadSceneNow(std::string_view name, std::string& error);
  // Loads at the end of this frame. Background loads still held from activation are given up.
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  Scene* activeScene() const { return world_.activeScene(); }
  std::string activeSceneName() const;
  int activeSceneBuildIndex() const;

  // Called when a load fails (the app exits on a failed first scene; in play it is logged).
  void SetLoadFailedHandler(std::function<void(const std::string& error)> handler) {
    onFailed_ = std::move(handler);
  }
  // Roots built per frame by a background load.
  void SetBackgroundBatch(int roots) { batch_ = roots > 0 ? roots : 1; }

  void OnEndOfFrame() override;

 private:
  struct Job;
  bool Start(Job& job);
  bool Advance(Job& job);
  void Activate(Job& job);
  void Fail(Job& job, const std::string& error);
  std::string NameOf(int buildIndex) const;

  World& world_;
  std::vector<std::unique_ptr<Job>> jobs_;
  std::function<void(const std::string&)> onFailed_;
  int batch_ = 64;
};

}  // namespace lc::data
