#include "engine/core/block_recycler.h"

#include <new>
#include <type_traits>

namespace lc {
namespace {

// Ahead of every block: its usable size. Its own size keeps the block as aligned as operator
// new made it.
struct alignas(std::max_align_t) Header {
  std::size_t bytes;
};

Header* HeaderOf(const void* block) {
  return static_cast<Header*>(const_cast<void*>(block)) - 1;
}

}  // namespace

static_assert(std::is_trivially_destructible_v<BlockRecycler>,
              "a recycler must outlive the libraries that free into it at exit");

std::size_t BlockRecycler::RoundUp(std::size_t size) {
  if (size >= kLargestKept) return size;
  return size == 0 ? kGranule : (size + kGranule - 1) / kGranule * kGranule;
}

void* BlockRecycler::Allocate(std::size_t size) {
  const std::size_t bytes = RoundUp(size);
  Header* header = nullptr;
  if (bytes < kLargestKept) {
    std::lock_guard lock(mutex_);
    FreeBlock*& head = heads_[bytes / kGranule];
    if (head) {
      header = reinterpret_cast<Header*>(head);
      head = head->next;
    }
  }
  // Through the global operator new, so the engine's allocation counts see these libraries too.
  if (!header) header = static_cast<Header*>(::operator new(sizeof(Header) + bytes));
  header->bytes = bytes;
  return header + 1;
}

void BlockRecycler::Free(void* block) {
  if (!block) return;
  Header* header = HeaderOf(block);
  const std::size_t bytes = header->bytes;
  if (bytes >= kLargestKept) {
    ::operator delete(header);
    return;
  }
  auto* free = reinterpret_cast<FreeBlock*>(header);
  std::lock_guard lock(mutex_);
  FreeBlock*& head = heads_[bytes / kGranule];
  free->next = head;
  head = free;
}

std::size_t BlockRecycler::BlockSize(const void* block) {
  return block ? HeaderOf(block)->bytes : 0;
}

}  // namespace lc
