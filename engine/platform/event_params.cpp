/*
 * Keeps an event's parameters in a fixed array and writes them out as one JSON object. Each Set
 * overload asks Slot for the key's entry and fills in the value with its kind, which AppendJson
 * later uses to pick the format. Entries come out in the order their keys were first set. Once the
 * array is full, a new key is ignored and chained calls simply carry on.
 */
#include "engine/platform/event_params.h"

#include <cmath>

#include <fmt/format.h>

namespace lc {

EventParams::Entry* EventParams::Slot(std::string_view key) {
  for (std::size_t i = 0; i < count_; ++i)
    if (entries_[i].key == key) return &entries_[i];
  // Checked only after the search, so a full list still takes new values for keys it holds.
  if (count_ == kCapacity) return nullptr;
  Entry& e = entries_[count_++];
  e.key.Assign(key);
  return &e;
}

EventParams& EventParams::Set(std::string_view key, std::int64_t v) {
  if (Entry* e = Slot(key)) e->value = Value{Value::Kind::Int, v, 0, {}};
  return *this;
}

EventParams& EventParams::Set(std::string_view key, double v) {
  if (Entry* e = Slot(key)) e->value = Value{Value::Kind::Float, 0, v, {}};
  return *this;
}

EventParams& EventParams::Set(std::string_view key, std::string_view v) {
  if (Entry* e = Slot(key)) {
    // The number fields keep their old contents; kind decides which field is read.
    e->value.kind = Value::Kind::Text;
    e->value.text.Assign(v);
  }
  return *this;
}

const EventParams::Entry* EventParams::Find(std::string_view key) const {
  for (std::size_t i = 0; i < count_; ++i)
    if (entries_[i].key == key) return &entries_[i];
  return nullptr;
}

namespace {
void AppendQuoted(std::string& out, std::string_view s) {
  out.push_back('"');
  for (char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          fmt::format_to(std::back_inserter(out), "\\u{:04x}", c);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}
}  // namespace

void EventParams::AppendJson(std::string& out) const {
  out.push_back('{');
  for (std::size_t i = 0; i < count_; ++i) {
    if (i) out.push_back(',');
    AppendQuoted(out, entries_[i].key.view());
    out.push_back(':');
    const Value& v = entries_[i].value;
    switch (v.kind) {
      case Value::Kind::Int:
        fmt::format_to(std::back_inserter(out), "{}", v.i);
        break;
      case Value::Kind::Float:
        // NaN takes the null branch as well.
        if (std::isfinite(v.f)) {
          fmt::format_to(std::back_inserter(out), "{}", v.f);
        } else {
          out += "null";  // JSON has no infinity
        }
        break;
      case Value::Kind::Text:
        AppendQuoted(out, v.text.view());
        break;
    }
  }
  out.push_back('}');
}

}  // namespace lc
