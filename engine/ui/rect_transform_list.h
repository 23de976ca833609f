#pragma once
// The rect transforms that have woken (only those can be laid out), in no particular order, with
// the parent each had and whether its object was active when the layout pass last ran. Nothing
// tells the pass that an element was re-parented or switched on or off: it looks through this
// list instead of walking every canvas. An explicit engine singleton, like the layout epoch.
#include <cstdint>
#include <vector>

namespace lc {
class RectTransform;
}

namespace lc::ui {

class RectTransformList {
 public:
  // A rect transform joins when it wakes and leaves when it is freed.
  static void Add(RectTransform& rt);
  static void Remove(RectTransform& rt);
  // Moves on whenever one joins or leaves.
  static std::uint64_t Changes();

  // Notes each one's parent and activity now; true when each still has what was last noted.
  static void Note();
  static bool AsNoted();
};

}  // namespace lc::ui
