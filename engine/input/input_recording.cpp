/*
 * Writes and reads a run's input as JSON text, one header line and then one line per frame.
 * Recording goes to disk frame by frame, while a replay is parsed and checked in full before its
 * first frame is played. Loaded events sit in one flat list and each frame keeps its range in it.
 * Next hands out those ranges in order, so PeekDelta must be called before Next to learn the same
 * frame's delta.
 */
#include "engine/input/input_recording.h"

#include <algorithm>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace lc {

namespace {
constexpr const char* kFormat = "lastcall-input";
constexpr int kVersion = 1;
}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::filesystem::path& file,
                                                   int screenWidth, int screenHeight,
                                                   std::string& error) {
  // The constructor is private, which std::make_unique cannot reach, so new is used here. If the
  // open then fails, the destructor runs with a null file_ and must test it.
  std::unique_ptr<InputRecorder> r(new InputRecorder);
  // Binary mode keeps newlines as written, and an existing file is emptied.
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
  // clear keeps the capacity, so once the line has grown to its usual size, frames are formatted
  // without allocating.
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
    // The false turns parse exceptions off: broken text gives a discarded value that is tested
    // next.
    const json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    if (lineNo == 1) {
      const auto screen = j.find("screen");
      if (j.value("format", "") != kFormat || j.value("version", 0) != kVersion ||
          screen == j.end() || !screen->is_array() || screen->size() != 2 ||
          !(*screen)[0].is_number_integer() || !(*screen)[1].is_number_integer())
        return fail(
            fmt::format("expected the header {{\"format\":\"{}\",\"version\":{},"
                        "\"screen\":[w,h]}}",
                        kFormat, kVersion));
      replay->screenWidth_ = (*screen)[0].get<int>();
      replay->screenHeight_ = (*screen)[1].get<int>();
      continue;
    }
    const auto frame = j.find("frame");
    const auto dt = j.find("dt");
    const auto events = j.find("events");
    // The number must equal the count of frames read so far, so a missing, doubled or swapped line
    // is caught; after two frames only 2 is accepted.
    if (frame == j.end() || !frame->is_number_integer() ||
        frame->get<std::int64_t>() != static_cast<std::int64_t>(replay->frames_.size()))
      return fail(fmt::format("expected \"frame\": {}", replay->frames_.size()));
    if (dt == j.end() || !dt->is_number() || dt->get<double>() < 0)
      return fail("\"dt\" must be a number of seconds, >= 0");
    if (events == j.end() || !events->is_array()) return fail("\"events\" must be a list");
    Frame f;
    f.dt = dt->get<float>();
    // With frames of 0, 2 and 1 events, first is 0, 0 and 2 while count is 0, 2 and 1.
    f.first = static_cast<std::uint32_t>(replay->events_.size());
    for (std::size_t i = 0; i < events->size(); ++i) {
      const json& e = (*events)[i];
      InputEvent ev;
      if (!e.is_array() || e.size() != 4 || !e[0].is_string() || !e[1].is_number_integer() ||
          !e[2].is_number() || !e[3].is_number())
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
  // A file with a header alone passes and gives a replay that is finished at once.
  if (lineNo == 0) {
    error = file.string() + ": empty input recording";
    return nullptr;
  }
  // Room for the largest frame up front means Next never has to allocate while the run is playing.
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
