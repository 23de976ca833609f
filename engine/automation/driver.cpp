#include "engine/automation/driver.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "engine/core/component_type.h"
#include "engine/core/field_codec.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/data/scene_manager.h"
#include "engine/store/save_services.h"

namespace lc::automation {
namespace {

// Gives object references in a "get" answer as the object's own path, independent of which
// component refers to it.
class AbsolutePaths final : public FieldWriteContext {
 public:
  std::string PathOf(const GameObject& object) override { return object.Path(); }
};

// A value set by a command resolves its references at once, against the loaded scenes.
class LiveReadContext final : public FieldReadContext {
 public:
  explicit LiveReadContext(World& world) : world_(world) {}
  // This callback cannot return a failure, so it leaves the message in error_, which the caller
  // must check after the read. A later failure overwrites an earlier one.
  void ResolveObject(std::string_view path,
                     std::function<bool(GameObject&, std::string&)> assign) override {
    GameObject* g = world_.FindByPath(path);
    if (!g) {
      error_ = "no object at \"" + std::string(path) + "\"";
      return;
    }
    std::string e;
    if (!assign(*g, e)) error_ = e;
  }
  std::shared_ptr<const Asset> LoadAsset(std::string_view kind, std::string_view name,
                                         std::string& error) override {
    return data::Content::Current().Load(kind, name, error);
  }
  std::string error_;

 private:
  World& world_;
};

// Returns an empty text on failure, but an empty text in the command is accepted too. Callers
// therefore test `error`, not the result, and `error` must be empty on entry.
std::string RequireString(const Json& c, const char* key, std::string& error) {
  auto it = c.find(key);
  if (it == c.end() || !it->is_string()) {
    error = std::string("\"") + key + "\" (a text) is required";
    return {};
  }
  return it->get<std::string>();
}

}  // namespace

Json ToJson(const Vec3& v) {
  return Json::array({v.x, v.y, v.z});
}

// The built-in handlers capture `this`, so they stay tied to the driver object constructed here.
Driver::Driver(World& world, std::function<void()> step) : world_(world), step_(std::move(step)) {
  AddBuiltins();
}

void Driver::AddCommand(std::string name, Command command) {
  // Adding a name that is already present replaces its handler, built-ins included.
  commands_[std::move(name)] = std::move(command);
}

// Resolves "path" and "component" for the commands that act on one component. When it returns
// null, `error` says which step failed, so handlers can simply return false.
Component* Driver::FindComponent(const Json& c, std::string& error) const {
  const std::string path = RequireString(c, "path", error);
  if (!error.empty()) return nullptr;
  const std::string type = RequireString(c, "component", error);
  if (!error.empty()) return nullptr;
  GameObject* go = world_.FindByPath(path);
  if (!go) {
    error = "no object at \"" + path + "\"";
    return nullptr;
  }
  const ComponentType* t = ComponentRegistry::Instance().Find(type);
  if (!t) {
    error = "unknown component type \"" + type + "\"";
    return nullptr;
  }
  Component* comp = go->GetComponent(*t);
  if (!comp) error = path + " has no " + type;
  return comp;
}

void Driver::AddBuiltins() {
  AddCommand("quit", [this](const Json&, Json&, std::string&) {
    quit_ = true;
    return true;
  });
  AddCommand("step", [this](const Json& c, Json& a, std::string& error) {
    long frames = 1;
    if (auto it = c.find("frames"); it != c.end()) {
      if (!it->is_number_integer() || (!it->is_number_unsigned() && it->get<long>() < 0) ||
          it->get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxStepFrames))
        return error = fmt::format(
                   "\"frames\" must be a whole number from 0 to {} (step longer "
                   "runs in several commands)",
                   kMaxStepFrames),
               false;
      frames = it->get<long>();
    }
    for (long i = 0; i < frames && !quit_ && !world_.quitRequested(); ++i) step_();
    a["frame"] = world_.time().frameCount;
    a["time"] = world_.time().time;
    return true;
  });
  AddCommand("load_scene", [](const Json& c, Json& a, std::string& error) {
    const std::string name = RequireString(c, "name", error);
    if (!error.empty()) return false;
    if (!data::Content::Current().CheckSceneName(name, error)) return false;
    if (!data::SceneManager::Current().LoadSceneNow(name, error)) return false;
    a["scene"] = name;
    return true;
  });
  AddCommand("set_pref", [](const Json& c, Json&, std::string& error) {
    const std::string key = RequireString(c, "key", error);
    if (!error.empty()) return false;
    store::Preferences* prefs = store::CurrentPrefs();
    if (!prefs) return error = "no save database is open", false;
    auto v = c.find("value");
    if (v == c.end()) return error = "\"value\" is required", false;
    bool stored = false;
    if (v->is_number_integer()) {
      const bool fits = v->is_number_unsigned() ? std::in_range<int>(v->get<std::uint64_t>())
                                                : std::in_range<int>(v->get<std::int64_t>());
      if (!fits)
        return error =
                   fmt::format("\"value\" {} is out of a setting's range ({} to {})", v->dump(),
                               std::numeric_limits<int>::min(), std::numeric_limits<int>::max()),
               false;
      stored = prefs->SetInt(key, v->get<int>());
    } else if (v->is_number_float()) {
      const double number = v->get<double>();
      if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
        return error =
                   fmt::format("\"value\" {} is not a finite number a setting can hold", v->dump()),
               false;
      stored = prefs->SetFloat(key, static_cast<float>(number));
    } else if (v->is_string()) {
      stored = prefs->SetString(key, v->get<std::string>());
    } else {
      return error = "\"value\" must be a number or a text", false;
    }
    if (!stored)
      return error = "the setting was not saved: " + store::SaveServices::WriteProblem(), false;
    return true;
  });
  AddCommand("get_pref", [](const Json& c, Json& a, std::string& error) {
    const std::string key = RequireString(c, "key", error);
    if (!error.empty()) return false;
    store::Preferences* prefs = store::CurrentPrefs();
    if (!prefs) return error = "no save database is open", false;
    if (!prefs->HasKey(key)) {
      a["value"] = nullptr;
      return true;
    }
    const std::string text = prefs->GetString(key, "\x01");
    if (text != "\x01") {
      a["value"] = text;
    } else {
      a["value"] = prefs->GetInt(key, 0);
    }
    return true;
  });
  AddCommand("get", [this](const Json& c, Json& a, std::string& error) {
    Component* comp = FindComponent(c, error);
    if (!comp) return false;
    const std::string field = RequireString(c, "field", error);
    if (!error.empty()) return false;
    if (field == "enabled") {
      auto* b = dynamic_cast<Behaviour*>(comp);
      if (!b) return error = "the component has no \"enabled\"", false;
      a["value"] = b->enabled();
      return true;
    }
    const FieldInfo* f = comp->type().FindField(field);
    if (!f)
      return error = std::string(comp->type().name()) + " has no field \"" + field + "\"", false;
    AbsolutePaths ctx;
    a["value"] = f->write(*comp, ctx);
    return true;
  });
  AddCommand("set", [this](const Json& c, Json&, std::string& error) {
    Component* comp = FindComponent(c, error);
    if (!comp) return false;
    const std::string field = RequireString(c, "field", error);
    if (!error.empty()) return false;
    auto v = c.find("value");
    if (v == c.end()) return error = "\"value\" is required", false;
    if (field == "enabled") {
      auto* b = dynamic_cast<Behaviour*>(comp);
      if (!b || !v->is_boolean()) return error = "\"enabled\" takes true or false", false;
      b->SetEnabled(v->get<bool>());
      return true;
    }
    const FieldInfo* f = comp->type().FindField(field);
    if (!f)
      return error = std::string(comp->type().name()) + " has no field \"" + field + "\"", false;
    LiveReadContext ctx(world_);
    if (!f->read(*comp, *v, ctx, error)) return false;
    if (!ctx.error_.empty()) return error = ctx.error_, false;
    return true;
  });
  AddCommand("call", [this](const Json& c, Json&, std::string& error) {
    Component* comp = FindComponent(c, error);
    if (!comp) return false;
    const std::string method = RequireString(c, "method", error);
    if (!error.empty()) return false;
    const MethodInfo* m = comp->type().FindMethod(method);
    if (!m)
      return error =
                 std::string(comp->type().name()) + " has no bindable method \"" + method + "\"",
             false;
    const Json arg = c.contains("arg") ? c["arg"] : Json();
    return m->invoke(*comp, arg, error);
  });
  AddCommand("find", [this](const Json& c, Json& a, std::string& error) {
    std::vector<GameObject*> found;
    if (auto n = c.find("name"); n != c.end() && n->is_string()) {
      const std::string name = n->get<std::string>();
      world_.ForEachObject(true, [&](GameObject& g) {
        if (g.name() == name) found.push_back(&g);
      });
    } else if (auto t = c.find("tag"); t != c.end() && t->is_string()) {
      const std::string tag = t->get<std::string>();
      world_.ForEachObject(true, [&](GameObject& g) {
        if (g.CompareTag(tag)) found.push_back(&g);
      });
    } else if (auto k = c.find("component"); k != c.end() && k->is_string()) {
      const std::string name = k->get<std::string>();
      const ComponentType* type = ComponentRegistry::Instance().Find(name);
      if (!type) return error = "no component type \"" + name + "\"", false;
      world_.ForEachObject(true, [&](GameObject& g) {
        if (g.GetComponent(*type)) found.push_back(&g);
      });
    } else {
      return error = "\"name\", \"tag\" or \"component\" (a text) is required", false;
    }
    Json list = Json::array();
    for (GameObject* g : found)
      list.push_back({{"path", g->Path()},
                      {"active", g->activeInHierarchy()},
                      {"position", ToJson(g->transform().position())}});
    a["objects"] = std::move(list);
    return true;
  });
  AddCommand("log", [](const Json& c, Json& a, std::string& error) {
    std::uint64_t since = 0;
    if (auto it = c.find("since"); it != c.end()) {
      if (!it->is_number_unsigned() && !it->is_number_integer())
        return error = "\"since\" must be a line index", false;
      since = it->get<std::uint64_t>();
    }
    Json lines = Json::array();
    for (const log::Line& l : log::Since(since))
      lines.push_back({{"index", l.index}, {"level", log::LevelName(l.level)}, {"text", l.text}});
    a["lines"] = std::move(lines);
    a["next"] = log::NextIndex();
    return true;
  });
}

std::string Driver::Execute(const std::string& line) {
  Json answer = Json::object();
  Json command;
  std::string error;
  TextProblem problem;
  if (line.size() > kMaxLineBytes) {
    error = fmt::format("a command line is at most {} bytes", kMaxLineBytes);
  } else if (!ParseJson(line, command, problem)) {
    error = fmt::format("a command is one JSON object per line (column {}: {})", problem.column,
                        problem.message);
  } else if (!command.is_object()) {
    error = "a command is one JSON object per line";
  } else if (!command.contains("cmd") || !command["cmd"].is_string()) {
    error = "\"cmd\" (a text) is required";
  } else {
    const std::string name = command["cmd"].get<std::string>();
    auto it = commands_.find(name);
    if (it == commands_.end()) {
      error = "unknown command \"" + name + "\"";
    } else {
      answer["ok"] = true;
      try {
        if (!it->second(command, answer, error) && error.empty()) error = "failed";
      } catch (const nlohmann::json::exception& e) {
        // A value of a type the command did not check for: the command's fault, not the game's.
        error = fmt::format("\"{}\": a value has the wrong type ({})", name, e.what());
      }
    }
  }
  if (!error.empty()) answer = Json{{"ok", false}, {"error", error}};
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool Driver::ReadLine(std::istream& in, std::string& line) {
  // By hand rather than getline: a script that never sends a newline must not make the driver
  // hold gigabytes. Past the limit the rest of the line is read and dropped.
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  bool any = false;
  for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
    any = true;
    if (c == '\n') return true;
    if (line.size() <= kMaxLineBytes) line.push_back(static_cast<char>(c));
  }
  in.setstate(std::ios::eofbit);
  return any;
}

int Driver::Run(std::istream& in, std::ostream& out) {
  std::string line;
  // The game's own quit ends the run too, once its command has been answered.
  while (!quit_ && !world_.quitRequested() && ReadLine(in, line)) {
    const bool blank = line.find_first_not_of(" \t\r") == std::string::npos;
    if (blank && line.size() <= kMaxLineBytes) continue;
    out << Execute(line) << '\n';
    out.flush();
  }
  return 0;
}

}  // namespace lc::automation
