#include "engine/core/block_recycler.h"

#include <algorithm>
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

// A run of blocks is one heap block to a sanitizer, which would then miss an overrun from one
// recycled block into the next: under one, every block is its own allocation.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRuns = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRuns = false;
#else
constexpr bool kRuns = true;
#endif
#else
constexpr bool kRuns = true;
#endif
// A run stays a modest allocation even for the biggest kept class.
constexpr std::size_t kLargestRun = 64 * 1024;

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
  // Through the global operator new, so the engine's allocation counts see these libraries too.
  if (bytes >= kLargestKept) {
    header = static_cast<Header*>(::operator new(sizeof(Header) + bytes));
    header->bytes = bytes;
    return header + 1;
  }
  const std::size_t index = bytes / kGranule;
  std::lock_guard lock(mutex_);
  FreeBlock*& head = heads_[index];
  if (!head) {
    const std::size_t stride = sizeof(Header) + bytes;
    AddRun(index,
           kRuns ? std::max<std::size_t>(1, std::min(made_[index], kLargestRun / stride)) : 1);
  }
  header = reinterpret_cast<Header*>(head);
  head = head->next;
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

void BlockRecycler::Reserve(std::size_t largest, std::size_t perClass) {
  const std::size_t last = std::min(RoundUp(largest), kLargestKept - kGranule);
  std::lock_guard lock(mutex_);
  for (std::size_t index = 1; index * kGranule <= last; ++index) {
    std::size_t have = 0;
    for (const FreeBlock* b = heads_[index]; b && have < perClass; b = b->next) ++have;
    if (have < perClass) AddRun(index, perClass - have);
  }
}

void BlockRecycler::AddRun(std::size_t index, std::size_t count) {
  const std::size_t stride = sizeof(Header) + index * kGranule;
  auto* run = static_cast<unsigned char*>(::operator new(stride* count));
  made_[index] += count;
  // The run's blocks go on the list last first, so they are handed out in address order.
  FreeBlock*& head = heads_[index];
  for (std::size_t i = count; i-- > 0;) {
    auto* block = reinterpret_cast<FreeBlock*>(run + i * stride);
    block->next = head;
    head = block;
  }
}

std::size_t BlockRecycler::BlockSize(const void* block) {
  return block ? HeaderOf(block)->bytes : 0;
}

}  // namespace lc
