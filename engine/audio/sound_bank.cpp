#include "engine/audio/sound_bank.h"

#include "engine/core/json_text.h"

#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace lc::audio {

// Ties JSON keys to an event's members. `name` is absent because ReadSection takes it from the
// record's own key.
void EventDescription::Fields(RecordFields<EventDescription>& f) {
  f.Field("samples", &EventDescription::samples)
      .Field("volume", &EventDescription::volume)
      .Field("volumeVariation", &EventDescription::volumeVariation)
      .Field("pitch", &EventDescription::pitch)
      .Field("pitchVariation", &EventDescription::pitchVariation)
      .Field("bus", &EventDescription::bus)
      .Field("spatial", &EventDescription::spatial)
      .Field("loop", &EventDescription::loop)
      .Field("stream", &EventDescription::stream)
      .Field("minDistance", &EventDescription::minDistance)
      .Field("maxDistance", &EventDescription::maxDistance)
      .Field("priority", &EventDescription::priority);
}

void BusDescription::Fields(RecordFields<BusDescription>& f) {
  f.Field("parent", &BusDescription::parent).Field("volume", &BusDescription::volume);
}

void SnapshotBusLevel::Fields(RecordFields<SnapshotBusLevel>& f) {
  f.Field("volume", &SnapshotBusLevel::volume)
      .Field("lowpass", &SnapshotBusLevel::lowpass)
      .Field("pitch", &SnapshotBusLevel::pitch);
}

namespace {

// Bank records hold no object or asset references.
struct PlainReadContext final : FieldReadContext {
  void ResolveObject(std::string_view, std::function<bool(GameObject&, std::string&)>) override {}
  std::shared_ptr<const Asset> LoadAsset(std::string_view, std::string_view,
                                         std::string& e) override {
    e = "banks hold no asset references";
    return nullptr;
  }
};

// "<what> <value> is outside [lo, hi]" when it is; the bounds say which ends are open.
bool InRange(const char* what, float v, float lo, float hi, bool openLow, std::string& err) {
  // Only the low end can be open; the high end is always included. A NaN fails the comparisons and
  // so is refused. With lo 0, hi 4 and openLow set, a pitch of 0 yields "pitch 0 is outside (0,
  // 4]".
  const bool ok = (openLow ? v > lo : v >= lo) && v <= hi;
  if (!ok) err = fmt::format("{} {} is outside {}{}, {}]", what, v, openLow ? "(" : "[", lo, hi);
  return ok;
}

bool CheckName(const std::string& name, std::string& err) {
  // The comma operator sets the message first and then returns false; the readers below use the
  // same form.
  if (name.empty()) return err = "a name cannot be empty", false;
  // Searches the whole name, not just its start, so "event:/Shot" and "a:/b" are both refused.
  if (name.find(":/") != std::string::npos)
    return err = "write the name without its \"event:/\", \"bus:/\" or \"snapshot:/\" prefix",
           false;
  return true;
}

bool CheckEvent(const EventDescription& e, std::string& err) {
  if (e.samples.empty()) return err = "needs at least one sample", false;
  for (const std::string& s : e.samples)
    if (s.empty()) return err = "a sample file name is empty", false;
  // The && chain stops at the first bad value, so `err` describes that one. minDistance comes
  // before maxDistance because it is the lower bound there: with minDistance 10, a maxDistance of
  // 5 is refused although it would pass with the default minimum of 1.
  return InRange("volume", e.volume, 0, 4, false, err) &&
         InRange("volumeVariation", e.volumeVariation, 0, 1, false, err) &&
         InRange("pitch", e.pitch, 0, 4, true, err) &&
         InRange("pitchVariation", e.pitchVariation, 0, 0.9f, false, err) &&
         InRange("minDistance", e.minDistance, 0, 1e6f, true, err) &&
         InRange("maxDistance", e.maxDistance, e.minDistance, 1e6f, false, err) &&
         InRange("priority", float(e.priority), 0, 255, false, err);
}

bool CheckLevel(const SnapshotBusLevel& l, std::string& err) {
  // Zero means no filter and lies outside the allowed cutoffs, so it has to skip the range check;
  // 5 is refused and 10 passes.
  if (l.lowpass != 0 && !InRange("lowpass", l.lowpass, 10, 22050, false, err)) return false;
  return InRange("volume", l.volume, 0, 4, false, err) &&
         InRange("pitch", l.pitch, 0, 4, true, err);
}

// Reads one "name": { record } section, checking each record with `check`.
template <class T, class Check>
bool ReadSection(const nlohmann::json& j, const char* section, std::vector<T>& out, Check check,
                 const std::string& file, std::string& error) {
  if (!j.is_object())
    return error = fmt::format("{}: {}: expected an object of names, found {}", file, section,
                               JsonTypeName(j)),
           false;
  PlainReadContext ctx;
  for (auto it = j.begin(); it != j.end(); ++it) {
    // A fresh item for each key starts from the struct's defaults, so nothing carries over from
    // the record before.
    T item;
    item.name = it.key();
    std::string err;
    // The order matters: the range check sees an item only after the codec has filled it without
    // error, and `err` holds the message of whichever step failed.
    if (!CheckName(item.name, err) || !FieldCodec<T>::Read(it.value(), item, ctx, err) ||
        !check(item, err))
      return error = fmt::format("{}: {}.{}: {}", file, section, it.key(), err), false;
    out.push_back(std::move(item));
  }
  return true;
}

// Snapshots nest one level deeper than the other sections (name, "buses", bus, level), so the
// outer levels are walked by hand and only the innermost records go through the codec.
bool ReadSnapshots(const nlohmann::json& j, std::vector<SnapshotDescription>& out,
                   const std::string& file, std::string& error) {
  if (!j.is_object())
    return error = fmt::format("{}: snapshots: expected an object of names, found {}", file,
                               JsonTypeName(j)),
           false;
  PlainReadContext ctx;
  for (auto it = j.begin(); it != j.end(); ++it) {
    SnapshotDescription snap;
    snap.name = it.key();
    const std::string where = fmt::format("{}: snapshots.{}", file, it.key());
    std::string err;
    if (!CheckName(snap.name, err)) return error = where + ": " + err, false;
    const nlohmann::json& body = it.value();
    if (!body.is_object())
      return error = fmt::format("{}: expected an object, found {}", where, JsonTypeName(body)),
             false;
    // Stray keys are looked for first, so a misspelt "buses" is reported by the name it was given
    // rather than as missing.
    for (auto field = body.begin(); field != body.end(); ++field)
      if (field.key() != "buses")
        return error = fmt::format("{}: unknown field \"{}\"", where, field.key()), false;
    const auto buses = body.find("buses");
    // A snapshot without bus levels is an error, not a snapshot that changes nothing.
    if (buses == body.end() || !buses->is_object() || buses->empty())
      return error = where + ": needs \"buses\": an object of bus names and their levels", false;
    for (auto b = buses->begin(); b != buses->end(); ++b) {
      SnapshotBusLevel level;
      level.bus = b.key();
      if (!FieldCodec<SnapshotBusLevel>::Read(b.value(), level, ctx, err) ||
          !CheckLevel(level, err))
        return error = fmt::format("{}: buses.{}: {}", where, b.key(), err), false;
      snap.buses.push_back(std::move(level));
    }
    out.push_back(std::move(snap));
  }
  return true;
}

}  // namespace

bool ParseBank(const nlohmann::json& json, const std::string& fileName, BankDescription& out,
               std::string& error) {
  // Clears whatever the caller's record held, since the section readers append to its lists.
  out = {};
  out.file = fileName;
  if (!json.is_object())
    return error = fmt::format(
               "{}: expected an object with \"buses\", \"events\" and "
               "\"snapshots\", found {}",
               fileName, JsonTypeName(json)),
           false;
  // Sections are optional, so an empty object gives an empty bank, but a key that is not one of
  // the three ends the read.
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    bool ok = true;
    if (key == "buses") {
      ok = ReadSection(
          it.value(), "buses", out.buses,
          [](const BusDescription& b, std::string& e) {
            return InRange("volume", b.volume, 0, 4, false, e);
          },
          fileName, error);
    } else if (key == "events") {
      ok = ReadSection(it.value(), "events", out.events, CheckEvent, fileName, error);
    } else if (key == "snapshots") {
      ok = ReadSnapshots(it.value(), out.snapshots, fileName, error);
    } else {
      return error = fmt::format("{}: unknown section \"{}\"", fileName, key), false;
    }
    if (!ok) return false;
  }
  return true;
}

bool ReadBankFile(const std::filesystem::path& file, BankDescription& out, std::string& error) {
  const std::string name = file.generic_string();
  nlohmann::json json;
  if (!ReadJsonDataFile(file, json, error)) return false;
  if (!ParseBank(json, name, out, error)) return false;
  out.file = file;
  return true;
}

}  // namespace lc::audio
