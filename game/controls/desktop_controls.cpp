#include "game/controls/desktop_controls.h"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/ui/box_collider_2d.h"
#include "engine/ui/overlay.h"
#include "game/controls/movement_base.h"
#include "game/controls/weapon_button.h"
#include "game/motor/character_motor.h"

namespace lc {

namespace {

// Indexed by the value of ControlAction, so the order must follow the enum. The same names are the
// keys of the bindings file.
constexpr std::array<std::string_view, kControlActionCount> kActionNames{
    "moveUp", "moveDown", "moveLeft", "moveRight", "traversal", "dodge",
    "reload", "weapon1",  "weapon2",  "fireMode",  "pointer"};

bool ActionFromName(std::string_view name, ControlAction& out) {
  for (std::size_t i = 0; i < kActionNames.size(); ++i)
    if (kActionNames[i] == name) return out = static_cast<ControlAction>(i), true;
  return false;
}

// Reads one section ("keyboard" or "gamepad") into `out`, entry by entry.
void ReadSection(const nlohmann::json& root, const char* section, bool keyboard,
                 const std::string& file, KeyBindings& out, std::vector<std::string>& problems) {
  const auto it = root.find(section);
  if (it == root.end()) return;
  if (!it->is_object()) {
    problems.push_back(file + ": \"" + section + "\" must be an object of actions; defaults used");
    return;
  }
  for (const auto& [name, value] : it->items()) {
    const std::string where = file + ": " + section + "." + name;
    ControlAction action{};
    if (!ActionFromName(name, action)) {
      problems.push_back(where + ": no such action");
      continue;
    }
    if (keyboard && action == ControlAction::Pointer) {
      problems.push_back(where + ": the pointer is worked by the gamepad only");
      continue;
    }
    std::vector<std::string> names;
    if (value.is_string()) {
      names.push_back(value.get<std::string>());
    } else if (value.is_array() && std::all_of(value.begin(), value.end(),
                                               [](const auto& v) { return v.is_string(); })) {
      for (const auto& v : value) names.push_back(v.get<std::string>());
    } else {
      problems.push_back(where + ": expected a name or a list of names; default kept");
      continue;
    }
    // Collected apart from the bindings, so that one unknown name in a list leaves the action's
    // default whole. An empty list passes the checks above, since all_of is true for no elements,
    // and unbinds the action on this device.
    std::vector<int> ids;
    bool ok = true;
    for (const std::string& n : names) {
      const int id = keyboard ? Input::Scancode(n) : Gamepad::InputFromName(n);
      // Zero counts as a failure for a key but as a valid gamepad input, hence the two limits.
      if (keyboard ? id <= 0 : id < 0) {
        problems.push_back(where + ": unknown " + (keyboard ? "key" : "gamepad button") + " \"" +
                           n + "\"; default kept");
        ok = false;
        break;
      }
      ids.push_back(id);
    }
    // Replaces rather than extends: "reload": ["T"] under "keyboard" drops the default R, while
    // the gamepad button for reload stays.
    if (ok) (keyboard ? out[action].keys : out[action].buttons) = std::move(ids);
  }
}

}  // namespace

// ---------------------------------------------------------------- bindings

std::string_view KeyBindings::ActionName(ControlAction action) {
  return kActionNames[static_cast<std::size_t>(action)];
}

// The names must be ones that Input::Scancode and Gamepad::InputFromName know, since the ids are
// stored here without a check. Pointer gets a gamepad input alone, just as ReadSection refuses it
// a key.
KeyBindings KeyBindings::Defaults() {
  KeyBindings b;
  auto keys = [&](ControlAction a, std::initializer_list<const char*> names) {
    for (const char* n : names) b[a].keys.push_back(Input::Scancode(n));
  };
  auto pad = [&](ControlAction a, std::initializer_list<const char*> names) {
    for (const char* n : names) b[a].buttons.push_back(Gamepad::InputFromName(n));
  };
  keys(ControlAction::MoveUp, {"W", "Up"});
  keys(ControlAction::MoveDown, {"S", "Down"});
  keys(ControlAction::MoveLeft, {"A", "Left"});
  keys(ControlAction::MoveRight, {"D", "Right"});
  keys(ControlAction::Traversal, {"Space"});
  keys(ControlAction::Dodge, {"Left Shift"});
  keys(ControlAction::Reload, {"R"});
  keys(ControlAction::Weapon1, {"1"});
  keys(ControlAction::Weapon2, {"2"});
  keys(ControlAction::FireMode, {"F"});
  pad(ControlAction::MoveUp, {"dpup"});
  pad(ControlAction::MoveDown, {"dpdown"});
  pad(ControlAction::MoveLeft, {"dpleft"});
  pad(ControlAction::MoveRight, {"dpright"});
  pad(ControlAction::Traversal, {"a"});
  pad(ControlAction::Dodge, {"b"});
  pad(ControlAction::Reload, {"x"});
  pad(ControlAction::Weapon1, {"leftshoulder"});
  pad(ControlAction::Weapon2, {"rightshoulder"});
  pad(ControlAction::FireMode, {"y"});
  pad(ControlAction::Pointer, {"righttrigger"});
  return b;
}

KeyBindings KeyBindings::Load(const std::filesystem::path& file,
                              std::vector<std::string>& problems) {
  KeyBindings b = Defaults();
  const std::string name = file.string();
  nlohmann::json root;
  if (std::string error; !ReadJsonDataFile(file, root, error)) {
    problems.push_back(error + "; the default bindings are used");
    return b;
  }
  if (!root.is_object()) {
    problems.push_back(name +
                       ": expected an object with \"keyboard\" and \"gamepad\"; the "
                       "default bindings are used");
    return b;
  }
  for (const auto& [section, value] : root.items())
    if (section != "keyboard" && section != "gamepad")
      problems.push_back(name + ": \"" + section + "\" is no section (keyboard, gamepad)");
  ReadSection(root, "keyboard", true, name, b, problems);
  ReadSection(root, "gamepad", false, name, b, problems);
  return b;
}

// Picks one file and merges nothing: an action left out of the player's own file gets the built-in
// default, not the entry from the file under contentRoot.
std::filesystem::path KeyBindings::PlayerFile(const std::filesystem::path& contentRoot) {
  std::filesystem::path config;
  // As the other XDG folders: an unset or relative value falls back to the default.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME");
      xdg && std::filesystem::path(xdg).is_absolute())
    config = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    config = std::filesystem::path(home) / ".config";
  if (!config.empty()) {
    std::error_code ec;
    const auto own = config / "lastcall" / "keybindings.json";
    if (std::filesystem::is_regular_file(own, ec)) return own;
  }
  return contentRoot / "config" / "keybindings.json";
}

// ---------------------------------------------------------------- component

void DesktopControls::Reflect(TypeBuilder<DesktopControls>& t) {
  t.Field("bindingsFile", &DesktopControls::bindingsFile,
          "bindings file; empty: the player's own, else content/config/keybindings.json");
  t.Field("dodgeButton", &DesktopControls::dodgeButton, "the dodge button; null: \"Dodge Icon\"");
}

void DesktopControls::SetBindings(KeyBindings bindings) {
  bindings_ = std::move(bindings);
  ApplyPointerButtons();
}

// The Gamepad keeps its own copy of the pointer's button choice, so it has to be told when the
// bindings change. Without a current gamepad nothing happens; Start repeats the call, which also
// covers an Awake that returned early.
void DesktopControls::ApplyPointerButtons() const {
  if (Gamepad* pad = Gamepad::CurrentOrNull())
    pad->SetPointerButtons(bindings_[ControlAction::Pointer].buttons);
}

void DesktopControls::Awake() {
  std::filesystem::path file = bindingsFile;
  if (file.empty()) {
    const auto& root = data::Content::Current().root();
    if (root.empty()) return;  // no content folder (a test): the defaults stand
    file = KeyBindings::PlayerFile(root);
  }
  std::vector<std::string> problems;
  SetBindings(KeyBindings::Load(file, problems));
  for (const std::string& p : problems) log::Error("key bindings: {}", p);
}

void DesktopControls::Start() {
  World& world = World::Current();
  GameObject* player = world.FindWithTag("Player");
  playerMotor_.Set(player ? player->GetComponent<CharacterMotor>() : nullptr);
  if (!dodgeButton) dodgeButton.Set(world.Find("Dodge Icon"));
  buttons_.reserve(16);
  ApplyPointerButtons();
}

bool DesktopControls::Held(ControlAction action) const {
  const ControlBinding& b = bindings_[action];
  if (const Input* input = Input::CurrentOrNull())
    for (int key : b.keys)
      if (input->GetKey(key)) return true;
  if (const Gamepad* pad = Gamepad::CurrentOrNull())
    for (int button : b.buttons)
      if (pad->Held(button)) return true;
  return false;
}

// Looks for the change to down, key by key: with two keys bound, the second one going down reports
// a press though the first is still held.
bool DesktopControls::Pressed(ControlAction action) const {
  const ControlBinding& b = bindings_[action];
  if (const Input* input = Input::CurrentOrNull())
    for (int key : b.keys)
      if (input->GetKeyDown(key)) return true;
  if (const Gamepad* pad = Gamepad::CurrentOrNull())
    for (int button : b.buttons)
      if (pad->Pressed(button)) return true;
  return false;
}

// Gives a direction of length 1, without strength: W with D yields about (0.71, 0.71), and a stick
// at (0.3, 0.4) yields (0.6, 0.8). The stick is read only while the digital inputs add up to zero,
// which includes opposite keys held together. On false, out is unchanged.
bool DesktopControls::MoveDirection(Vec2& out) const {
  Vec2 d(0);
  if (Held(ControlAction::MoveRight)) d.x += 1;
  if (Held(ControlAction::MoveLeft)) d.x -= 1;
  if (Held(ControlAction::MoveUp)) d.y += 1;
  if (Held(ControlAction::MoveDown)) d.y -= 1;
  if (const Gamepad* pad = Gamepad::CurrentOrNull(); pad && glm::dot(d, d) == 0)
    d = pad->leftStick();
  if (glm::dot(d, d) <= 0) return false;
  out = glm::normalize(d);
  return true;
}

// Presses the first active button with this order and stops there; inactive ones are skipped, and
// without a match nothing happens.
void DesktopControls::PressWeaponButton(int weaponOrder) {
  buttons_.clear();
  World::Current().FindObjectsOfType(buttons_);
  for (WeaponButton* button : buttons_)
    if (button->weaponOrder == weaponOrder && button->isActiveAndEnabled()) return button->Press();
}

void DesktopControls::Update() {
  if (!playerMotor_)
    if (GameObject* player = World::Current().FindWithTag("Player"))
      playerMotor_.Set(player->GetComponent<CharacterMotor>());

  if (Pressed(ControlAction::Weapon1)) PressWeaponButton(1);
  if (Pressed(ControlAction::Weapon2)) PressWeaponButton(2);
  // Sent as a press on the button of the weapon already in hand, so with CurrentWeapon at 0 there
  // is nothing to press.
  if (Pressed(ControlAction::FireMode))
    if (const CharacterMotor* motor = playerMotor_.Get(); motor && motor->CurrentWeapon > 0)
      PressWeaponButton(motor->CurrentWeapon);
  // Uses Held, not Pressed: the motor is asked again in every frame in which the key is down.
  if (Held(ControlAction::Reload))
    if (CharacterMotor* motor = playerMotor_.Get()) motor->InputReload();

  // The dodge button counts taps of fingers on it: the key is such a finger while it is held.
  Input* input = Input::CurrentOrNull();
  const bool dodgeHeld = Held(ControlAction::Dodge);
  // Acts only on a change, so a held key injects one Began and its release one Ended.
  if (input && dodgeHeld != dodgeFingerDown_) {
    // Another HUD layout may have become the shown one since (the orientation changed).
    if (dodgeHeld && (!dodgeButton || !dodgeButton->activeInHierarchy()))
      if (GameObject* shown = World::Current().Find("Dodge Icon")) dodgeButton.Set(shown);
    const GameObject* button = dodgeButton.Get();
    const BoxCollider2D* area = button ? FindControlCollider(*button) : nullptr;
    // A release goes through even when the button's collider is gone, as the injected finger would
    // otherwise stay down; it then ends at (0, 0). A press without a collider is not recorded, so
    // it is tried again in the next frame while the key is held.
    if (area || dodgeFingerDown_) {
      const Vec2 at = area ? area->bounds().center() : Vec2(0);
      input->Inject(kDodgeFingerId, dodgeHeld ? TouchPhase::Began : TouchPhase::Ended, at);
      dodgeFingerDown_ = dodgeHeld;
    }
  }
}

void DesktopControls::OnOverlay() {
  const Gamepad* pad = Gamepad::CurrentOrNull();
  if (!pad || !pad->pointerShown()) return;
  ui::Overlay& overlay = ui::Overlay::Current();
  const Vec2 p = pad->pointer();
  const float outer = pad->pointerDown() ? 10.0f : 14.0f;
  // The dark square goes first and the light one 3 inside it, which leaves a border: 28 wide
  // around 22, or 20 around 14 while the pointer is down.
  overlay.DrawRect({p.x - outer, p.y - outer, 2 * outer, 2 * outer}, Vec4(0, 0, 0, 0.6f));
  overlay.DrawRect({p.x - outer + 3, p.y - outer + 3, 2 * outer - 6, 2 * outer - 6},
                   Vec4(1, 1, 1, 0.85f));
}

}  // namespace lc
