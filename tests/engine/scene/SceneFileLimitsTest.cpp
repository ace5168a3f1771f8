// Hostile scene and template files: nested past every limit, or far too large. Each is refused
// with its file, place and the limit, and reading one fits a phone's worker-thread stack.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "InMemoryFiles.h"
#include "SceneTestComponents.h"
#include "platform/engine/scene/SceneFileError.h"
#include "platform/engine/scene/SceneFileParser.h"
#include "platform/engine/scene/SceneFileSource.h"
#include "platform/engine/scene/ValueJson.h"
#include "support/EngineFixture.h"
#include "support/SmallStackThread.h"
#include "support/TempFolder.h"

namespace outpost::testing {
namespace {

std::string repeat(const std::string& part, std::size_t times) {
  std::string out;
  out.reserve(part.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += part;
  return out;
}

// `depth` arrays inside each other.
std::string nestedArrays(std::size_t depth) {
  // A depth of 3 gives "[[[]]]".
  return repeat("[", depth) + repeat("]", depth);
}

// `depth` objects, each the only child of the one before.
std::string nestedChildren(std::size_t depth) {
  // `depth` must be at least 1, as depth - 1 is unsigned and would wrap round at 0. Each object
  // but the innermost opens two levels, itself and its array of children, so 40,000 objects nest
  // almost 80,000 levels deep.
  return repeat(R"({"name": "N", "children": [)", depth - 1) + R"({"name": "N"})" +
         repeat("]}", depth - 1);
}

// Templates T0 to T<count - 1>, each an object whose one child uses the next; the last is plain.
void addTemplateChain(InMemoryFiles& files, std::size_t count) {
  // A count of 3 makes T0 use T1 and T1 use T2, with T2 plain. `count` must be at least 1 for the
  // last name to make sense.
  for (std::size_t i = 0; i + 1 < count; ++i)
    files.add("templates/T" + std::to_string(i) + ".json",
              R"({"name": "T", "children": [{"template": "T)" + std::to_string(i + 1) + R"("}]})");
  files.add("templates/T" + std::to_string(count - 1) + ".json", R"({"name": "T"})");
}

// Reads scene 1 as a background load would, on a thread with a phone's stack.
std::string prepareOnPhoneStack(const InMemoryFiles& files) {
  // Stays empty when the scene loads, so an empty result means success.
  std::string fault;
  SceneFileSource source(files.reader());
  runOnStackOf(kPhoneWorkerStack, [&] {
    try {
      source.prepare(1);
    } catch (const SceneFileError& e) {
      fault = e.what();
    }
  });
  return fault;
}

// `startsWith` must open the error message, which pins the file and place; `says` may stand
// anywhere in it.
struct Hostile {
  const char* what;
  std::function<void(InMemoryFiles&)> files;
  std::string startsWith;
  std::string says;
};

class SceneFileLimits : public EngineFixture {};

TEST_F(SceneFileLimits, FilesNestedPastALimitAreRefusedWithTheirPlaceAndTheLimit) {
  const std::string tooDeep = "arrays and objects nest deeper than 128 levels";
  const std::vector<Hostile> cases = {
      {"settings nested 100,000 arrays deep",
       [](InMemoryFiles& f) {
         // The scene and settings objects are levels 1 and 2, and the first bracket is at column
         // 23. The bracket that opens level 129 is therefore at column 149.
         f.add("scenes/1.json", R"({"settings": {"deep": )" + nestedArrays(100'000) + "}}");
       },
       "scenes/1.json:1:149: /settings/deep/0/0/0/", tooDeep},
      {"children 40,000 objects deep",
       [](InMemoryFiles& f) {
         f.add("scenes/1.json", R"({"objects": [)" + nestedChildren(40'000) + "]}");
       },
       "scenes/1.json:1:", tooDeep},
      {"a field value nested 200,000 arrays deep",
       [](InMemoryFiles& f) {
         f.add("scenes/1.json", R"({"objects": [{"name": "A", "components": [)"
                                R"({"type": "EveryFieldKind", "fields": {"counts": )" +
                                    nestedArrays(200'000) + "}}]}]}");
       },
       "scenes/1.json:1:", tooDeep},
      {"a template nested 40,000 objects deep",
       [](InMemoryFiles& f) {
         f.add("scenes/1.json", R"({"objects": [{"template": "Deep"}]})");
         // The fault lies in the template, so its file comes first in the message. The place of
         // use follows: column 27 is where the value "Deep" begins in the scene.
         f.add("templates/Deep.json", nestedChildren(40'000));
       },
       "templates/Deep.json:1:", tooDeep + " (template 'Deep' used at scenes/1.json:1:27"},
      {"a template putting objects 70 deep",
       [](InMemoryFiles& f) {
         // 30 objects in the scene and 40 in the template make 70. Each file alone stays under
         // both the 64 objects and the 128 levels, so only counting across the two finds this.
         f.add("scenes/1.json", R"({"objects": [)" + repeat(R"({"name": "N", "children": [)", 30) +
                                    R"({"template": "Tower"})" + repeat("]}", 30) + "]}");
         f.add("templates/Tower.json", nestedChildren(40));
       },
       "scenes/1.json:1:",
       "/template: template 'Tower' puts objects 70 levels deep here; objects nest at most 64 "
       "levels"},
      {"templates using templates 17 deep",
       [](InMemoryFiles& f) {
         f.add("scenes/1.json", R"({"objects": [{"template": "T0"}]})");
         // The templates are T0 to T16. The fault is placed in T15 because that file asks for the
         // seventeenth.
         addTemplateChain(f, 17);
       },
       "templates/T15.json:1:", "templates use templates more than 16 deep (T0 -> T1 -> "},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    InMemoryFiles files;
    c.files(files);
    const std::string fault = prepareOnPhoneStack(files);
    // rfind from position 0 can match only at the very start, which makes it a prefix test. The
    // message is cut to 300 characters because the path of a deeply nested place can be very long.
    EXPECT_EQ(fault.rfind(c.startsWith, 0), 0u) << fault.substr(0, 300);
    EXPECT_NE(fault.find(c.says), std::string::npos) << fault.substr(0, 300);
  }
}

TEST_F(SceneFileLimits, FilesRightAtEveryLimitLoadOnAPhoneStack) {
  InMemoryFiles files;
  // 2 levels for the scene and its settings, the rest in the value.
  const std::string deepest = nestedArrays(ValueJson::kMaxNesting - 2);
  // 16 templates deep, each one object below the last, under an object chain that makes 64.
  const std::size_t above = std::size_t(SceneFileParser::kMaxObjectDepth) - 16;
  // `above` is 48, and with the 16 templates that makes 64 objects. Those 48 objects take up 96
  // levels in the scene file, so the nesting limit of 128 is not what this part reaches.
  files.add("scenes/1.json", R"({"settings": {"deep": )" + deepest + R"(}, "objects": [)" +
                                 repeat(R"({"name": "N", "children": [)", above) +
                                 R"({"template": "T0"})" + repeat("]}", above) + "]}");
  addTemplateChain(files, SceneFileParser::kMaxTemplateChain);
  EXPECT_EQ(prepareOnPhoneStack(files), "");
}

TEST_F(SceneFileLimits, TheMenusBackgroundLoadOfAHostileSceneLeavesTheMenuRunning) {
  InMemoryFiles files;
  files.add("scenes/0.json", R"({"objects": [{"name": "Menu"}]})");
  files.add("scenes/1.json", R"({"objects": [)" + nestedChildren(40'000) + "]}");
  world.setSceneSource(std::make_shared<SceneFileSource>(files.reader()));
  // Scene 0 has to be running first, so that there is something for the failed load to leave
  // alone.
  world.loadSceneNow(0);
  world.loadScene(1, true);
  // The limit of 2000 rounds keeps a load that never ends from hanging the test, and the sleep
  // gives the loading thread time to work.
  for (int i = 0; i < 2000 && world.sceneLoadPending(); ++i) {
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The background load reports its failure as a single log line, while loadSceneNow throws, as
  // the next test shows.
  EXPECT_EQ(countLog(LogLevel::Error, "scene 1 not loaded: scenes/1.json:1:"), 1);
  EXPECT_EQ(world.activeSceneIndex(), 0);
  EXPECT_NE(world.find("Menu"), nullptr);
}

TEST_F(SceneFileLimits, AFileBeyondTheSizeLimitIsRefusedBeforeItIsRead) {
  TempFolder assets;
  std::filesystem::create_directories(assets / "scenes");
  { std::ofstream(assets / "scenes" / "0.json") << R"({"objects": [{"name": "Menu"}]})"; }
  // Sparse: reading it would take 64 GiB of memory and a long time.
  { std::ofstream(assets / "scenes" / "1.json") << "{}"; }
  // 64 shifted left by 30 is 68,719,476,736, the size in the expected message. The cast matters
  // because the result does not fit in a 32-bit int.
  std::filesystem::resize_file(assets / "scenes" / "1.json", std::uintmax_t(64) << 30);
  world.resources() = Resources(assets.path().string());
  SceneFileSource::install(world);
  world.loadSceneNow(0);
  try {
    world.loadSceneNow(1);
    ADD_FAILURE() << "loaded";
  } catch (const SceneFileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "scenes/1.json: the file is 68719476736 bytes, more than the 8 MiB a scene or "
              "template file may have");
  }
  // The refused load must leave the scene that was already active in place.
  EXPECT_EQ(world.activeSceneIndex(), 0);
}

TEST_F(SceneFileLimits, TextBeyondTheSizeLimitIsRefusedWhicheverWayItWasRead) {
  InMemoryFiles files;
  // Trailing spaces are valid JSON, so size is the only thing wrong here. The 15 characters of the
  // object and 8,388,608 spaces give the 8,388,623 bytes in the message.
  files.add("scenes/1.json",
            R"({"objects": []})" + std::string(SceneFileParser::kMaxFileBytes, ' '));
  EXPECT_EQ(prepareOnPhoneStack(files),
            "scenes/1.json: the file is 8388623 bytes, more than the 8 MiB a scene or template "
            "file may have");
}

}  // namespace
}  // namespace outpost::testing
