// Messages: delivery to every handler of an object, overriding by derived classes, sending by
// name, and the errors for a missing receiver or a wrong argument.
#include <gtest/gtest.h>

#include "core_test_support.h"
#include "engine/core/message.h"

namespace lc::test {
namespace {

const Message<void> kPing{"Ping"};
const Message<int> kDamage{"Damage"};
// Sending this reaches handlers registered for "Damage" with an int, which is how the tests
// produce an argument of the wrong type.
const Message<float> kDamageAsFloat{"Damage"};  // the same name declared with another type
const Message<int> kCount{"Count"};

// Counts the damage as well as logging it, so a test can tell whether the argument arrived, not
// only that the handler ran.
class Pinged : public Behaviour {
 public:
  int damage = 0;
  void OnPing() { Note(*this, "Pinged.Ping"); }
  void OnDamage(const int& amount) {
    damage += amount;
    Note(*this, "Pinged.Damage");
  }
  // Ties each message to a member function; SendMessage finds handlers through these entries and
  // not through the method names.
  static void Reflect(TypeBuilder<Pinged>& t) {
    t.On(kPing, &Pinged::OnPing);
    t.On(kDamage, &Pinged::OnDamage);
  }
};

// Replaces the base's "Ping" handler and keeps its "Damage" one.
class LoudPinged : public Pinged {
 public:
  void OnLoudPing() { Note(*this, "LoudPinged.Ping"); }
  // Lists only "Ping". The "Damage" handler comes from Pinged, which is named as the base when
  // this class is registered. The method has another name than the base's, so the replacement goes
  // by message and not by a C++ override.
  static void Reflect(TypeBuilder<LoudPinged>& t) { t.On(kPing, &LoudPinged::OnLoudPing); }
};

// Takes no parameter, so it answers "Count" whatever is sent with it.
class Counter : public Component {
 public:
  void OnCount() { Note(*this, "Counter.Count"); }
  // The message carries an int but the method takes nothing, so the argument is dropped on
  // delivery.
  static void Reflect(TypeBuilder<Counter>& t) { t.On(kCount, &Counter::OnCount); }
};

class Messages : public CoreTest {
 protected:
  Messages() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    r.Register<Pinged, Behaviour>("Pinged");
    r.Register<LoudPinged, Pinged>("LoudPinged");
    r.Register<Counter, Component>("Counter");
  }
};

TEST_F(Messages, TypedMessageReachesEveryHandlerOfTheObjectInComponentOrder) {
  GameObject& g = Make("G");
  g.AddComponent<Pinged>();
  g.AddComponent<Quiet>();
  g.AddComponent<LoudPinged>();
  g.AddComponent<Pinged>().SetEnabled(false);  // disabled behaviours still receive messages
  GameObject& other = Make("Other");
  other.AddComponent<Pinged>();
  Take();

  EXPECT_TRUE(g.SendMessage(kPing));
  // LoudPinged answers once, with its own handler only; the base's handler does not run as well.
  EXPECT_EQ(Take(), (Lines{"G.Pinged.Ping", "G.LoudPinged.Ping", "G.Pinged.Ping"}));
  EXPECT_TRUE(g.SendMessage(kDamage, 3));
  EXPECT_EQ(Take(), (Lines{"G.Pinged.Damage", "G.Pinged.Damage", "G.Pinged.Damage"}));
  // The inherited handler added 3 to the derived object's own field, which started at 0.
  EXPECT_EQ(g.GetComponent<LoudPinged>()->damage, 3);
}

TEST_F(Messages, ObjectWithoutAHandlerReceivesNothing) {
  GameObject& g = Make("G");
  g.AddComponent<Quiet>();
  Take();
  // Marks the place in the log, so ErrorsSince returns only what the sends below add.
  const std::uint64_t mark = log::NextIndex();
  EXPECT_FALSE(g.SendMessage(kPing));
  EXPECT_FALSE(g.SendMessage("Ping"));
  EXPECT_EQ(Take(), Lines{});
  EXPECT_EQ(ErrorsSince(mark), Lines{}) << "an optional message without a receiver is fine";
}

TEST_F(Messages, ByNameReachesTheSameHandlers) {
  GameObject& g = Make("G");
  g.AddComponent<LoudPinged>();
  g.AddComponent<Pinged>();
  EXPECT_TRUE(g.SendMessage("Ping"));
  EXPECT_EQ(Take(), (Lines{"G.LoudPinged.Ping", "G.Pinged.Ping"}));
}

TEST_F(Messages, RequiredMessageWithoutReceiverLogsAnErrorNamingMessageAndObject) {
  GameObject& parent = Make("Parent");
  GameObject& g = Make("Lonely", &parent);
  g.AddComponent<Quiet>();
  struct Case {
    const char* what;
    // Wrapping each send in a callable lets one loop check typed and named sends alike.
    std::function<bool()> send;
    const char* name;
  };
  // A required message must report failure in all three forms, even for a name that no Message
  // declares.
  const Case cases[] = {
      {"typed", [&] { return g.SendMessage(kPing, Receiver::Required); }, "Ping"},
      {"by name", [&] { return g.SendMessage("Ping", Receiver::Required); }, "Ping"},
      {"a name nobody declared", [&] { return g.SendMessage("NoSuchMessage", Receiver::Required); },
       "NoSuchMessage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t mark = log::NextIndex();
    EXPECT_FALSE(c.send());
    const Lines errors = ErrorsSince(mark);
    // An ASSERT, because the lines below read errors[0]. The error has to give the full path,
    // since a bare object name could be ambiguous.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.name), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("/Parent/Lonely"), std::string::npos) << errors[0];
  }
}

TEST_F(Messages, ArgumentOfAnotherTypeIsLoggedAndTheHandlerNotCalled) {
  GameObject& g = Make("G");
  Pinged& p = g.AddComponent<Pinged>();
  Take();
  struct Case {
    const char* what;
    std::function<bool()> send;
  };
  // Neither a float nor a missing argument is converted: 2.5 must not arrive as 2, and an absent
  // value must not arrive as 0.
  const Case cases[] = {
      {"float for int", [&] { return g.SendMessage(kDamageAsFloat, 2.5f); }},
      {"none for int", [&] { return g.SendMessage("Damage"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t mark = log::NextIndex();
    EXPECT_FALSE(c.send());
    const Lines errors = ErrorsSince(mark);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Damage"), std::string::npos) << errors[0];
    // The error also names the component type whose handler refused the argument.
    EXPECT_NE(errors[0].find("Pinged"), std::string::npos) << errors[0];
  }
  EXPECT_EQ(p.damage, 0);
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(Messages, HandlerWithoutParameterAnswersWhateverIsSent) {
  GameObject& g = Make("G");
  g.AddComponent<Counter>();
  EXPECT_TRUE(g.SendMessage(kCount, 7));
  // Without an argument this would be an error for a handler that expects an int; one without a
  // parameter accepts it.
  EXPECT_TRUE(g.SendMessage("Count"));
  EXPECT_EQ(Take(), (Lines{"G.Counter.Count", "G.Counter.Count"}));
}

TEST_F(Messages, DestroyedComponentNoLongerReceives) {
  GameObject& g = Make("G");
  Pinged& gone = g.AddComponent<Pinged>();
  g.AddComponent<LoudPinged>();
  // Only marked for destruction, as no frame follows, yet the component must already be passed
  // over while the other one on the object still answers.
  world.Destroy(gone);
  Take();
  g.SendMessage(kPing);
  EXPECT_EQ(Take(), (Lines{"G.LoudPinged.Ping"}));
}

}  // namespace
}  // namespace lc::test
