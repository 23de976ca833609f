#pragma once
// The two HUD marker pools: kill markers (KillSymbolManager, on the "Popups" object of each HUD
// layout) and tap-to-kill markers (PopupSymbolManager, one in play). Each holds 11 copies of its
// template, made on its first frame under its container.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "game/spawning/pool_manager.h"

namespace lc {

template <class T>
class TypeBuilder;
namespace data {
class Prefab;
}

class KillSymbolManager : public Behaviour {
 public:
  static constexpr int kPoolSize = 11;

  AssetRef<data::Prefab> killSymbol;  // the template; designer setting
  std::unique_ptr<PoolManager> killSymbolPool;

  void Start() override;

  static void Reflect(TypeBuilder<KillSymbolManager>& t);
};

class PopupSymbolManager : public Behaviour {
 public:
  static constexpr int kPoolSize = 11;

  AssetRef<data::Prefab> TapToKillSymbol;  // the template; designer setting
  std::unique_ptr<PoolManager> TapToKillSymbolPool;

  void Start() override;

  static void Reflect(TypeBuilder<PopupSymbolManager>& t);
};

}  // namespace lc
