#pragma once
namespace lc {
// Registers the movement pad, the traversal, dodge and weapon buttons and the desktop controls,
// and the HUD animators' state behaviour PlayStateClip (idempotent; before animators load).
void RegisterControlsInputComponents();
}  // namespace lc
