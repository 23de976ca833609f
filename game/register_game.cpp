#include "game/register_game.h"

#include "game/audio/register_audio_game.h"
#include "game/core/register_core.h"
#include "game/localization/register_localization_game.h"
#include "game/motor/register_motor.h"
#include "game/services/register_services.h"
#include "game/spawning/enemy_type_components.h"
#include "game/spawning/register_spawning.h"

namespace lc {

void RegisterGameComponents() {
  RegisterServicesComponents();
  RegisterLocalizationGameComponents();
  RegisterCoreGameComponents();
  RegisterAudioGameComponents();
  RegisterMotorComponents();
  RegisterEnemyTypeComponents();
  RegisterSpawningComponents();
}

}  // namespace lc
