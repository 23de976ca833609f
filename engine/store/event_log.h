#pragma once
// The analytics and social app event logs. Appends only queue in memory, reusing the slots and
// string capacity of earlier frames, so a burst of events during a fire fight costs no disk time
// and, once warm, no allocation; Flush() writes the queue in one transaction. The game flushes
// once per frame and at shutdown; the destructor flushes too. Events still queued when the
// process dies are lost, flushed ones survive a crash of the game.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lc::store {

class SaveDatabase;
namespace detail {
class Statement;
}

struct AnalyticsRow {
  std::int64_t id = 0;
  std::string name;
  std::string data;  // JSON
  double time = 0.0;
};

struct SocialRow {
  std::int64_t id = 0;
  std::string tag;
  std::string content;
  std::string description;
  double time = 0.0;
};

class EventLog {
 public:
  explicit EventLog(SaveDatabase& database);
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;
  ~EventLog();

  // `dataJson` is the event's parameters as a JSON object; empty stands for "{}".
  void AppendAnalytics(std::string_view name, std::string_view dataJson, double time);
  void AppendSocial(std::string_view tag, std::string_view content, std::string_view description,
                    double time);

  // Writes everything queued, in append order. On failure (logged) the events stay queued for the
  // next call. True when nothing is left queued.
  bool Flush();

  // Rows with an id greater than `afterId` (0 for all), in id order, after a Flush. Pass the last
  // id seen to read only what is new.
  std::vector<AnalyticsRow> AnalyticsSince(std::int64_t afterId);
  std::vector<SocialRow> SocialSince(std::int64_t afterId);

  // While the database keeps refusing writes, the queue stops growing here and newer events are
  // dropped (and counted in the log).
  static constexpr std::size_t kMaxQueued = 1 << 16;

 private:
  struct PendingAnalytics {
    std::string name, data;
    double time = 0.0;
  };
  struct PendingSocial {
    std::string tag, content, description;
    double time = 0.0;
  };

  // Slots [0, count) are queued; later slots are kept only for their string capacity.
  template <class Slot>
  struct Queue {
    std::vector<Slot> slots;
    std::size_t count = 0;
    Slot* Next();
  };

  SaveDatabase& database_;
  Queue<PendingAnalytics> analytics_;
  Queue<PendingSocial> social_;
  std::unique_ptr<detail::Statement> insertAnalytics_;
  std::unique_ptr<detail::Statement> insertSocial_;
  std::size_t dropped_ = 0;
  bool failing_ = false;  // so a broken disk logs once, not once per frame
  bool dropReported_ = false;
};

}  // namespace lc::store
