#pragma once
// A listener's place in the localization service's list of "the language changed" listeners.
// Dropping the subscription (or destroying its owner) removes the listener; it is safe whether
// or not the service still exists.
#include <cstdint>
#include <functional>
#include <memory>

namespace lc {

namespace localization {
class ListenerList;
}

class LanguageSubscription {
 public:
  LanguageSubscription() = default;
  LanguageSubscription(std::weak_ptr<localization::ListenerList> list, std::uint64_t id)
      : list_(std::move(list)), id_(id) {}
  ~LanguageSubscription() { Reset(); }
  LanguageSubscription(LanguageSubscription&& other) noexcept { *this = std::move(other); }
  LanguageSubscription& operator=(LanguageSubscription&& other) noexcept;
  LanguageSubscription(const LanguageSubscription&) = delete;
  LanguageSubscription& operator=(const LanguageSubscription&) = delete;

  void Reset();
  bool active() const { return id_ != 0 && !list_.expired(); }

 private:
  std::weak_ptr<localization::ListenerList> list_;
  std::uint64_t id_ = 0;
};

}  // namespace lc
