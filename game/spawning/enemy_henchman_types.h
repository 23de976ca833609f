#pragma once
// The henchman's five type components, one per rank. Their public `rank` and `type` fields fix
// what the enemy reports (a designer may change them on a template); the grade read follows the
// class.
#include "engine/core/type_builder.h"
#include "game/spawning/enemy_base_type.h"

namespace lc {

template <EnemyRanks R>
class EnemyHenchmanType final : public EnemyBaseType {
 public:
  EnemyRanks rank = R;
  EnemyTypes type = EnemyTypes::Henchman;

  std::string_view Grade() const override { return GradeLabel(R); }
  EnemyRanks RankValue() const override { return rank; }
  EnemyTypes TypeValue() const override { return type; }

  static void Reflect(TypeBuilder<EnemyHenchmanType>& t) {
    t.Field("rank", &EnemyHenchmanType::rank).Field("type", &EnemyHenchmanType::type);
  }
};

using EnemyHenchmanPrivateType = EnemyHenchmanType<EnemyRanks::Private>;
using EnemyHenchmanSpecialistType = EnemyHenchmanType<EnemyRanks::Specialist>;
using EnemyHenchmanCorporalType = EnemyHenchmanType<EnemyRanks::Corporal>;
using EnemyHenchmanSergeantType = EnemyHenchmanType<EnemyRanks::Sergeant>;
using EnemyHenchmanVeteranType = EnemyHenchmanType<EnemyRanks::Veteran>;

}  // namespace lc
