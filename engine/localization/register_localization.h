#pragma once
namespace lc {
// Registers JsonTableManager and LocalizedLabel (idempotent).
void RegisterLocalizationComponents();
}  // namespace lc
