#pragma once
// A loaded scene: a name, its build index and its root objects. The world also keeps one
// persistent scene for objects that survive scene loads.
#include <cstdint>
#include <string>
#include <vector>

namespace lc {

class GameObject;

class Scene {
 public:
  // Room for the roots of a level and the pooled objects that leave their parents during play
  // (a shot's effects), so a busier moment than any before does not grow the list.
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {
    roots_.reserve(1024);
  }
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  // False while a background load is still building the scene: its objects are not awake,
  // not found by lookups and not updated.
  bool isLoaded() const { return loaded_; }
  bool persistent() const { return persistent_; }
  const std::vector<GameObject*>& roots() const { return roots_; }

 private:
  friend class World;
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  bool persistent_ = false;
  bool unloading_ = false;
  std::uint64_t order_ = 0;  // scenes made later come later in walks
  std::vector<GameObject*> roots_;
};

}  // namespace lc
