#pragma once
// Registers the UI component types (RectTransform, Canvas, CanvasScaler, CanvasGroup, Image,
// Text, Button, BoxCollider2D, EventSystem) and the sprite loader. Idempotent.
namespace lc {
void RegisterUiComponents();
}
