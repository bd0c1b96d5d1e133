#pragma once
// Timed sequences: C++20 coroutines hosted by a component.
//
//   engine::Sequence Car::Park(float delay) {
//     co_await engine::seconds(delay);
//     object().setActive(false);
//   }
//   host.startSequence(Park(5));
//
// A sequence does nothing until a host starts it; then it runs up to its first wait. It resumes
// in the frame's sequence pass and ends when it returns, when it is stopped, when the host's
// object is deactivated or when the host is destroyed.
//
// Coroutine frames come from a pool of recycled blocks (by size), so starting a sequence in play
// allocates nothing once a frame of that size has been used before. Sequences belong to the
// engine's main thread, and so does the pool.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Engine;

struct Wait {
  enum class Kind { NextFrame, GameSeconds, RealSeconds, Condition };
  Kind kind = Kind::NextFrame;
  double seconds = 0;              // for the timed kinds
  std::function<bool()> condition;  // for Condition: resume once it returns true
};

class Sequence {
 public:
  struct promise_type {
    Engine* engine = nullptr;
    Wait wait;
    double waitUntil = 0;   // absolute game or real time, filled when the wait begins
    long waitFrame = 0;     // frame in which the wait began

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_;
};

// Coroutine frames the pool has taken from the heap so far (it never gives them back).
std::size_t sequenceFramesFromHeap();

namespace detail {
// While one lives, every new frame comes fresh from the heap (and joins the pool when it ends).
class FreshSequenceFrames {
 public:
  FreshSequenceFrames();
  ~FreshSequenceFrames();
  FreshSequenceFrames(const FreshSequenceFrames&) = delete;
  FreshSequenceFrames& operator=(const FreshSequenceFrames&) = delete;
  // The size class of the last fresh frame taken while this lived; 0 when none was pooled.
  std::size_t frameClass() const;
};
}  // namespace detail

// Frames held in the pool for one object's sequences (reserveSequenceFrames). When the reservation
// goes, with its object, that many spare frames of its size go back to the heap (now, or as they
// come back), so objects made level after level do not grow the pool for ever.
class SequenceReservation {
 public:
  SequenceReservation() = default;
  SequenceReservation(std::size_t frameClass, std::size_t count) : class_(frameClass), count_(count) {}
  ~SequenceReservation();
  SequenceReservation(SequenceReservation&& other) noexcept
      : class_(other.class_), count_(std::exchange(other.count_, 0)) {}
  SequenceReservation& operator=(SequenceReservation&& other) noexcept {
    std::swap(class_, other.class_);
    std::swap(count_, other.count_);
    return *this;
  }

 private:
  std::size_t class_ = 0;
  std::size_t count_ = 0;
};

// Room in the pool for `count` more sequences like the one `make()` returns running at once, on top
// of what it holds, for as long as the returned reservation lives: for objects made before play whose
// sequences must start in play without allocating. The sequences made here are never started.
template <class Make>
[[nodiscard]] SequenceReservation reserveSequenceFrames(std::size_t count, Make&& make) {
  std::vector<Sequence> held;
  held.reserve(count);
  detail::FreshSequenceFrames fresh;
  for (std::size_t i = 0; i < count; ++i) held.push_back(make());
  return SequenceReservation(fresh.frameClass(), fresh.frameClass() ? count : 0);
}

// Identifies a started sequence; empty (false) when none.
struct SequenceHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SequenceHandle&) const = default;
};

struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};

// Resume on the next frame.
inline WaitAwaiter nextFrame() { return {Wait{Wait::Kind::NextFrame, 0, {}}}; }
// Resume once this many seconds of game time (scaled) have passed; 0 means the next frame.
inline WaitAwaiter seconds(double s) { return {Wait{Wait::Kind::GameSeconds, s, {}}}; }
// The same on real time, unaffected by the time scale.
inline WaitAwaiter realSeconds(double s) { return {Wait{Wait::Kind::RealSeconds, s, {}}}; }
// Resume on the first frame pass in which the condition holds (checked from the next frame on).
inline WaitAwaiter until(std::function<bool()> condition) {
  return {Wait{Wait::Kind::Condition, 0, std::move(condition)}};
}

}  // namespace engine
