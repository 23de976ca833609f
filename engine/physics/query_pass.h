#pragma once
// The physics questions characters ask every frame (a sight line, a ground probe, the cover
// search's sphere), answered for all of them at once on the world's worker threads. Each client is
// first asked, one after another on the world's thread, to read what its questions need (its
// transform, its settings) and say how many items of questions it has; then the queries are brought
// up to date (Physics::PrepareQueries) and every item is cast on whichever thread takes it, writing
// only that item's answers. The physics world runs the pass after Start and before the first
// Update, so every answer comes from the state the frame's updates start from, whatever the thread
// count.
#include <cstdint>
#include <vector>

namespace lc {

class WorkerPool;

class PhysicsQueryClient {
 public:
  PhysicsQueryClient() = default;
  PhysicsQueryClient(const PhysicsQueryClient&) = delete;
  PhysicsQueryClient& operator=(const PhysicsQueryClient&) = delete;

  // On the world's thread: what the questions need, read from the scene; returns the number of
  // items (0: nothing to ask this frame).
  virtual int PrepareQueries() = 0;
  // On any thread, once prepared, for each item in [0, count): only physics queries and reads of
  // what Prepare gathered, and writes only the item's answers.
  virtual void AnswerQueries(int item) = 0;

 protected:
  ~PhysicsQueryClient();

 private:
  friend class PhysicsQueryPass;
  class PhysicsQueryPass* pass_ = nullptr;
  int slot_ = -1;
};

class PhysicsQueryPass {
 public:
  PhysicsQueryPass();
  ~PhysicsQueryPass();
  PhysicsQueryPass(const PhysicsQueryPass&) = delete;
  PhysicsQueryPass& operator=(const PhysicsQueryPass&) = delete;

  // Not during a pass. Adding a client twice or removing one never added does nothing.
  void Add(PhysicsQueryClient& client);
  void Remove(PhysicsQueryClient& client);
  int clientCount() const { return static_cast<int>(clients_.size()); }

  void Run(WorkerPool& workers);

 private:
  std::vector<PhysicsQueryClient*> clients_;  // in no order that matters
  struct Item {
    PhysicsQueryClient* client;
    int item;
  };
  std::vector<Item> asking_;  // this pass's items
  // Every thread of the pool has answered a query once (see WarmThreads).
  const WorkerPool* warmed_ = nullptr;
  int warmedThreads_ = 0;
  void WarmThreads(WorkerPool& workers);
};

}  // namespace lc
