#pragma once
namespace lc {
// Registers the movement pad, the traversal and weapon buttons and the desktop controls
// (idempotent).
void RegisterControlsInputComponents();
}  // namespace lc
