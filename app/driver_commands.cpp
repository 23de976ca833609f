#include "app/driver_commands.h"

#include "app/key_commands.h"
#include "app/state_command.h"
#include "app/warp_command.h"

#include <cctype>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/automation/driver.h"
#include "engine/core/project_settings.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/store/save_services.h"
#include "game/motor/hit.h"
#include "game/motor/motor_messages.h"

namespace lc {
namespace {

// Touches far off any screen are a script's mistake; the cap keeps the int conversion defined.
constexpr double kMaxScreenCoordinate = 1e6;

// The number as a float, false when a float cannot hold it.
bool FiniteFloat(const automation::Json& j, float& out) {
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// Reads the optional "since" id that both event commands use as their lower bound. A missing
// value, a text or a fraction such as 3.5 counts as 0; a client can poll by passing back the last
// id it received.
std::int64_t SinceId(const automation::Json& c) {
  auto it = c.find("since");
  return it != c.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

// A touch at a screen pixel (origin bottom left), taking effect on the next step.
void AddTouchCommand(automation::Driver& driver) {
  driver.AddCommand("touch", [](const automation::Json& c, automation::Json&, std::string& error) {
    Input* input = Input::CurrentOrNull();
    if (!input) return error = "no input layer", false;
    auto number = [&](const char* key, double& out) {
      auto it = c.find(key);
      if (it == c.end() || !it->is_number()) return false;
      out = it->get<double>();
      return std::abs(out) <= kMaxScreenCoordinate;
    };
    double id = 0, x = 0, y = 0;
    if (!number("id", id) || !number("x", x) || !number("y", y) || id != std::floor(id))
      return error = fmt::format(
                 "\"id\" (a whole number), \"x\" and \"y\" (numbers within "
                 "+-{}) are required",
                 kMaxScreenCoordinate),
             false;
    auto phaseIt = c.find("phase");
    if (phaseIt == c.end() || !phaseIt->is_string()) return error = "\"phase\" is required", false;
    std::string phaseName = phaseIt->get<std::string>();
    for (char& ch : phaseName) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    static constexpr std::pair<const char*, TouchPhase> kPhases[] = {
        {"began", TouchPhase::Began},
        {"moved", TouchPhase::Moved},
        {"stationary", TouchPhase::Stationary},
        {"ended", TouchPhase::Ended},
        {"canceled", TouchPhase::Canceled}};
    for (const auto& [name, phase] : kPhases) {
      if (phaseName == name) {
        input->Inject(static_cast<int>(id), phase,
                      Vec2(static_cast<float>(x), static_cast<float>(y)));
        return true;
      }
    }
    return error = "\"phase\" is one of began, moved, stationary, ended, canceled", false;
  });
}

// {"cmd":"raycast","origin":[x,y,z],"direction":[x,y,z],"maxDistance":D,"layers":["Cover"],
//  "triggers":false} -> "hit": false, or "hit": true with "point", "normal", "distance", "path".
void AddRaycastCommand(automation::Driver& driver) {
  driver.AddCommand("raycast", [](const automation::Json& c, automation::Json& a,
                                  std::string& error) {
    auto vec = [&](const char* key, Vec3& out) {
      auto it = c.find(key);
      if (it == c.end() || !it->is_array() || it->size() != 3) return false;
      for (int i = 0; i < 3; ++i) {
        if (!(*it)[i].is_number() || !FiniteFloat((*it)[i], out[i])) return false;
      }
      return true;
    };
    Vec3 origin, direction;
    if (!vec("origin", origin) || !vec("direction", direction))
      return error = "\"origin\" and \"direction\" ([x, y, z] of finite numbers) are required",
             false;
    float maxDistance = Physics::kInfinity;
    if (auto it = c.find("maxDistance"); it != c.end()) {
      if (!it->is_number() || !FiniteFloat(*it, maxDistance) || maxDistance < 0)
        return error = "\"maxDistance\" must be a finite number >= 0", false;
    }
    std::uint32_t mask = Physics::kAllLayers;
    if (auto it = c.find("layers"); it != c.end()) {
      if (!it->is_array()) return error = "\"layers\" must be a list of layer names", false;
      mask = 0;
      for (const auto& name : *it) {
        const int layer =
            name.is_string() ? ProjectSettings::Current().NameToLayer(name.get<std::string>()) : -1;
        if (layer < 0) return error = "unknown layer " + name.dump(), false;
        mask |= 1u << layer;
      }
    }
    bool triggers = false;
    if (auto it = c.find("triggers"); it != c.end()) {
      if (!it->is_boolean()) return error = "\"triggers\" takes true or false", false;
      triggers = it->get<bool>();
    }
    RaycastHit hit;
    if (!Physics::Raycast(origin, direction, hit, maxDistance, mask,
                          triggers ? QueryTriggers::Collide : QueryTriggers::Ignore)) {
      a["hit"] = false;
      return true;
    }
    a["hit"] = true;
    a["point"] = automation::ToJson(hit.point);
    a["normal"] = automation::ToJson(hit.normal);
    a["distance"] = hit.distance;
    if (GameObject* g = hit.gameObject()) a["path"] = g->Path();
    return true;
  });
}

// The stored analytics and social events, oldest first, after the id given as "since".
void AddEventCommands(automation::Driver& driver) {
  driver.AddCommand(
      "events", [](const automation::Json& c, automation::Json& a, std::string& error) {
        store::SaveServices* save = store::SaveServices::Current();
        if (!save) return error = "no save database is open", false;
        automation::Json list = automation::Json::array();
        // The stored data is parsed so that the client receives it as nested JSON and not as an
        // escaped string. Parsing is told not to throw, so a malformed row raises no exception
        // here.
        for (const auto& row : save->events().AnalyticsSince(SinceId(c)))
          list.push_back({{"id", row.id},
                          {"name", row.name},
                          {"data", automation::Json::parse(row.data, nullptr, false)}});
        a["events"] = std::move(list);
        return true;
      });
  // Answers under the same "events" key as the command above, but passes on tag, content and
  // description without parsing them.
  driver.AddCommand("social_events",
                    [](const automation::Json& c, automation::Json& a, std::string& error) {
                      store::SaveServices* save = store::SaveServices::Current();
                      if (!save) return error = "no save database is open", false;
                      automation::Json list = automation::Json::array();
                      for (const auto& row : save->events().SocialSince(SinceId(c)))
                        list.push_back({{"id", row.id},
                                        {"tag", row.tag},
                                        {"content", row.content},
                                        {"description", row.description}});
                      a["events"] = std::move(list);
                      return true;
                    });
}

// {"cmd":"screen_point","path":P} -> "point": [x, y, depth] in screen pixels (origin bottom
// left) of the object's world position through the main camera.
void AddScreenPointCommand(automation::Driver& driver) {
  driver.AddCommand(
      "screen_point", [](const automation::Json& c, automation::Json& a, std::string& error) {
        auto it = c.find("path");
        if (it == c.end() || !it->is_string())
          return error = "\"path\" (a text) is required", false;
        GameObject* g = World::Current().FindByPath(it->get<std::string>());
        if (!g) return error = "no object at " + it->dump(), false;
        Camera* camera = Camera::main();
        if (!camera)
          return error = "no main camera (an enabled camera on an object tagged MainCamera)", false;
        a["point"] = automation::ToJson(camera->WorldToScreenPoint(g->transform().position()));
        return true;
      });
}

// {"cmd":"hit","path":P,"damage":D,"attacker":A} -> "OnHit" to the object at P with the record an
// arriving projectile carries (target P, at its position, `damage`, `attacker` optional), so a
// script can wound or kill a character through the road a shot takes.
void AddHitCommand(automation::Driver& driver) {
  driver.AddCommand("hit", [](const automation::Json& c, automation::Json&, std::string& error) {
    World& world = World::Current();
    auto it = c.find("path");
    if (it == c.end() || !it->is_string()) return error = "\"path\" (a text) is required", false;
    GameObject* target = world.FindByPath(it->get<std::string>());
    if (!target) return error = "no object at " + it->dump(), false;
    auto damage = c.find("damage");
    float amount = 0;
    if (damage == c.end() || !damage->is_number() || !FiniteFloat(*damage, amount))
      return error = "\"damage\" (a finite number) is required", false;
    GameObject* attacker = nullptr;
    if (auto a = c.find("attacker"); a != c.end()) {
      if (!a->is_string()) return error = "\"attacker\" is an object path", false;
      attacker = world.FindByPath(a->get<std::string>());
      if (!attacker) return error = "no object at " + a->dump(), false;
    }
    Hit hit;
    hit.Position = target->transform().position();
    hit.Damage = amount;
    hit.Attacker.Set(attacker);
    hit.Target.Set(target);
    target->SendMessage(kOnHit, hit);
    return true;
  });
}

}  // namespace

void AddAppCommands(automation::Driver& driver) {
  AddStateCommand(driver);
  AddScreenPointCommand(driver);
  AddTouchCommand(driver);
  AddRaycastCommand(driver);
  AddEventCommands(driver);
  AddHitCommand(driver);
  AddWarpCommand(driver);
  AddKeyCommands(driver);
}

}  // namespace lc
