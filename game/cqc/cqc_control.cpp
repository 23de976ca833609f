#include "game/cqc/cqc_control.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "game/core/enemy_attributes.h"
#include "game/core/game_manager.h"
#include "game/core/score_manager.h"
#include "game/cqc/cqc_entry.h"
#include "game/cqc/cqc_time.h"
#include "game/cqc/touch_cqc.h"
#include "game/motor/character_motor.h"
#include "game/motor/gun.h"
#include "game/motor/hit.h"
#include "game/motor/motor_messages.h"

namespace lc {

namespace {
constexpr float kBlowDamage = 10;
}

void CQCControl::Reflect(TypeBuilder<CQCControl>& t) {
  t.Field("panel", &CQCControl::panel, "the encounter panel");
  t.Field("cqcTime", &CQCControl::cqcTime, "object with the countdown's CQCTime");
  t.Field("cqcPlayArea", &CQCControl::cqcPlayArea, "object with the puzzle's TouchCQC");
  t.Field("normalGameplayObjects", &CQCControl::normalGameplayObjects,
          "HUD objects hidden during an encounter");
  t.Field("fightSequences", &CQCControl::fightSequences, "takedown pictures, three per entry");
  t.Field("currentEnemy", &CQCControl::currentEnemy);
  t.Field("currentPlayer", &CQCControl::currentPlayer);
  t.Method("EndCQCUnsuccessfully", &CQCControl::EndCQCUnsuccessfully);
}

void CQCControl::Awake() {
  // The panel wakes once now, hidden, so that what it makes when it wakes (the fight-pose
  // display's copy) is not made during an encounter.
  if (GameObject* p = panel.Get()) {
    p->SetActive(true);
    p->SetActive(false);
  }
}

void CQCControl::Start() {
  hiddenObjects_.assign(normalGameplayObjects.size(), false);
  if (GameObject* manager = World::Current().Find("GameManager")) {
    _scoreManager.Set(manager->GetComponent<ScoreManager>());
    gameManager.Set(manager->GetComponent<GameManager>());
  }
}

bool CQCControl::Paused() const {
  if (Time::timeScale() <= 0) return true;
  const GameManager* manager = gameManager.Get();
  return manager && manager->IsPaused();
}

void CQCControl::HideNormalGameplay() {
  if (hiddenObjects_.size() < normalGameplayObjects.size())
    hiddenObjects_.resize(normalGameplayObjects.size());
  for (std::size_t i = 0; i < normalGameplayObjects.size(); ++i) {
    GameObject* o = normalGameplayObjects[i].Get();
    if (!o || !o->activeSelf()) continue;
    hiddenObjects_[i] = true;
    o->SetActive(false);
  }
}

void CQCControl::RestoreNormalGameplay() {
  for (std::size_t i = 0; i < normalGameplayObjects.size() && i < hiddenObjects_.size(); ++i) {
    if (!hiddenObjects_[i]) continue;
    hiddenObjects_[i] = false;
    if (GameObject* o = normalGameplayObjects[i].Get()) o->SetActive(true);
  }
}

void CQCControl::StartCQC(GameObject& player, GameObject& enemy) {
  running_ = true;
  currentEnemy.Set(&enemy);
  currentPlayer.Set(&player);
  HideNormalGameplay();
  Time::SetTimeScale(kEncounterTimeScale);

  const EnemyAttributes* attributes = enemy.GetComponent<EnemyAttributes>();
  const int counterSkill = attributes ? attributes->CounterSkill() : 0;
  const int combatSkill = attributes ? attributes->CombatSkill() : 0;
  if (CQCTime* timer = cqcTime.Get()) timer->Begin(static_cast<float>(counterSkill) * 1000.0f);
  if (GameObject* p = panel.Get()) p->SetActive(true);

  FightSequences sequence;
  sequenceIndex_ = -1;
  if (!fightSequences.empty()) {
    sequenceIndex_ = Random::Range(0, static_cast<int>(fightSequences.size()));
    sequence = fightSequences[static_cast<std::size_t>(sequenceIndex_)];
  }
  if (TouchCQC* puzzle = cqcPlayArea.Get()) puzzle->SetPlayArea(combatSkill, sequence);
}

void CQCControl::EndCQC(bool success) {
  if (!running_) return;
  running_ = false;

  GameObject* player = currentPlayer.Get();
  GameObject* enemy = currentEnemy.Get();
  CharacterMotor* motor = player ? player->GetComponent<CharacterMotor>() : nullptr;
  if (TouchCQC* puzzle = cqcPlayArea.Get()) puzzle->WrapUp();
  if (CQCTime* timer = cqcTime.Get()) {
    timer->challengeCompleted = false;
    timer->firstPass = false;
  }

  RestoreNormalGameplay();
  // Ended while paused (only a script can): the pause's end brings the full speed back.
  if (Time::timeScale() > 0) Time::SetTimeScale(1);
  if (GameObject* p = panel.Get()) p->SetActive(false);

  // An enemy killed meanwhile (a shot already on its way) was scored by that shot.
  const CharacterMotor* enemyMotor = enemy ? enemy->GetComponent<CharacterMotor>() : nullptr;
  if (motor && enemy && (!enemyMotor || enemyMotor->IsAlive)) {
    Hit hit;
    hit.Position = enemy->transform().position();
    hit.Normal = enemy->transform().position() - player->transform().position();
    hit.Damage = kBlowDamage;
    hit.Attacker.Set(player);
    hit.Target.Set(enemy);

    if (!success) {
      const int weapon = motor->CurrentWeapon;
      if (weapon >= 1 && weapon <= static_cast<int>(motor->Weapons.size()))
        if (GameObject* item = motor->Weapons[static_cast<std::size_t>(weapon - 1)].Item.Get()) {
          item->SendMessage(kOnFire, 0.0f);
          if (Gun* gun = item->GetComponent<Gun>()) gun->Clip = std::max(0, gun->Clip - 1);
        }
      motor->ResetCombo();
    }
    motor->AddCombo();
    if (ScoreManager* score = _scoreManager.Get()) {
      const Gun* gun = motor->GetGun();
      score->AddKillScore(enemy, gun ? gun->killReward : 0, success, motor->comboCount);
    }
    enemy->SendMessage(kOnHit, hit);
  }

  if (player)
    if (auto* entry = player->GetComponent<CQCEntry>()) entry->inCQC = false;
  if (motor) motor->inCombat = false;
}

void CQCControl::OnMatchResumed() {
  if (!running_) return;
  Time::SetTimeScale(kEncounterTimeScale);
  HideNormalGameplay();
}

}  // namespace lc
