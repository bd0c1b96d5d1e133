#pragma once
// The engine: owns the live scene objects, runs the frame, loads scenes.
//
// One frame, in this order (Engine::frame):
//   1. Time: real step as given; game step = min(real step, maxGameStep) × time scale.
//   2. Input: filled by the platform for this frame; input stages turn it into events.
//   3. First frame: enabled components of active objects that have not started run onFirstFrame;
//      components created during this frame start on the next one.
//   4. Physics steps: fixed steps of game time, as many as the accumulated time allows (capped);
//      each = every component's onPhysicsStep, then the physics world's step (which delivers
//      trigger enter/exit after the solver).
//   5. onFrame of every component, then due timed sequences, then due delayed calls.
//   6. onLateFrame of every component, but those asleep (Component::sleepLateFrame).
//   7. Render.
//   8. End of frame: destroy what was destroyed; apply a requested scene load.
// Callbacks of one pass run in the order the components were created.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace engine {

class Template;

// Steps the physics world; installed by the physics layer.
class PhysicsStepper {
 public:
  virtual ~PhysicsStepper() = default;
  virtual void step(float dt) = 0;
};

// Turns this frame's raw input into events (interface pointer events, the joystick) before the
// frame's first callbacks; installed by the interface layer.
class InputStage {
 public:
  virtual ~InputStage() = default;
  virtual void processInput() = 0;
};

// Draws the frame; installed by the window.
class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  virtual void renderFrame() = 0;
};

struct SceneInfo {
  int buildIndex = -1;
  std::string name;
};

// Builds a scene's objects into the engine; returns false (after logging why) when it cannot.
using SceneBuilder = std::function<bool(Engine&)>;

struct AsyncSceneLoad {
  int buildIndex = -1;
  float progress = 0;               // stops at 0.9 while activation is not allowed
  bool allowSceneActivation = true;
  bool isDone = false;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine most recently constructed (or made current); static entry points of the game use it.
  static Engine* current();
  void makeCurrent();

  // ---- objects ----
  SceneObject& createObject(std::string name, Transform* parent = nullptr);
  // Live copies of a template's tree (its first root, or every root), with references inside the
  // tree remapped. The copies wake when the whole tree is built.
  SceneObject* instantiate(const Template& tmpl, Transform* parent = nullptr);
  SceneObject* instantiate(const Template& tmpl, glm::vec3 position, glm::quat rotation, Transform* parent = nullptr);
  void instantiateAll(const Template& tmpl);
  // Destruction happens at the end of the frame (onDisabled, then onDestroyed).
  void destroy(SceneObject& object);
  void destroy(Component& component);
  // Destroys at once; only for tools and tear-down, never inside callbacks.
  void destroyImmediate(SceneObject& object);

  SceneObject* findObject(std::string_view name) const;  // first active object of that name
  const std::vector<SceneObject*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }
  // Grows whenever a live object changes parent; caches built on the hierarchy compare it.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

  // ---- frame ----
  void frame(float realDeltaSeconds);
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  Trace& trace() { return trace_; }

  // ---- scenes ----
  void addScene(int buildIndex, std::string name, SceneBuilder builder);
  bool hasScene(int buildIndex) const { return scenes_.count(buildIndex) != 0; }
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  // Applied at the end of the current frame.
  void loadScene(int buildIndex);
  // Loads in the background over a few frames; activates once allowed.
  std::shared_ptr<AsyncSceneLoad> loadSceneAsync(int buildIndex);
  // Loads at once; for start-up, outside any frame. False (with the reason logged) when the scene's
  // builder fails.
  bool loadSceneNow(int buildIndex);
  const SceneInfo& activeScene() const { return activeScene_; }

  // ---- services ----
  template <class T>
  T* service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <class T>
  void setService(T* s) {
    services_[std::type_index(typeid(T))] = s;
  }
  void setPhysicsStepper(PhysicsStepper* p) { physics_ = p; }
  void setRenderer(FrameRenderer* r) { renderer_ = r; }
  // Input stages run at step 2 of every frame, in the order added.
  void addInputStage(InputStage* s) { inputStages_.push_back(s); }
  void removeInputStage(InputStage* s) { std::erase(inputStages_, s); }
  // Called once after each physics step (a second hook for tools and tests).
  void setAfterPhysicsStep(std::function<void()> f) { afterPhysicsStep_ = std::move(f); }

  // ---- sequences and delayed calls (hosted by components) ----
  SequenceHandle startSequence(Component& host, Sequence sequence);
  void stopSequence(SequenceHandle handle);
  void stopSequencesOf(const Component& host);
  bool isRunning(SequenceHandle handle) const;
  size_t runningSequenceCount() const;
  void invoke(Component& host, std::string_view name, float delay, std::function<void()> call);
  void cancelInvoke(const Component& host, std::string_view name);
  void cancelInvokesOf(const Component& host);
  bool isInvoking(const Component& host, std::string_view name) const;

 private:
  friend class Component;
  friend class SceneObject;

  struct RunningSequence {
    std::uint64_t id;
    Component* host;
    Sequence::Handle handle;
    bool finished;
  };
  struct Invocation {
    Component* host;
    std::string name;
    double due;
    long createdFrame;
    std::function<void()> call;
    bool done;
  };

  void registerComponent(Component& c);
  void onRootChanged(SceneObject& o, bool isRoot);
  void runFirstFrames();
  void runPhysicsSteps();
  void joinCallbackLists(Component& c);
  void runCallbacks(std::vector<Component*>& list, unsigned char skip, void (Component::*callback)());
  std::vector<Component*>& callbackList(unsigned char kind);
  void wakeCallbacks(Component& c, unsigned char kind);
  void runSequences();
  void runInvokes();
  void endOfFrame();
  void flushDestroyed();
  void destroyTree(SceneObject& o);
  void eraseDestroyed();
  void compactSequences();
  bool applySceneLoad(int buildIndex);
  bool resume(RunningSequence& s);

  // Sums of float steps drift; a wait that is due within this much counts as due.
  static constexpr double kTimeSlack = 1e-6;

  Time time_;
  Input input_;
  Screen screen_;
  Trace trace_{time_};
  double physicsAccumulator_ = 0;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::vector<Component*> components_;
  // Components that have not started and may start: joined when created and whenever enabled on
  // an active object, in creation order; the first-frame pass looks at these alone.
  void joinNewcomers(Component& c);
  std::vector<Component*> newcomers_;
  std::vector<Component*> lateNewcomers_;  // joined during the pass behind where it has got to
  std::uint64_t nextSerial_ = 0;
  std::uint64_t passSerial_ = 0;  // creation serial the pass has reached; 0 outside the pass
  size_t passIndex_ = 0;
  // Started components, in creation order, whose callback of that kind has not been found empty:
  // a frame calls these and never looks at the rest.
  std::vector<Component*> physicsSteppers_, framers_, lateFramers_;
  int passDepth_ = 0;  // inside a pass over one of these lists: destroyed ones are erased after it
  // The pass over one of those lists under way: [0, kept) is done, [at, end) is still to come.
  struct CallbackPass {
    std::vector<Component*>* list = nullptr;
    size_t kept = 0, at = 0;
  };
  CallbackPass pass_;
  std::vector<SceneObject*> pendingObjects_;
  std::vector<Component*> pendingComponents_;
  bool anyDestroyed_ = false;
  std::uint64_t hierarchyVersion_ = 0;

  std::vector<RunningSequence> sequences_;
  std::uint64_t nextSequenceId_ = 1;
  std::vector<Invocation> invokes_;

  std::map<int, std::pair<std::string, SceneBuilder>> scenes_;
  SceneInfo activeScene_;
  int currentSceneId_ = 1;
  int pendingLoad_ = -1;
  std::shared_ptr<AsyncSceneLoad> asyncLoad_;

  std::map<std::type_index, void*> services_;
  PhysicsStepper* physics_ = nullptr;
  FrameRenderer* renderer_ = nullptr;
  std::vector<InputStage*> inputStages_;
  std::function<void()> afterPhysicsStep_;
};

// Scene id of objects that survive scene loads.
inline constexpr int kSurvivingSceneId = 0;

}  // namespace engine
