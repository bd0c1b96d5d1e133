#include "engine/core/Sequence.h"

#include <array>
#include <exception>
#include <new>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A recycled frame stays poisoned while it waits, so a use after the end still shows.
#define PILEUP_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define PILEUP_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define PILEUP_POISON(p, n) ((void)(p), (void)(n))
#define PILEUP_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {
namespace {

// Free blocks by size class (multiples of kGrain bytes); larger frames go straight to the heap.
// A block on a free list holds the pointer to the next one.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are recycled

struct FreeBlock {
  FreeBlock* next;
};

struct FramePool {
  std::array<FreeBlock*, kClasses + 1> free{};
  std::array<std::size_t, kClasses + 1> owed{};  // frames of ended reservations still in use
  std::size_t fromHeap = 0;
  int fresh = 0;  // FreshSequenceFrames alive
  std::size_t lastFreshClass = 0;
};

FramePool& pool() {
  // Never destroyed: frames of sequences that outlive static destruction can still come back.
  static FramePool* p = new FramePool;
  return *p;
}

std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
  const std::size_t c = classOf(size);
  if (c > kClasses) return ::operator new(size);
  FramePool& p = pool();
  if (FreeBlock* b = p.fresh ? nullptr : p.free[c]) {
    p.free[c] = b->next;
    PILEUP_UNPOISON(b, c * kGrain);
    return b;
  }
  ++p.fromHeap;
  if (p.fresh) p.lastFreshClass = c;
  return ::operator new(c * kGrain);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t c = classOf(size);
  if (c > kClasses) {
    ::operator delete(frame);
    return;
  }
  FramePool& p = pool();
  if (p.owed[c] > 0) {  // an ended reservation's frame: back to the heap
    --p.owed[c];
    --p.fromHeap;
    ::operator delete(frame);
    return;
  }
  auto* b = static_cast<FreeBlock*>(frame);
  b->next = p.free[c];
  p.free[c] = b;
  PILEUP_POISON(reinterpret_cast<char*>(b) + sizeof(FreeBlock), c * kGrain - sizeof(FreeBlock));
}

std::size_t sequenceFramesFromHeap() { return pool().fromHeap; }

detail::FreshSequenceFrames::FreshSequenceFrames() {
  ++pool().fresh;
  pool().lastFreshClass = 0;
}
detail::FreshSequenceFrames::~FreshSequenceFrames() { --pool().fresh; }
std::size_t detail::FreshSequenceFrames::frameClass() const { return pool().lastFreshClass; }

SequenceReservation::~SequenceReservation() {
  if (count_ == 0) return;
  FramePool& p = pool();
  for (; count_ > 0 && p.free[class_]; --count_) {
    FreeBlock* b = p.free[class_];
    PILEUP_UNPOISON(b, class_ * kGrain);
    p.free[class_] = b->next;
    --p.fromHeap;
    ::operator delete(b);
  }
  p.owed[class_] += count_;  // the rest as they come back
}

void Sequence::promise_type::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    log::error(std::string("timed sequence stopped by an exception: ") + e.what());
  } catch (...) {
    log::error("timed sequence stopped by an unknown exception");
  }
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

void WaitAwaiter::await_suspend(Sequence::Handle h) {
  auto& p = h.promise();
  const Time& t = p.engine->time();
  p.waitFrame = t.frameCount;
  switch (wait.kind) {
    case Wait::Kind::GameSeconds: p.waitUntil = t.time + wait.seconds; break;
    case Wait::Kind::RealSeconds: p.waitUntil = t.realTime + wait.seconds; break;
    default: p.waitUntil = 0; break;
  }
  p.wait = std::move(wait);
}

}  // namespace engine
