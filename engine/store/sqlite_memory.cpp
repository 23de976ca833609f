#include "engine/store/sqlite_memory.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>

#include "engine/core/block_recycler.h"
#include "engine/core/log.h"

namespace lc::store {
namespace {

constinit BlockRecycler gBlocks;

// The page cache: SQLite's default 2000 KiB of 4 KiB pages, each with its header. Without it the
// cache takes a page from the heap each time the event tables grow onto a new page, for the first
// couple of megabytes of a session's events.
constexpr int kPageSize = 4096;
constexpr int kPageHeaderRoom = 512;
constexpr int kCachedPages = 512;
constexpr std::size_t kLargestRecord = 2048;
constexpr std::size_t kRecordsPerClass = 4;
// Short blocks (cursors, memory cells, the records of short rows) are live many at once while a
// statement runs: ten of one size were seen in one flush of a long match.
constexpr std::size_t kLargestShortBlock = 512;
constexpr std::size_t kShortBlocksPerClass = 16;
alignas(std::max_align_t) std::byte gPageCache[kCachedPages * (kPageSize + kPageHeaderRoom)];

void* Malloc(int bytes) {
  try {
    return gBlocks.Allocate(static_cast<std::size_t>(std::max(bytes, 0)));
  } catch (const std::bad_alloc&) {
    return nullptr;  // SQLite answers SQLITE_NOMEM
  }
}

void Free(void* block) {
  gBlocks.Free(block);
}

void* Realloc(void* block, int bytes) {
  const std::size_t wanted = static_cast<std::size_t>(std::max(bytes, 0));
  const std::size_t had = BlockRecycler::BlockSize(block);
  if (BlockRecycler::RoundUp(wanted) == had) return block;
  void* moved = Malloc(bytes);
  if (!moved) return nullptr;  // the old block stays valid, as realloc leaves it
  std::memcpy(moved, block, std::min(had, wanted));
  Free(block);
  return moved;
}

int Size(void* block) {
  return static_cast<int>(BlockRecycler::BlockSize(block));
}

int Roundup(int bytes) {
  return static_cast<int>(BlockRecycler::RoundUp(static_cast<std::size_t>(std::max(bytes, 0))));
}

int Init(void*) {
  return SQLITE_OK;
}

void Shutdown(void*) {}

}  // namespace

void InstallSqliteMemory() {
  static std::once_flag once;
  std::call_once(once, [] {
    static const sqlite3_mem_methods methods{Malloc,  Free, Realloc,  Size,
                                             Roundup, Init, Shutdown, nullptr};
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) != SQLITE_OK) {
      log::Debug("save database: SQLite had started already; it keeps the system heap");
      return;
    }
    // SQLite builds each row's record in a block of the record's own size, so a row longer than
    // any before asks for a class never used: a few blocks of every class a row of events can
    // need are there from the start.
    gBlocks.Reserve(kLargestRecord, kRecordsPerClass);
    gBlocks.Reserve(kLargestShortBlock, kShortBlocksPerClass);
    int header = 0;
    sqlite3_config(SQLITE_CONFIG_PCACHE_HDRSZ, &header);
    if (header <= kPageHeaderRoom)
      sqlite3_config(
          SQLITE_CONFIG_PAGECACHE, gPageCache, kPageSize + header,
          static_cast<int>(sizeof gPageCache / static_cast<std::size_t>(kPageSize + header)));
  });
}

}  // namespace lc::store
