#include "game/tutorial/tutorial_bullet_listener.h"

#include <charconv>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/ai/ai_controller.h"
#include "game/core/game_manager.h"
#include "game/motor/character_motor.h"
#include "game/motor/gun.h"
#include "game/tutorial/tutorial_manager.h"

namespace lc {
namespace {

// The counter's whole number; none while it shows anything else (the placeholder before the
// first reading).
std::optional<int> Reading(const Text* counter) {
  if (!counter) return std::nullopt;
  const std::string& s = counter->text();
  int n = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return n;
}

}  // namespace

void TutorialBulletListener::Reflect(TypeBuilder<TutorialBulletListener>& t) {
  t.Field("bulletCounter", &TutorialBulletListener::bulletCounter,
          "the HUD's ammunition counter; empty: the active layout's");
  t.Field("heroMotor", &TutorialBulletListener::heroMotor,
          "the player's motor; empty: the object tagged Player");
}

void TutorialBulletListener::Start() {
  tutorialMgn.Set(GetComponent<TutorialManager>());
  if (!heroMotor)
    if (GameObject* player = World::Current().FindWithTag("Player"))
      heroMotor.Set(player->GetComponent<CharacterMotor>());
  if (!bulletCounter)
    if (TutorialManager* director = tutorialMgn.Get())
      if (GameManager* match = director->gameManager.Get())
        if (GameObject* counter = match->ammoCounter.Get())
          bulletCounter.Set(counter->GetComponentInChildren<Text>(true));
}

void TutorialBulletListener::Update() {
  TutorialManager* director = tutorialMgn.Get();
  if (!director) return;
  const std::optional<int> n = Reading(bulletCounter.Get());
  const CharacterMotor* hero = heroMotor.Get();
  const Gun* gun = hero ? hero->GetGun() : nullptr;
  const auto fireMode = [gun](WeaponCurrentFireMode mode) {
    return gun && gun->GetCurrentFireMode() == mode;
  };
  const auto fire = [this](Check c) {
    done_[c] = true;
    return true;
  };
  auto& d = done_;

  if (n == 25 && !d[kSemiAuto] && fire(kSemiAuto)) director->StartAmmoCounterTutorial();
  if (d[kSemiAuto] && n == 30 && !d[kReload] && fire(kReload))
    director->StartAutoFireTutorialIntro();
  if (d[kReload] && !d[kAutoFire] && fireMode(WeaponCurrentFireMode::FullAutomatic) &&
      fire(kAutoFire))
    director->StartAutoFireOutroTutorial();
  if (d[kAutoFire] && n == 0 && !d[kAutoFireShoot] && fire(kAutoFireShoot))
    director->StartPistolTutorialIntro();
  if (d[kAutoFireShoot] && !d[kPistol] && fireMode(WeaponCurrentFireMode::SemiAutomatic) &&
      fire(kPistol))
    director->StartArmorTutorial();
  if (d[kPistol] && !d[kAbility] && hero && hero->inDodge) fire(kAbility);
  if (d[kAbility] && !d[kAbilityFinished] && hero && !hero->inDodge && fire(kAbilityFinished))
    director->StartLocatorTutorial();

  GameObject* enemy = director->enemy.Get();
  if (d[kAbilityFinished] && !d[kEnemyApproach] && enemy)
    if (const auto* ai = enemy->GetComponent<AIController>();
        ai && ai->isVisible && fire(kEnemyApproach))
      director->StartEnemyAimOutro();
  if (d[kEnemyApproach] && !d[kEnemyKill] && enemy)
    if (const auto* motor = enemy->GetComponent<CharacterMotor>();
        motor && !motor->IsAlive && fire(kEnemyKill))
      director->StartEnemyFeedbackIntro();
}

}  // namespace lc
