#include "engine/store/wal_checkpointer.h"

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/thread_name.h"

namespace lc::store {

struct WalCheckpointer::Impl {
  sqlite3* game = nullptr;
  sqlite3* own = nullptr;
  std::mutex mutex;
  std::condition_variable wake;
  bool wanted = false;
  bool stopping = false;
  std::atomic<int> completed{0};
  std::thread thread;

  // Called by SQLite on the game's thread after each commit to the log.
  static int AfterCommit(void* self, sqlite3*, const char*, int pages) {
    if (pages >= kPages) static_cast<Impl*>(self)->Request();
    return SQLITE_OK;
  }

  void Request() {
    {
      std::lock_guard lock(mutex);
      wanted = true;
    }
    wake.notify_one();
  }

  void Run() {
    NameThisThread("lc-checkpoint");  // before its first allocation: see thread_name.h
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return wanted || stopping; });
      if (stopping) return;
      wanted = false;
      lock.unlock();
      // Passive: copies what no reader still needs and never waits for the game's connection.
      int copied = 0;
      const int rc =
          sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, &copied);
      if (rc == SQLITE_OK && copied > 0)
        completed.fetch_add(1, std::memory_order_relaxed);
      else if (rc != SQLITE_BUSY)
        log::Warn("save database: checkpointing the log failed: {}", sqlite3_errmsg(own));
      lock.lock();
    }
  }
};

WalCheckpointer::WalCheckpointer(sqlite3* db, const std::filesystem::path& file)
    : impl_(std::make_unique<Impl>()) {
  impl_->game = db;
  const int rc = sqlite3_open_v2(file.c_str(), &impl_->own, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    log::Warn("save database: no connection for checkpoints ({}); SQLite checkpoints in commits",
              impl_->own ? sqlite3_errmsg(impl_->own) : "out of memory");
    sqlite3_close(impl_->own);
    impl_->own = nullptr;
    return;
  }
  // A checkpoint waits a little for the game's short write transactions rather than giving up.
  sqlite3_busy_timeout(impl_->own, 100);
  // A connection learns that the file is in WAL mode only when it first reads it; until then a
  // checkpoint through it does nothing and reports success.
  if (sqlite3_exec(impl_->own, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) !=
      SQLITE_OK) {
    log::Warn(
        "save database: the checkpoint connection cannot read the file ({}); SQLite "
        "checkpoints in commits",
        sqlite3_errmsg(impl_->own));
    sqlite3_close(impl_->own);
    impl_->own = nullptr;
    return;
  }
  try {
    impl_->thread = std::thread([impl = impl_.get()] { impl->Run(); });
  } catch (const std::system_error& e) {
    log::Warn("save database: no thread for checkpoints ({}); SQLite checkpoints in commits",
              e.what());
    sqlite3_close(impl_->own);
    impl_->own = nullptr;
    return;
  }
  // Replaces SQLite's automatic checkpoint, which is itself a hook of this kind.
  sqlite3_wal_hook(db, &Impl::AfterCommit, impl_.get());
}

WalCheckpointer::~WalCheckpointer() {
  if (!impl_->own) return;
  sqlite3_wal_autocheckpoint(impl_->game, kPages);  // back to SQLite's own hook
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->wake.notify_one();
  impl_->thread.join();
  sqlite3_close(impl_->own);
}

bool WalCheckpointer::running() const {
  return impl_->own != nullptr;
}

int WalCheckpointer::completed() const {
  return impl_->completed.load(std::memory_order_relaxed);
}

}  // namespace lc::store
