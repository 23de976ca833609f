/*
 * Interns message names as small numbers through one mutex-guarded table. An id is the name's
 * index in the list, so it maps back to text without a search.
 */
#include "engine/core/message.h"

#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace lc {
namespace {

struct MessageNames {
  std::mutex mutex;
  std::map<std::string, std::uint32_t, std::less<>> ids;
  // A deque leaves its strings in place as it grows, so views from MessageName outlive the lock.
  std::deque<std::string> names{std::string()};  // index 0: no message
};

// Built on first use, so message constants can intern during static initialization.
MessageNames& Names() {
  static MessageNames names;
  return names;
}

}  // namespace

MessageId InternMessage(std::string_view name) {
  MessageNames& n = Names();
  std::lock_guard lock(n.mutex);
  if (auto it = n.ids.find(name); it != n.ids.end()) return MessageId{it->second};
  const auto id = static_cast<std::uint32_t>(n.names.size());
  n.names.emplace_back(name);
  n.ids.emplace(std::string(name), id);
  return MessageId{id};
}

MessageId FindMessage(std::string_view name) {
  MessageNames& n = Names();
  std::lock_guard lock(n.mutex);
  auto it = n.ids.find(name);
  return it == n.ids.end() ? MessageId{} : MessageId{it->second};
}

std::string_view MessageName(MessageId id) {
  MessageNames& n = Names();
  std::lock_guard lock(n.mutex);
  return id.value < n.names.size() ? std::string_view(n.names[id.value]) : std::string_view();
}

}  // namespace lc
