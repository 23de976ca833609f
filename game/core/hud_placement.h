#pragma once
// Where every element of a HUD layout sits: the rect of each object below the layout's root (by
// its path), the root's reference resolution and each text's size. The eight layouts are built
// from one element list with the same names, so the placement of one can be put onto another:
// the match screen turns its live layout into the one the settings now ask for without swapping
// objects, and every reference into the HUD (the aiming zone, the locators, the counters) stays
// valid and keeps its state.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace lc {

class GameObject;

class HudPlacement {
 public:
  // The placement of `root` and everything below it, inactive objects included.
  static HudPlacement Capture(const GameObject& root);
  // Puts the placement onto the objects of `root` at the same paths; objects that only one of
  // the two trees has are left alone.
  void ApplyTo(GameObject& root) const;
  bool empty() const { return elements_.empty(); }

 private:
  struct Element {
    std::string path;  // below the root; empty for the root itself
    Vec2 anchorMin{0}, anchorMax{0}, pivot{0}, sizeDelta{0}, anchoredPosition{0};
    int fontSize = -1;  // -1: no text
    bool hasScaler = false;
    Vec2 referenceResolution{0};
  };
  void Add(const GameObject& object, const std::string& path);
  std::vector<Element> elements_;
};

}  // namespace lc
