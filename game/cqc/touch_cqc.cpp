#include "game/cqc/touch_cqc.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/box_collider_2d.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/cqc/cqc_control.h"
#include "game/cqc/cqc_messages.h"
#include "game/cqc/cqc_time.h"
#include "game/cqc/fight_resources.h"
#include "game/spawning/pool_manager.h"

namespace lc {

namespace {

constexpr Vec4 kWhite{1, 1, 1, 1};
constexpr Vec4 kYellow{1, 0.92f, 0.016f, 1};
// A node already reached: the trace so far stands out from the nodes still to reach.
constexpr Vec4 kReached{0.3f, 0.9f, 1.0f, 1};
constexpr float kFadeRate = 5;               // alpha per real second
constexpr float kPanelSpaceAlpha = 0.3125f;  // the backdrops fade in up to this
constexpr float kLineThickness = 0.1f;       // the line's local scale across

void Tint(GameObject* node, const Vec4& color) {
  if (!node) return;
  if (auto* image = node->GetComponent<Image>()) image->color = color;
  if (auto* text = node->GetComponentInChildren<Text>(true)) text->color = color;
}

Image* ImageOf(const Ref<GameObject>& object) {
  GameObject* go = object.Get();
  if (!go) return nullptr;
  if (auto* image = go->GetComponent<Image>()) return image;
  return go->GetComponentInChildren<Image>(true);
}

float LowerAlpha(Vec4& color, float by) {
  color.a = std::max(0.0f, color.a - by);
  return color.a;
}

}  // namespace

TouchCQC::TouchCQC() {
  activeGameNodes.reserve(FightResources::kNodePoolSize);
  activeLines.reserve(FightResources::kLinePoolSize);
}

void TouchCQC::Reflect(TypeBuilder<TouchCQC>& t) {
  t.Field("panel1", &TouchCQC::panel1, "first takedown picture, with an Image");
  t.Field("panel2", &TouchCQC::panel2, "second takedown picture, with an Image");
  t.Field("panel3", &TouchCQC::panel3, "third takedown picture, with an Image");
  t.Field("panelSpaces", &TouchCQC::panelSpaces, "backdrops faded in behind the pictures");
  t.Field("timer", &TouchCQC::timer, "object with the encounter's CQCTime");
  t.Field("fightRsrc", &TouchCQC::fightRsrc, "FightResources; that of \"CQC\" when not set");
  t.Field("quitButton", &TouchCQC::quitButton, "the give-up button, with a CanvasGroup");
  t.Field("borders", &TouchCQC::borders, "the play area's frame, with an Image");
  t.Field("progress", &TouchCQC::progress, "nodes reached in order");
  t.Field("targetNumber", &TouchCQC::targetNumber, "nodes of this puzzle");
  t.Field("activeGameNodes", &TouchCQC::activeGameNodes, "the nodes in label order");
  t.Field("activeLines", &TouchCQC::activeLines, "the lines; entry i joins node i to i + 1");
  t.Field("displayThresholds", &TouchCQC::displayThresholds, "progress for each picture");
  t.Field("lastFingerId", &TouchCQC::lastFingerId, "finger traced; -1: none");
}

void TouchCQC::Awake() {
  // The puzzle takes its nodes and lines as children: room for all of them, so the first
  // puzzle of a match grows no list.
  transform().ReserveChildren(transform().children().size() + FightResources::kNodePoolSize +
                              FightResources::kLinePoolSize);
  cqcPlayArea.Set(GetComponent<BoxCollider2D>());
  control_.Set(gameObject().GetComponentInParent<CQCControl>());
}

void TouchCQC::Start() {
  wasTouched = touched = pose1Done = pose2Done = false;
  progress = 0;
  chosenTgt.Reset();
  lastFingerId = -1;
}

bool TouchCQC::isInside(const BoxCollider2D& collider, Vec2 pixel) {
  return collider.bounds().Contains(pixel);
}

// ---- building

void TouchCQC::SetPlayArea(int nodeNumber, const FightSequences& sequence) {
  if (!fightRsrc)
    if (GameObject* cqc = World::Current().Find("CQC"))
      fightRsrc.Set(cqc->GetComponent<FightResources>());
  FightResources* resources = fightRsrc.Get();
  if (resources) nodeNumber = std::min(nodeNumber, resources->MaxNodes());

  targetNumber = std::max(nodeNumber, 0);
  chosenSequence = sequence;
  for (int i = 0; i < 3; ++i) displayThresholds[i] = (targetNumber / 3) * (i + 1);
  cqcPlayArea.Set(GetComponent<BoxCollider2D>());
  // The touch area is the play area's rect: a layout reshaped for another orientation moves
  // the rect, and the area follows it.
  if (BoxCollider2D* area = cqcPlayArea.Get())
    if (const auto* rect = GetComponent<RectTransform>()) area->size = rect->rect().size();
  activeGameNodes.clear();
  activeLines.clear();
  progress = 0;
  ended_ = false;
  clock_ = 0;
  if (nodeNumber <= 0) return;
  if (!resources) {
    log::Error("TouchCQC on {}: no FightResources; the puzzle has no nodes", gameObject().Path());
    targetNumber = 0;
    return;
  }
  PoolManager* nodes = resources->nodePool();
  PoolManager* lines = resources->linePool();
  for (int i = 0; i < nodeNumber; ++i) {
    GameObject* node = nodes ? nodes->Get() : nullptr;
    if (!node) continue;
    PlaceNode(*node, activeGameNodes);
    // Numbered by its place in the list, so a node the pool could not give leaves no gap.
    const int label = static_cast<int>(activeGameNodes.size()) + 1;
    if (auto* text = node->GetComponentInChildren<Text>(true)) {
      char digits[12];
      auto [end, ec] = std::to_chars(digits, digits + sizeof digits, label);
      text->SetText(std::string_view(digits, ec == std::errc() ? end - digits : 0));
    }
    Tint(node, kWhite);
    node->transform().SetParent(&transform(), true);
    activeGameNodes.emplace_back(node);
    node->SetActive(true);
    if (i == nodeNumber - 1) continue;
    if (GameObject* l = lines ? lines->Get() : nullptr) {
      l->transform().SetParent(&transform(), true);
      // Under the nodes: drawn before them.
      l->transform().SetAsFirstSibling();
      l->SetActive(false);
      activeLines.emplace_back(l);
    }
  }
  // The puzzle is what could be built.
  targetNumber = static_cast<int>(activeGameNodes.size());
}

void TouchCQC::PlaceNode(GameObject& node, const std::vector<Ref<GameObject>>& placed) {
  const ui::Rect area = cqcPlayArea ? cqcPlayArea->bounds() : ui::Rect{};
  const float x0 = area.x + kMargin, x1 = area.x + area.width - kMargin;
  const float y0 = area.y + kMargin, y1 = area.y + area.height - kMargin;
  // Tries random places until one keeps its distance to every node placed before; a play area
  // too small for that takes the try farthest from its nearest neighbour.
  Vec3 best{0};
  float bestGap = -1;
  for (int attempt = 0; attempt < kPlacementAttempts; ++attempt) {
    const Vec3 p{Random::Range(std::min(x0, x1), std::max(x0, x1)),
                 Random::Range(std::min(y0, y1), std::max(y0, y1)), 0};
    float gap = 1e30f;
    for (const Ref<GameObject>& other : placed)
      if (const GameObject* o = other.Get())
        gap = std::min(gap, glm::distance(p, o->transform().position()));
    if (gap > bestGap) {
      bestGap = gap;
      best = p;
    }
    if (gap >= kNodeSpacing) break;
  }
  node.transform().SetPosition(best);
  node.transform().SetLocalScale(Vec3(1));
}

// ---- every frame

void TouchCQC::Update() {
  // Paused: the encounter waits, the trace included.
  const CQCControl* control = control_.Get();
  if (control ? control->Paused() : Time::timeScale() <= 0) return;
  const float dt = Time::unscaledDeltaTime();
  clock_ += dt;

  // 1. Which finger traces, and where.
  wasTouched = touched;
  touched = false;
  const Input* input = Input::CurrentOrNull();
  const BoxCollider2D* area = cqcPlayArea.Get();
  Vec2 pointer{0};
  if (input && area) {
    if (input->touchSupported() && input->touchCount() > 0) {
      if (wasTouched) {
        for (int i = 0; i < input->touchCount(); ++i)
          if (input->GetTouch(i).fingerId == lastFingerId) {
            validTouch = input->GetTouch(i);
            break;
          }
      } else {
        validTouch = input->GetTouch(0);
        lastFingerId = validTouch.fingerId;
      }
      pointer = validTouch.position;
      if (isInside(*area, pointer)) {
        touched = true;
        processCqcTouch(pointer);
      }
    } else if (input->touchSupported() && wasTouched) {
      pointer = validTouch.position;
    } else {
      pointer = input->mousePosition();
      if (input->GetMouseButton(0) && isInside(*area, pointer)) {
        touched = true;
        processCqcTouch(pointer);
      }
    }
  }

  // 2. A trace without a finger on the play area is undone.
  if (!touched) {
    if (progress > 0 && progress < targetNumber) ResetProgress();
    lastFingerId = -1;
  }
  // 3. The rubber band from the last node reached to the finger.
  if (progress > 0 && progress < targetNumber) ConnectNodes(progress - 1, Vec3(pointer, 0));
  // 4. Solved: the pieces fade out and the backdrops in.
  if (progress == targetNumber) Fade(dt);
}

void TouchCQC::processCqcTouch(Vec2 pixel) {
  if (activeGameNodes.empty()) return;
  chosenTgt.Reset();
  int chosen = -1;
  float best = 10000;
  const Vec3 p{pixel, 0};
  for (std::size_t i = 0; i < activeGameNodes.size(); ++i) {
    GameObject* node = activeGameNodes[i].Get();
    const auto* collider = node ? node->GetComponent<BoxCollider2D>() : nullptr;
    if (!collider || !isInside(*collider, pixel)) continue;
    const float d = glm::distance(node->transform().position(), p);
    if (d < best) {
      best = d;
      chosen = static_cast<int>(i);
      chosenTgt.Set(node);
    }
  }
  if (chosen < 0) return;
  if (chosen == progress) {
    ++progress;
    Tint(activeGameNodes[static_cast<std::size_t>(chosen)].Get(), kReached);
    if (progress >= 2) {
      const GameObject* reached = activeGameNodes[static_cast<std::size_t>(chosen)].Get();
      ConnectNodes(chosen - 1, reached->transform().position());
      AudioManager::Instance().PlaySound("Critical");
    }
    if (progress == targetNumber) Solve();
  } else if (chosen > progress && progress > 0 && progress < targetNumber) {
    ResetProgress();
  }
}

void TouchCQC::ResetProgress() {
  progress = 0;
  for (const Ref<GameObject>& node : activeGameNodes) Tint(node.Get(), kWhite);
  for (const Ref<GameObject>& line : activeLines) {
    GameObject* l = line.Get();
    if (!l) continue;
    l->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    l->transform().SetLocalScale(Vec3(kLineThickness, kLineThickness, 1));
    l->SetActive(false);
  }
}

void TouchCQC::ConnectNodes(int from, Vec3 to) {
  if (from < 0 || from >= static_cast<int>(activeLines.size()) ||
      from >= static_cast<int>(activeGameNodes.size()))
    return;
  GameObject* line = activeLines[static_cast<std::size_t>(from)].Get();
  const GameObject* node = activeGameNodes[static_cast<std::size_t>(from)].Get();
  if (!line || !node) return;
  Transform& t = line->transform();
  const Vec3 start = node->transform().position();
  t.SetPosition(start);
  t.SetLocalScale(Vec3(kLineThickness, kLineThickness, 1));
  // The line's local up points from the node to the other end.
  const Vec3 d = to - start;
  const float angle = std::atan2(d.y, d.x) * 57.29578f - 90.0f;
  t.SetLocalRotation(AngleAxis(angle, Vec3(0, 0, 1)));
  float height = 0;
  if (const auto* rect = line->GetComponent<RectTransform>()) {
    std::array<Vec3, 4> corners;
    rect->GetWorldCorners(corners);
    height = glm::distance(corners[0], corners[1]);
  }
  const float length = glm::distance(start, to);
  if (height > 0)
    t.SetLocalScale(Vec3(kLineThickness, kLineThickness * std::abs(length / height), 1));
  line->SetActive(true);
}

// ---- solved

void TouchCQC::Solve() {
  TogglePanelSpaces(true);
  if (!activeGameNodes.empty()) Tint(activeGameNodes.back().Get(), kYellow);
  if (CQCTime* t = timer.Get()) t->challengeCompleted = true;
  for (int i = 0; i < 3; ++i)
    if (displayThresholds[static_cast<std::size_t>(i)] <= progress) StartRoutine(ShowFightPose(i));
}

void TouchCQC::Fade(float dt) {
  const float step = kFadeRate * dt;
  bool everyNode = true;
  for (const Ref<GameObject>& n : activeGameNodes) {
    GameObject* node = n.Get();
    Image* image = node ? node->GetComponent<Image>() : nullptr;
    if (!image) continue;
    if (image->color.a <= 0) {
      everyNode = false;
      break;
    }
    LowerAlpha(image->color, step);
    if (auto* text = node->GetComponentInChildren<Text>(true)) LowerAlpha(text->color, step);
  }
  if (everyNode)
    for (const Ref<GameObject>& line : activeLines)
      if (Image* image = ImageOf(line)) LowerAlpha(image->color, step);

  if (Image* frame = ImageOf(borders); frame && frame->color.a > 0) LowerAlpha(frame->color, step);
  if (GameObject* quit = quitButton.Get())
    if (auto* group = quit->GetComponent<CanvasGroup>(); group && group->alpha > 0)
      group->alpha = std::max(0.0f, group->alpha - step);

  for (const Ref<GameObject>& space : panelSpaces) {
    Image* image = ImageOf(space);
    if (!image) continue;
    if (image->color.a >= kPanelSpaceAlpha) break;
    image->color.a = std::min(kPanelSpaceAlpha, image->color.a + step);
  }
}

void TouchCQC::TogglePanelSpaces(bool active) {
  if (panelSpaces.empty()) {
    log::Info("no panelSpaces!");
    return;
  }
  for (const Ref<GameObject>& space : panelSpaces) {
    GameObject* s = space.Get();
    if (!s) continue;
    s->SetActive(active);
    if (active)
      if (Image* image = ImageOf(space)) image->color.a = 0;
  }
}

void TouchCQC::ShowPicture(int k) {
  const Ref<GameObject>& panel = k == 1 ? panel1 : k == 2 ? panel2 : panel3;
  const AssetRef<Sprite>& pose = k == 1   ? chosenSequence.Pose1
                                 : k == 2 ? chosenSequence.Pose2
                                          : chosenSequence.Pose3;
  GameObject* p = panel.Get();
  if (!p) return;
  p->SetActive(true);
  if (auto* image = p->GetComponent<Image>()) image->sprite = pose;
}

InlineFunction<bool()> TouchCQC::After(float seconds) {
  const double until = clock_ + seconds;
  return [this, until] { return clock_ >= until; };
}

InlineFunction<bool()> TouchCQC::Once(const bool& flag) {
  const bool* f = &flag;
  return [f] { return *f; };
}

Routine TouchCQC::ShowFightPose(int i) {
  switch (i) {
    case 0:
      co_await WaitUntil(After(0.5f));
      ShowPicture(1);
      co_await WaitUntil(After(0.1f));
      pose1Done = true;
      co_await WaitNextFrame();
      break;
    case 1:
      co_await WaitUntil(Once(pose1Done));
      co_await WaitUntil(After(0.25f));
      ShowPicture(2);
      co_await WaitUntil(After(0.1f));
      pose2Done = true;
      pose1Done = false;
      co_await WaitNextFrame();
      break;
    default:
      co_await WaitUntil(Once(pose2Done));
      co_await WaitUntil(After(0.25f));
      ShowPicture(3);
      co_await WaitUntil(After(0.1f));
      pose2Done = false;
      // The one end of a solved encounter: nothing else is scheduled to end it again.
      EndEncounter();
      break;
  }
}

void TouchCQC::EndEncounter() {
  if (ended_) return;
  ended_ = true;
  if (CQCControl* control = control_.Get()) control->EndCQC(true);
}

// ---- cleared

void TouchCQC::WrapUp() {
  StopAllRoutines();
  wasTouched = touched = pose1Done = pose2Done = false;
  progress = 0;
  chosenTgt.Reset();
  lastFingerId = -1;
  for (const Ref<GameObject>* panel : {&panel1, &panel2, &panel3})
    if (GameObject* p = panel->Get()) p->SetActive(false);
  TogglePanelSpaces(false);
  gameObject().SendMessage(kOnPanelClosed, Receiver::Required);
  if (Image* frame = ImageOf(borders)) frame->color.a = 1;
  if (GameObject* quit = quitButton.Get())
    if (auto* group = quit->GetComponent<CanvasGroup>()) group->alpha = 1;

  FightResources* resources = fightRsrc.Get();
  PoolManager* nodes = resources ? resources->nodePool() : nullptr;
  PoolManager* lines = resources ? resources->linePool() : nullptr;
  for (const Ref<GameObject>& n : activeGameNodes) {
    GameObject* node = n.Get();
    if (!node) continue;
    Tint(node, kWhite);
    if (nodes) nodes->Put(*node);
  }
  for (const Ref<GameObject>& l : activeLines) {
    GameObject* line = l.Get();
    if (!line) continue;
    if (Image* image = line->GetComponent<Image>()) image->color = kWhite;
    if (lines) lines->Put(*line);
  }
  activeGameNodes.clear();
  activeLines.clear();
}

}  // namespace lc
