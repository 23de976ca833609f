#include "engine/physics/query_pass.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/core/worker_pool.h"
#include "engine/physics/physics.h"

namespace lc {

namespace {
// A character's questions take a microsecond or two. Fewer items than this are answered on the
// calling thread: waking the workers would cost more than it saves (a field of 20 enemies asks
// about 40). More are handed out in a few chunks per thread, some of them small, so a thread
// that falls behind is made up for by the others.
constexpr std::size_t kParallelMinimum = 128;
constexpr std::size_t kChunksPerThread = 8;
constexpr std::size_t kLeastGrain = 4;
}  // namespace

PhysicsQueryClient::~PhysicsQueryClient() {
  if (pass_) pass_->Remove(*this);
}

PhysicsQueryPass::PhysicsQueryPass() {
  // Room for a big crowd's characters, so a match never grows the lists.
  clients_.reserve(1024);
  asking_.reserve(4096);
}

PhysicsQueryPass::~PhysicsQueryPass() {
  for (PhysicsQueryClient* c : clients_) {
    c->pass_ = nullptr;
    c->slot_ = -1;
  }
}

void PhysicsQueryPass::Add(PhysicsQueryClient& client) {
  if (client.pass_ == this) return;
  if (client.pass_) client.pass_->Remove(client);
  client.pass_ = this;
  client.slot_ = static_cast<int>(clients_.size());
  clients_.push_back(&client);
}

void PhysicsQueryPass::Remove(PhysicsQueryClient& client) {
  if (client.pass_ != this) return;
  // The order of the list does not matter: each client answers into its own slots.
  const auto slot = static_cast<std::size_t>(client.slot_);
  clients_[slot] = clients_.back();
  clients_[slot]->slot_ = client.slot_;
  clients_.pop_back();
  client.pass_ = nullptr;
  client.slot_ = -1;
}

// A thread makes its query scratch the first time it answers a query. A worker that a loaded
// machine kept out of every pass until some later one would make it then, in the middle of a
// match: once per pool, every thread answers one small query, each waiting until all have begun,
// so that no thread can take two.
void PhysicsQueryPass::WarmThreads(WorkerPool& workers) {
  if (warmed_ == &workers && warmedThreads_ == workers.threads()) return;
  warmed_ = &workers;
  warmedThreads_ = workers.threads();
  const auto threads = static_cast<std::size_t>(warmedThreads_);
  std::atomic<std::size_t> begun{0};
  workers.ForEach(threads, 1, [&begun, threads](std::size_t) {
    Physics::CheckSphere(Vec3(0), 0.01f);
    begun.fetch_add(1);
    while (begun.load() < threads) std::this_thread::yield();
  });
}

void PhysicsQueryPass::Run(WorkerPool& workers) {
  asking_.clear();
  for (PhysicsQueryClient* c : clients_)
    for (int i = 0, n = c->PrepareQueries(); i < n; ++i) asking_.push_back({c, i});
  if (asking_.empty()) return;
  Physics::PrepareQueries();
  WarmThreads(workers);
  const std::size_t n = asking_.size();
  const auto threads = static_cast<std::size_t>(workers.threads());
  const std::size_t grain =
      n < kParallelMinimum ? n : std::max(kLeastGrain, n / (threads * kChunksPerThread));
  workers.ForEach(n, grain, [this](std::size_t i) {
    const Item& a = asking_[i];
    a.client->AnswerQueries(a.item);
  });
}

}  // namespace lc
