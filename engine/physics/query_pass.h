#pragma once
// The physics questions characters ask every frame (a sight line, a ground probe, the cover
// search's sphere), answered for all of them at once on the world's worker threads. Each client
// is first asked, one after another on the world's thread, to read what its questions need (its
// transform, its settings); then the queries are brought up to date (Physics::PrepareQueries)
// and every client casts its questions on whichever thread takes it, writing only its own
// answers. The physics world runs the pass after Start and before the first Update, so every
// answer comes from the state the frame's updates start from, whatever the thread count.
#include <cstdint>
#include <vector>

namespace lc {

class WorkerPool;

class PhysicsQueryClient {
 public:
  PhysicsQueryClient() = default;
  PhysicsQueryClient(const PhysicsQueryClient&) = delete;
  PhysicsQueryClient& operator=(const PhysicsQueryClient&) = delete;

  // On the world's thread: what the questions need, read from the scene (false: none this frame).
  virtual bool PrepareQueries() = 0;
  // On any thread, once prepared: only physics queries, and writes only the client's answers.
  virtual void AnswerQueries() = 0;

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
  std::vector<PhysicsQueryClient*> asking_;   // this pass's clients with questions
};

}  // namespace lc
