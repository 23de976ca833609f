#include "engine/input/input_recording.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"

namespace lc {

namespace {
constexpr const char* kFormat = "lastcall-input";
constexpr int kVersion = 1;
constexpr std::int64_t kMaxScreenSide = 16384;
}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::filesystem::path& file,
                                                   int screenWidth, int screenHeight,
                                                   std::string& error) {
  std::unique_ptr<InputRecorder> r(new InputRecorder);
  r->file_ = std::fopen(file.string().c_str(), "wb");
  if (!r->file_) {
    error = "cannot create the input recording " + file.string();
    return nullptr;
  }
  r->line_.reserve(4096);
  const std::string header =
      fmt::format("{{\"format\":\"{}\",\"version\":{},\"screen\":[{},{}]}}\n", kFormat, kVersion,
                  screenWidth, screenHeight);
  std::fwrite(header.data(), 1, header.size(), r->file_);
  std::fflush(r->file_);
  return r;
}

InputRecorder::~InputRecorder() {
  if (file_) std::fclose(file_);
}

void InputRecorder::WriteFrame(float dt, const std::vector<InputEvent>& events) {
  line_.clear();
  auto out = std::back_inserter(line_);
  // fmt writes the shortest text that reads back as the same float.
  fmt::format_to(out, "{{\"frame\":{},\"dt\":{},\"events\":[", frame_++, dt);
  for (std::size_t i = 0; i < events.size(); ++i) {
    const InputEvent& e = events[i];
    fmt::format_to(out, "{}[\"{}\",{},{},{}]", i ? "," : "", KindName(e.kind), e.id, e.position.x,
                   e.position.y);
  }
  line_ += "]}\n";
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
      const auto screen = j.find("screen");
      // Looked up with their types checked: value() throws on a key of another type.
      const auto format = j.find("format"), version = j.find("version");
      const bool known = format != j.end() && format->is_string() &&
                         format->get<std::string>() == kFormat && version != j.end() &&
                         version->is_number_integer() && version->get<std::int64_t>() == kVersion;
      if (!known || screen == j.end() || !screen->is_array() || screen->size() != 2 ||
          !(*screen)[0].is_number_integer() || !(*screen)[1].is_number_integer())
        return fail(
            fmt::format("expected the header {{\"format\":\"{}\",\"version\":{},"
                        "\"screen\":[w,h]}}",
                        kFormat, kVersion));
      const std::int64_t width = (*screen)[0].get<std::int64_t>();
      const std::int64_t height = (*screen)[1].get<std::int64_t>();
      if (width < 1 || height < 1 || width > kMaxScreenSide || height > kMaxScreenSide)
        return fail(fmt::format("the screen {}x{} is not a screen size (1 to {} pixels a side)",
                                width, height, kMaxScreenSide));
      replay->screenWidth_ = static_cast<int>(width);
      replay->screenHeight_ = static_cast<int>(height);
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

std::optional<float> InputReplay::PeekDelta() const {
  if (finished()) return std::nullopt;
  return frames_[next_].dt;
}

const std::vector<InputEvent>& InputReplay::Next() {
  current_.clear();
  if (finished()) return current_;
  const Frame& f = frames_[next_++];
  current_.assign(events_.begin() + f.first, events_.begin() + f.first + f.count);
  return current_;
}

}  // namespace lc
