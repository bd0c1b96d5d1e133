// Timed sequences and delayed calls, hosted by components.
#include "engine/core/Engine.h"

#include "engine/core/Log.h"

namespace engine {

// Runs the sequence up to its first wait before returning, so the handle may already belong to a
// finished one. An empty handle means it was not started.
SequenceHandle Engine::startSequence(Component& host, Sequence sequence) {
  if (!sequence.valid()) return {};
  if (host.destroyed_ || !host.object().activeInHierarchy()) {
    log::warning("timed sequence not started: its host is inactive or destroyed", &host.object());
    return {};
  }
  // From here sequences_ owns the coroutine, and compactSequences destroys it.
  Sequence::Handle h = sequence.release();
  h.promise().engine = this;
  std::uint64_t id = nextSequenceId_++;
  sequences_.push_back({id, &host, h, false});
  resume(sequences_.back());
  return SequenceHandle{id};
}

// Runs the coroutine to its next wait. The entry may move (the vector can grow while it runs),
// so it is found again by id afterwards.
bool Engine::resume(RunningSequence& s) {
  std::uint64_t id = s.id;
  Sequence::Handle h = s.handle;
  h.resume();
  for (auto& e : sequences_)
    if (e.id == id) {
      // The entry may also have been marked finished by a stop during the run, so the result comes
      // from the flag and not from the coroutine alone.
      if (h.done()) e.finished = true;
      return !e.finished;
    }
  return false;
}

void Engine::stopSequence(SequenceHandle handle) {
  // Only marks the entry, which lets a sequence stop itself while it is running.
  for (auto& s : sequences_)
    if (s.id == handle.id) s.finished = true;
}

void Engine::stopSequencesOf(const Component& host) {
  for (auto& s : sequences_)
    if (s.host == &host) s.finished = true;
}

bool Engine::isRunning(SequenceHandle handle) const {
  if (!handle) return false;
  for (const auto& s : sequences_)
    if (s.id == handle.id) return !s.finished;
  return false;
}

size_t Engine::runningSequenceCount() const {
  size_t n = 0;
  for (const auto& s : sequences_) n += !s.finished;
  return n;
}

void Engine::runSequences() {
  // The count is taken first: sequences started during this loop have already run to their first
  // wait and are not visited until the next frame.
  for (size_t i = 0, n = sequences_.size(); i < n; ++i) {
    RunningSequence& s = sequences_[i];
    if (s.finished) continue;
    auto& p = s.handle.promise();
    if (p.waitFrame >= time_.frameCount) continue;  // began waiting this frame
    bool due = false;
    switch (p.wait.kind) {
      case Wait::Kind::NextFrame: due = true; break;
      // Game time stands still at a timeScale of 0 while real time goes on, so only this kind of
      // timed wait pauses. The slack keeps rounding from delaying a wait by a frame.
      case Wait::Kind::GameSeconds: due = time_.time + kTimeSlack >= p.waitUntil; break;
      case Wait::Kind::RealSeconds: due = time_.realTime + kTimeSlack >= p.waitUntil; break;
      case Wait::Kind::Condition: due = !p.wait.condition || p.wait.condition(); break;
    }
    // The condition may have started or stopped sequences, so the entry is looked up again by
    // index instead of through s, and its flag is checked once more.
    if (due && !sequences_[i].finished) resume(sequences_[i]);
  }
}

void Engine::compactSequences() {
  // Coroutine frames are destroyed here, never while one of them is running.
  bool any = false;
  for (auto& s : sequences_)
    if (s.finished && s.handle) {
      s.handle.destroy();
      s.handle = nullptr;
      any = true;
    }
  if (any) std::erase_if(sequences_, [](const RunningSequence& s) { return !s.handle; });
}



void Engine::invoke(Component& host, std::string_view name, float delay, std::function<void()> call) {
  if (host.destroyed_ || !host.object().activeInHierarchy()) return;
  // The delay counts in game time: at time 10, a delay of 0.5 is due at 10.5. Recording the frame
  // makes even a zero delay wait for the next one.
  invokes_.push_back({&host, std::string(name), time_.time + delay, time_.frameCount, std::move(call), false});
}

void Engine::cancelInvoke(const Component& host, std::string_view name) {
  for (auto& inv : invokes_)
    if (inv.host == &host && inv.name == name) inv.done = true;
}

void Engine::cancelInvokesOf(const Component& host) {
  for (auto& inv : invokes_)
    if (inv.host == &host) inv.done = true;
}

bool Engine::isInvoking(const Component& host, std::string_view name) const {
  for (const auto& inv : invokes_)
    if (!inv.done && inv.host == &host && inv.name == name) return true;
  return false;
}

void Engine::runInvokes() {
  for (size_t i = 0, n = invokes_.size(); i < n; ++i) {
    if (invokes_[i].done || invokes_[i].createdFrame >= time_.frameCount) continue;
    if (time_.time + kTimeSlack < invokes_[i].due) continue;
    // Marked before the call, so the callback can invoke the same name again and isInvoking
    // reports only the new entry.
    invokes_[i].done = true;
    auto call = std::move(invokes_[i].call);  // the vector may grow during the call
    if (call) call();
  }
}

}  // namespace engine
