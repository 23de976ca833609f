#pragma once
// Named messages. A message is declared once, typed by its argument, and interned to a small id;
// each component class registers its handlers in its type table, so a send walks the object's
// components and looks each up by id rather than by string.
//
//   inline const Message<Hit> kOnHit{"OnHit"};
//   object.SendMessage(kOnHit, hit);                 // every handler of "OnHit" on `object`
//   object.SendMessage(kOnDead, Receiver::Required); // logs an error when nobody answers
#include <cstdint>
#include <string_view>

namespace lc {

struct MessageId {
  std::uint32_t value = 0;
  friend bool operator==(MessageId, MessageId) = default;
  friend bool operator<(MessageId a, MessageId b) { return a.value < b.value; }
};

// Interning is done at start-up (message declarations); it allocates only for new names.
MessageId InternMessage(std::string_view name);
// The id of a name already interned, or an id of 0 when no one declared it.
MessageId FindMessage(std::string_view name);
std::string_view MessageName(MessageId id);

template <class Arg = void>
struct Message {
  explicit Message(std::string_view name) : id(InternMessage(name)) {}
  MessageId id;
};

enum class Receiver { Optional, Required };

}  // namespace lc
