/*
 * Loads a scene whose Holder object has many kinds of field and checks the result twice: as text
 * that ValueJson prints through the type registry, and as plain C++ members. The load helper gives
 * the world a SceneFileSource built on a path-to-text reader and then loads a scene by index, so
 * files on disk and text in memory take the same route. The last test writes the loaded scene out,
 * loads that text as scene 1 and holds it to the same expected table, so that reading and writing
 * must agree.
 */
#include <gtest/gtest.h>

#include "InMemoryFiles.h"
#include "SceneTestComponents.h"
#include "platform/engine/scene/SceneFileSource.h"
#include "platform/engine/scene/SceneFileWriter.h"
#include "platform/engine/scene/ValueJson.h"
#include "support/EngineFixture.h"

namespace outpost::testing {
namespace {

// Every field of EveryFieldKind, as the fixture sets it, in the form ValueJson prints it.
const std::vector<std::pair<std::string, std::string>> kExpectedFields = {
    {"flag", "true"},
    {"count", "-42"},
    {"ratio", "0.1"},
    {"label", "\"多语言 \\\"quoted\\\"\""},
    {"size", "[1.5,-2.0]"},
    {"offset", "[0.25,0.0,1000.0]"},
    {"tint", "[1.0,0.5,0.25,1.0]"},
    {"stance", "\"Run\""},
    {"other", "\"Targets/A\""},
    {"anchor", "\"Targets/B\""},
    {"journal", "\"Targets/B\""},
    {"loadout", R"({"ammo":30,"silenced":true,"label":"rifle","holster":"Targets/A"})"},
    {"flags", "[true,false,true]"},
    {"counts", "[1,2,3]"},
    {"ratios", "[0.5,2.0]"},
    {"labels", R"(["x",""])"},
    {"sizes", "[[1.0,2.0]]"},
    {"offsets", "[[1.0,2.0,3.0],[4.0,5.0,6.0]]"},
    {"tints", "[[0.0,0.0,0.0,0.0],[1.0,1.0,1.0,0.5]]"},
    {"stances", R"(["Walk","Idle"])"},
    {"others", R"(["Targets",null,"Targets/B"])"},
    {"anchors", R"(["Holder"])"},
    {"journals", R"(["Targets/A","Targets/B"])"},
    {"loadouts", R"([{"ammo":1,"silenced":false,"label":"","holster":null},)"
                 R"({"ammo":0,"silenced":false,"label":"pistol","holster":"Targets/B"}])"},
    {"onCount",
     R"([{"target":"Targets/A","component":"CallJournal","method":"TakeInt"},)"
     R"({"target":"Targets/B","component":"CallJournal","method":"TakeText","arg":"fixed"}])"},
};

class SceneFileRoundTrip : public EngineFixture {
 protected:
  // The source has to be set before the load, which gets its text through it. Index 0 leads to
  // scenes/0.json and index 1 to scenes/1.json.
  void load(FileReader read, int index) {
    world.setSceneSource(std::make_shared<SceneFileSource>(std::move(read)));
    world.loadSceneNow(index);
  }
  void loadFixture() {
    Resources fixtures(OUTPOST_TEST_FIXTURES "/field-kinds");
    // The lambda holds its own copy of fixtures, because the reader stays in use by the source
    // after this function returns.
    load([fixtures](const std::string& path) { return fixtures.readText(path); }, 0);
  }
  EveryFieldKind& holder() {
    SceneObject* o = world.find("Holder");
    // ASSERT_* only works in functions that return void, so a missing holder ends the test with an
    // exception instead.
    if (!o || !o->getComponent<EveryFieldKind>()) throw std::runtime_error("no Holder");
    return *o->getComponent<EveryFieldKind>();
  }
  std::string printed(EveryFieldKind& c, const std::string& field) {
    // A name the registry lacks becomes text that matches no expected value, so the comparison
    // fails with the field's name and nothing is read through null.
    const FieldInfo* f = c.typeInfo().field(field);
    if (!f) return "(no field " + field + ")";
    return ValueJson::printField(f->get(&c), f->type);
  }
};

TEST_F(SceneFileRoundTrip, EveryFieldKindReadsAsWritten) {
  loadFixture();
  EveryFieldKind& c = holder();
  for (const auto& [field, expected] : kExpectedFields)
    EXPECT_EQ(printed(c, field), expected) << field;
  // The registry's view above agrees with the C++ members.
  EXPECT_EQ(c.count, -42);
  EXPECT_FLOAT_EQ(c.ratio, 0.1f);
  EXPECT_EQ(c.stance, Stance::Run);
  EXPECT_EQ(c.other.get(), world.find("Targets/A"));
  EXPECT_EQ(c.anchor.get(), &world.find("Targets/B")->node());
  EXPECT_EQ(c.journal.get(), world.find("Targets/B")->getComponent<CallJournal>());
  EXPECT_EQ(c.loadout.holster.get(), world.find("Targets/A"));
  ASSERT_EQ(c.others.size(), 3u);
  // The null in the middle of the list keeps its place as an empty reference, which is why the
  // size above is 3 and not 2.
  EXPECT_FALSE(c.others[1]);
  EXPECT_EQ(c.onCount.wired().size(), 2u);
  EXPECT_EQ(c.secret, 7);  // read-only: left alone
}

TEST_F(SceneFileRoundTrip, ObjectsKeepNameTagLayerActiveAndPlacement) {
  loadFixture();
  SceneObject* a = world.find("Targets/A");
  SceneObject* b = world.find("Targets/B");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->tag(), "Enemy");
  EXPECT_EQ(a->layer(), 9);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_FALSE(b->getComponent<CallJournal>()->enabled());
  EXPECT_EQ(b->node().localPosition(), (Vec3{1, 2, 3}));
  EXPECT_NEAR(b->node().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(b->node().localScale(), (Vec3{2, 2, 2}));
}

TEST_F(SceneFileRoundTrip, SettingsBlockIsReadableBySystems) {
  loadFixture();
  const Value* radius = world.activeScene().setting("navigation/agentRadius");
  ASSERT_TRUE(radius);
  EXPECT_DOUBLE_EQ(radius->asFloat(), 0.4);
  EXPECT_EQ(world.activeScene().setting("navigation/agentSlope")->asFloat(), 45);
  EXPECT_EQ(world.activeScene().setting("navigation/missing"), nullptr);
  // agentRadius is a number, so a step below it gives null, just as a missing key does.
  EXPECT_EQ(world.activeScene().setting("navigation/agentRadius/deeper"), nullptr);
}

TEST_F(SceneFileRoundTrip, WrittenSceneLoadsBackWithTheSameValues) {
  loadFixture();
  std::string written = SceneFileWriter::writeScene(world.activeScene());
  // This reader knows only scenes/1.json, so the values below can come only from the written text
  // and not from the fixture.
  load(InMemoryFiles().add("scenes/1.json", written).reader(), 1);
  // Fetched after the second load, because the first Holder went away with scene 0.
  EveryFieldKind& c = holder();
  for (const auto& [field, expected] : kExpectedFields)
    EXPECT_EQ(printed(c, field), expected) << field;
  EXPECT_FALSE(world.find("Targets/B")->activeSelf());
  EXPECT_FALSE(world.find("Targets/B")->getComponent<CallJournal>()->enabled());
  EXPECT_EQ(world.find("Targets/A")->layer(), 9);
  EXPECT_NEAR(world.find("Targets/B")->node().localEulerAngles().y, 90, 1e-3);
  ASSERT_TRUE(world.activeScene().setting("navigation/agentHeight"));
  // Writing again gives the same text: nothing drifts from one save to the next.
  EXPECT_EQ(SceneFileWriter::writeScene(world.activeScene()), written);
}

}  // namespace
}  // namespace outpost::testing
