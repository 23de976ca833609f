#include "engine/input/input_recording.h"

#include <algorithm>
#include <fstream>
#include <utility>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"

namespace lc {

namespace {
constexpr const char* kFormat = "lastcall-input";
constexpr int kVersion = 2;

// The header line's fields; false with `what` saying which is wrong.
bool ParseInfo(const nlohmann::json& j, RecordingInfo& info, std::string& what) {
  const int version =
      j.contains("version") && j["version"].is_number_integer() ? j["version"].get<int>() : 0;
  const auto screen = j.find("screen");
  if (!j.contains("format") || j["format"] != kFormat || version < 1 || version > kVersion ||
      screen == j.end() || !screen->is_array() || screen->size() != 2 ||
      !(*screen)[0].is_number_integer() || !(*screen)[1].is_number_integer()) {
    what = fmt::format(
        "expected the header {{\"format\":\"{}\",\"version\":1..{},\"screen\":[w,h],...}}", kFormat,
        kVersion);
    return false;
  }
  const auto w = (*screen)[0].get<std::int64_t>(), h = (*screen)[1].get<std::int64_t>();
  if (w < 1 || h < 1 || w > 16384 || h > 16384) {
    what = fmt::format("\"screen\": {}x{} is no screen size", w, h);
    return false;
  }
  info = RecordingInfo{};
  info.screenWidth = static_cast<int>(w);
  info.screenHeight = static_cast<int>(h);
  if (version < 2) return true;
  const auto orientation = j.find("orientation");
  const auto seed = j.find("seed");
  const auto build = j.find("build");
  const auto content = j.find("content");
  if (orientation == j.end() || !orientation->is_string() ||
      (*orientation != "portrait" && *orientation != "landscape")) {
    what = "\"orientation\" must be \"portrait\" or \"landscape\"";
    return false;
  }
  if (seed == j.end() || !seed->is_number_unsigned() ||
      seed->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
    what = "\"seed\" must be a whole number from 0 to 4294967295";
    return false;
  }
  if (build == j.end() || !build->is_string() || content == j.end() || !content->is_string()) {
    what = "\"build\" and \"content\" must be texts";
    return false;
  }
  info.landscape = *orientation == "landscape";
  info.seed = static_cast<std::uint32_t>(seed->get<std::uint64_t>());
  info.build = build->get<std::string>();
  info.content = content->get<std::string>();
  if (const auto scene = j.find("scene"); scene != j.end()) {
    if (!scene->is_string()) {
      what = "\"scene\" must be a text";
      return false;
    }
    info.scene = scene->get<std::string>();
  }
  return true;
}

}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::filesystem::path& file,
                                                   const RecordingInfo& info, std::string& error) {
  std::unique_ptr<InputRecorder> r(new InputRecorder);
  r->file_ = std::fopen(file.string().c_str(), "wb");
  if (!r->file_) {
    error = "cannot create the input recording " + file.string();
    return nullptr;
  }
  r->line_.reserve(4096);
  nlohmann::json header = {{"format", kFormat},
                           {"version", kVersion},
                           {"screen", {info.screenWidth, info.screenHeight}},
                           {"orientation", info.landscape ? "landscape" : "portrait"},
                           {"seed", info.seed.value_or(0)},
                           {"build", info.build},
                           {"content", info.content},
                           {"scene", info.scene}};
  const std::string text = header.dump() + "\n";
  std::fwrite(text.data(), 1, text.size(), r->file_);
  std::fflush(r->file_);
  return r;
}

InputRecorder::~InputRecorder() {
  if (file_) std::fclose(file_);
}

void InputRecorder::WriteFrame(float dt, const std::vector<InputEvent>& events,
                               const ScreenShape* screen) {
  line_.clear();
  auto out = std::back_inserter(line_);
  // fmt writes the shortest text that reads back as the same float.
  fmt::format_to(out, "{{\"frame\":{},\"dt\":{},\"events\":[", frame_++, dt);
  for (std::size_t i = 0; i < events.size(); ++i) {
    const InputEvent& e = events[i];
    fmt::format_to(out, "{}[\"{}\",{},{},{}]", i ? "," : "", KindName(e.kind), e.id, e.position.x,
                   e.position.y);
  }
  line_ += "]";
  if (screen)
    fmt::format_to(out, ",\"screen\":[{},{},\"{}\"]", screen->width, screen->height,
                   screen->landscape ? "landscape" : "portrait");
  line_ += "}\n";
  std::fwrite(line_.data(), 1, line_.size(), file_);
  std::fflush(file_);
}

std::unique_ptr<InputReplay> InputReplay::Load(const std::filesystem::path& file,
                                               std::string& error) {
  using nlohmann::json;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open the input recording " + file.string();
    return nullptr;
  }
  auto replay = std::make_unique<InputReplay>();
  std::string line;
  int lineNo = 0;
  std::size_t largest = 0;
  auto fail = [&](const std::string& what) {
    error = fmt::format("{} line {}: {}", file.string(), lineNo, what);
    return nullptr;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty()) continue;
    json j;
    if (TextProblem problem; !ParseJson(line, j, problem))
      return fail(fmt::format("column {}: {}", problem.column, problem.message));
    if (!j.is_object()) return fail("not a JSON object");
    if (lineNo == 1) {
      std::string what;
      if (!ParseInfo(j, replay->info_, what)) return fail(what);
      continue;
    }
    const auto frame = j.find("frame");
    const auto dt = j.find("dt");
    const auto events = j.find("events");
    if (frame == j.end() || !frame->is_number_integer() ||
        frame->get<std::int64_t>() != static_cast<std::int64_t>(replay->frames_.size()))
      return fail(fmt::format("expected \"frame\": {}", replay->frames_.size()));
    if (dt == j.end() || !dt->is_number() || !(dt->get<double>() >= 0 && dt->get<double>() <= 1))
      return fail("\"dt\" must be a number of seconds from 0 to 1");
    if (events == j.end() || !events->is_array()) return fail("\"events\" must be a list");
    Frame f;
    f.dt = dt->get<float>();
    f.first = static_cast<std::uint32_t>(replay->events_.size());
    for (std::size_t i = 0; i < events->size(); ++i) {
      const json& e = (*events)[i];
      InputEvent ev;
      if (!e.is_array() || e.size() != 4 || !e[0].is_string() || !e[1].is_number_integer() ||
          !std::in_range<int>(e[1].get<std::int64_t>()) || !e[2].is_number() || !e[3].is_number())
        return fail(fmt::format("event {}: expected [kind, id, x, y]", i));
      if (!KindFromName(e[0].get<std::string>(), ev.kind))
        return fail(fmt::format("event {}: unknown kind \"{}\"", i, e[0].get<std::string>()));
      ev.id = e[1].get<int>();
      ev.position = {e[2].get<float>(), e[3].get<float>()};
      replay->events_.push_back(ev);
    }
    f.count = static_cast<std::uint32_t>(replay->events_.size()) - f.first;
    if (const auto screen = j.find("screen"); screen != j.end()) {
      if (!screen->is_array() || screen->size() != 3 || !(*screen)[0].is_number_integer() ||
          !(*screen)[1].is_number_integer() || !(*screen)[2].is_string() ||
          ((*screen)[2] != "portrait" && (*screen)[2] != "landscape") ||
          (*screen)[0].get<std::int64_t>() < 1 || (*screen)[0].get<std::int64_t>() > 16384 ||
          (*screen)[1].get<std::int64_t>() < 1 || (*screen)[1].get<std::int64_t>() > 16384)
        return fail("\"screen\" must be [width, height, \"portrait\" or \"landscape\"]");
      f.screen = {(*screen)[0].get<int>(), (*screen)[1].get<int>(), (*screen)[2] == "landscape"};
    }
    largest = std::max<std::size_t>(largest, f.count);
    replay->frames_.push_back(f);
  }
  if (lineNo == 0) {
    error = file.string() + ": empty input recording";
    return nullptr;
  }
  replay->current_.reserve(largest);
  return replay;
}

bool InputReplay::ReadInfo(const std::filesystem::path& file, RecordingInfo& info,
                           std::string& error) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) {
    error = "cannot read the input recording " + file.string();
    return false;
  }
  const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  std::string what = "not a JSON object";
  if (j.is_discarded() || !j.is_object() || !ParseInfo(j, info, what)) {
    error = fmt::format("{} line 1: {}", file.string(), what);
    return false;
  }
  return true;
}

std::optional<float> InputReplay::PeekDelta(std::size_t ahead) const {
  if (next_ + ahead >= frames_.size()) return std::nullopt;
  return frames_[next_ + ahead].dt;
}

const ScreenShape* InputReplay::ScreenChange() const {
  if (next_ == 0 || next_ > frames_.size()) return nullptr;
  const ScreenShape& s = frames_[next_ - 1].screen;
  return s.width > 0 ? &s : nullptr;
}

const std::vector<InputEvent>& InputReplay::Next() {
  current_.clear();
  if (finished()) return current_;
  const Frame& f = frames_[next_++];
  current_.assign(events_.begin() + f.first, events_.begin() + f.first + f.count);
  return current_;
}

}  // namespace lc
