// The physics world's query pass: before the first Update of a frame every item of every client
// that is still listed is prepared on the world's thread and answered exactly once, on whichever
// worker takes it, with what the same query cast alone finds.
#include <memory>
#include <vector>

#include "engine/physics/query_pass.h"
#include "tests/engine/physics/physics_test_support.h"

namespace lc::testing {
namespace {

class Asker final : public PhysicsQueryClient {
 public:
  Asker(int items, float x) : x_(x), answers_(static_cast<std::size_t>(items)) {}
  int PrepareQueries() override {
    ++prepared;
    for (Answer& a : answers_) a = {};
    return static_cast<int>(answers_.size());
  }
  void AnswerQueries(int item) override {
    Answer& a = answers_[static_cast<std::size_t>(item)];
    ++a.times;
    a.found = Physics::Raycast(Origin(item), Vec3(0, -1, 0), a.hit, 10);
  }
  Vec3 Origin(int item) const { return Vec3(x_, 5, static_cast<float>(item) * 0.5f); }
  struct Answer {
    int times = 0;
    bool found = false;
    RaycastHit hit;
  };
  const std::vector<Answer>& answers() const { return answers_; }
  int prepared = 0;

 private:
  float x_;
  std::vector<Answer> answers_;
};

TEST_F(PhysicsTest, TheQueryPassAnswersEveryListedItemOnceBeforeTheUpdates) {
  world_.SetWorkerThreads(4);
  for (int i = 0; i < 20; ++i)
    Box("Step" + std::to_string(i), {static_cast<float>(i) - 10, static_cast<float>(i) * 0.1f, 0},
        {1, 1, 8});
  Step();
  std::vector<std::unique_ptr<Asker>> askers;
  for (int i = 0; i < 300; ++i) {
    askers.push_back(std::make_unique<Asker>(i % 4, static_cast<float>(i % 20) - 10));
    physics_.queryPass().Add(*askers.back());
  }
  physics_.queryPass().Add(*askers[7]);  // a second time: still listed once
  // Taken out from the middle and the end of the list, and one destroyed while listed.
  physics_.queryPass().Remove(*askers[5]);
  physics_.queryPass().Remove(*askers[299]);
  askers[100].reset();
  EXPECT_EQ(physics_.queryPass().clientCount(), 297);
  Step();
  for (std::size_t i = 0; i < askers.size(); ++i) {
    if (!askers[i]) continue;
    SCOPED_TRACE("asker " + std::to_string(i));
    const Asker& a = *askers[i];
    const bool listed = i != 5 && i != 299;
    EXPECT_EQ(a.prepared, listed ? 1 : 0);
    for (int item = 0; item < static_cast<int>(a.answers().size()); ++item) {
      const Asker::Answer& got = a.answers()[static_cast<std::size_t>(item)];
      EXPECT_EQ(got.times, listed ? 1 : 0);
      if (!listed) continue;
      RaycastHit alone;
      ASSERT_EQ(got.found, Physics::Raycast(a.Origin(item), Vec3(0, -1, 0), alone, 10));
      EXPECT_EQ(got.hit.collider, alone.collider);
      EXPECT_EQ(got.hit.distance, alone.distance);
    }
  }
}

}  // namespace
}  // namespace lc::testing
