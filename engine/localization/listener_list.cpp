/*
 * Runs the language-change callbacks and hands out the ids by which a subscription removes its
 * own. Ids start at 1 and count up, which leaves 0 to mark a subscription that holds nothing.
 */
#include "engine/localization/listener_list.h"

#include <algorithm>

#include "engine/localization/language_subscription.h"

namespace lc::localization {

std::uint64_t ListenerList::Add(std::function<void()> listener) {
  const std::uint64_t id = nextId_++;
  entries_.push_back({id, std::move(listener)});
  return id;
}

void ListenerList::Remove(std::uint64_t id) {
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
  if (it == entries_.end()) return;
  if (notifying_ > 0) {
    // Erasing here would shift the entries under a running Notify loop, which walks by index up to
    // a fixed count.
    it->listener = nullptr;
  } else {
    entries_.erase(it);
  }
}

void ListenerList::Notify() {
  ++notifying_;
  // Listeners added while telling are told from the next change on.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!entries_[i].listener) continue;
    auto listener = entries_[i].listener;  // the entry may move if a listener subscribes
    listener();
  }
  if (--notifying_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.listener; });
}

}  // namespace lc::localization

namespace lc {

LanguageSubscription& LanguageSubscription::operator=(LanguageSubscription&& other) noexcept {
  if (this != &other) {
    // The old listener goes first, since overwriting list_ and id_ would leave it registered with
    // no handle to remove it.
    Reset();
    list_ = std::move(other.list_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

void LanguageSubscription::Reset() {
  if (auto list = list_.lock(); list && id_ != 0) list->Remove(id_);
  list_.reset();
  id_ = 0;
}

}  // namespace lc
