#include "engine/store/event_log.h"

#include "engine/core/log.h"
#include "engine/store/save_database.h"
#include "engine/store/sqlite_statement.h"

namespace lc::store {
namespace {

// Enough for a busy frame; beyond it the queue grows once and keeps the room.
constexpr std::size_t kReservedSlots = 256;
// Slots made up front with room for a typical event, so the first bursts of a match (a kill with
// its score, a reload, an achievement) do not each grow a string.
constexpr std::size_t kWarmSlots = 16;
// Starting capacities, not limits: a longer text is still stored whole after its string grows.
constexpr std::size_t kShortText = 64;
constexpr std::size_t kLongText = 512;

}  // namespace

// Claims the next free slot, or returns null at kMaxQueued, which limits each queue separately.
// The slot counts as queued at once and may still hold an old event, so the caller must set every
// field. With 16 slots, all queued, it adds a 17th and returns index 16; after a successful flush
// it starts again at index 0. A later call may reallocate the vector, so the pointer must not be
// kept.
template <class Slot>
Slot* EventLog::Queue<Slot>::Next() {
  if (count == kMaxQueued) return nullptr;
  if (count == slots.size()) slots.emplace_back();
  return &slots[count++];
}

EventLog::EventLog(SaveDatabase& database)
    : database_(database),
      insertAnalytics_(std::make_unique<detail::Statement>(
          database.Handle(), "INSERT INTO analytics_events(name, data, time) VALUES(?1, ?2, ?3)")),
      insertSocial_(std::make_unique<detail::Statement>(
          database.Handle(),
          "INSERT INTO social_events(tag, content, description, time) VALUES(?1, ?2, ?3, ?4)")) {
  analytics_.slots.reserve(kReservedSlots);
  social_.slots.reserve(kReservedSlots);
  analytics_.slots.resize(kWarmSlots);
  social_.slots.resize(kWarmSlots);
  for (PendingAnalytics& slot : analytics_.slots) {
    slot.name.reserve(kShortText);
    slot.data.reserve(kLongText);
  }
  for (PendingSocial& slot : social_.slots) {
    slot.tag.reserve(kShortText);
    slot.content.reserve(kLongText);
    slot.description.reserve(kLongText);
  }
  // A statement keeps the room its longest row needed; one long row of each kind, rolled back,
  // gives them that room now rather than at the first long event of a match.
  const std::string longText(2 * kLongText, ' ');
  database_.Transact(SaveDatabase::Durability::Normal, [&] {
    insertAnalytics_->BindText(1, longText);
    insertAnalytics_->BindText(2, longText);
    insertAnalytics_->BindReal(3, 0);
    insertSocial_->BindText(1, longText);
    insertSocial_->BindText(2, longText);
    insertSocial_->BindText(3, longText);
    insertSocial_->BindReal(4, 0);
    insertAnalytics_->Run();
    insertSocial_->Run();
    return false;
  });
}

EventLog::~EventLog() {
  Flush();
}

void EventLog::AppendAnalytics(std::string_view name, std::string_view dataJson, double time) {
  PendingAnalytics* slot = analytics_.Next();
  if (!slot) {
    ++dropped_;
    return;
  }
  // assign() reuses the capacity the slot's strings had from an earlier frame.
  slot->name.assign(name);
  slot->data.assign(dataJson.empty() ? std::string_view("{}") : dataJson);
  slot->time = time;
}

void EventLog::AppendSocial(std::string_view tag, std::string_view content,
                            std::string_view description, double time) {
  PendingSocial* slot = social_.Next();
  if (!slot) {
    ++dropped_;
    return;
  }
  slot->tag.assign(tag);
  slot->content.assign(content);
  slot->description.assign(description);
  slot->time = time;
}

bool EventLog::Flush() {
  if (dropped_ > 0 && !dropReported_) {
    log::Error(
        "event log: {} events are queued and the save database refuses writes; newer "
        "events are dropped until it takes them again",
        kMaxQueued);
    dropReported_ = true;
  }
  if (analytics_.count == 0 && social_.count == 0) return true;
  const bool written = database_.Transact(SaveDatabase::Durability::Normal, [&] {
    for (std::size_t i = 0; i < analytics_.count; ++i) {
      const PendingAnalytics& e = analytics_.slots[i];
      insertAnalytics_->BindText(1, e.name);
      insertAnalytics_->BindText(2, e.data);
      insertAnalytics_->BindReal(3, e.time);
      if (!insertAnalytics_->Run()) return false;
    }
    for (std::size_t i = 0; i < social_.count; ++i) {
      const PendingSocial& e = social_.slots[i];
      insertSocial_->BindText(1, e.tag);
      insertSocial_->BindText(2, e.content);
      insertSocial_->BindText(3, e.description);
      insertSocial_->BindReal(4, e.time);
      if (!insertSocial_->Run()) return false;
    }
    return true;
  });
  if (!written) {
    if (!failing_)
      log::Error("event log: {} events could not be written and stay queued",
                 analytics_.count + social_.count);
    failing_ = true;
    return false;
  }
  if (failing_) log::Info("event log: writing works again");
  if (dropped_ > 0)
    log::Warn("event log: {} events were dropped while the save database refused writes", dropped_);
  failing_ = false;
  dropped_ = 0;
  dropReported_ = false;
  analytics_.count = 0;
  social_.count = 0;
  return true;
}

// A failed flush does not stop the read: the result then lacks the queued events, which a later
// call can return once they are written.
std::vector<AnalyticsRow> EventLog::AnalyticsSince(std::int64_t afterId) {
  Flush();
  detail::Statement read(database_.Handle(),
                         "SELECT id, name, data, time FROM analytics_events WHERE id > ?1 "
                         "ORDER BY id");
  read.BindInt(1, afterId);
  std::vector<AnalyticsRow> rows;
  while (read.Step() == SQLITE_ROW)
    rows.push_back({read.ColumnInt(0), read.ColumnText(1), read.ColumnText(2), read.ColumnReal(3)});
  return rows;
}

std::vector<SocialRow> EventLog::SocialSince(std::int64_t afterId) {
  Flush();
  detail::Statement read(database_.Handle(),
                         "SELECT id, tag, content, description, time FROM social_events "
                         "WHERE id > ?1 ORDER BY id");
  read.BindInt(1, afterId);
  std::vector<SocialRow> rows;
  while (read.Step() == SQLITE_ROW)
    rows.push_back({read.ColumnInt(0), read.ColumnText(1), read.ColumnText(2), read.ColumnText(3),
                    read.ColumnReal(4)});
  return rows;
}

}  // namespace lc::store
