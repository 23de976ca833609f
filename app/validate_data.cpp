#include "app/validate_data.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/engine_host.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/wav_file.h"
#include "engine/core/json_text.h"
#include "engine/core/project_settings.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/data/object_builder.h"
#include "engine/data/project_file.h"
#include "engine/localization/text_table_csv.h"
#include "engine/render/material.h"
#include "game/controls/desktop_controls.h"

namespace lc {
namespace {

namespace fs = std::filesystem;

struct Problem {
  std::string file;
  std::size_t line = 0, column = 0;
  std::string path;  // "(file)" when the problem is the whole file
  std::string message;
};

// Files of `folder` (and its subfolders) with the extension, in name order.
std::vector<fs::path> FilesIn(const fs::path& folder, std::string_view extension) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return files;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
       it.increment(ec))
    if (it->path().extension() == extension) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Stem(const fs::path& file, const fs::path& folder) {
  fs::path relative = file.lexically_relative(folder);
  relative.replace_extension();
  return relative.generic_string();
}

class Checker {
 public:
  explicit Checker(fs::path content) : content_(std::move(content)) {}

  // A loader's message: "file[:line:column]: [path: ]message".
  void FromMessage(const fs::path& file, const std::string& message) {
    static const std::regex kShape(R"(^(.+?\.(?:json|csv|wav))(?::(\d+):(\d+))?: (.*)$)");
    Problem p;
    std::smatch m;
    std::string rest = message;
    p.file = file.string();
    if (std::regex_match(message, m, kShape)) {
      p.file = m[1];
      if (m[2].matched) {
        p.line = std::stoul(m[2]);
        p.column = std::stoul(m[3]);
      }
      rest = m[4];
    }
    // A leading key path without spaces ("keyboard.reload", "layers[0].states[0]").
    static const std::regex kPath(R"(^([A-Za-z_\[\]0-9.:/"-]+): (.+)$)");
    if (std::regex_match(rest, m, kPath) && m[1].str().find('"') == std::string::npos) {
      p.path = m[1];
      p.message = m[2];
    } else {
      p.path = "(file)";
      p.message = rest;
    }
    Add(std::move(p));
  }

  void FromBuilder(const data::ObjectBuilder& builder, const fs::path& fallback) {
    if (builder.errorWhat().empty()) return FromMessage(fallback, builder.error());
    Problem p;
    p.file = builder.errorFile().empty() ? fallback.string() : builder.errorFile();
    p.path = builder.errorObject().empty() ? std::string("(file)") : builder.errorObject();
    if (!builder.errorMember().empty()) p.path += " " + builder.errorMember();
    p.message = builder.errorWhat();
    // A message that is itself another file's error ("x.json: does not exist") stays whole.
    Add(std::move(p));
  }

  void Add(Problem p) {
    if (p.line == 0) Locate(p);
    problems_.push_back(std::move(p));
  }

  int Print(std::ostream& out) const {
    for (const Problem& p : problems_)
      out << fmt::format("{}:{}:{}: {}: {}\n", p.file, p.line, p.column, p.path, p.message);
    return problems_.empty() ? 0 : 1;
  }

  const fs::path& content() const { return content_; }

 private:
  // Best effort for messages without a place: the object's "name", then the field's key after
  // it, else the path's last key anywhere; the first line when nothing matches.
  void Locate(Problem& p) {
    p.line = p.column = 1;
    std::string text, error;
    if (!ReadDataFile(p.file, text, error)) return;
    std::size_t at = 0;
    if (p.path.front() == '/') {
      const std::size_t space = p.path.find(' ');
      const std::string object = p.path.substr(0, space);
      const std::string name = object.substr(object.rfind('/') + 1);
      const std::size_t found = text.find("\"" + name + "\"");
      if (found != std::string::npos) at = found;
      if (space != std::string::npos) {
        const std::string member = p.path.substr(space + 1);
        const std::string field = member.substr(member.find('.') + 1);
        const std::size_t key = text.find("\"" + field + "\"", at);
        if (key != std::string::npos) at = key;
      }
    } else if (p.path != "(file)") {
      std::string key = p.path.substr(p.path.find_last_of(".") + 1);
      key = key.substr(0, key.find('['));
      const std::size_t found = text.find("\"" + key + "\"");
      if (found != std::string::npos) at = found;
    }
    LineAndColumn(text, at, p.line, p.column);
  }

  fs::path content_;
  std::vector<Problem> problems_;
};

void CheckConfig(Checker& c) {
  const fs::path services = c.content() / "config" / "services.json";
  if (fs::exists(services)) {
    nlohmann::json j;
    std::string error;
    if (!ReadJsonDataFile(services, j, error)) {
      c.FromMessage(services, error);
    } else if (!j.is_object()) {
      c.Add({services.string(), 0, 0, "(file)", "the services file holds one object of texts"});
    } else {
      for (auto it = j.begin(); it != j.end(); ++it)
        if (!it->is_string()) c.Add({services.string(), 0, 0, it.key(), "must be a text"});
    }
  }
  const fs::path bindings = c.content() / "config" / "keybindings.json";
  if (fs::exists(bindings)) {
    std::vector<std::string> problems;
    KeyBindings::Load(bindings, problems);
    for (const std::string& p : problems) c.FromMessage(bindings, p);
  }
}

void CheckAudio(Checker& c) {
  const fs::path banks = c.content() / "audio" / "banks.json";
  if (fs::exists(banks)) {
    audio::BankDescription bank;
    if (std::string error; !audio::ReadBankFile(banks, bank, error)) c.FromMessage(banks, error);
  }
  for (const fs::path& wav : FilesIn(c.content() / "audio", ".wav")) {
    audio::PcmSound sound;
    if (std::string error; !audio::ReadWav(wav, sound, error))
      c.Add({wav.string(), 1, 1, "(file)", error});
  }
}

void CheckTables(Checker& c) {
  for (const fs::path& csv : FilesIn(c.content() / "Localization", ".csv")) {
    std::string text, error;
    if (!ReadDataFile(csv, text, error)) {
      c.FromMessage(csv, error);
      continue;
    }
    std::vector<localization::TableProblem> problems;
    localization::ParseTextTableCsv(text, problems);
    for (const auto& p : problems)
      c.Add({csv.string(), static_cast<std::size_t>(p.line), 1, "(table)", p.message});
  }
  for (const fs::path& json : FilesIn(c.content() / "Localization", ".json")) {
    nlohmann::json j;
    if (std::string error; !ReadJsonDataFile(json, j, error)) c.FromMessage(json, error);
  }
}

void CheckAssets(Checker& c) {
  const fs::path materials = c.content() / "materials";
  for (const fs::path& file : FilesIn(materials, ".json"))
    if (std::string error; !LoadMaterialFile(file.string(), Stem(file, materials), error))
      c.FromMessage(file, error);
}

// Builds every scene and prefab as the game would, leaving it asleep, then throws it away.
void CheckObjects(Checker& c) {
  const fs::path data = fs::temp_directory_path() / fmt::format("lastcall-validate-{}", ::getpid());
  {
    EngineHost engine;
    HostOptions options;
    options.contentDir = c.content();
    options.dataDir = data;
    std::string error;
    if (!engine.Start(options, error)) {
      c.Add({c.content().string(), 1, 1, "(content)",
             "scenes and prefabs were not checked: the game does not start: " + error});
    } else {
      // After the engine's start: controllers name the game's registered state behaviours.
      const fs::path animators = c.content() / "animators";
      for (const fs::path& file : FilesIn(animators, ".json"))
        if (std::string e; !AnimatorController::LoadFile(file, Stem(file, animators), e))
          c.FromMessage(file, e);
      World& world = engine.world();
      auto build = [&](const fs::path& file, const nlohmann::json& objects) {
        Scene& scene = world.CreateScene("validating " + file.stem().string(), -1, false);
        data::ObjectBuilder builder(world, scene, file.string());
        builder.LeaveInactive();
        bool ok = true;
        for (const nlohmann::json& object : objects)
          if (!(ok = builder.Build(object, nullptr) != nullptr)) break;
        if (!ok || !builder.Finish()) c.FromBuilder(builder, file);
        world.UnloadScene(scene);
      };
      const fs::path scenes = c.content() / "scenes";
      for (const fs::path& file : FilesIn(scenes, ".json")) {
        nlohmann::json j;
        if (std::string e; !ReadJsonDataFile(file, j, e)) {
          c.FromMessage(file, e);
        } else if (!j.is_object() || j.size() != 1 || !j.contains("objects") ||
                   !j["objects"].is_array()) {
          c.Add({file.string(), 0, 0, "(file)", "a scene file is {\"objects\": [...]}"});
        } else {
          build(file, j["objects"]);
        }
      }
      const fs::path prefabs = c.content() / "prefabs";
      for (const fs::path& file : FilesIn(prefabs, ".json"))
        build(file, nlohmann::json::array({{{"prefab", Stem(file, prefabs)}}}));
    }
  }
  std::error_code ec;
  fs::remove_all(data, ec);
}

}  // namespace

int ValidateData(const fs::path& contentDir, std::ostream& out) {
  Checker c(contentDir);
  const fs::path project = contentDir / "project.json";
  ProjectSettings settings;
  if (std::string error; !data::LoadProjectFile(project, settings, error))
    c.FromMessage(project, error);
  CheckConfig(c);
  CheckAudio(c);
  CheckTables(c);
  CheckAssets(c);
  CheckObjects(c);
  return c.Print(out);
}

}  // namespace lc
