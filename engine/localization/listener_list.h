#pragma once
// Internal: the service's listeners. A listener may subscribe, unsubscribe or change the
// language again while the list is being told; removed entries are compacted once the outermost
// notification is over.
#include <cstdint>
#include <functional>
#include <vector>

namespace lc::localization {

class ListenerList {
 public:
  std::uint64_t Add(std::function<void()> listener);
  void Remove(std::uint64_t id);
  void Notify();

 private:
  struct Entry {
    std::uint64_t id;
    std::function<void()> listener;  // empty once removed during a notification
  };
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  int notifying_ = 0;
};

}  // namespace lc::localization
