#pragma once
// Renderers culled through the object at the top of their hierarchy. An enemy's dozen parts ride
// on its root: while their places under it stay put, the box around all of them in the root's
// space, moved by the root's matrix alone, answers for every part when it lies wholly inside the
// view or wholly behind one of its planes, and none of the parts' world matrices or boxes has to
// be worked out. A group whose box lies across the edge of the view leaves its parts to be tested
// one by one; one that keeps doing so (a level's scenery all around the camera) rests for a while
// and its parts are simply tested one by one.
//
// The answers are the ones the parts' own tests would give: a part's world box lies inside the
// group's, and a group only answers when it is clear of every plane by more than the rounding of
// either test.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/float_lanes.h"
#include "engine/core/math.h"
#include "engine/render/bounding_box.h"

namespace lc {

class Frustum;
class Renderer;
class Transform;

// What a renderer keeps of its place in a group: the local values of each transform from its own
// up to the root's child (the root itself may move freely), and its box in the root's space.
struct CullGroupMember {
  static constexpr int kMaxDepth = 3;
  struct Link {
    const Transform* transform = nullptr;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
  };
  const Transform* self = nullptr;  // the renderer's own transform
  std::array<Link, kMaxDepth> links{};
  int depth = -1;  // -1: not placed
  int group = -1;
  // What its own box was worked out from when it was placed: the mesh, or the sprite's size.
  int shapeMesh = -1;
  Vec2 shapeSize{0};
  // That box in the root's space, as lanes (the last one unused).
  lanes::Float4 inRootMin{}, inRootMax{};
};

class CullGroups {
 public:
  enum class Answer : std::uint8_t { None, Visible, Hidden };

  CullGroups();

  // One visibility pass: Begin, Gather every renderer, Decide, then ask for each renderer.
  void Begin();
  void Gather(const std::vector<Renderer*>& renderers);
  void Decide(const Frustum& view);
  // None: the renderer has no group, or its group does not answer this frame.
  Answer AnswerFor(const CullGroupMember& member) const {
    return member.group >= 0 ? groups_[static_cast<std::size_t>(member.group)].answer
                             : Answer::None;
  }

  // Renderers the groups answered for in the last pass (for tests).
  int answered() const { return answered_; }

 private:
  struct Group {
    const Transform* root = nullptr;  // null: a free slot
    lanes::Float4 min{}, max{};       // this frame's members' box, in the root's space
    int members = 0;
    Answer answer = Answer::None;
    std::uint32_t restUntil = 0;  // the pass from which it answers again
    std::uint32_t restLength = 0;
    int acrossRun = 0;  // passes in a row it lay across the edge of the view
  };
  void Gather(const Renderer& renderer, CullGroupMember& member);
  static bool StillPlaced(const Renderer& renderer, const CullGroupMember& member, const Group& g);
  bool Place(const Renderer& renderer, CullGroupMember& member);
  static void Add(Group& g, const CullGroupMember& member);
  int GroupOf(const Transform& root);

  std::vector<Group> groups_;
  std::uint32_t pass_ = 0;
  int answered_ = 0;
};

}  // namespace lc
