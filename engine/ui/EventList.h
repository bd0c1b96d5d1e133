#pragma once
// A bound event list: calls set in data, each naming an object, a component type on it and a
// parameterless method registered with f.method(...), plus listeners added in code. Data form:
//   "onClick": [{"target": 12, "component": "PanelManager", "method": "StartGame"}]
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace engine::ui {

struct EventCall {
  SceneObject* target = nullptr;
  std::string component;  // registered type name; empty: the first component that has the method
  std::string method;

  static void describe(Fields<EventCall>& f) {
    f("target", &EventCall::target)("component", &EventCall::component)("method", &EventCall::method);
  }
};

class EventList {
 public:
  std::vector<EventCall> calls;

  void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void removeAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // Runs the data calls in order, then the listeners. A call whose target, component or method is
  // missing logs a warning naming it and is skipped.
  void invoke() const;

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine::ui

namespace engine {

// Read as a list of calls (or an object {"calls": [...]}); copies remap targets inside a template.
template <>
struct FieldCodec<ui::EventList> {
  static void read(const Json& v, ui::EventList& out, LoadContext& ctx) {
    const Json& list = v.is_object() && v.contains("calls") ? v["calls"] : v;
    try {
      FieldCodec<std::vector<ui::EventCall>>::read(list, out.calls, ctx);
    } catch (const DataError& e) {
      throw v.is_object() ? e.within("calls") : e;
    }
  }
  static void copy(const ui::EventList& a, ui::EventList& b, const CloneContext& ctx) {
    FieldCodec<std::vector<ui::EventCall>>::copy(a.calls, b.calls, ctx);
  }
};

}  // namespace engine
