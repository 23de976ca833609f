#pragma once
// The touch puzzle of a close-quarters encounter, on the panel's play area. Nodes numbered 1 to
// n are scattered over the play area; the player drags one finger (or the held mouse) through
// them in order. Each node reached is joined to the one before by a line, and a rubber band runs
// from the last node reached to the finger. Lifting the finger, leaving the play area or
// touching a node out of order undoes the trace. When the last node is reached the countdown
// stops, the nodes and the frame fade out and three takedown pictures follow one another; then
// the encounter ends as a success.
//
// The puzzle runs in real time while the world is slowed down, and waits while the game is
// paused (time scale 0): no touch is taken, no fade moves and no picture wait runs out.
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/touch.h"
#include "game/cqc/fight_sequences.h"

namespace lc {

template <class T>
class TypeBuilder;
class BoxCollider2D;
class CQCControl;
class CQCTime;
class FightResources;
class GameObject;

class TouchCQC : public Behaviour {
 public:
  // Nodes are placed at least this far apart (pixels), inside this margin of the play area.
  static constexpr float kNodeSpacing = 70;
  static constexpr float kMargin = 20;
  // Random places tried for one node before the best of them is taken.
  static constexpr int kPlacementAttempts = 64;

  // ---- state
  bool wasTouched = false;
  bool touched = false;
  bool pose1Done = false;
  bool pose2Done = false;
  int progress = 0;  // nodes reached in order
  Ref<BoxCollider2D> cqcPlayArea;
  Ref<GameObject> chosenTgt;
  std::vector<Ref<GameObject>> activeGameNodes;  // entry i is labelled i + 1
  std::vector<Ref<GameObject>> activeLines;      // entry i joins node i to node i + 1
  Touch validTouch;
  int lastFingerId = -1;
  int targetNumber = 0;
  std::array<int, 3> displayThresholds{};  // progress at which each picture may be shown
  FightSequences chosenSequence;

  // ---- designer settings
  Ref<GameObject> panel1, panel2, panel3;    // where the pictures show, each with an image
  std::vector<Ref<GameObject>> panelSpaces;  // backdrops faded in behind the pictures
  Ref<CQCTime> timer;
  Ref<FightResources> fightRsrc;  // found on the object named "CQC" when not set
  Ref<GameObject> quitButton;     // with a canvas group
  Ref<GameObject> borders;        // the play area's frame, with an image

  TouchCQC();

  // Builds a puzzle of `nodeNumber` nodes (at most what the pools hold) with these pictures.
  void SetPlayArea(int nodeNumber, const FightSequences& sequence);
  // Clears the puzzle, whatever state it is in, and gives its pieces back to the pools.
  void WrapUp();
  // One evaluation of a touch at `pixel` (screen pixels).
  void processCqcTouch(Vec2 pixel);
  // Undoes the trace: progress 0, every node and line as built.
  void ResetProgress();
  bool Solved() const { return progress == targetNumber; }

  static bool isInside(const BoxCollider2D& collider, Vec2 pixel);

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<TouchCQC>& t);

 private:
  void PlaceNode(GameObject& node, const std::vector<Ref<GameObject>>& placed);
  void ConnectNodes(int from, Vec3 to);
  void Solve();
  void Fade(float dt);
  void TogglePanelSpaces(bool active);
  void ShowPicture(int k);
  // A wait of real seconds that does not run while the game is paused.
  InlineFunction<bool()> After(float seconds);
  static InlineFunction<bool()> Once(const bool& flag);
  Routine ShowFightPose(int i);
  void EndEncounter();

  Ref<CQCControl> control_;  // on this object or above it
  double clock_ = 0;         // real seconds the puzzle has run, pauses left out
  bool ended_ = false;
};

}  // namespace lc
