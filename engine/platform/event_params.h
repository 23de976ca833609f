#pragma once
// The parameters of an analytics event: a short, ordered list of text keys with a whole number,
// a number or a text each. Fixed capacity, so a burst of shot events allocates nothing.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lc {

template <std::size_t N>
class FixedText {
 public:
  FixedText() = default;
  FixedText(std::string_view s) { Assign(s); }  // NOLINT: implicit, like a string
  void Assign(std::string_view s) {
    size_ = s.size() < N ? s.size() : N;  // longer texts are cut, never overflow
    for (std::size_t i = 0; i < size_; ++i) data_[i] = s[i];
  }
  std::string_view view() const { return {data_.data(), size_}; }
  bool operator==(std::string_view s) const { return view() == s; }

 private:
  std::array<char, N> data_{};
  std::size_t size_ = 0;
};

class EventParams {
 public:
  static constexpr std::size_t kCapacity = 10;
  struct Value {
    enum class Kind { Int, Float, Text } kind = Kind::Int;
    std::int64_t i = 0;
    double f = 0;
    FixedText<96> text;
  };
  struct Entry {
    FixedText<40> key;
    Value value;
  };

  // A key already present is replaced in place; past the capacity the entry is dropped.
  EventParams& Set(std::string_view key, std::int64_t v);
  EventParams& Set(std::string_view key, int v) { return Set(key, std::int64_t{v}); }
  EventParams& Set(std::string_view key, double v);
  EventParams& Set(std::string_view key, float v) { return Set(key, double{v}); }
  EventParams& Set(std::string_view key, std::string_view v);
  EventParams& Set(std::string_view key, const char* v) { return Set(key, std::string_view(v)); }

  std::size_t size() const { return count_; }
  const Entry& operator[](std::size_t i) const { return entries_[i]; }
  const Entry* Find(std::string_view key) const;
  // Appends the parameters as one JSON object to `out` (reused by the caller).
  void AppendJson(std::string& out) const;

 private:
  Entry* Slot(std::string_view key);
  std::array<Entry, kCapacity> entries_{};
  std::size_t count_ = 0;
};

}  // namespace lc
