#include "engine/physics/detail/BulletMemory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A recycled block stays poisoned while it waits, so that a use after free still shows.
#define PILEUP_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define PILEUP_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define PILEUP_POISON(p, n) ((void)(p), (void)(n))
#define PILEUP_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::detail {
namespace {

// Blocks of 2^k bytes, 64 B to 4 MiB, each with a header in front of what Bullet sees; larger or
// more strictly aligned requests go to the heap directly.
constexpr int kMinShift = 6;
constexpr int kMaxShift = 22;
constexpr std::size_t kAlignment = 16;

struct Header {
  std::uint16_t shift;      // 0: not pooled
  std::uint16_t alignment;  // of the block, for the heap's delete
  std::uint32_t offset;     // from the block's start to what Bullet sees
};
static_assert(sizeof(Header) <= kAlignment);

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::mutex mutex;
  std::array<FreeBlock*, kMaxShift + 1> free{};
  std::size_t fromHeap = 0;
};

Pool& pool() {
  // Never destroyed: Bullet objects that outlive static destruction can still give memory back.
  static Pool* p = new Pool;
  return *p;
}

int shiftFor(std::size_t bytes) {
  int s = kMinShift;
  while (s <= kMaxShift && (std::size_t{1} << s) < bytes) ++s;
  return s;
}

void* allocate(std::size_t size, int requestedAlignment) {
  const std::size_t alignment = std::max<std::size_t>(kAlignment, static_cast<std::size_t>(std::max(requestedAlignment, 1)));
  const std::size_t offset = alignment;  // the header sits just below the returned address
  const std::size_t total = size + offset;
  const int shift = alignment == kAlignment ? shiftFor(total) : kMaxShift + 1;
  char* block = nullptr;
  if (shift <= kMaxShift) {
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (FreeBlock* b = p.free[static_cast<std::size_t>(shift)]) {
      PILEUP_UNPOISON(b, std::size_t{1} << shift);
      p.free[static_cast<std::size_t>(shift)] = b->next;
      block = reinterpret_cast<char*>(b);
    } else {
      ++p.fromHeap;
      block = static_cast<char*>(::operator new(std::size_t{1} << shift));
    }
  } else {
    block = static_cast<char*>(::operator new(total, std::align_val_t(alignment)));
  }
  char* user = block + offset;
  *reinterpret_cast<Header*>(user - sizeof(Header)) = {
      static_cast<std::uint16_t>(shift <= kMaxShift ? shift : 0), static_cast<std::uint16_t>(alignment),
      static_cast<std::uint32_t>(offset)};
  return user;
}

void release(void* memory) {
  if (!memory) return;
  char* user = static_cast<char*>(memory);
  const Header h = *reinterpret_cast<const Header*>(user - sizeof(Header));
  char* block = user - h.offset;
  if (h.shift == 0) {
    ::operator delete(block, std::align_val_t(h.alignment));
    return;
  }
  Pool& p = pool();
  std::lock_guard<std::mutex> lock(p.mutex);
  auto* b = reinterpret_cast<FreeBlock*>(block);
  b->next = p.free[h.shift];
  p.free[h.shift] = b;
  PILEUP_POISON(block + sizeof(FreeBlock), (std::size_t{1} << h.shift) - sizeof(FreeBlock));
}

void* allocateAligned(std::size_t size, int alignment) { return allocate(size, alignment); }
void* allocateUnaligned(std::size_t size) { return allocate(size, 1); }

}  // namespace

void installBulletMemory() {
  // Once, and before Bullet has handed out any memory of its own.
  static const bool installed = [] {
    btAlignedAllocSetCustom(&allocateUnaligned, &release);
    btAlignedAllocSetCustomAligned(&allocateAligned, &release);
    return true;
  }();
  (void)installed;
}

std::size_t bulletBlocksFromHeap() {
  Pool& p = pool();
  std::lock_guard<std::mutex> lock(p.mutex);
  return p.fromHeap;
}

}  // namespace engine::detail
