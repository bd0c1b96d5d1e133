#include "engine/core/Sequence.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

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
