/*
 * Lets tests compare callback order: recorders given the same vector append to it in the order the
 * engine calls them.
 */
#pragma once
// A component that writes each callback it receives into a shared log: "wake A", "frame B", ...
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace testing_support {

class Recorder : public engine::Component {
 public:
  std::string label = "?";
  // Not owned. While it is null, nothing is recorded.
  std::vector<std::string>* out = nullptr;
  // False mutes the three per-frame callbacks and leaves the lifecycle ones, which keeps logs over
  // many frames short.
  bool recordFrames = true;

  static void describe(engine::Fields<Recorder>& f) { f("label", &Recorder::label); }

 protected:
  void say(const char* what) {
    if (out) out->push_back(std::string(what) + " " + label);
  }
  void onWake() override { say("wake"); }
  void onEnabled() override { say("enabled"); }
  void onFirstFrame() override { say("first"); }
  void onFrame() override {
    if (recordFrames) say("frame");
  }
  void onPhysicsStep() override {
    if (recordFrames) say("physics");
  }
  void onLateFrame() override {
    if (recordFrames) say("late");
  }
  void onDisabled() override { say("disabled"); }
  void onDestroyed() override { say("destroyed"); }
};

}  // namespace testing_support
