/*
 * Runs the calls of an event: each data call is looked up by name at the moment it fires, so
 * nothing is cached between invocations and a component added later is found.
 */
#include "engine/ui/EventList.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine::ui {
namespace {

// The component and method a call names, or null.
std::pair<Component*, const MethodInfo*> resolve(const EventCall& call) {
  for (const auto& c : call.target->components()) {
    if (c->isDestroyed()) continue;
    const TypeInfo* info = TypeRegistry::global().findFor(*c);
    if (!info || !info->fields) continue;
    // With a component name given, the first live component of that type decides. If it lacks the
    // method, the search ends there and a second one of the same type is not tried.
    if (!call.component.empty() && info->name != call.component) continue;
    if (const MethodInfo* m = info->fields->method(call.method)) return {c.get(), m};
    if (!call.component.empty()) return {c.get(), nullptr};
  }
  return {nullptr, nullptr};
}

}  // namespace

void EventList::invoke() const {
  // Indices, not iterators: a call may change the lists it belongs to.
  for (size_t i = 0; i < calls.size(); ++i) {
    const EventCall& call = calls[i];
    // resolve() reads the target without a check of its own, so this test has to come first.
    if (!call.target || call.target->isDestroyed()) {
      log::warning("event call " + std::to_string(i) + " (" + call.component + "." + call.method + "): no target object");
      continue;
    }
    auto [component, method] = resolve(call);
    if (!method) {
      log::warning("event call " + std::to_string(i) + ": " + call.target->name() + " has no " +
                       (call.component.empty() ? std::string("component") : call.component) + " with a method \"" +
                       call.method + "\"; register it with f.method(\"" + call.method + "\", ...)",
                   call.target);
      continue;
    }
    method->call(component);
  }
  for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]();
}

}  // namespace engine::ui
