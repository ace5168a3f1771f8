#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/core/Event.h"
#include "platform/engine/core/World.h"
#include "platform/engine/scene/SceneFileSource.h"

namespace outpost {

// A soldier-like component: a few plain fields, a reference and an event with a listener.
class BenchUnit : public Component {
 public:
  int health = 100;
  float speed = 3.5f;
  Vec3 home;
  std::string label;
  Ref<SceneObject> leader;
  Event<> onDeath;
  // Empty on purpose of the data: the generated listeners name it, so it has to exist and be
  // registered.
  void Die() {}
  // These strings are the keys that generatedScene writes; a renamed field has to change in both
  // places.
  static void describe(TypeBuilder<BenchUnit>& t) {
    t.field("health", &BenchUnit::health)
        .field("speed", &BenchUnit::speed)
        .field("home", &BenchUnit::home)
        .field("label", &BenchUnit::label)
        .field("leader", &BenchUnit::leader)
        .field("onDeath", &BenchUnit::onDeath)
        .method("Die", &BenchUnit::Die);
  }
};
OUTPOST_COMPONENT(BenchUnit);

namespace {

// 500 squads of a leader and nine units: 5,000 objects, each with a BenchUnit whose reference
// and listener name the squad's leader.
std::string generatedScene() {
  std::string s = "{\"settings\": {\"navigation\": {\"agentRadius\": 0.5}}, \"objects\": [\n";
  for (int squad = 0; squad < 500; ++squad) {
    std::string leader = "Squad" + std::to_string(squad);
    // Returns the object without its closing brace, so that the caller can still append to it: a
    // leader gets a children array first, a unit is closed at once.
    auto unit = [&](const std::string& unitName, int i) {
      return "{\"name\": \"" + unitName + "\", \"tag\": \"Enemy\", \"layer\": 8, " +
             "\"node\": {\"position\": [" + std::to_string(i) + ", 0, " + std::to_string(squad) +
             "], \"rotation\": [0, " + std::to_string(i * 10) +
             ", 0]}, \"components\": [{\"type\": \"BenchUnit\", \"fields\": {\"health\": " +
             std::to_string(50 + i) + ", \"speed\": 2.5, \"home\": [1.5, 0, -3], \"label\": \"" +
             unitName + "\", \"leader\": \"" + leader + "\", \"onDeath\": [{\"target\": \"" +
             leader + "\", \"component\": \"BenchUnit\", \"method\": \"Die\"}]}}]";
    };
    s += unit(leader, 0) + ", \"children\": [\n";
    // Nine units, with the comma written before each one but the first, since JSON allows none at
    // the end.
    for (int i = 1; i < 10; ++i)
      s += (i > 1 ? ",\n" : "") + unit("Unit" + std::to_string(i), i) + "}";
    s += "]}";
    s += squad + 1 < 500 ? ",\n" : "\n";
  }
  return s + "]}\n";
}

const std::string& sceneText() {
  static const std::string text = generatedScene();
  return text;
}

// Answers for scene 0 alone and reports any other path as absent. Each read copies the whole text
// into the returned optional.
FileReader generatedReader() {
  return [](const std::string& path) -> std::optional<std::string> {
    if (path == "scenes/0.json") return sceneText();
    return std::nullopt;
  };
}

}  // namespace

static void BM_SceneFileReadAndCheck(benchmark::State& state) {
  SceneFileSource source(generatedReader());
  // Keeps the unused result, and so the work behind it, from being optimised away.
  for (auto _ : state) benchmark::DoNotOptimize(source.prepare(0));
  state.counters["objects"] = 5000;
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(sceneText().size()));
}
BENCHMARK(BM_SceneFileReadAndCheck)->Unit(benchmark::kMillisecond);

// Read, check and build, each load replacing the scene the previous one built.
static void BM_SceneFileLoad(benchmark::State& state) {
  World world;
  world.setSceneSource(std::make_shared<SceneFileSource>(generatedReader()));
  for (auto _ : state) world.loadSceneNow(0);
  // Counted from the loaded scene: 500 roots, each a leader with nine children, make 5000. A load
  // that built no roots would show 0.
  state.counters["objects"] = double(world.activeScene().roots().size() * 10);
}
BENCHMARK(BM_SceneFileLoad)->Unit(benchmark::kMillisecond);

// Build only: the file is read once, then each load builds it afresh and unloads the last.
class PreparedOnce : public SceneSource {
 public:
  explicit PreparedOnce(std::shared_ptr<SceneFileSource> files)
      : files_(std::move(files)), prepared_(files_->prepare(0)) {}
  std::shared_ptr<const void> prepare(int) override { return prepared_; }
  void build(const std::shared_ptr<const void>& p, World& w, Scene& s) override {
    files_->build(p, w, s);
  }

 private:
  std::shared_ptr<SceneFileSource> files_;
  std::shared_ptr<const void> prepared_;
};

static void BM_SceneFileBuild(benchmark::State& state) {
  World world;
  world.setSceneSource(
      std::make_shared<PreparedOnce>(std::make_shared<SceneFileSource>(generatedReader())));
  for (auto _ : state) world.loadSceneNow(0);
  state.counters["objects"] = double(world.activeScene().roots().size() * 10);
}
BENCHMARK(BM_SceneFileBuild)->Unit(benchmark::kMillisecond);

namespace {

// One object of `keys` keys, the largest being about 3.6 MB at 200,000; with `duplicate` the
// last key repeats the first, so the file is refused only at its end.
std::string manyKeysScene(std::int64_t keys, bool duplicate) {
  std::string s = "{\"settings\": {";
  for (std::int64_t i = 0; i < keys; ++i)
    s += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
  if (duplicate) s += ", \"k0\": 0";
  return s + "}, \"objects\": []}";
}

void readManyKeys(benchmark::State& state, bool duplicate) {
  const std::string text = manyKeysScene(state.range(0), duplicate);
  SceneFileSource source([](const std::string&) { return std::nullopt; });
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(source.read("scenes/0.json", text));
    } catch (const std::exception&) {
    }
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

}  // namespace

// The duplicate-key check must stay linear in the keys of one object, for a file that loads and
// for one refused at its last key alike.
static void BM_SceneFileWithManyKeys(benchmark::State& state) {
  readManyKeys(state, false);
}
BENCHMARK(BM_SceneFileWithManyKeys)
    ->RangeMultiplier(2)
    ->Range(25'000, 200'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

static void BM_SceneFileWithManyKeysRefusedAtItsEnd(benchmark::State& state) {
  readManyKeys(state, true);
}
BENCHMARK(BM_SceneFileWithManyKeysRefusedAtItsEnd)
    ->RangeMultiplier(2)
    ->Range(25'000, 200'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace outpost
