#pragma once
namespace lc {
// Registers the localization components of the engine layer and LocalizedText and LocolizeTest
// (idempotent).
void RegisterLocalizationGameComponents();
}  // namespace lc
