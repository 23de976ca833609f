#include "game/register_game.h"

#include "game/ai/register_ai.h"
#include "game/audio/register_audio_game.h"
#include "game/controls/register_controls.h"
#include "game/controls/register_controls_input.h"
#include "game/core/register_core.h"
#include "game/cqc/register_cqc.h"
#include "game/effects/register_effects.h"
#include "game/frontend/register_scene_flow.h"
#include "game/frontend/register_settings.h"
#include "game/hud/register_hud.h"
#include "game/localization/register_localization_game.h"
#include "game/motor/register_gunplay.h"
#include "game/motor/register_motor.h"
#include "game/scenery/register_scenery.h"
#include "game/services/register_services.h"
#include "game/spawning/enemy_type_components.h"
#include "game/spawning/register_spawner.h"
#include "game/spawning/register_spawning.h"
#include "game/tutorial/register_tutorial.h"

namespace lc {

void RegisterGameComponents() {
  RegisterServicesComponents();
  RegisterLocalizationGameComponents();
  RegisterCoreGameComponents();
  RegisterAudioGameComponents();
  RegisterMotorComponents();
  RegisterGunplayComponents();
  RegisterControlsComponents();
  RegisterEnemyTypeComponents();
  RegisterControlsInputComponents();
  RegisterSpawningComponents();
  RegisterAIComponents();
  RegisterSpawnerComponents();
  RegisterHudComponents();
  RegisterEffectsComponents();
  RegisterSceneryComponents();
  RegisterSceneFlowComponents();
  RegisterCQCComponents();
  RegisterSettingsComponents();
  RegisterTutorialComponents();
}

}  // namespace lc
