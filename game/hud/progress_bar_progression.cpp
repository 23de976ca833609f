#include "game/hud/progress_bar_progression.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/render/sprite_renderer.h"
#include "game/ai/ai_controller.h"

namespace lc {

namespace {
int FilledMarkCount(int count, float progress) {
  if (count <= 0) return 0;
  // More than 100 marks would make the step 0: those past the 100th never fill.
  const int step = count > 100 ? 1 : 100 / count;
  // Truncation, as the marks fill on whole steps; the quotient is bounded first because
  // converting an out-of-range (or NaN) float to int is undefined.
  const float quotient = progress / static_cast<float>(step);
  return quotient >= static_cast<float>(count) ? count
         : quotient > 0                        ? static_cast<int>(quotient)
                                               : 0;
}
}  // namespace

Vec4 TargetingMarkColor(int index, int count, float progress, const Vec4& filled) {
  if (count <= 0) return Vec4(0, 0, 0, 0);
  const int filledCount = FilledMarkCount(count, progress);
  if (index < filledCount) return filled;
  if (index == filledCount) return Vec4(1, 1, 1, 1);
  return Vec4(0, 0, 0, 0);
}

ProgressBarProgression::ProgressBarProgression() {
  sprites_.reserve(16);
}

void ProgressBarProgression::Reflect(TypeBuilder<ProgressBarProgression>& t) {
  t.Field("nodeArray", &ProgressBarProgression::nodeArray,
          "the ring's marks in display order, each with a SpriteRenderer");
  t.Field("baseCircle", &ProgressBarProgression::baseCircle,
          "object whose sprite colour is the colour of a filled mark");
  t.Field("baseColor", &ProgressBarProgression::baseColor,
          "RGBA 0..1 of a filled mark; replaced by baseCircle's sprite colour on the first frame");
}

void ProgressBarProgression::Start() {
  myMotor.Set(gameObject().GetComponentInParent<AIController>());
  if (const GameObject* circle = baseCircle.Get())
    if (const auto* sprite = circle->GetComponent<SpriteRenderer>()) baseColor = sprite->color;
  sprites_.resize(nodeArray.size());
}

SpriteRenderer* ProgressBarProgression::SpriteOf(std::size_t index, const GameObject& mark) {
  if (sprites_.size() != nodeArray.size()) sprites_.resize(nodeArray.size());
  MarkSprite& cached = sprites_[index];
  if (SpriteRenderer* sprite = cached.sprite.Get(); sprite && cached.mark == mark.handle())
    return sprite;
  cached.mark = mark.handle();
  cached.sprite.Set(mark.GetComponent<SpriteRenderer>());
  return cached.sprite.Get();
}

void ProgressBarProgression::Update() {
  const AIController* ai = myMotor.Get();
  if (!ai) return;
  const int count = static_cast<int>(nodeArray.size());
  const float progress = ai->GetProgress();
  // The colours follow the number of filled marks, which changes on whole steps only: while it,
  // the filled colour and the marks in place stay as last painted, so do the colours.
  const int filled = FilledMarkCount(count, progress);
  if (filled == paintedFilled_ && baseColor == paintedBase_ && MarksAsPainted()) return;
  bool everySpritePainted = true;
  for (int i = 0; i < count; ++i) {
    const GameObject* mark = nodeArray[static_cast<std::size_t>(i)].Get();
    if (!mark) continue;
    if (SpriteRenderer* sprite = SpriteOf(static_cast<std::size_t>(i), *mark))
      sprite->color = TargetingMarkColor(i, count, progress, baseColor);
    else
      everySpritePainted = false;  // a sprite added to it later must be painted then
  }
  paintedFilled_ = everySpritePainted ? filled : -1;
  paintedBase_ = baseColor;
}

bool ProgressBarProgression::MarksAsPainted() const {
  if (sprites_.size() != nodeArray.size()) return false;
  for (std::size_t i = 0; i < nodeArray.size(); ++i)
    if (nodeArray[i].handle() != sprites_[i].mark) return false;
  return true;
}

}  // namespace lc
