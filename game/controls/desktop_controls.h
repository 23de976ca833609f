#pragma once
// Desktop play. A mouse is one finger, so it cannot work the pad and aim at once: the keyboard
// and a gamepad work the left-hand controls instead, through the same components and calls the
// touch controls use, so every rule of the pad and the buttons holds whatever the device.
//
//   walking      keys or the left stick press the movement pad (MovementBase reads
//                MoveDirection), with its input delay, preservation window and events;
//   traversal    held, like a finger resting on the traversal button (ActionButtonTouch reads it);
//   weapons      a key per weapon and one for the fire mode press the HUD's WeaponButton;
//   dodge        a finger is put on the dodge button while the key is held (its tap rule applies);
//   reload       the player's motor is asked to reload.
// The gamepad's right stick moves an on-screen pointer that taps and holds like a finger
// (engine/input/gamepad.h); it is drawn here.
//
// The bindings come from a JSON file the player can edit (KeyBindings::PlayerFile).
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class CharacterMotor;
class WeaponButton;

enum class ControlAction : int {
  MoveUp,
  MoveDown,
  MoveLeft,
  MoveRight,
  Traversal,
  Dodge,
  Reload,
  Weapon1,
  Weapon2,
  FireMode,
  Pointer,  // gamepad only: presses the on-screen pointer
};
inline constexpr std::size_t kControlActionCount = 11;

struct ControlBinding {
  std::vector<int> keys;     // SDL scancodes
  std::vector<int> buttons;  // Gamepad input ids
};

class KeyBindings {
 public:
  // The action's name in the file ("moveUp", "traversal", "weapon1", "fireMode", ...).
  static std::string_view ActionName(ControlAction action);
  // WASD and the arrows, Space, Left Shift, R, 1, 2, F; on the gamepad the d-pad, A, B, X, the
  // shoulders for the weapons, Y for the fire mode and the right trigger for the pointer.
  static KeyBindings Defaults();
  // Reads `file` over the defaults:
  //   {"keyboard": {"moveUp": ["W", "Up"], ...}, "gamepad": {"dodge": ["b"], ...}}
  // Keys are SDL key names, gamepad inputs SDL game-controller names. An action the file leaves
  // out keeps its default. A bad entry (unknown action, key or button, wrong type) is reported in
  // `problems`, naming the file and the entry, and keeps its default; a file that cannot be read
  // or parsed gives all the defaults and one problem.
  static KeyBindings Load(const std::filesystem::path& file, std::vector<std::string>& problems);
  // The player's own file, $XDG_CONFIG_HOME/lastcall/keybindings.json (~/.config when unset),
  // when it exists; otherwise <content>/config/keybindings.json.
  static std::filesystem::path PlayerFile(const std::filesystem::path& contentRoot);

  const ControlBinding& operator[](ControlAction a) const {
    return bindings_[static_cast<std::size_t>(a)];
  }
  ControlBinding& operator[](ControlAction a) { return bindings_[static_cast<std::size_t>(a)]; }

 private:
  std::array<ControlBinding, kControlActionCount> bindings_;
};

class DesktopControls : public Behaviour {
 public:
  static void Reflect(TypeBuilder<DesktopControls>& t);

  // ---- designer settings
  std::string bindingsFile;     // empty: KeyBindings::PlayerFile of the content folder
  Ref<GameObject> dodgeButton;  // empty: the object named "Dodge Icon"

  const KeyBindings& bindings() const { return bindings_; }
  void SetBindings(KeyBindings bindings);

  // ---- this frame
  // The walking direction of the keys, the d-pad and the left stick, as a unit vector; false
  // when there is none.
  bool MoveDirection(Vec2& out) const;
  bool Held(ControlAction action) const;
  bool Pressed(ControlAction action) const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnOverlay() override;

  // The finger id of the dodge key's finger.
  static constexpr int kDodgeFingerId = -3;

 private:
  void PressWeaponButton(int weaponOrder);
  void ApplyPointerButtons() const;

  KeyBindings bindings_ = KeyBindings::Defaults();
  Ref<CharacterMotor> playerMotor_;
  std::vector<WeaponButton*> buttons_;  // scratch for look-ups, reserved at the start
  bool dodgeFingerDown_ = false;
};

}  // namespace lc
