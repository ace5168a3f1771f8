// Small components for the scene file tests: one field of every kind, a listener target that
// writes down each call, an event source, and probes for wake order and kept objects.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/Event.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"

namespace outpost::testing {

enum class Stance { Idle = 0, Walk = 1, Run = 5 };

struct Loadout {
  int ammo = 0;
  bool silenced = false;
  std::string label;
  Ref<SceneObject> holster;
  static void describe(RecordBuilder<Loadout>& r);
};

// Writes down every call it gets as "Object.Method:argument" in `lines`.
class CallJournal : public Component {
 public:
  static std::vector<std::string> lines;
  int calls = 0;
  std::int32_t small = 0;
  static int shared;

  void Ping() { note("Ping"); }
  void TakeInt(int v) { note("TakeInt:" + std::to_string(v)); }
  void TakeFloat(float v) { note("TakeFloat:" + std::to_string(v)); }
  void TakeText(std::string v) { note("TakeText:" + v); }
  void TakeObject(SceneObject* o) { note(std::string("TakeObject:") + (o ? o->path() : "null")); }
  void Explode() {
    ++calls;
    throw std::runtime_error("listener exploded");
  }
  static void describe(TypeBuilder<CallJournal>& t);

 private:
  void note(std::string line) {
    ++calls;
    lines.push_back(object().name() + "." + std::move(line));
  }
};

class EveryFieldKind : public Component {
 public:
  bool flag = false;
  int count = 0;
  float ratio = 0;
  std::string label;
  Vec2 size;
  Vec3 offset;
  Color tint;
  Stance stance = Stance::Idle;
  Ref<SceneObject> other;
  Ref<Node> anchor;
  Ref<CallJournal> journal;
  Loadout loadout;

  std::vector<bool> flags;
  std::vector<int> counts;
  std::vector<float> ratios;
  std::vector<std::string> labels;
  std::vector<Vec2> sizes;
  std::vector<Vec3> offsets;
  std::vector<Color> tints;
  std::vector<Stance> stances;
  std::vector<Ref<SceneObject>> others;
  std::vector<Ref<Node>> anchors;
  std::vector<Ref<CallJournal>> journals;
  std::vector<Loadout> loadouts;

  Event<int> onCount;
  int secret = 7;

  static void describe(TypeBuilder<EveryFieldKind>& t);
};

// Fires its events from registered methods so that tests and listeners can trigger them.
class EventSource : public Component {
 public:
  Event<> onPing;
  Event<int> onCount;
  Event<float> onValue;
  Event<std::string> onText;
  Event<SceneObject*> onObject;

  void FirePing() { onPing.fire(); }
  static void describe(TypeBuilder<EventSource>& t);
};

// Notes, when it wakes, what it can already see: whether its partner reference is set and
// where its node stands.
class WakeProbe : public Component {
 public:
  Ref<SceneObject> partner;
  bool partnerSetAtWake = false;
  Vec3 positionAtWake;
  int wakes = 0;
  static int allWakes;

  void onWake() override {
    ++wakes;
    ++allWakes;
    partnerSetAtWake = bool(partner);
    positionAtWake = node().position();
  }
  static void describe(TypeBuilder<WakeProbe>& t);
};

// The game's pattern for an object that lives for the whole process: the first one keeps
// itself across loads, any later copy destroys itself.
class ProcessSingleton : public Component {
 public:
  static Ref<ProcessSingleton> instance;
  static int wakes;
  Ref<SceneObject> sceneObject;  // an object of the scene it was loaded with

  void onWake() override {
    ++wakes;
    if (instance && instance.get() != this) {
      object().destroy();
      return;
    }
    instance = Ref<ProcessSingleton>(this);
    world().keepAcrossLoads(object());
  }
  static void describe(TypeBuilder<ProcessSingleton>& t);
};

// Counts the frames it sees.
class SceneFrameCounter : public Component {
 public:
  int frames = 0;
  void onFrame() override { ++frames; }
  static void describe(TypeBuilder<SceneFrameCounter>& t);
};

}  // namespace outpost::testing
