// The running engine: scenes, the frame loop, time, scheduled calls, routines and messages.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/core/GameTime.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/SceneSource.h"
#include "platform/engine/core/SystemServices.h"
#include "platform/engine/core/WorldSystem.h"

namespace outpost {

class PreferenceStore;
struct RoutineState;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world game code runs in; there is one at a time.
  static World& current();
  static World* currentOrNull();

  // --- frame loop
  // Runs one frame of `realDelta` seconds of real time.
  void step(float realDelta);
  void stepFrames(int frames, float realDelta);
  GameTime& time() { return time_; }
  const GameTime& time() const { return time_; }
  void setTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
  float timeScale() const { return time_.timeScale; }
  void setTargetFrameRate(int fps) { time_.targetFrameRate = fps; }

  // --- objects and scenes
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  SceneObject& createObjectIn(Scene& scene, std::string name);
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  int activeSceneIndex() const { return active_->index(); }
  // Moves a root object into the persistent scene so that it survives loads.
  void keepAcrossLoads(SceneObject& object);
  // The object at a path in the active scene, else in the persistent scene.
  SceneObject* find(std::string_view path) const;
  SceneObject* findByName(std::string_view name) const;
  SceneObject* findWithTag(std::string_view tag) const;
  template <class T>
  std::vector<T*> findAll(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Scene* s : {persistent_.get(), active_.get()})
      for (const auto& r : s->roots()) r->getComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* findFirst(bool includeInactive = false) const {
    auto all = findAll<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  void destroy(SceneObject& object);
  void destroy(Component& component);
  void destroyAfter(SceneObject& object, double delay);

  // Groups object creation so that components wake only once the whole tree is built.
  class WakeBatch {
   public:
    explicit WakeBatch(World& w) : w_(w) { ++w_.wakeBatchDepth_; }
    ~WakeBatch() { w_.endWakeBatch(); }
    WakeBatch(const WakeBatch&) = delete;
    WakeBatch& operator=(const WakeBatch&) = delete;

   private:
    World& w_;
  };

  // Scene loading by index: immediate (at the end of this frame) or in the background (the
  // current scene keeps running until the new one is ready).
  void setSceneSource(std::shared_ptr<SceneSource> source) { sceneSource_ = std::move(source); }
  void loadScene(int index, bool background = false);
  bool sceneLoadPending() const { return pendingLoad_.has_value(); }
  // How far a pending load has got, 0..1: its preparation on the worker thread, and the last
  // step, building, once the new scene is in. 1 with no load pending.
  float sceneLoadProgress() const;
  // Loads that failed since the world began, and the index the last one asked for; the
  // running scene stays and the log names the cause.
  int sceneLoadFailures() const { return loadFailures_; }
  int lastFailedScene() const { return lastFailedScene_; }
  // Frames a background load waits before it swaps scenes.
  int backgroundLoadFrames = 3;
  // Loads a scene at once, outside the frame loop (start-up, tests). Throws on a bad scene.
  void loadSceneNow(int index);

  // --- messages to a named object; safe from any thread
  void post(std::string objectName, std::string method, std::string text);

  // --- services
  Random& random() { return random_; }
  Resources& resources() { return resources_; }
  SystemServices& services() { return services_; }
  void setPreferences(PreferenceStore* prefs) { prefs_ = prefs; }
  PreferenceStore& prefs();
  bool hasPreferences() const { return prefs_ != nullptr; }

  template <class T, class... Args>
  T& addSystem(Args&&... args) {
    auto sys = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *sys;
    systemsByType_[typeid(T)] = sys.get();
    systems_.push_back(std::move(sys));
    return ref;
  }
  template <class T>
  T* system() const {
    auto it = systemsByType_.find(typeid(T));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }
  // Engine-wide objects that are not frame systems (input state, audio, host), by type.
  template <class T>
  void setService(std::shared_ptr<T> service) {
    services_by_type_[typeid(T)] = std::move(service);
  }
  template <class T>
  T* service() const {
    auto it = services_by_type_.find(typeid(T));
    return it == services_by_type_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Runs `fn`, and logs and swallows any exception it throws, naming `what`.
  template <class F>
  bool guarded(const Component* c, std::string_view what, F&& fn) {
    try {
      fn();
      return true;
    } catch (const std::exception& e) {
      reportError(c, what, e.what());
    } catch (...) {
      reportError(c, what, "unknown error");
    }
    return false;
  }
  void reportError(const Component* c, std::string_view what, std::string_view message);

  // --- used by Component
  void scheduleCall(Component& c, int method, double delay, double period);
  void registerRoutine(const std::shared_ptr<RoutineState>& r);
  // Note what a running routine waits for; whoever resumed it queues it once it has given way.
  void waitTime(RoutineState& r, double seconds);
  void waitFrame(RoutineState& r);
  void destroyRoutine(const std::shared_ptr<RoutineState>& r);

  // --- used by SceneObject
  void objectActivationChanged(SceneObject& object, bool nowActive);
  void componentAttached(Component& c);
  void componentEnabledChanged(Component& c);

 private:
  struct Scheduled {
    double due;
    std::uint64_t seq;
    Component* component;
    std::weak_ptr<char> token;
    int method;
    double period;
    std::uint32_t generation;
    bool operator>(const Scheduled& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  struct TimedWait {
    double due;
    std::uint64_t seq;
    std::shared_ptr<RoutineState> routine;
    bool operator>(const TimedWait& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  struct PendingLoad {
    int index;
    int framesLeft;
    std::future<std::shared_ptr<const void>> prepared;
    std::shared_ptr<std::atomic<float>> prepareProgress;  // 0..1, written by the worker
    bool readyShown = false;  // a frame has run since the worker finished
  };
  struct Message {
    std::string object, method, text;
  };

  void deliverMessages();
  void runPhysics();
  void runStarts();
  void runFrames();
  void runScheduled();
  void runRoutines();
  void runRoutine(RoutineState& r);
  [[gnu::cold, gnu::noinline]] void reportRoutineError(RoutineState& r);
  // Resumes a queued routine, then queues it for what it waits for next or lets it go.
  void resumeQueued(std::shared_ptr<RoutineState>& slot);
  void queueWait(std::shared_ptr<RoutineState>&& r);
  void runLateFrames();
  void runDestroys();
  void applySceneLoad();
  void swapInScene(int index, const std::shared_ptr<const void>& prepared);
  void activate(Component& c);
  void deactivate(Component& c);
  void propagate(SceneObject& o, bool nowActive);
  void destroyNow(SceneObject& o);
  void destroyComponentNow(Component& c);
  void forgetComponent(Component& c);
  void endWakeBatch();
  void unloadScene(Scene& scene);
  std::uint32_t& generationFor(Component& c, int method);
  int& pendingCountFor(Component& c, int method);
  // The per-frame calls a component still takes; see Component::onFrame.
  static constexpr std::uint8_t kFrameHook = 1, kLateFrameHook = 2, kPhysicsStepHook = 4,
                                kEveryHook = 7;
  static constexpr int kHookKinds = 3;
  void dropHook(Component& c, std::uint8_t hook);
  // One frame pass: `call` on every live, started component that still takes `hook`.
  void callTakers(std::uint8_t hook, const char* what, void (Component::*call)());
  friend class Component;

  static World* current_;
  GameTime time_;
  std::deque<float> recentDt_;
  float physicsAccumulator_ = 0;
  Random random_;
  Resources resources_;
  SystemServices services_;
  PreferenceStore* prefs_ = nullptr;

  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::shared_ptr<SceneSource> sceneSource_;
  std::optional<PendingLoad> pendingLoad_;
  int loadFailures_ = 0;
  int lastFailedScene_ = -1;

  std::vector<Component*> components_;  // woken components, in wake order; null = removed
  // Per place in components_; a byte each, so the frame passes skip without touching a component.
  std::vector<std::uint8_t> hooks_;
  // The places in components_ that take each kind of call, in order; a pass visits only these.
  std::vector<std::size_t> takers_[kHookKinds];
  bool takersStale_ = false;
  std::size_t nullSlots_ = 0;
  std::vector<Ref<Component>> pendingStarts_;
  int wakeBatchDepth_ = 0;
  std::vector<Ref<Component>> deferredActivations_;

  std::vector<Scheduled> scheduled_;      // min-heap on due time
  std::vector<Scheduled> deferredCalls_;  // runScheduled's, kept for its buffer
  std::uint64_t seq_ = 0;
  std::vector<TimedWait> timedWaits_;  // unordered; scanned only when one is due
  double earliestWait_ = 1e300;
  std::vector<TimedWait> dueWaits_;
  std::vector<std::shared_ptr<RoutineState>> frameWaits_;  // in the order they were queued
  std::vector<std::shared_ptr<RoutineState>> frameBatch_;  // this frame's share of frameWaits_
  std::vector<std::shared_ptr<RoutineState>> dueRoutines_;

  std::vector<Ref<SceneObject>> objectsToDestroy_;
  std::vector<Ref<Component>> componentsToDestroy_;
  std::vector<std::pair<double, Ref<SceneObject>>> delayedDestroys_;

  std::mutex messageMutex_;
  std::vector<Message> messages_;

  std::vector<std::unique_ptr<WorldSystem>> systems_;
  std::map<std::type_index, WorldSystem*> systemsByType_;
  std::map<std::type_index, std::shared_ptr<void>> services_by_type_;
};

// The state of one running routine, shared by its component and the world's wait queues.
struct RoutineState {
  enum class Wait : std::uint8_t { None, Frame, Time };
  // What a resume touches comes first.
  Routine::Handle root;
  std::coroutine_handle<> resumePoint;
  std::uint64_t suspendedFrame = 0;
  double due = 0;         // game time a Wait::Time ends
  std::uint64_t seq = 0;  // order among waits ending at one time
  Wait wait = Wait::None;
  bool running = false;
  bool cancelled = false;
  Component* owner = nullptr;
  std::weak_ptr<char> ownerToken;
  std::string name;
  ~RoutineState() {
    if (root) root.destroy();
  }
};

}  // namespace outpost
